#!/usr/bin/env python3
"""The main window as a person meets it: start time, idle CPU and memory of the program.

Usage: bench/app/window_bench.py [BIN_DIR]      (BIN_DIR defaults to build/dev/bin)
Run it under an X server for the idle figures (xvfb-run -a -s "-screen 0 1600x1000x24" ...);
without one only the start is measured (offscreen).

- start: from launching `Raderu` with a virtual keyboard to the window shown and filled
  (the attach's PROF message handled and the window open), median of 15 starts, with the
  CPU time the process had used by then (the part that does not depend on the machine's
  load);
- idle: CPU time the program uses over 30 s with its window hidden (Cancel clicked with
  xdotool at its layout rectangle), and over 10 s with the window shown in the key view;
- memory: resident set size after the idle period.
"""
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

BIN = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/dev/bin")
EXE = os.path.join(BIN, "Raderu")
TICK = os.sysconf("SC_CLK_TCK")


def environment(home, platform):
    env = dict(os.environ)
    for folder in ("run", "config", "data"):
        os.makedirs(os.path.join(home, folder), exist_ok=True)
    os.chmod(os.path.join(home, "run"), 0o700)
    env.update({
        "XDG_RUNTIME_DIR": os.path.join(home, "run"),
        "XDG_CONFIG_HOME": os.path.join(home, "config"),
        "XDG_DATA_HOME": os.path.join(home, "data"),
        "ZURAZID_VIRTUAL": os.path.join(home, "keyboard.img"),
        "QT_QPA_PLATFORM": platform,
        "QT_LOGGING_RULES": "raderu.start.debug=true",
    })
    return env


def start(env):
    """Starts the program; returns (process, seconds to a shown, filled window, window
    position, CPU milliseconds the process had used by then)."""
    began = time.monotonic()
    process = subprocess.Popen([EXE], env=env, stderr=subprocess.PIPE, text=True)
    filled = opened = cpu = None
    position = None
    for line in process.stderr:
        if "PROF handled" in line:
            filled = time.monotonic() - began
        match = re.search(r"OPEN handled; visible: true at (-?\d+) (-?\d+)", line)
        if match:
            opened = time.monotonic() - began
            position = (int(match.group(1)), int(match.group(2)))
        if filled is not None and opened is not None:
            cpu = cpu_ms(process.pid)
            break
    if filled is None or opened is None:
        process.kill()
        raise SystemExit("the program did not open its window: " + str(process.wait()))
    return process, max(filled, opened), position, cpu


def stop(process):
    process.terminate()
    process.wait(timeout=10)


def cpu_ms(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) * 1000 // TICK  # utime + stime


def rss_mb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0.0


def layout_centre(key):
    with open(os.path.join(BIN, "Skins", "Main.ini"), encoding="utf-8-sig") as ini:
        for line in ini:
            name, _, value = line.partition("=")
            if name.strip() == key:
                x, y, w, h = (int(v) for v in value.split(",")[:4])
                return x + w // 2, y + h // 2
    raise SystemExit(key + " has no layout record")


def main():
    platform = "xcb" if os.environ.get("DISPLAY") else "offscreen"
    home = tempfile.mkdtemp(prefix="raderu-bench-")
    try:
        env = environment(home, platform)
        process = start(env)[0]  # the first start makes the per-user folder
        stop(process)
        times = []
        cpu = []
        for _ in range(15):
            process, seconds, _, used = start(env)
            times.append(seconds * 1000)
            cpu.append(used)
            stop(process)
        with open("/proc/loadavg") as load:
            print(f"load average: {load.read().split()[0]} on {os.cpu_count()} CPUs")
        print(f"start to a shown, filled window ({platform}): median {statistics.median(times):.1f} ms,"
              f" min {min(times):.1f}, max {max(times):.1f} (15 starts);"
              f" CPU used by then: median {statistics.median(cpu)} ms")
        if platform != "xcb" or not shutil.which("xdotool"):
            print("idle: needs an X server and xdotool")
            return
        process, _, position, _ = start(env)
        time.sleep(2)
        before = cpu_ms(process.pid)
        time.sleep(10)
        print(f"idle, window shown in the key view: {cpu_ms(process.pid) - before} ms CPU in 10 s")
        x, y = layout_centre("CONTROL_CANCEL")
        subprocess.run(["xdotool", "mousemove", str(position[0] + x), str(position[1] + y),
                        "click", "1"], check=True)
        subprocess.run(["xdotool", "mousemove", "0", "0"], check=True)
        time.sleep(2)
        before = cpu_ms(process.pid)
        time.sleep(30)
        print(f"idle, window hidden: {cpu_ms(process.pid) - before} ms CPU in 30 s")
        print(f"resident memory: {rss_mb(process.pid):.1f} MB")
        stop(process)
    finally:
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    main()
