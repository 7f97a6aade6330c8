#!/usr/bin/env python3
"""How long the program takes to end, for every way of ending it and every state it can be in.

Usage: bench/app/exit_bench.py [BIN_DIR]      (BIN_DIR defaults to build/dev/bin)

- process: the real `Raderu` with a virtual keyboard (offscreen), open (a second start opened
  its window) or hidden ("/Start"), ended by another start's "/kill" (also from a session
  without a display) or by SIGTERM: seconds from the request to the end of the process,
  median of 5;
- display (under an X server with xdotool): the real `Raderu` with its window open and a
  dialog, question, menu or file dialog opened by clicks at their layout rectangles, ended by
  "/kill" or SIGTERM: seconds to the end of the process, and whether its log shows the end
  once and no restore written;
- window: the main window's exit table (app_ui_tests, StatesAndWays/ExitTest.*), the real
  window run modally with a dialog, a question, a menu or a keyboard write under way, ended
  by KILL, SIGTERM or the exit item: seconds from "exit requested" to "shutdown done" in its
  log, and whether the test passed.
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
RUNS = 5


def environment(home):
    env = dict(os.environ)
    for folder in ("run", "config", "data"):
        os.makedirs(os.path.join(home, folder), exist_ok=True)
    os.chmod(os.path.join(home, "run"), 0o700)
    env.update({
        "XDG_RUNTIME_DIR": os.path.join(home, "run"),
        "XDG_CONFIG_HOME": os.path.join(home, "config"),
        "XDG_DATA_HOME": os.path.join(home, "data"),
        "ZURAZID_VIRTUAL": os.path.join(home, "keyboard.img"),
        "QT_QPA_PLATFORM": "offscreen",
        "QT_LOGGING_RULES": "raderu.start.debug=true",
    })
    return env


def wait_for(process, text):
    for line in process.stderr:
        if text in line:
            return
    raise SystemExit(f"the program ended before '{text}': {process.wait()}")


def end_once(env, hidden, way):
    process = subprocess.Popen([EXE] + (["/Start"] if hidden else []), env=env,
                               stderr=subprocess.PIPE, text=True)
    wait_for(process, "PROF handled")
    if not hidden:
        subprocess.run([EXE], env=env, check=True, stderr=subprocess.DEVNULL, timeout=30)
        wait_for(process, "OPEN handled")
    began = time.monotonic()
    if way == "SIGTERM":
        process.terminate()
    else:
        kill_env = dict(env)
        if way == "/kill, no display":
            for name in ("QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"):
                kill_env.pop(name, None)
        subprocess.run([EXE, "/kill"], env=kill_env, check=True, stderr=subprocess.DEVNULL,
                       timeout=30)
    rest = process.communicate(timeout=30)[1]
    ended = time.monotonic() - began
    if process.returncode != 0 or "shutdown done" not in rest:
        raise SystemExit(f"{way}: exit code {process.returncode}\n{rest}")
    return ended


def process_table():
    print("process (request to end of process, median of %d, s)" % RUNS)
    for hidden in (False, True):
        for way in ("/kill", "/kill, no display", "SIGTERM"):
            times = []
            for _ in range(RUNS):
                with tempfile.TemporaryDirectory(prefix="raderu-exit-") as home:
                    times.append(end_once(environment(home), hidden, way))
            state = "hidden" if hidden else "open"
            print(f"  {state:7} {way:18} {statistics.median(times):.3f}  (max {max(times):.3f})")


def layout_centre(key):
    with open(os.path.join(BIN, "Skins", "Main.ini"), encoding="utf-8-sig") as ini:
        for line in ini:
            name, _, value = line.partition("=")
            if name.strip() == key:
                x, y, w, h = (int(v) for v in value.split(",")[:4])
                return x + w // 2, y + h // 2
    raise SystemExit(key + " has no layout record")


def click(position, key):
    x, y = layout_centre(key)
    subprocess.run(["xdotool", "mousemove", str(position[0] + x), str(position[1] + y),
                    "click", "1"], check=True)


# Clicks that bring the open window into each state.
DISPLAY_STATES = {
    "menu": lambda at: click(at, "CONTROL_MENU"),
    "question (Defaults)": lambda at: click(at, "FUNC_DEFAULT"),
    "key dialog (G key)": lambda at: click(at, "FUNC_MACRO"),
    "profile manager": lambda at: click(at, "FUNC_PROFILES"),
    "file dialog (restore)": lambda at: (
        click(at, "CONTROL_MENU"), time.sleep(0.5),
        subprocess.run(["xdotool", "key", "Down", "Return"], check=True)),
}


def display_table():
    if not os.environ.get("DISPLAY") or not shutil.which("xdotool"):
        print("display: needs an X server and xdotool")
        return
    print("display (request to end of process, s)")
    for state, enter in DISPLAY_STATES.items():
        for way in ("/kill", "SIGTERM"):
            with tempfile.TemporaryDirectory(prefix="raderu-exit-") as home:
                env = environment(home)
                env["QT_QPA_PLATFORM"] = "xcb"
                process = subprocess.Popen([EXE], env=env, stderr=subprocess.PIPE, text=True)
                wait_for(process, "PROF handled")
                subprocess.run([EXE], env=env, check=True, stderr=subprocess.DEVNULL, timeout=30)
                position = None
                for line in process.stderr:
                    match = re.search(r"OPEN handled; visible: true at (-?\d+) (-?\d+)", line)
                    if match:
                        position = (int(match.group(1)), int(match.group(2)))
                        break
                time.sleep(1.0)
                enter(position)
                time.sleep(1.0)  # the dialog is up (a benchmark may wait; the tests do not)
                shown = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid",
                                        str(process.pid)], stdout=subprocess.PIPE, text=True)
                windows = len(shown.stdout.split())
                began = time.monotonic()
                if way == "SIGTERM":
                    process.terminate()
                else:
                    subprocess.run([EXE, "/kill"], env=env, check=True,
                                   stderr=subprocess.DEVNULL, timeout=30)
                try:
                    rest = process.communicate(timeout=30)[1]
                except subprocess.TimeoutExpired:
                    process.kill()
                    print(f"  {state:22} {way:8} DID NOT END")
                    continue
                ended = time.monotonic() - began
                once = rest.count("exit requested") == 1 and rest.count("shutdown done") == 1
                print(f"  {state:22} {way:8} {ended:.3f}  exit code {process.returncode},"
                      f" one end: {once}, windows shown before: {windows}")


def window_table():
    tests = os.path.join(BIN, "app_ui_tests")
    env = dict(os.environ)
    env.update({
        "QT_QPA_PLATFORM": "offscreen",
        "QT_LOGGING_RULES": "raderu.start.debug=true",
        "QT_MESSAGE_PATTERN": "%{time process} %{message}",
    })
    result = subprocess.run([tests, "--gtest_filter=StatesAndWays/ExitTest.*"], env=env,
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    print("window (exit requested to shutdown done, s)")
    name = requested = None
    for line in result.stdout.splitlines():
        run = re.search(r"\[ RUN +\] StatesAndWays/ExitTest\.\w+/(\w+)", line)
        if run:
            name, requested = run.group(1), None
            continue
        stamp = re.match(r"\s*(\d+\.\d+) (.*)", line)
        if stamp and stamp.group(2).startswith("exit requested") and requested is None:
            requested = float(stamp.group(1))
        if stamp and stamp.group(2).startswith("shutdown done") and requested is not None:
            print(f"  {name:28} {float(stamp.group(1)) - requested:.3f}")
        if re.search(r"\[ +(OK|FAILED) +\] StatesAndWays", line):
            if "FAILED" in line:
                print(f"  {name:28} FAILED")
    print("  tests:", "passed" if result.returncode == 0 else "FAILED")


if __name__ == "__main__":
    process_table()
    display_table()
    window_table()
