#!/usr/bin/python3
"""Walks a running Raderu through AT-SPI, as a screen reader does.

Usage: accessibility_walk.py PID

Finds the application of process PID on the accessibility bus, walks every object that is
showing in its windows, then switches the window to its lighting view through the lighting
switch's own accessible action (as a screen reader user would) and walks again. Prints one JSON
document: {"keyView": [...], "lightingView": [...]}, each object with its role, name,
description, states and, where it has one, its value and range. Exit code 0 when both walks
were made, 1 otherwise (with the reason on standard error).
"""
import json
import sys
import time

import pyatspi

WAIT_S = 20.0


def wait_for(condition, what):
    """Polls `condition` until it holds or WAIT_S pass; the accessibility bus has no event to
    wait on for 'the application has registered'."""
    deadline = time.monotonic() + WAIT_S
    while time.monotonic() < deadline:
        found = condition()
        if found:
            return found
        time.sleep(0.1)
    sys.exit("timed out waiting for " + what)


def find_application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        try:
            if app is not None and app.get_process_id() == pid and app.childCount > 0:
                return app
        except Exception:  # an application that went away meanwhile
            continue
    return None


def describe(node):
    states = node.getState()
    entry = {
        "role": node.getRoleName(),
        "name": node.name or "",
        "description": node.description or "",
        "checked": states.contains(pyatspi.STATE_CHECKED),
        "checkable": states.contains(pyatspi.STATE_CHECKABLE),
        "focusable": states.contains(pyatspi.STATE_FOCUSABLE),
        "enabled": states.contains(pyatspi.STATE_ENABLED),
    }
    try:
        value = node.queryValue()
        entry["value"] = value.currentValue
        entry["minimum"] = value.minimumValue
        entry["maximum"] = value.maximumValue
    except NotImplementedError:
        pass
    return entry


def walk(node, out):
    if node is None:
        return
    if not node.getState().contains(pyatspi.STATE_SHOWING):
        return
    out.append(describe(node))
    for i in range(node.childCount):
        walk(node.getChildAtIndex(i), out)


def walk_application(app):
    out = []
    for i in range(app.childCount):
        walk(app.getChildAtIndex(i), out)
    return out


def find(node, predicate):
    if node is None:
        return None
    if predicate(node):
        return node
    for i in range(node.childCount):
        found = find(node.getChildAtIndex(i), predicate)
        if found is not None:
            return found
    return None


def main():
    pid = int(sys.argv[1])
    app = wait_for(lambda: find_application(pid), "the program on the accessibility bus")
    # The window is filled once the keyboard has been read: its keys are there.
    wait_for(lambda: len(walk_application(app)) > 140, "the window's controls")
    key_view = walk_application(app)

    switch_name = sys.argv[2] if len(sys.argv) > 2 else "Lighting"
    switch = find(app, lambda n: n.getRoleName() == "check box" and n.name == switch_name)
    if switch is None:
        sys.exit("no lighting switch named " + switch_name)
    action = switch.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    index = next((i for i, n in enumerate(names) if n.lower() in ("toggle", "press")), None)
    if index is None:
        sys.exit("the lighting switch offers no toggle: " + ", ".join(names))
    action.doAction(index)
    wait_for(lambda: any(e["role"] == "slider" for e in walk_application(app)),
             "the lighting view's sliders")
    lighting_view = walk_application(app)
    json.dump({"keyView": key_view, "lightingView": lighting_view}, sys.stdout)


if __name__ == "__main__":
    main()
