#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# The probe of accessible.sh: finds the program's main window on the accessibility bus, runs the
# actions of its flight buttons, a caption button, the radio group's items and the About window
# as a screen reader would, and checks what follows each; ends with "Выход". Exits non-zero if
# any check failed.
import sys, time
import pyatspi

TITLE = "Демонстрация работы ВИЛОР-3"
failed = False

def check(what, ok):
    global failed
    print(("  ok    " if ok else "  FAIL  ") + what)
    failed |= not ok

def wait_for(condition, seconds=5.0):
    end = time.monotonic() + seconds
    while not condition():
        if time.monotonic() > end:
            return False
        time.sleep(0.05)
    return True

def walk(node):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)

def find_app():
    for _ in range(120):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and any(w is not None and w.name == TITLE for w in app):
                return app
        time.sleep(0.5)
    sys.exit("the program did not appear on the accessibility bus")

def named(name, role=None):
    for node in walk(app):
        if node.name == name and (role is None or node.getRoleName() == role):
            return node
    sys.exit("no accessible object named " + name)

def actions(node):
    try:
        a = node.queryAction()
    except NotImplementedError:
        return []
    return [a.getName(i) for i in range(a.nActions)]

def act(node, name="Press"):
    a = node.queryAction()
    a.doAction([a.getName(i) for i in range(a.nActions)].index(name))

def has(node, state):
    return node.getState().contains(state)

def down(node):
    return has(node, pyatspi.STATE_CHECKED)

def showing(node):
    return has(node, pyatspi.STATE_SHOWING)

def value(field):
    return int(field.queryValue().currentValue)

def set_value(field, v):
    field.queryValue().currentValue = v

def idle():
    return down(stop) and not down(flight) and all(has(f, pyatspi.STATE_SENSITIVE) for f in fields)

app = find_app()
flight = named("Имитация полета: старт")
stop = named("Имитация полета: стоп")
zero = named("Обнулить")
about_button = named("About", "push button")
mk, kur = named("МК"), named("КУР")
fields = [mk, kur, named("ЗМПУ")]
items = [named(t) for t in ("Курсовой угол РС", "Курсозадатчик", "Магнитный курс")]

print("actions offered:")
for node in (flight, stop, zero, about_button, *items):
    print(f"  {node.getRoleName():13} {node.name!r:28} {actions(node)}")
for node in (flight, stop, zero, about_button):
    check(f"{node.name}: one action, Press", actions(node) == ["Press"])

print("sbStop's action while it is down:")
act(stop)
time.sleep(0.5)
check("both buttons as they were", idle())

print("sbFlight's action at КУР 178:")
set_value(kur, 178)
act(flight)
check("the flight ends at 179", wait_for(lambda: value(kur) == 179))
check("sbStop down again, sbFlight up, fields enabled", wait_for(idle))

print("sbFlight's action at КУР 180:")
set_value(kur, 180)
act(flight)
time.sleep(0.5)
check("refused: sbStop down, sbFlight up, КУР 180", idle() and value(kur) == 180)

print("sbFlight's action at КУР 20, then sbFlight's and sbStop's during the flight:")
set_value(kur, 20)
act(flight)
check("flying: sbFlight down, sbStop up, fields disabled",
      wait_for(lambda: down(flight) and not down(stop) and not has(kur, pyatspi.STATE_SENSITIVE)))
check("КУР moves", wait_for(lambda: value(kur) > 22))
act(flight)
time.sleep(0.5)
check("sbFlight again: still flying", down(flight) and not down(stop) and value(kur) < 179)
act(stop)
check("sbStop: stopped, fields enabled", wait_for(idle))
# A stop taken up in the pause before a step lets that step complete, one degree on.
time.sleep(0.5)
stopped_at = value(kur)
time.sleep(1)
check(f"КУР stays at {stopped_at}", value(kur) == stopped_at and stopped_at < 179)

print("Обнулить's action:")
set_value(mk, 90)
act(zero)
check("МК back to 0", wait_for(lambda: value(mk) == 0))

print("the radio group's Toggle:")
for i in (2, 0, 1, 1):
    act(items[i], "Toggle")
    check(f"item {i} selected, and it alone",
          wait_for(lambda: [down(n) for n in items] == [j == i for j in range(3)], 2))

for by_window in (True, False):
    print("About's action, then the About " + ("window's" if by_window else "picture's") + ":")
    act(about_button)
    time.sleep(0.5)
    windows = [w for w in app if w is not None and w.name != TITLE]
    check("the About window is there", len(windows) == 1)
    window = windows[0]
    # The picture stands in the window's client area.
    picture = next(n for n in walk(window) if n.name == "About")
    target = window if by_window else picture
    print(f"  {window.getRoleName()} {window.name!r} {actions(window)}, "
          f"{picture.getRoleName()} {picture.name!r} {actions(picture)}")
    check("shown", wait_for(lambda: showing(window)))
    check(f"{target.getRoleName()}: one action, Press", actions(target) == ["Press"])
    act(target)
    check("hidden", wait_for(lambda: not showing(window)))

print("Выход's action:")
act(named("Выход"))
sys.exit(1 if failed else 0)
