#!/usr/bin/env python3
"""CPU the program spends on the lighting view: the effect preview animating the key buttons.

Usage: xvfb-run -a -s "-screen 0 1600x1000x24" bench/lighting/lighting_cpu.py [BIN_DIR] [SHOT]
(BIN_DIR defaults to build/dev/bin; SHOT, when given, is where a screenshot of the window in
the lighting view, taken mid-effect, is saved.)

The program runs with a virtual keyboard whose profile 0 has the effect set with radeructl
before each start. The lighting view toggle is clicked with xdotool at its layout rectangle;
from then on the view is on at every start (DengCheck).
- animating: CPU over 30 s with the window shown in the lighting view, effects 16, 13, 15
  (the busiest previews: rippling sets of lit keys that fade) and 1;
- key view: CPU over 30 s after the toggle was clicked again;
- hidden: CPU over 30 s after Cancel.
Each figure comes with the context switches per second of all the program's threads.
LIGHTING_PERIOD=<seconds> measures over another period.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "app"))
import window_bench as wb  # noqa: E402  (start, stop, cpu_ms, layout_centre)

PERIOD = int(os.environ.get("LIGHTING_PERIOD", "30"))


def click(position, key):
    x, y = wb.layout_centre(key)
    subprocess.run(["xdotool", "mousemove", str(position[0] + x), str(position[1] + y), "click",
                    "1"], check=True)
    subprocess.run(["xdotool", "mousemove", "0", "0"], check=True)


def context_switches(pid):
    """Voluntary and involuntary switches of every thread of the process."""
    total = 0
    task = f"/proc/{pid}/task"
    for thread in os.listdir(task):
        try:
            with open(os.path.join(task, thread, "status")) as status:
                for line in status:
                    if "ctxt_switches:" in line:
                        total += int(line.split()[-1])
        except FileNotFoundError:
            pass  # a thread that ended meanwhile
    return total


def cpu_over(process, seconds):
    """CPU milliseconds over the period, and context switches per second."""
    time.sleep(2)  # the click's own work is not the idle figure
    before, switches = wb.cpu_ms(process.pid), context_switches(process.pid)
    time.sleep(seconds)
    used = wb.cpu_ms(process.pid) - before
    return used, (context_switches(process.pid) - switches) / seconds


def set_effect(env, effect):
    subprocess.run([os.path.join(wb.BIN, "radeructl"), "lighting", "--effect", str(effect)],
                   env=env, check=True, stdout=subprocess.DEVNULL)


def main():
    if not os.environ.get("DISPLAY") or not shutil.which("xdotool"):
        raise SystemExit("needs an X server and xdotool")
    shot = sys.argv[2] if len(sys.argv) > 2 else None
    home = tempfile.mkdtemp(prefix="raderu-lighting-")
    try:
        env = wb.environment(home, "xcb")
        process = wb.start(env)[0]  # the first start makes the keyboard image and user folder
        wb.stop(process)
        first = True
        for effect in (16, 13, 15, 1):
            set_effect(env, effect)
            process, _, position, _ = wb.start(env)
            if first:
                click(position, "CONTROL_DengStaPic")
                first = False
            used, switches = cpu_over(process, PERIOD)
            print(f"lighting view, effect {effect}: {used} ms CPU in {PERIOD} s"
                  f" = {100.0 * used / (PERIOD * 1000):.2f} % of one core,"
                  f" {switches:.0f} context switches/s")
            if shot and effect == 16:
                subprocess.run(["import", "-window", "root", shot], check=True)
            if effect != 1:
                wb.stop(process)
        click(position, "CONTROL_DengStaPic")
        used, switches = cpu_over(process, PERIOD)
        print(f"key view: {used} ms CPU in {PERIOD} s, {switches:.0f} context switches/s")
        click(position, "CONTROL_CANCEL")
        used, switches = cpu_over(process, PERIOD)
        print(f"hidden: {used} ms CPU in {PERIOD} s, {switches:.0f} context switches/s")
        wb.stop(process)
        with open("/proc/loadavg") as load:
            print(f"load average: {load.read().split()[0]} on {os.cpu_count()} CPUs")
    finally:
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    main()
