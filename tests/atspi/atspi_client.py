#!/usr/bin/env python3
"""The calculator used through the accessibility bus alone, as a screen reader does.

Started by run-atspi-test.sh on a private display and session bus with an AT-SPI
bus. It starts the program, finds each control by role and name, chooses each lens
type through its selector's action, enters the ADD and both spheres through the
edit fields' editable text, presses a range button's action, reads the three
results and checks the events that announce them, then presses Exit. The typical
uses are those every suite checks (tests/cases/typical-use.json), one after another
in the same window. Around the first one it hands the order on as a user does, with
keys and the mouse on the X display: Ctrl+C before any result leaves the X clipboard
as it was, Ctrl+C after it puts the order there (read back with xclip) and is
announced, and the menu that the menu key or a right-click opens copies it too.

With a language, the program starts in it as a user's system would have it (LANG, the
locale compiled into LOCPATH where the system lacks it) and is heard in it: the names are
the English ones through that language's catalogue (the JSON pairs po-tables.py writes),
and the results', the pressed range button's and the order's are those languages.json
gives for its typical use, which alone is used then.

Usage: atspi_client.py <program> <work-dir> <case-file> [<code> <languages.json> <catalogue.json>]
"""

import json
import os
import signal
import subprocess
import sys
import time
import traceback

import pyatspi
from gi.repository import GLib

# ASan builds and busy machines start and answer slowly; every wait is for a state, bounded
# generously by these (a state reached sooner ends the wait at once).
START_SECONDS = 60
STEP_SECONDS = 60

SELECTORS = {"T": "Tarnwick Office", "H": "Halvex Office"}
SELECTOR_KEYS = {"Tarnwick Office": "Alt+T", "Halvex Office": "Alt+H"}
RANGES = ["Infinity", "4.00 m", "2.00 m", "1.35 m", "1.00 m", "0.80 m"]
RESULTS = ["Shift", "Right eye reading", "Left eye reading"]
# The result labels by control, in RESULTS' order, as languages.json names them.
RESULT_CONTROLS = ["lblShift", "lblReadingR", "lblReadingL"]


class Words:
    """What the program says in the language of the run: English as written, another language
    through its catalogue, with languages.json's texts for its typical use."""

    def __init__(self, code="en", catalogue=None, texts=None):
        self.code = code
        self.catalogue = dict(catalogue or [])
        self.texts = texts

    def __call__(self, source):
        return self.catalogue.get(source, source)

    def fill(self, source, **values):
        text = self(source)
        for name, value in values.items():
            text = text.replace("{" + name + "}", value)
        return text

    def range_name(self, index):
        return self.fill("Range {range}", range=self(RANGES[index]))

    def result_names(self):
        if self.texts is None:
            return RESULTS
        return [self.texts["names"][control] for control in RESULT_CONTROLS]


WORDS = Words()

EVENTS = [
    "object:state-changed:checked",
    "object:property-change:accessible-description",
    "object:property-change:accessible-name",
]
SENTINEL = "what the clipboard held before"


class Failure(Exception):
    pass


def stopped(signal_number, frame):
    # The runner's time limit: stop here, and still stop the program.
    raise Failure(f"stopped by signal {signal_number} (the runner's time limit)")


class Events:
    """Records the events a screen reader listens to, from before the program starts."""

    def __init__(self):
        self.seen = []
        pyatspi.Registry.registerEventListener(self._record, *EVENTS)

    def _record(self, event):
        self.seen.append((event.type, event.source, event.detail1))

    def clear(self):
        pump(0)
        self.seen.clear()

    def wait_for_name(self, name, what):
        """Waits until some object's name changes to `name`; returns that object."""
        found = []

        def named():
            for seen_kind, seen_source, _ in self.seen:
                if seen_kind == "object:property-change:accessible-name" and seen_source.name == name:
                    found.append(seen_source)
                    return True
            return False

        if not wait_until(named, STEP_SECONDS):
            raise Failure(f"no object was named '{name}' {what} within {STEP_SECONDS} s")
        return found[0]

    def wait_for(self, kind, source, what, detail1=None):
        """Waits for an event of `kind` from `source`; `what` names it in the failure."""

        def found():
            return any(
                kind == seen_kind and source == seen_source and (detail1 is None or detail1 == seen_detail)
                for seen_kind, seen_source, seen_detail in self.seen
            )

        if not wait_until(found, STEP_SECONDS):
            raise Failure(f"no {kind} event {what} within {STEP_SECONDS} s")


def pump(seconds):
    """Runs the main loop that delivers events, for up to `seconds`."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while True:
        while context.iteration(False):
            pass
        if time.monotonic() >= deadline:
            return
        time.sleep(0.02)


def wait_until(condition, seconds):
    deadline = time.monotonic() + seconds
    while True:
        pump(0)
        if condition():
            return True
        if time.monotonic() >= deadline:
            return False
        time.sleep(0.05)


def describe(accessible):
    return f"{accessible.getRoleName()} '{accessible.name}'"


def descendants(accessible):
    for child in accessible:
        if child is None:
            continue
        yield child
        # The lists' items hold no control, only values.
        if child.getRole() != pyatspi.ROLE_LIST:
            yield from descendants(child)


ROLE_NAMES = {
    pyatspi.ROLE_RADIO_BUTTON: "radio button",
    pyatspi.ROLE_COMBO_BOX: "combo box",
    pyatspi.ROLE_PUSH_BUTTON: "push button",
    pyatspi.ROLE_LABEL: "label",
    pyatspi.ROLE_FRAME: "frame",
}


def find(window, role, name):
    """The one control of `role` named `name`: a screen reader finds it as a user hears it."""
    matches = [a for a in descendants(window) if a.getRole() == role and a.name == name]
    if len(matches) != 1:
        raise Failure(f"{len(matches)} controls of role {ROLE_NAMES[role]} named '{name}', expected one")
    return matches[0]


def states(accessible):
    accessible.clear_cache()
    return accessible.getState()


def enabled(accessible):
    state = states(accessible)
    return state.contains(pyatspi.STATE_ENABLED) and state.contains(pyatspi.STATE_SENSITIVE)


def checked(accessible):
    return states(accessible).contains(pyatspi.STATE_CHECKED)


def description(accessible):
    accessible.clear_cache()
    return accessible.description


def press(accessible, action_name="Press"):
    """Performs the named action, as a screen reader's default action does."""
    action = accessible.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if action_name not in names:
        raise Failure(f"{describe(accessible)} offers no '{action_name}' action (it offers {names})")
    if not action.doAction(names.index(action_name)):
        raise Failure(f"the '{action_name}' action of {describe(accessible)} failed")


def edit_field(combo):
    """The editable text inside a list, where its value is read and typed."""
    fields = [child for child in combo if child is not None and child.getRole() == pyatspi.ROLE_TEXT]
    if len(fields) != 1:
        raise Failure(f"{describe(combo)} has {len(fields)} edit fields, expected one")
    return fields[0]


def set_text(combo, text):
    field = edit_field(combo)
    field.queryEditableText().setTextContents(text)
    if not wait_until(lambda: read_text(field) == text, STEP_SECONDS):
        raise Failure(f"{describe(combo)} shows '{read_text(field)}' after its text was set to '{text}'")


def read_text(field):
    field.clear_cache()
    return field.queryText().getText(0, -1)


def find_window():
    """The calculator's window, once the splash has given way to it on its own."""
    window = None

    def calculator_shown():
        nonlocal window
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is None or app.name != "Brolvent":
                continue
            for child in app:
                if child is not None and child.name == WORDS("Brolvent calculator"):
                    window = child
                    return True
        return False

    if not wait_until(calculator_shown, START_SECONDS):
        raise Failure(
            f"no application 'Brolvent' with a window '{WORDS('Brolvent calculator')}' within {START_SECONDS} s"
        )
    return window


def check_start(window):
    for selector, key in SELECTOR_KEYS.items():
        radio = find(window, pyatspi.ROLE_RADIO_BUTTON, selector)
        if checked(radio):
            raise Failure(f"radio button '{selector}' is checked before any choice")
        action = radio.queryAction()
        bindings = [action.getKeyBinding(i) for i in range(action.nActions)]
        if key not in bindings:
            raise Failure(f"radio button '{selector}' names the key bindings {bindings}, not {key}")
    prompt = find(window, pyatspi.ROLE_FRAME, WORDS("Please choose a lens type above."))
    hint = description(prompt)
    if WORDS.code == "en":
        for selector, key in SELECTOR_KEYS.items():
            if f"{key} for {selector}" not in hint:
                raise Failure(f"the prompt's description '{hint}' does not tell '{key} for {selector}'")
    else:
        (type1, key1), (type2, key2) = SELECTOR_KEYS.items()
        told = WORDS.fill("Press {key1} for {type1} or {key2} for {type2}.", key1=key1, type1=type1, key2=key2, type2=type2)
        if hint != told or told == "Press Alt+T for Tarnwick Office or Alt+H for Halvex Office.":
            raise Failure(f"the prompt's description is '{hint}', not '{told}' in the language of the run")
    for index in range(len(RANGES)):
        name = WORDS.range_name(index)
        button = find(window, pyatspi.ROLE_PUSH_BUTTON, name)
        if enabled(button):
            raise Failure(f"push button '{name}' is available before any ADD")
    print(f"ok: both selectors are unchecked radio buttons with Alt keys; the prompt says: {hint}")
    print("ok: the six range buttons are there, none available before an ADD")


def typical_use(window, events, case):
    selector = SELECTORS[case["lens_type"]]
    add, right, left = case["add"], case["right_sphere"], case["left_sphere"]
    range_name = WORDS.range_name(case["range"])
    if WORDS.texts is not None:
        # The name languages.json gives the pressed button, written by hand.
        range_name = WORDS.texts["names"][f"Command1({case['range']})"]
    radio = find(window, pyatspi.ROLE_RADIO_BUTTON, selector)
    others = [find(window, pyatspi.ROLE_RADIO_BUTTON, other) for other in SELECTOR_KEYS if other != selector]
    buttons = [find(window, pyatspi.ROLE_PUSH_BUTTON, WORDS.range_name(index)) for index in range(len(RANGES))]
    if buttons[case["range"]] != find(window, pyatspi.ROLE_PUSH_BUTTON, range_name):
        raise Failure(f"push button '{range_name}' is not the range button {case['range']}")

    # A selector chosen again stays checked: no event tells of it.
    was_checked = checked(radio)
    events.clear()
    press(radio)
    if not was_checked:
        events.wait_for(
            "object:state-changed:checked", radio, f"from radio button '{selector}' after its action", 1
        )
    if not checked(radio):
        raise Failure(f"radio button '{selector}' is not checked after its action")
    for other in others:
        if checked(other):
            raise Failure(f"{describe(other)} is still checked after '{selector}' was chosen")

    add_list = find(window, pyatspi.ROLE_COMBO_BOX, WORDS("ADD (reading addition)"))
    button = buttons[case["range"]]
    set_text(add_list, add)

    def available():
        return "".join("1" if enabled(b) else "0" for b in buttons)

    if not wait_until(lambda: available() == case["enabled_ranges"], STEP_SECONDS):
        raise Failure(
            f"the range buttons available after ADD {add} for {selector} are {available()},"
            f" expected {case['enabled_ranges']}"
        )
    set_text(find(window, pyatspi.ROLE_COMBO_BOX, WORDS("RE Dist SPH (right eye distance sphere)")), right)
    set_text(find(window, pyatspi.ROLE_COMBO_BOX, WORDS("LE Dist SPH (left eye distance sphere)")), left)

    labels = {name: find(window, pyatspi.ROLE_LABEL, name) for name in WORDS.result_names()}
    events.clear()
    press(button)
    for name, label in labels.items():
        events.wait_for(
            "object:property-change:accessible-description", label, f"from label '{name}' after '{range_name}'"
        )
    events.wait_for(
        "object:property-change:accessible-description", button, f"from push button '{range_name}' after its press"
    )

    expected = dict(zip(WORDS.result_names(), [case["shift"], case["right_reading"], case["left_reading"]]))
    heard = {name: description(label) for name, label in labels.items()}
    if heard != expected:
        raise Failure(f"{selector}, ADD {add}, spheres {right} / {left}, {range_name}: heard {heard}, expected {expected}")
    summary = description(button)
    if WORDS.texts is not None:
        told = WORDS.texts["descriptions"][f"Command1({case['range']})"]
        if summary != told:
            raise Failure(f"push button '{range_name}' is described as '{summary}', not '{told}'")
    for name, value in expected.items():
        if f"{name.lower()} {value}" not in summary.lower():
            raise Failure(f"push button '{range_name}' is described as '{summary}', without '{name.lower()} {value}'")
    print(f"ok: {selector}, ADD {add}, spheres {right} / {left}, {range_name}: {summary}")


def x_input(*arguments):
    """Keys and clicks on the display through xdotool, as a user's own."""
    subprocess.run(["xdotool", *arguments], check=True)


def clipboard(target="UTF8_STRING"):
    return subprocess.run(
        ["xclip", "-selection", "clipboard", "-t", target, "-o"], check=True, capture_output=True, text=True
    ).stdout


def click_on(accessible):
    """Clicks the middle of a control that a click does nothing to: its window takes the keys then."""
    x, y, width, height = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    x_input("mousemove", str(x + width // 2), str(y + height // 2), "click", "1")


def shown_windows():
    """The program's windows mapped on the display; a menu is one of its own."""
    found = subprocess.run(
        ["xdotool", "search", "--onlyvisible", "--class", "[Bb]rolvent"], capture_output=True, text=True
    )
    return set(found.stdout.split())


def copy_through_menu(events, text, how, *opening):
    """Opens the window's menu `how` and chooses its first item by keys: the order is copied again.
    The menu is no child of the application on the bus (Qt lists no popup there), so it is
    found as a window on the display, and its items are checked offscreen (test_order_window)."""
    subprocess.run(["xclip", "-selection", "clipboard", "-i"], input=SENTINEL, text=True, check=True)
    before = shown_windows()
    x_input(*opening)
    if not wait_until(lambda: shown_windows() - before, STEP_SECONDS):
        raise Failure(f"no menu opened {how} within {STEP_SECONDS} s")
    events.clear()
    x_input("key", "Down", "Return")
    events.wait_for_name(WORDS("Order copied"), f"after the first item of the menu opened {how}")
    if clipboard() != text:
        raise Failure(f"the menu opened {how} copied {clipboard()!r}, expected {text!r}")
    if not wait_until(lambda: shown_windows() == before, STEP_SECONDS):
        raise Failure(f"the menu opened {how} is still open after its item was chosen")
    print(f"ok: the menu opened {how} copied the order")


def copy_without_order(window, events):
    """Ctrl+C before any result: nothing to copy, so the X clipboard keeps what it held."""
    subprocess.run(["xclip", "-selection", "clipboard", "-i"], input=SENTINEL, text=True, check=True)
    click_on(find(window, pyatspi.ROLE_LABEL, WORDS("Brolvent")))
    x_input("key", "ctrl+c")
    # A later key of the same display, whose effect is seen: by then Ctrl+C was handled.
    radio = find(window, pyatspi.ROLE_RADIO_BUTTON, "Tarnwick Office")
    events.clear()
    x_input("key", "alt+t")
    events.wait_for("object:state-changed:checked", radio, "from radio button 'Tarnwick Office' after Alt+T", 1)
    if clipboard() != SENTINEL:
        raise Failure(f"Ctrl+C with no result changed the clipboard to {clipboard()!r}")
    print("ok: Ctrl+C with no result left the X clipboard as it was")


def copy_order(window, events, case):
    """Ctrl+C after a result: the order on the X clipboard, announced; and the window's menu."""
    shift = find(window, pyatspi.ROLE_LABEL, WORDS.result_names()[0])
    click_on(shift)
    events.clear()
    x_input("key", "ctrl+c")
    events.wait_for_name(WORDS("Order copied"), "after Ctrl+C")
    # The case's order up to its version, which the program takes from its build.
    lines = case["order"] if WORDS.texts is None else WORDS.texts["order"]
    expected = "".join(line + "\n" for line in lines).split("{version}")[0]
    text = clipboard()
    if not text.startswith(expected) or text.count("\n") != 7:
        raise Failure(f"the X clipboard holds {text!r} after Ctrl+C, expected {expected!r} and the version")
    targets = clipboard("TARGETS").split()
    if "text/html" not in targets or "<table>" not in clipboard("text/html"):
        raise Failure(f"the X clipboard offers {targets}, without the order's HTML table")
    print(f"ok: Ctrl+C put the order on the X clipboard, as text and HTML, and said '{WORDS('Order copied')}'")

    copy_through_menu(events, text, "by the menu key", "key", "Menu")
    copy_through_menu(events, text, "by a right-click on the shift", "click", "3")


def language_run(code, languages_file, catalogue_file, cases):
    """The words of language `code` and the one typical use languages.json gives them for."""
    global WORDS
    with open(languages_file, encoding="utf-8") as source:
        languages = json.load(source)
    with open(catalogue_file, encoding="utf-8") as source:
        catalogue = json.load(source)
    texts = next((entry for entry in languages["languages"] if entry["name"] == code), None)
    if texts is None or "order" not in texts:
        raise Failure(f"{languages_file} gives no names and order for the language '{code}'")
    WORDS = Words(code, catalogue, texts)
    used = [case for case in cases if case["name"] == languages["typical_use"]]
    if not used:
        raise Failure(f"no typical use '{languages['typical_use']}' in the case file")
    return used


def main():
    program, work_dir, case_file = sys.argv[1:4]
    with open(case_file, encoding="utf-8") as source:
        cases = json.load(source)["typical_use"]
    code = "en"
    if len(sys.argv) == 7:
        code = sys.argv[4]
        cases = language_run(code, sys.argv[5], sys.argv[6], cases)
    signal.signal(signal.SIGTERM, stopped)
    events = Events()
    env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    # The language as the system gives it, and settings of the run's own where no choice is
    # stored: nothing of the caller's.
    for variable in ("LANGUAGE", "LC_ALL", "LC_MESSAGES"):
        env.pop(variable, None)
    env["LANG"] = "C.UTF-8" if code == "en" else f"{code}_{code.upper()}.UTF-8"
    env["XDG_CONFIG_HOME"] = os.path.join(work_dir, f"config-{code}")
    if "ASAN_OPTIONS" in env:
        # On X the program starts by reading the keyboard map through libxkbcommon-x11,
        # which copies atom names out of xcb replies with strndup and their length, as
        # strndup allows: the names are not terminated. strict_string_checks reads
        # strndup's argument up to a terminator instead, and reports the byte past the
        # reply. That one check is off, for this program alone; the offscreen tests
        # keep it.
        env["ASAN_OPTIONS"] += ":strict_string_checks=0"
        # Memory the system's libraries keep until the process ends, as on the other
        # real-display tests (tests/desktop/system-leaks.supp).
        suppressions = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "desktop", "system-leaks.supp")
        env["LSAN_OPTIONS"] = ":".join(filter(None, [env.get("LSAN_OPTIONS"), f"suppressions={suppressions}"]))
    log_path = os.path.join(work_dir, f"program-{code}.log")
    with open(log_path, "wb") as log:
        process = subprocess.Popen([program], env=env, stdout=log, stderr=subprocess.STDOUT)
    with open(os.path.join(work_dir, "program.pid"), "w") as pid_file:
        pid_file.write(f"{process.pid}\n")
    try:
        window = find_window()
        check_start(window)
        copy_without_order(window, events)
        for number, case in enumerate(cases):
            typical_use(window, events, case)
            if number == 0:
                copy_order(window, events, case)
        press(find(window, pyatspi.ROLE_PUSH_BUTTON, WORDS("Exit")))
        try:
            status = process.wait(STEP_SECONDS)
        except subprocess.TimeoutExpired:
            raise Failure(f"the program is still running {STEP_SECONDS} s after Exit was pressed")
        if status != 0:
            raise Failure(f"the program exited with status {status} after Exit (see {log_path})")
        print("ok: Exit ended the program with status 0")
    except Exception as failure:  # a Failure, or a call on the bus that went wrong
        if not isinstance(failure, Failure):
            traceback.print_exc()
        print(f"FAIL: {failure}", file=sys.stderr)
        print(f"--- the end of {log_path}:", file=sys.stderr)
        with open(log_path, "rb") as log:
            sys.stderr.write(log.read()[-4000:].decode(errors="replace"))
        return 1
    finally:
        if process.poll() is None:
            process.terminate()
            try:
                process.wait(10)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
    return 0


if __name__ == "__main__":
    sys.exit(main())
