#!/usr/bin/env python3
"""Start time and memory of the program, side by side with a bare Qt window in the same run.

Usage: bench/app/start_memory_bench.py [BIN_DIR] [ROUNDS] [WINDOW_ROUNDS]
       (BIN_DIR defaults to build/dev/bin, ROUNDS to 12, WINDOW_ROUNDS to 3)
Needs an X server with the DAMAGE extension and xdotool, e.g.
  xvfb-run -a -s "-screen 0 1600x1000x24" bench/app/start_memory_bench.py
QT_SCALE_FACTOR is passed on (clicks land at layout rectangles times the scale).

- start, ABAB: the bare Qt window (bare_qt_window: the main window's size, painting the
  window's background picture) and the program (with a virtual keyboard) started in turns.
  "painted" is the moment the top-level window first shows content, seen from outside
  (first_paint_probe, X DAMAGE events), with the process's CPU time by then; for the program
  also "filled": painted and the keyboard's profile shown (its PROF message handled).
- memory 3 s after start: resident (RSS), private (Private_Clean + Private_Dirty of
  /proc/PID/smaps_rollup), private dirty and anonymous memory of each.
- windows: the program started, hidden (Cancel); private memory; shown again, then the key
  dialog opened (a click on G1) and cancelled twice (open and reopen times, click to painted),
  the profile manager opened and cancelled, the lighting view shown and left, the window
  hidden again; private memory after, and the difference.
"""
import os
import queue
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

import window_bench  # environment(): a home of its own and the virtual keyboard

BIN = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/dev/bin")
ROUNDS = int(sys.argv[2]) if len(sys.argv) > 2 else 12
WINDOW_ROUNDS = int(sys.argv[3]) if len(sys.argv) > 3 else 3
SCALE = float(os.environ.get("QT_SCALE_FACTOR", "1") or 1)
MIB = 1024.0


def lines_of(stream, into):
    for line in stream:
        into.put((time.monotonic(), line.rstrip("\n")))
    into.put((time.monotonic(), None))


class Probe:
    """first_paint_probe, reporting the windows mapped and first painted."""

    def __init__(self):
        self.process = subprocess.Popen([os.path.join(BIN, "first_paint_probe")],
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        if self.process.stdout.readline().strip() != "ready":
            raise SystemExit("first_paint_probe did not start (no X server with DAMAGE?)")
        self.events = queue.Queue()
        threading.Thread(target=lines_of, args=(self.process.stdout, self.events),
                         daemon=True).start()
        self.maps = {}

    def watch(self, pid):
        self.process.stdin.write(f"{pid}\n")
        self.process.stdin.flush()

    def wait(self, kind, timeout=20, min_size=200):
        """The next `kind` event ("map" or "painted") of a window at least min_size wide and
        high: (window, seconds, fields)."""
        end = time.monotonic() + timeout
        while True:
            try:
                _, line = self.events.get(timeout=max(0.01, end - time.monotonic()))
            except queue.Empty:
                raise SystemExit(f"no {kind} event within {timeout} s")
            if line is None:
                raise SystemExit("first_paint_probe ended")
            fields = line.split()
            if fields[0] == "map":
                window = int(fields[1])
                self.maps[window] = tuple(int(v) for v in fields[2:6])
            else:
                window = int(fields[1])
            geometry = self.maps.get(window, (0, 0, 0, 0))
            if fields[0] == kind and geometry[2] >= min_size and geometry[3] >= min_size:
                return window, float(fields[6] if kind == "map" else fields[2]), fields

    def close(self):
        self.process.stdin.close()
        self.process.wait(timeout=10)


def memory(pid):
    """(RSS, private, private dirty, anonymous) in MiB from /proc/PID/smaps_rollup. Private
    counts the pages of files (libraries) that no other process maps as well: where nothing
    else runs Qt, its libraries' pages read so far are private too. Private dirty and anonymous
    memory are the program's own."""
    values = {}
    with open(f"/proc/{pid}/smaps_rollup") as rollup:
        for line in rollup:
            match = re.match(r"(\w+):\s+(\d+) kB", line)
            if match:
                values[match.group(1)] = int(match.group(2))
    return (values["Rss"] / MIB, (values["Private_Clean"] + values["Private_Dirty"]) / MIB,
            values["Private_Dirty"] / MIB, values["Anonymous"] / MIB)


def stop(process):
    process.terminate()
    try:
        process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def ini_rect(file, key):
    with open(os.path.join(BIN, "Skins", file), encoding="utf-8-sig") as ini:
        for line in ini:
            name, _, value = line.partition("=")
            if name.strip() == key:
                return tuple(int(v) for v in value.split(",")[:4])
    raise SystemExit(f"{file} has no layout record {key}")


def click(origin, file, key):
    x, y, w, h = ini_rect(file, key)
    px = origin[0] + int((x + w / 2) * SCALE)
    py = origin[1] + int((y + h / 2) * SCALE)
    subprocess.run(["xdotool", "mousemove", str(px), str(py), "click", "1"], check=True)
    subprocess.run(["xdotool", "mousemove", "0", "0"], check=True)


class Run:
    """One start of a program under the probe."""

    def __init__(self, command, env, filled_marker=None):
        self.probe = Probe()
        self.began = time.monotonic()
        self.process = subprocess.Popen(command, env=env, stderr=subprocess.PIPE, text=True)
        self.probe.watch(self.process.pid)
        self.log = queue.Queue()
        threading.Thread(target=lines_of, args=(self.process.stderr, self.log),
                         daemon=True).start()
        self.window, painted_at, fields = self.probe.wait("painted")
        self.painted_ms = (painted_at - self.began) * 1000
        self.cpu_ms = int(fields[3])
        self.origin = self.probe.maps[self.window][:2]
        self.filled_ms = self.painted_ms
        if filled_marker is not None:
            while True:
                try:
                    at, line = self.log.get(timeout=20)
                except queue.Empty:
                    raise SystemExit("the program did not show the keyboard's profile")
                if line is None:
                    raise SystemExit("the program ended")
                if filled_marker in line:
                    self.filled_ms = max(self.painted_ms, (at - self.began) * 1000)
                    break

    def memory_at(self, seconds):
        time.sleep(max(0.0, self.began + seconds - time.monotonic()))
        return memory(self.process.pid)

    def end(self):
        stop(self.process)
        self.probe.close()


def median(values):
    return statistics.median(values) if values else float("nan")


def start_rounds(env):
    width, height = 1040, 536
    bare = [os.path.join(BIN, "bare_qt_window"), os.path.join(BIN, "Skins", "main_back.jpg"),
            str(width), str(height)]
    program = [os.path.join(BIN, "Raderu")]
    results = {"bare": [], "program": []}
    for _ in range(ROUNDS):
        for name, command, marker in (("bare", bare, None), ("program", program, "PROF handled")):
            run = Run(command, env, marker)
            results[name].append((run.painted_ms, run.filled_ms, run.cpu_ms) + run.memory_at(3.0))
            run.end()
    with open("/proc/loadavg") as load:
        print(f"load average: {load.read().split()[0]} on {os.cpu_count()} CPUs; scale {SCALE};"
              f" {ROUNDS} rounds, ABAB")
    print("| median (min-max) | program | bare Qt window | ratio |")
    print("|---|---|---|---|")
    names = ["start -> painted, ms", "start -> painted and filled, ms", "CPU by painted, ms",
             "RSS 3 s after start, MiB", "private 3 s after start, MiB",
             "private dirty 3 s after start, MiB", "anonymous 3 s after start, MiB"]
    for i, name in enumerate(names):
        p = [r[i] for r in results["program"]]
        b = [r[i] for r in results["bare"]]
        ratio = median(p) / median(b) if median(b) else float("nan")
        print(f"| {name} | {median(p):.1f} ({min(p):.0f}-{max(p):.0f}) |"
              f" {median(b):.1f} ({min(b):.0f}-{max(b):.0f}) | {ratio:.2f} |")


def window_rounds(env):
    rows = []
    for _ in range(WINDOW_ROUNDS):
        run = Run([os.path.join(BIN, "Raderu")], env, "PROF handled")
        run.memory_at(3.0)
        click(run.origin, "Main.ini", "CONTROL_CANCEL")
        time.sleep(3)
        before = memory(run.process.pid)
        # Shown again by a second start, as from the menu.
        subprocess.run([os.path.join(BIN, "Raderu")], env=env, check=True,
                       stderr=subprocess.DEVNULL)
        window, _, _ = run.probe.wait("painted")
        origin = run.probe.maps[window][:2]
        opens = []
        for _ in range(2):
            clicked = time.monotonic()
            click(origin, "Main.ini", "FUNC_G1")
            dialog, painted_at, _ = run.probe.wait("painted")
            opens.append((painted_at - clicked) * 1000)
            click(run.probe.maps[dialog][:2], "Composite.ini", "CONTROL_CANCEL")
            time.sleep(1)
        click(origin, "Main.ini", "FUNC_PROFILES")
        manager, _, _ = run.probe.wait("painted")
        time.sleep(0.5)
        click(run.probe.maps[manager][:2], "Profile.ini", "CONTROL_CANCEL")
        time.sleep(1)
        click(origin, "Main.ini", "CONTROL_DengStaPic")
        time.sleep(1.5)
        click(origin, "Main.ini", "CONTROL_DengStaPic")
        time.sleep(1)
        click(origin, "Main.ini", "CONTROL_CANCEL")
        time.sleep(3)
        after = memory(run.process.pid)
        rows.append((before, after, opens))
        run.end()
    print(f"windows ({WINDOW_ROUNDS} rounds, hidden in the tray before and after):")
    print("| median | before | after | difference |")
    print("|---|---|---|---|")
    for i, name in enumerate(["RSS, MiB", "private, MiB", "private dirty, MiB",
                              "anonymous, MiB"]):
        b = [r[0][i] for r in rows]
        a = [r[1][i] for r in rows]
        d = [r[1][i] - r[0][i] for r in rows]
        print(f"| {name} | {median(b):.1f} | {median(a):.1f} | {median(d):+.1f}"
              f" ({min(d):+.1f} to {max(d):+.1f}) |")
    first = [r[2][0] for r in rows]
    again = [r[2][1] for r in rows]
    print(f"key dialog, click to painted: first open median {median(first):.0f} ms,"
          f" reopen median {median(again):.0f} ms")


def main():
    if not os.environ.get("DISPLAY") or not shutil.which("xdotool"):
        raise SystemExit("needs an X server and xdotool")
    home = tempfile.mkdtemp(prefix="raderu-bench-")
    try:
        env = window_bench.environment(home, "xcb")
        first = Run([os.path.join(BIN, "Raderu")], env, "PROF handled")  # makes the user folder
        first.end()
        if ROUNDS > 0:
            start_rounds(env)
        if WINDOW_ROUNDS > 0:
            window_rounds(env)
    finally:
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    main()
