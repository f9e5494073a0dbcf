"""The checks of tst_accessibility.py, run on the desktop it sets up.

    checks.py [-k WORDS] PROGRAM SOURCE_DIR
    checks.py --wayland-survey PROGRAM SOURCE_DIR

On an X display under a window manager, with an accessibility bus of its own,
it starts a print server of its own and the program. The keys go in as a
person's do, through the X server, to whichever window has the keyboard;
what the program tells is read at each event, as it comes. Each group of
checks starts the program afresh, so that a fault in one leaves the others to
say what they find. With -k, only the groups whose title holds the words run.

With --wayland-survey, on a Wayland compositor instead, it says what a
screen reader does and does not learn from the program there.
"""

import dataclasses
import datetime
import html.parser
import os
import re
import sys
import tempfile
import time
import traceback

import pyatspi

import desktop
import screen_reader
from screen_reader import ScreenReader, Timeout, children_of, descendants, safe, text_of

MAIN_WINDOW = "Quillmere"
VIEW_CAPTION = "Viewing A Document"
AFFIDAVIT_TITLE = "Affidavit of Execution"  # the affidavit's print job, box and caption
HELP_CAPTION = "Quillmere 96 Help"

# The boxes' captions, which are their accessible names.
NAME = "Enter The Name Of The Person The Will Is For"
DAY = " Enter Day Of The Month Spelled Out Example  ( First,Thirty First)"
MONTH = "Enter the Month Example (May, June)"
YEAR = "Enter the Year Example (1999)"

# What a box typed in another will type's window is marked with.
CARRIED_WORDS = "typed for another will: check that it belongs in this one"


@dataclasses.dataclass(frozen=True)
class Will:
    key: str
    path: tuple  # the items under Create A Will that lead to it
    caption: str  # its X window's title
    scope: str
    boxes: dict  # the caption of each box, by what it holds, in the order Tab visits them

    @property
    def words(self):
        """The will type in words, as the menu leads to it."""
        return ", ".join(self.path)


def boxes(nominee, alternate=None, guardian=None):
    found = {"name": NAME, "nominee": nominee}
    if alternate:
        found["alternate"] = alternate
    if guardian:
        found["guardian"] = guardian
    found.update(day=DAY, month=MONTH, year=YEAR)
    return found


# The eight will types as the program's catalogue (entry/will_type_catalogue.*)
# gives them: copied here, so that a change there shows as a failure here.
# fmt: off
# key              menu path                                                   caption          scope
WILLS = (
    Will("HusbandSimple",   ("Husband", "Simple Will Wife Gets Everything"),    "Quillmere 96",
         "Scope Of This Will: A Husband leaving everything to his wife.",
         boxes("Enter His Wifes Name")),
    Will("HusbandChildren", ("Husband", "If Wife Dies", "Everything To Children"), "QUILLMERE 96",
         "Scope Of This Will: A Husband leaving everything to his wife, if his wife dies before him "
         "This document Leaves everything to his children.",
         boxes("Enter His Wifes Name", "Enter The Name of the Executor if His Wifes is unable To Serve",
               "Enter the name of the Guardian if His Wife Should Die")),
    Will("HusbandSiblings", ("Husband", "If Wife Dies", "Everything to Brothers and Sisters"), "Quillmere 96",
         "Scope Of This Will: Husband leaving everything to his wife, since the couple have no "
         "children, if the wife dies before the husband leaving everything, in equal parts, to the "
         "husband's own brothers and sisters (not the wife's) who are alive at the husband's death; "
         "if one of them dies before the husband, his or her children get nothing, and if none of "
         "them is alive at the husband's death the will gives nothing to anyone. ",
         boxes("Enter His Wifes Name", "Enter The Name of the Executor if His Wifes is unable To Serve")),
    Will("WifeSimple",      ("Wife", "Simple Will Husband Gets Everything"),    "Quillmere 96",
         "Scope Of This Will: A Wife leaving everything to her Husband.",
         boxes("Enter Her Husbands Name")),
    Will("WifeChildren",    ("Wife", "If Husband Dies", "Everything To Children"), "Quillmere 96",
         "Scope Of This Will: A Wife leaving everything to her Husband, if her Husband dies before "
         "her This document Leaves everything to her children.",
         boxes("Enter Her Husband's Name", "Enter The Name of the Executor if Her Husband is unable To Serve",
               "Enter the name of the Guardian if Her Husband Should Die")),
    Will("WifeSiblings",    ("Wife", "If Husband Dies", "Everything To Brothers and Sisters"), "Quillmere 96",
         "Scope Of This Will: Wife leaving everything to Her Husband, since the couple have no "
         "children, if the Husband dies before the Wife leaving everything, in equal parts, to the "
         "wife's own brothers and sisters (not the husband's) who are alive at the wife's death; if "
         "one of them dies before the wife, his or her children get nothing, and if none of them is "
         "alive at the wife's death the will gives nothing to anyone. ",
         boxes("Enter Her Husbands Name", "Enter The Name of the Executor if Her Husbands is unable To Serve")),
    Will("SingleParents",   ("Single Person", "Everything To Parents"),         "Quillmere 96",
         "Scope Of This Will: Single person, leaving everything in two equal parts to that person's "
         "parents; if one parent dies before that person, everything to the other parent; if both "
         "die before that person, everything in equal parts to his or her brothers and sisters.",
         boxes("Enter Executor's Name", "Enter The Name of the Executor if Executor is unable To Serve")),
    Will("SingleSiblings",  ("Single Person", "Everything To Brothers and Sisters"), "wills008",
         "Single person, leaving everything in equal parts to the brothers and sisters that person "
         "has on the day the will is signed, and if one of those brothers or sisters dies before "
         "that single person, leaving the share of that brother or sister to their children alive "
         "at that person's death (in equal parts), and if that brother or sister leaves no such "
         "children, that share goes to no one under the will.",
         boxes("Enter Executor's Name", "Enter The Name of the Executor if Executor is unable To Serve")),
)
# fmt: on
WILL = {will.key: will for will in WILLS}

ORDINALS = ("First Second Third Fourth Fifth Sixth Seventh Eighth Ninth Tenth Eleventh Twelfth "
            "Thirteenth Fourteenth Fifteenth Sixteenth Seventeenth Eighteenth Nineteenth").split()
ORDINALS += ["Twentieth"] + [f"Twenty {o}" for o in ORDINALS[:9]] + ["Thirtieth", "Thirty First"]


def today_in_words():
    """The day the program takes as today (its TZ is UTC), as the will's boxes
    take it: "Twenty First", "June", "2031"."""
    today = datetime.datetime.now(datetime.timezone.utc).date()
    return ORDINALS[today.day - 1], today.strftime("%B"), str(today.year)


def collapsed(line):
    return " ".join(line.split())


class Failed(Exception):
    """A step of a group could not be taken: the checks after it are not reached."""


class Results:
    """The checks, each a row with a name of its own."""

    def __init__(self):
        self.rows = {}
        self.declared = []

    def expect(self, names):
        """The checks a group means to make: those it does not reach fail."""
        for name in names:
            assert name not in self.declared, f"two checks named {name!r}"
            self.declared.append(name)

    def check(self, name, passed, detail=""):
        assert name in self.declared and name not in self.rows, name
        self.rows[name] = (bool(passed), detail)
        print(f"{'PASS' if passed else 'FAIL'}: {name}" + (f"\n      {detail}" if detail and not passed else ""),
              flush=True)

    def abandon(self, names, reason):
        for name in names:
            if name not in self.rows:
                self.check(name, False, f"not reached: {reason}")

    def failed(self):
        return [name for name in self.declared if not self.rows.get(name, (False,))[0]]


class HelpLinks(html.parser.HTMLParser):
    """The links of the help page, in order, by their text."""

    def __init__(self):
        super().__init__()
        self.links = []
        self._in = None

    def handle_starttag(self, tag, attributes):
        if tag == "a" and dict(attributes).get("href"):
            self._in = []

    def handle_data(self, data):
        if self._in is not None:
            self._in.append(data)

    def handle_endtag(self, tag):
        if tag == "a" and self._in is not None:
            self.links.append(collapsed("".join(self._in)))
            self._in = None


class Session:
    """One run of the program, heard and typed into."""

    def __init__(self, reader, program):
        self.reader = reader
        self.program = program
        self.pid = None
        self.others = set()  # processes the program started, as the bus showed them
        self.focus = None  # the last focus event the program gave
        self.window = None  # the data-entry window open, by its place on the bus

    # -- hearing -----------------------------------------------------------

    def mine(self, heard):
        return heard.pid == self.pid

    def wait(self, what, wanted, since, deadline=screen_reader.DEADLINE):
        return self.reader.wait(what, wanted, since, deadline)

    def next_focus(self, what, since, pid=None, deadline=screen_reader.DEADLINE):
        pid = self.pid if pid is None else pid
        heard = self.wait(what, lambda h: h.type == "focus:" and h.pid == pid, since, deadline)
        if pid == self.pid:
            self.focus = heard
        return heard

    # -- the desktop ----------------------------------------------------------

    def start(self):
        since = self.reader.mark()
        self.pid = self.program.start()
        # Shown, the main window takes the keyboard; its bridge may have
        # joined the bus just before or just after.
        self.reader.wait_until("the main window is on the bus and active", self._main_is_active)
        self.keyboard_in(MAIN_WINDOW)
        return since

    def _main_is_active(self):
        if not self.program.running():
            raise Failed(f"the program ended with status {self.program.process.returncode}")
        app = self.reader.application(self.pid)
        if app is None:
            return False
        return any(safe(lambda w=w: w.name) == MAIN_WINDOW and "active" in screen_reader.states_of(w)
                   for w in children_of(app))

    def stop(self):
        self.program.stop(self.others)

    def keyboard_in(self, title, pid=None):
        """Waits until the X server sends the keys to the window of the title."""
        pid = self.pid if pid is None else pid

        def there():
            window = desktop.keyboard_window()
            return window if window and window[1] == pid and window[2] == title else None

        try:
            return self.reader.wait_until(f"the keyboard is in {title!r}", there)
        except Timeout as error:
            raise Failed(f"{error}; it is in {desktop.keyboard_window()!r}") from None

    def press(self, *keys):
        desktop.press(*keys)

    # -- the program's windows ---------------------------------------------

    def open_will(self, will, on_menu_focus=lambda heard: None):
        """Opens the will type's window from the menu, going by what the
        screen reader says is focused, as a person listening does. Returns
        the window's window:activate event."""
        self.keyboard_in(MAIN_WINDOW)
        since = self.reader.mark()
        self.press("alt+c")
        focused = self.next_focus("a menu item after Alt+C", since)
        while focused.name == "Create A Will":
            focused = self.next_focus("the first item of Create A Will", self.reader.heard.index(focused) + 1)
        for depth, item in enumerate(will.path):
            for _ in range(8):
                if focused.name == item:
                    break
                since = self.reader.mark()
                self.press("Down")
                focused = self.next_focus(f"the menu item after {focused.name!r}", since)
            else:
                raise Failed(f"no menu item {item!r}; the menu went round without it")
            on_menu_focus(focused)
            since = self.reader.mark()
            if depth == len(will.path) - 1:
                self.press("Return")
            else:
                self.press("Right")
                focused = self.next_focus(f"the first item under {item!r}", since)
        activated = self.wait(
            f"the window of {will.words!r} activated",
            lambda h: h.type == "window:activate" and self.mine(h) and h.name != MAIN_WINDOW
            and not h.name.startswith(VIEW_CAPTION),
            since)
        self.window = activated.id
        # The window is ready for typing once its first box has the keyboard.
        self.focus = self.wait(f"the first box of {will.words!r} focused",
                               lambda h: h.type == "focus:" and self.mine(h) and h.window == activated.id,
                               since)
        self.keyboard_in(will.caption)
        return activated

    def close_will(self, will):
        """Cancel by its key; the keyboard goes back to the main window."""
        self.keyboard_in(will.caption)
        self.press("Escape")
        self.keyboard_in(MAIN_WINDOW)

    def tab_to(self, name, backwards=False):
        """Tabs until the screen reader says the control of the name has the
        keyboard. Returns that focus event."""
        for _ in range(12):
            if self.focus is not None and self.focus.name == name and self.focus.window == self.window:
                return self.focus
            since = self.reader.mark()
            self.press("shift+Tab" if backwards else "Tab")
            self.next_focus(f"the control after {self.focus.name if self.focus else None!r}", since)
        raise Failed(f"Tab never reached {name!r}")

    def type_into(self, name, text):
        """Replaces what the box holds with text, typed, and waits until the
        box says it holds it."""
        box = self.tab_to(name)
        since = self.reader.mark()
        self.press("ctrl+a")
        if text:
            desktop.type_text(text)
            self.wait(f"{name!r} holding {text!r}",
                      lambda h: h.type.startswith("object:text-changed") and h.id == box.id
                      and h.read.get("text") == text, since)
        else:
            self.press("BackSpace")
            self.wait(f"{name!r} emptied",
                      lambda h: h.type.startswith("object:text-changed") and h.id == box.id
                      and h.read.get("text") == "", since)
        return box

    def fill(self, will, values):
        for key, text in values.items():
            self.type_into(will.boxes[key], text)

    def answer(self, since, question, roles=("alert", "dialog")):
        """Waits for the program's next box (an alert or a dialog), reads it,
        and answers it once it has the keyboard; question(title, text)
        gives the keys, or None to leave it open. Returns the box's event."""
        heard = self.wait("a box from the program",
                          lambda h: h.type == "window:activate" and self.mine(h) and h.role in roles,
                          since)
        keys = question(heard.name, heard.read.get("message", ""))
        if keys:
            self.keyboard_in(heard.name)
            self.press(*keys)
        return heard


def read_messages(reader):
    """Reads what every box of the program says as it comes up: its labels,
    and the buttons it offers."""
    def read(source, heard):
        inside = [(safe(d.getRoleName), safe(lambda d=d: d.name, "")) for d in descendants(source)]
        return {"message": "\n".join(name for role, name in inside if role == "label" and name),
                "buttons": [name for role, name in inside if role == "push button"]}
    return reader.probe(lambda h: h.type == "window:activate" and h.role in ("alert", "dialog"), read)


def read_page(page):
    """A page of the view as a screen reader can read it."""
    return {
        "name": safe(lambda: page.name, ""),
        "role": safe(page.getRoleName, ""),
        "states": screen_reader.states_of(page),
        "text": text_of(page),
        "marks": [safe(lambda c=c: c.name, "") for c in children_of(page)],
        "description": safe(lambda: page.description, ""),
        "interfaces": safe(page.get_interfaces, []),
    }


PAGE_NAME = re.compile(r"^Page (\d+) of (\d+)$")
AFFIDAVIT_PAGE_NAME = re.compile(r"^Affidavit, page (\d+) of (\d+)$")


def pages_in(window):
    """The pages a view shows, the will's or the affidavit's."""
    return [read_page(o) for o in descendants(window)
            if any(form.match(safe(lambda o=o: o.name, "") or "") for form in (PAGE_NAME, AFFIDAVIT_PAGE_NAME))
            and safe(o.getRoleName) not in ("label", "status bar")]


def read_view_pages(reader):
    """Reads every page of a view as the view is activated."""
    return reader.probe(
        lambda h: h.type == "window:activate" and h.name.startswith(VIEW_CAPTION),
        lambda source, h: {"pages": pages_in(source)})


def read_focus_caret(reader):
    """Reads the caret and its line at each focus and caret event."""
    def read(source, heard):
        text = safe(source.queryText)
        caret = safe(lambda: text.caretOffset) if text is not None else None
        return {"caret": caret,
                "line": screen_reader.line_at(source, caret) if caret is not None else None}
    return reader.probe(lambda h: h.type in ("focus:", "object:text-caret-moved"), read)


def enter_view(session, will, title=None):
    """Clicks into the view of the will (by default captioned as it shows
    the will), as a person moves into it; returns
    the view's window:activate event (which read its pages), the first focus
    event after the click, and the view's X window. The view hands the
    keyboard straight back to its data-entry window when it is activated
    just after it appeared: a person finding the keyboard back there clicks
    again."""
    title = title or f"{VIEW_CAPTION}: {will.words}"
    windows = desktop.windows_named(title, session.pid)
    if not windows:
        raise Failed(f"no view window {title!r} on the screen")
    for _ in range(5):
        since = session.reader.mark()
        desktop.click_middle(windows[0])
        activated = session.wait("the view activated by a click",
                                 lambda h: h.type == "window:activate" and session.mine(h)
                                 and h.name == title, since)
        focused = session.next_focus("a focus event after the click into the view", since)
        if focused.window != session.window:
            return activated, focused, windows[0]
        session.keyboard_in(will.caption)
    raise Failed("every click into the view gave the keyboard back to the data-entry window")


def back_to(session, will):
    """Back to the data-entry window, as a person switching windows does."""
    keyboard = desktop.keyboard_window()
    if keyboard and keyboard[1] == session.pid and keyboard[2] == will.caption:
        return
    window = desktop.windows_named(will.caption, session.pid)
    if not window:
        raise Failed(f"no window {will.caption!r} to go back to")
    since = session.reader.mark()
    desktop.xdotool("windowactivate", window[0])
    session.keyboard_in(will.caption)
    session.wait("the focus event back in the data-entry window",
                 lambda h: h.type == "focus:" and session.mine(h) and h.window == session.window, since)
    session.focus = session.reader.since(
        since, lambda h: h.type == "focus:" and session.mine(h) and h.window == session.window)[-1]


def answer_print(session, since, ends):
    """Answers Yes to the questions Print asks on the way (names typed for
    another will, a date not today) until a box titled one of ends comes,
    which it returns unanswered. Only the message boxes ask: a progress
    window, should the printing be slow, asks nothing."""
    def is_box(h):
        return (h.type == "window:activate" and session.mine(h)
                and (h.role == "alert" or (h.role == "dialog" and h.name in ends)))

    while True:
        box = session.wait("a box from the program", is_box, since)
        since = session.reader.heard.index(box) + 1
        if box.name in ends:
            return box
        text = box.read.get("message", "")
        if "typed for another will" not in text and "This will is dated" not in text:
            raise Failed(f"Print said [{box.name}] {text!r}")
        session.keyboard_in(box.name)
        session.press("alt+y")


def paper_differences(texts, paper):
    """Whether pages read by ear are the pages printed, line for line (blank
    lines aside, runs of spaces as one), and where they differ."""
    faults = []
    for n, (text, printed) in enumerate(zip(texts, paper), 1):
        heard = [collapsed(line) for line in text.split("\n") if line.strip()]
        wanted = [collapsed(line) for line in printed if line.strip()]
        if heard != wanted:
            first = next((i for i, (a, b) in enumerate(zip(heard, wanted)) if a != b),
                         min(len(heard), len(wanted)))
            faults.append(f"page {n} line {first + 1}: heard "
                          f"{heard[first] if first < len(heard) else None!r}, printed "
                          f"{wanted[first] if first < len(wanted) else None!r}")
    if len(texts) != len(paper):
        faults.append(f"{len(texts)} pages in the view, {len(paper)} on paper")
    return not faults, "; ".join(faults)


# -- the checks ---------------------------------------------------------------


def check_windows(session, results):
    """Item by item from the menu: each window's name, description and scope
    box; the menu items that lead to a submenu."""
    submenus = sorted({item for will in WILLS for item in will.path[:-1]})
    names = [row for will in WILLS for row in (
        f"{will.key} window is named its will type in words",
        f"{will.key} window is described by its scope",
        f"{will.key} window's scope box is read-only")]
    names += [f"menu item {item!r} announces its submenu" for item in submenus]
    results.expect(names)
    heard_items = {}

    def on_menu_focus(heard):
        if heard.name in submenus and heard.name not in heard_items:
            heard_items[heard.name] = heard

    stop_attributes = session.reader.probe(
        lambda h: h.type == "focus:" and h.role in ("menu item", "menu"),
        lambda source, h: {"attributes": screen_reader.attributes_of(source)})
    try:
        session.start()
        for will in WILLS:
            stop = session.reader.probe(
                lambda h: h.type == "window:activate" and h.name != MAIN_WINDOW,
                lambda source, h, scope=will.scope: {"scope boxes": [
                    (safe(o.getRoleName), screen_reader.states_of(o))
                    for o in descendants(source) if text_of(o) == scope]})
            try:
                activated = session.open_will(will, on_menu_focus)
            finally:
                stop()
            results.check(f"{will.key} window is named its will type in words",
                          activated.name == will.words, f"named {activated.name!r}, not {will.words!r}")
            results.check(f"{will.key} window is described by its scope",
                          activated.description == will.scope,
                          f"described as {activated.description!r}")
            scopes = activated.read.get("scope boxes", [])
            results.check(f"{will.key} window's scope box is read-only",
                          len(scopes) == 1 and "editable" not in scopes[0][1],
                          f"the objects holding the scope: {scopes}" if scopes
                          else "no object in the window holds the scope text")
            session.close_will(will)
        for item in submenus:
            heard = heard_items.get(item)
            if heard is None:
                results.check(f"menu item {item!r} announces its submenu", False, "never focused")
                continue
            attributes = heard.read.get("attributes", {})
            # Qt's bus has no has-popup state: an item that opens a menu is
            # told by being expandable, collapsed while its menu is shut.
            told = (heard.role == "menu" or "has-popup" in heard.states
                    or {"expandable", "collapsed"} <= set(heard.states)
                    or any("submenu" in f"{k}:{v}".lower() or "haspopup" in k.lower()
                           for k, v in attributes.items()))
            results.check(f"menu item {item!r} announces its submenu", told,
                          f"at its focus event: role {heard.role!r}, states {sorted(heard.states)}, "
                          f"attributes {attributes}")
    except (Failed, Timeout) as error:
        results.abandon(names, str(error))
    finally:
        stop_attributes()


def check_carried(session, results):
    """Boxes typed in one will type's window, met in another's."""
    first, second = WILL["HusbandChildren"], WILL["WifeChildren"]
    typed = {"name": "John Albert Smith", "nominee": "Mary Anne Smith", "guardian": "Susan Jane Brown",
             "month": "May"}
    carried = [key for key in second.boxes if key in typed]
    names = [f"carried {key} box is marked at its focus event" for key in carried]
    names += ["boxes typed in no other window are not marked",
              "carried boxes are still marked as the keyboard passes through them again",
              "a carried box typed in loses its mark at its description change",
              "a carried box typed in is unmarked at its next focus event",
              "the other carried boxes stay marked when one is typed in"]
    results.expect(names)
    try:
        session.start()
        session.open_will(first)
        session.fill(first, typed)
        session.close_will(first)
        session.open_will(second)

        def round_of_boxes():
            # Each box in turn; a second round goes on past the buttons to
            # the first box again.
            return {key: session.tab_to(caption) for key, caption in second.boxes.items()}

        first_round = round_of_boxes()
        for key in carried:
            results.check(f"carried {key} box is marked at its focus event",
                          CARRIED_WORDS in first_round[key].description,
                          f"its description: {first_round[key].description!r}")
        plain = {key: h.description for key, h in first_round.items()
                 if key not in carried and CARRIED_WORDS in h.description}
        results.check("boxes typed in no other window are not marked", not plain,
                      f"marked: {plain}")
        second_round = round_of_boxes()
        lost = {key: second_round[key].description for key in carried
                if CARRIED_WORDS not in second_round[key].description}
        results.check("carried boxes are still marked as the keyboard passes through them again",
                      not lost, f"unmarked on the second round: {lost}")

        nominee = session.tab_to(second.boxes["nominee"])
        since = session.reader.mark()
        session.type_into(second.boxes["nominee"], "Mary Anne Jones")
        try:
            session.wait(
                "the typed box's description change",
                lambda h: h.type == "object:property-change:accessible-description"
                and h.id == nominee.id and CARRIED_WORDS not in h.description, since)
            results.check("a carried box typed in loses its mark at its description change", True)
        except Timeout as error:
            results.check("a carried box typed in loses its mark at its description change", False,
                          str(error))
        session.tab_to(second.boxes["alternate"])
        again = session.tab_to(second.boxes["nominee"], backwards=True)
        results.check("a carried box typed in is unmarked at its next focus event",
                      CARRIED_WORDS not in again.description, f"its description: {again.description!r}")
        guardian = session.tab_to(second.boxes["guardian"])
        results.check("the other carried boxes stay marked when one is typed in",
                      CARRIED_WORDS in guardian.description,
                      f"the guardian's description: {guardian.description!r}")
    except (Failed, Timeout) as error:
        results.abandon(names, str(error))


def check_help_line(session, results):
    """What Print would say of the focused box, told as the user types."""
    name = "the help line's doubt about the day reaches the screen reader"
    results.expect([name])
    will = WILL["WifeSimple"]
    sentence = "is not a day of the month"
    try:
        session.start()
        session.open_will(will)
        since = session.reader.mark()
        box = session.type_into(will.boxes["day"], "Fo")

        def tells(h):
            if h.type == "object:property-change:accessible-description" and h.id == box.id:
                return sentence in h.description
            if h.role == "status bar" and (h.type.startswith("object:text-changed")
                                           or h.type == "object:property-change:accessible-name"):
                return sentence in (h.read.get("text") or "") or sentence in h.name
            return False

        try:
            session.wait("the doubt, as the day box's description or a status bar's change", tells, since)
            results.check(name, True)
        except Timeout:
            where = sorted({f"{h.type} of [{h.role}] {h.name!r}" for h in session.reader.since(since)
                            if sentence in h.description or sentence in h.name
                            or sentence in (h.read.get("text") or "")})
            results.check(name, False, "neither the day box's description nor a status bar told it; "
                          f"it was heard only as: {where or 'nothing'}")
    except (Failed, Timeout) as error:
        results.abandon([name], str(error))


def check_refusal(session, results):
    """Print refused: the alert read, and the keyboard back where the fault is."""
    names = ["Print's refusal is an alert whose message is read",
             "after OK the focus event lands on the box the refusal names"]
    results.expect(names)
    will = WILL["SingleParents"]
    _, month, year = today_in_words()
    try:
        session.start()
        stop = read_messages(session.reader)
        session.open_will(will)
        session.fill(will, {"name": "John Albert Smith", "nominee": "Mary Anne Smith",
                            "alternate": "Peter James Brown", "day": "Thirty Second", "month": month,
                            "year": year})
        session.tab_to("Print")
        since = session.reader.mark()
        session.press("space")
        alert = session.answer(since, lambda title, text: None)
        stop()
        message = alert.read.get("message", "")
        results.check(names[0], alert.role in ("alert", "dialog") and "is not a day of the month" in message,
                      f"[{alert.role}] {alert.name!r} saying {message!r}")
        session.keyboard_in(alert.name)
        since = session.reader.mark()
        session.press("Return")
        try:
            landed = session.wait("the focus event after OK",
                                  lambda h: h.type == "focus:" and session.mine(h) and h.window != alert.id,
                                  since)
            results.check(names[1], landed.name == DAY and landed.window == session.window,
                          f"it landed on [{landed.role}] {landed.name!r} in {landed.window_name!r}")
            until = session.reader.heard.index(landed)
        except Timeout as error:
            results.check(names[1], False, str(error))
            until = len(session.reader.heard)
        # The window manager, not the program, picks the window that has the
        # keyboard as a box closes: openbox passes over a tool window for
        # the main window, and the program then takes the keyboard back to
        # the box named. Said, not judged.
        main = [h for h in session.reader.heard[since:until]
                if h.type == "window:activate" and session.mine(h) and h.name == MAIN_WINDOW]
        if main:
            print(f"   (the window manager activated the main window {len(main)} times on the way)")
    except (Failed, Timeout) as error:
        results.abandon(names, str(error))


def check_help(session, results, program_dir):
    """F1, the help's links by Tab, and back where F1 was pressed."""
    parser = HelpLinks()
    with open(os.path.join(program_dir, "QMR95HLP.hlp"), encoding="utf-8") as page:
        parser.feed(page.read())
    links = parser.links[:3]
    names = ["F1 in a data-entry window opens the help viewer, a program of its own on the bus"]
    names += [f"Tab {n} in the help is a focus event on the link {link!r}" for n, link in enumerate(links, 1)]
    names += ["Escape closes the help and the next focus event is in the window F1 was pressed in"]
    results.expect(names)
    will = WILL["HusbandSimple"]
    viewer = os.path.realpath(os.path.join(program_dir, "quillmere96-help"))
    try:
        session.start()
        session.open_will(will)
        entry_window = session.window
        since = session.reader.mark()
        session.press("F1")

        # Shown as it starts, the viewer's window may be activated before or
        # after its bridge joins the bus: either way it is active once there.
        def help_window():
            for app in children_of(pyatspi.Registry.getDesktop(0)):
                pid = safe(app.get_process_id)
                if pid in (None, session.pid) or safe(lambda p=pid: os.path.realpath(f"/proc/{p}/exe")) != viewer:
                    continue
                for window in children_of(app):
                    if "active" in screen_reader.states_of(window):
                        return pid, safe(lambda w=window: w.name, "")
            return None

        opened_pid, opened_name = session.reader.wait_until("the help viewer's window active on the bus",
                                                            help_window)
        session.others.add(opened_pid)
        results.check(names[0], opened_name == HELP_CAPTION, f"its window is named {opened_name!r}")
        for n, link in enumerate(links, 1):
            session.keyboard_in(HELP_CAPTION, opened_pid)
            since = session.reader.mark()
            session.press("Tab")
            try:
                heard = session.next_focus(f"a focus event after Tab {n}", since, opened_pid)
            except Timeout:
                told = session.reader.since(since, lambda h: h.pid == opened_pid)
                results.check(names[n], False, f"no focus event; the help said: {told or 'nothing'}")
                results.abandon(names[n + 1:-1], f"Tab {n} gave no focus event")
                break
            results.check(names[n], heard.role == "link" and heard.name == link,
                          f"the focus event was on [{heard.role}] {heard.name!r}")
        session.keyboard_in(HELP_CAPTION, opened_pid)
        since = session.reader.mark()
        session.press("Escape")
        try:
            back = session.wait("the focus event after Escape in the help",
                                lambda h: h.type == "focus:" and h.pid != opened_pid, since)
            results.check(names[-1], back.pid == session.pid and back.window == entry_window,
                          f"it was on [{back.role}] {back.name!r} in {back.window_name!r}")
        except Timeout as error:
            results.check(names[-1], False, str(error))
    except (Failed, Timeout) as error:
        results.abandon(names, str(error))


def check_view_marks(session, results):
    """The view's marks, each a child of its page named after its box."""
    first, second = WILL["HusbandChildren"], WILL["WifeChildren"]
    day, month, year = today_in_words()
    # A name long enough that the line holding it is condensed; an alternate
    # executor who is the nominee, which Print refuses; no guardian.
    typed = {"name": "Bartholomew Maximilian Fitzgerald-Worthington Smythe",
             "nominee": "Mary Anne Smith", "alternate": "Mary Anne Smith",
             "day": day, "month": month, "year": year}
    carried = [key for key in typed if key in second.boxes]
    names = ["every page is a document named 'Page N of M'",
             "every page can take the keyboard",
             "moving into the view gives a page the focus event",
             "the blank guardian is marked by a child of its page named after its box",
             "every carried box is marked by a child of its page named after its box",
             "the condensed line is marked by a child of its page named 'Line N: …'",
             "the refused alternate is marked by a child of its page named after its box",
             "every child of a page is named '<box or Line N>: <what it marks>'"]
    results.expect(names)
    try:
        session.start()
        session.open_will(first)
        session.fill(first, typed)
        session.close_will(first)
        stop = read_view_pages(session.reader)
        session.open_will(second)
        activated, focused, _ = enter_view(session, second)
        stop()
        pages = activated.read.get("pages", [])
        if not pages:
            raise Failed("the view's window:activate found no pages in it")
        count = len(pages)
        results.check(names[0], all(p["role"] in ("document frame", "document") for p in pages)
                      and [p["name"] for p in pages] == [f"Page {n} of {count}" for n in range(1, count + 1)],
                      f"pages: {[(p['role'], p['name']) for p in pages]}")
        results.check(names[1], all("focusable" in p["states"] for p in pages),
                      f"states: {[sorted(p['states']) for p in pages]}")
        results.check(names[2], PAGE_NAME.match(focused.name) and focused.role in ("document frame", "document"),
                      f"the first focus event after the click was on [{focused.role}] {focused.name!r}")
        marks = [mark for page in pages for mark in page["marks"]]
        told = f"the pages' children: {marks}; their descriptions: " \
               f"{[p['description'] for p in pages]}"

        # A mark names its box as the headings and lists of the program do,
        # the box's label without "Enter" and "the name of" (documents/
        # will_document.cpp, boxName), for a married woman's will.
        box_names = {"name": "Person the will is for", "nominee": "Her husband",
                     "alternate": "Alternate executor", "guardian": "Guardian",
                     "day": "Day of the month", "month": "Month", "year": "Year"}

        def marked(key, words=""):
            start = f"{box_names[key]}: "
            return any(m.strip().startswith(start) and len(m.strip()) > len(start) and words in m
                       for m in marks)

        results.check(names[3], marked("guardian"), told)
        unmarked = [key for key in carried if not marked(key, CARRIED_WORDS)]
        results.check(names[4], not unmarked, f"not marked: {unmarked}; {told}")
        results.check(names[5], any(re.match(r"^Line \d+: \S", m) and "condensed" in m for m in marks), told)
        results.check(names[6], marked("alternate", "same person"), told)
        form = re.compile("^(" + "|".join(re.escape(name) for name in box_names.values())
                          + r"|Line \d+): \S")
        results.check(names[7], marks and all(form.match(m.strip()) for m in marks), told)
    except (Failed, Timeout) as error:
        results.abandon(names, str(error))


def check_view_text(session, results, printer):
    """The view's pages read as the paper printed, and line by line."""
    names = ["every page of the view has a Text interface",
             "Print prints the will: the paper is read back",
             "every page of the view reads as its printed page, line for line",
             "Down on a page with the keyboard moves its caret to the next line",
             "Up moves the caret back to the line before"]
    results.expect(names)
    will = WILL["WifeSimple"]
    day, month, year = today_in_words()
    try:
        session.start()
        stops = [read_view_pages(session.reader), read_focus_caret(session.reader),
                 read_messages(session.reader)]
        session.open_will(will)
        session.fill(will, {"name": "John Albert Smith", "nominee": "Mary Anne Smith", "day": day,
                            "month": month, "year": year})
        activated, focused, _ = enter_view(session, will)
        pages = activated.read.get("pages", [])
        texts = [p["text"] for p in pages]
        results.check(names[0], pages and all(t is not None for t in texts),
                      f"interfaces of the pages: {[p['interfaces'] for p in pages]}")

        page = next((p for p in pages if p["name"] == focused.name), None)
        if PAGE_NAME.match(focused.name) and focused.read.get("caret") is not None and page and page["text"]:
            # Lines by their place in the page's text, which may hold the
            # same line twice (blank lines between clauses).
            page_lines = page["text"].split("\n")
            line = page["text"].count("\n", 0, focused.read["caret"])
            heard = []
            session.keyboard_in(f"{VIEW_CAPTION}: {will.words}")
            for key in ("Down", "Down", "Up"):
                since = session.reader.mark()
                session.press(key)
                moved = session.wait(f"the caret moved by {key}",
                                     lambda h: h.type == "object:text-caret-moved" and h.id == focused.id,
                                     since)
                heard.append((page["text"].count("\n", 0, moved.detail1),
                              (moved.read.get("line") or "").rstrip("\n")))
            wanted = [(n, page_lines[n] if n < len(page_lines) else None) for n in (line + 1, line + 2, line + 1)]
            results.check(names[3], heard[:2] == wanted[:2],
                          f"from line {line + 1}, Down, Down heard lines {heard[:2]}, not {wanted[:2]}")
            results.check(names[4], heard[2] == wanted[2], f"Up heard {heard[2]}, not {wanted[2]}")
        else:
            results.abandon(names[3:], "no page took the keyboard with a caret "
                            f"(the focus went to [{focused.role}] {focused.name!r})")

        back_to(session, will)
        jobs = len(printer.completed_jobs())
        session.tab_to("Print")
        since = session.reader.mark()
        session.press("space")
        copies = answer_print(session, since, ("Copies",))
        session.keyboard_in(copies.name)
        session.press("Escape")  # no other copy: the window closes
        session.reader.wait_until("the print server has the job written",
                                  lambda: len(printer.completed_jobs()) > jobs)
        paper = printer.printed_text()
        results.check(names[1], bool(paper), f"{len(paper)} pages")
        for stop in stops:
            stop()
        if not all(t is not None for t in texts) or not texts:
            results.check(names[2], False, "no page text to compare with the paper")
            return
        results.check(names[2], *paper_differences(texts, paper))
    except (Failed, Timeout) as error:
        results.abandon(names, str(error))


def read_view_renamed(reader):
    """Reads every page of a view as anything in it is renamed, as its pages
    are when it turns from the will to the affidavit and back."""
    return reader.probe(
        lambda h: h.type == "object:property-change:accessible-name" and h.window_name.startswith(VIEW_CAPTION),
        lambda source, h: {"pages": pages_in(screen_reader.window_of(source))})


@dataclasses.dataclass
class Turn:
    """What was heard as the view turned to another document."""
    since: int  # where the events from the key begin
    toggled: object  # the event of the document's button heard checked, or None
    pages: list  # the pages read at the renaming that showed those wanted, else at the last
    named: str  # the view's name on the bus at that renaming
    told: bool  # whether an event of the view's own told its new name


def turn_view(session, view, key, button, caption, pages):
    """Presses the key in the view (view: its id on the bus) to show the
    document of the button, whose pages are named pages."""
    since = session.reader.mark()
    session.press(key)
    try:
        shown = session.wait(f"the view's pages renamed {pages}",
                             lambda h: [p["name"] for p in h.read.get("pages", [])] == pages, since)
    except Timeout:
        read = [h for h in session.reader.since(since) if "pages" in h.read]
        shown = read[-1] if read else None
    try:
        toggled = session.wait(f"the {button!r} button checked",
                               lambda h: session.mine(h) and h.name == button and "checked" in h.states
                               and h.role in ("check box", "toggle button", "push button"), since)
    except Timeout:
        toggled = None
    told = any(h.type == "object:property-change:accessible-name" and h.id == view and h.name == caption
               for h in session.reader.since(since))
    return Turn(since, toggled, shown.read["pages"] if shown else [],
                shown.window_name if shown else None, told)


def check_affidavit(session, results, printer):
    """The view turned to the affidavit for its will and read, the affidavit
    printed, and the view turned back to the will, by ear."""
    names = ["Alt+V in the view is heard as its Affidavit toggle button checked",
             "after Alt+V the view is named for the affidavit of its will, and says so",
             "the affidavit's pages are documents named 'Affidavit, page N of 2'",
             "the affidavit read by ear names the testator at least three times",
             "the affidavit read by ear counts the will's 3 pages",
             "the affidavit read by ear holds the date of signing as typed",
             "Ctrl+Shift+A in the view ends in an information box over the view saying the "
             "affidavit printed, with OK only",
             "Ctrl+Shift+A asks no question of copies",
             "the affidavit printed reads as its pages read by ear, line for line",
             "Alt+L in the view shows the will's pages again, named for the will"]
    results.expect(names)
    will = WILL["WifeChildren"]  # three pages on the A4 of the print server
    day, month, year = today_in_words()
    testator = "Mary Anne Smith"
    typed = {"name": testator, "nominee": "John Albert Smith", "alternate": "Peter James Brown",
             "guardian": "Susan Jane Brown", "day": day, "month": month, "year": year}
    will_caption = f"{VIEW_CAPTION}: {will.words}"
    affidavit_caption = f"{VIEW_CAPTION}: {AFFIDAVIT_TITLE} \u2014 {will.words}"
    will_pages = [f"Page {n} of 3" for n in (1, 2, 3)]
    affidavit_pages = [f"Affidavit, page {n} of 2" for n in (1, 2)]
    stops = [read_view_pages(session.reader), read_messages(session.reader)]
    try:
        session.start()
        session.open_will(will)
        session.fill(will, typed)
        activated, _, _ = enter_view(session, will)
        if [p["name"] for p in activated.read.get("pages", [])] != will_pages:
            raise Failed(f"the will's pages are {[p['name'] for p in activated.read.get('pages', [])]}, "
                         f"not {will_pages}")
        session.keyboard_in(will_caption)

        # Read from here on only: every key typed in a box renames objects in the view.
        stops.append(read_view_renamed(session.reader))
        turned = turn_view(session, activated.id, "alt+v", "Affidavit", affidavit_caption, affidavit_pages)
        results.check(names[0], turned.toggled, "no event of a button named 'Affidavit' checked; heard:\n"
                      + session.reader.recount(turned.since))
        results.check(names[1], turned.named == affidavit_caption and turned.told,
                      f"the view was named {turned.named!r}; "
                      f"{'a' if turned.told else 'no'} name-change event told it")
        pages = turned.pages
        results.check(names[2], [p["name"] for p in pages] == affidavit_pages
                      and all(p["role"] in ("document frame", "document") for p in pages),
                      f"pages: {[(p['role'], p['name']) for p in pages]}")
        texts = [p["text"] for p in pages]
        whole = collapsed(" ".join(text or "" for text in texts))
        heard = f"the affidavit read by ear: {whole!r}"
        results.check(names[3], whole.count(testator) >= 3, heard)
        results.check(names[4], "consisting of 3 pages," in whole, heard)
        results.check(names[5], f"On the {day} day of {month}, {year}," in whole, heard)

        # Printed from the view, where the user reads it: its box stands over
        # the view and takes the keyboard as it comes.
        jobs = len(printer.completed_jobs())
        since = session.reader.mark()
        session.press("ctrl+shift+a")
        box = answer_print(session, since, (AFFIDAVIT_TITLE, "Copies"))
        message, buttons = box.read.get("message", ""), box.read.get("buttons")
        results.check(names[6], box.name == AFFIDAVIT_TITLE and "The affidavit has been printed." in message
                      and buttons == ["OK"],
                      f"[{box.role}] {box.name!r} saying {message!r}, with the buttons {buttons}")
        session.keyboard_in(box.name)
        session.press("Return")
        # The keyboard goes back to where Ctrl+Shift+A was pressed: the view.
        landed = session.wait("the focus event back in the view after OK",
                              lambda h: h.type == "focus:" and session.mine(h)
                              and h.window_name == affidavit_caption,
                              session.reader.heard.index(box) + 1)
        copies = [h for h in session.reader.heard[since:session.reader.heard.index(landed) + 1]
                  if h.type == "window:activate" and session.mine(h) and h.name == "Copies"]
        results.check(names[7], not copies, f"heard: {copies}")
        session.reader.wait_until("the print server has the affidavit written",
                                  lambda: len(printer.completed_jobs()) > jobs)
        if texts and all(text is not None for text in texts):
            results.check(names[8], *paper_differences(texts, printer.printed_text()))
        else:
            results.check(names[8], False, "no page text to compare with the paper")

        session.keyboard_in(affidavit_caption)
        turned = turn_view(session, activated.id, "alt+l", "Will", will_caption, will_pages)
        results.check(names[9], turned.toggled and turned.named == will_caption
                      and [p["name"] for p in turned.pages] == will_pages,
                      f"the 'Will' button {'heard' if turned.toggled else 'not heard'} checked; the view "
                      f"named {turned.named!r}, its pages {[p['name'] for p in turned.pages]}")
    except (Failed, Timeout) as error:
        results.abandon(names, str(error))
    finally:
        for stop in stops:
            stop()


# What a Wayland session does not give a screen reader, as --wayland-survey
# finds it with Qt 6.4 on weston, with and without a seat.
WAYLAND_NOTE = """\
What a Wayland session does not expose (tst_accessibility.py --wayland-survey [--seat];
Qt 6.4, weston):
  - no screen coordinates: every window's extents on the screen are (0, 0) and its size,
    every object's are relative to its window, so nothing on the bus can be found on
    the screen, magnified, or clicked where the bus says it is;
  - without a seat (the headless compositor of the *_wayland tests): no window:activate,
    no "active" state and no focus event at all, since no window ever has the keyboard;
  - with a seat: window:activate, "active" and focus events come as the compositor hands
    out the keyboard, but which window it will hand it to is the compositor's alone, and
    keys reach the program only through the compositor, not through an X server."""


def wayland_survey(program_path, source_dir, work_dir):
    """Opens the program on the Wayland compositor and says what a screen
    reader learns from it there, by the bus alone: a data-entry window is
    opened through the menu item's own action."""
    printer = desktop.PrintServer(source_dir, work_dir)
    printer.start()
    reader = ScreenReader()
    program = desktop.Program(program_path, work_dir, printer)
    since = reader.mark()
    pid = program.start()
    words = WILL["HusbandSimple"].words
    try:
        app = reader.wait_until("the program on the bus", lambda: ScreenReader.application(pid))
        main = reader.wait_until("its main window on the bus", lambda: next(
            (w for w in children_of(app) if safe(lambda w=w: w.name) == MAIN_WINDOW), None))
        item = reader.wait_until("the menu item of a will", lambda: next(
            (o for o in descendants(main) if safe(lambda o=o: o.name) == WILL["HusbandSimple"].path[-1]),
            None))
        action = safe(item.queryAction)
        if action is None or not safe(lambda: action.doAction(0)):
            print("wayland survey: the menu item's action could not be run")
            return 1
        window = reader.wait_until("the data-entry window on the bus", lambda: next(
            (w for w in children_of(app) if safe(lambda w=w: w.name) == words), None))
        # The first box's focus event, where a seat hands the window the
        # keyboard; none comes without one.
        try:
            reader.wait("a focus event in the data-entry window",
                        lambda h: h.type == "focus:" and h.pid == pid and h.window == screen_reader.ident(window),
                        since, deadline=10)
        except Timeout:
            pass
        activations = reader.since(since, lambda h: h.type == "window:activate" and h.pid == pid)
        focus = reader.since(since, lambda h: h.type == "focus:" and h.pid == pid)
        print(f"wayland survey: window:activate events: {len(activations)}; focus events: {len(focus)}")
        origins = set()
        for top in children_of(app):
            component = safe(top.queryComponent)
            box = safe(lambda c=component: c.getExtents(pyatspi.DESKTOP_COORDS)) if component else None
            extents = None if box is None else (box.x, box.y, box.width, box.height)
            origins.add(None if box is None else (box.x, box.y))
            print(f"wayland survey: window {safe(lambda t=top: t.name)!r}: screen extents {extents}, "
                  f"active {'active' in screen_reader.states_of(top)}")
        if origins <= {(0, 0), None}:
            print("wayland survey: no screen coordinates: every window stands at (0, 0)")
        if not activations:
            print("wayland survey: no window:activate: no window was given the keyboard")
        if not focus:
            print("wayland survey: no focus event: no box had the keyboard")
        return 0
    finally:
        program.stop()
        printer.stop()


def main(arguments):
    survey = arguments[:1] == ["--wayland-survey"]
    if survey:
        arguments = arguments[1:]
    only = ""
    if arguments[:1] == ["-k"] and len(arguments) > 1:
        only, arguments = arguments[1], arguments[2:]
    if len(arguments) != 2:
        print(__doc__)
        return 2
    program_path, source_dir = (os.path.abspath(a) for a in arguments)
    with tempfile.TemporaryDirectory(prefix="accessibility-") as work_dir:
        # The print server's filters and backend run as the print system's
        # own user, who must reach its folder within.
        os.chmod(work_dir, 0o711)
        if survey:
            return wayland_survey(program_path, source_dir, work_dir)
        if not os.environ.get("DISPLAY"):
            print("accessibility: run on an X display: tst_accessibility.py sets one up")
            return 2
        printer = desktop.PrintServer(source_dir, work_dir)
        printer.start()
        reader = ScreenReader()
        program = desktop.Program(program_path, work_dir, printer)
        results = Results()
        program_dir = os.path.dirname(program_path)
        groups = [
            ("the eight windows from the menu", lambda s: check_windows(s, results)),
            ("carried boxes", lambda s: check_carried(s, results)),
            ("the help line", lambda s: check_help_line(s, results)),
            ("a refusal", lambda s: check_refusal(s, results)),
            ("the help viewer", lambda s: check_help(s, results, program_dir)),
            ("the view's marks", lambda s: check_view_marks(s, results)),
            ("the view's text", lambda s: check_view_text(s, results, printer)),
            ("the affidavit by ear", lambda s: check_affidavit(s, results, printer)),
        ]
        try:
            for title, group in groups:
                if only not in title:
                    continue
                print(f"-- {title}", flush=True)
                session = Session(reader, program)
                started = time.monotonic()
                try:
                    group(session)
                except Exception:  # noqa: BLE001 - the harness's own fault: shown, and failed
                    traceback.print_exc()
                    results.abandon(results.declared, f"the harness failed in {title!r}")
                finally:
                    session.stop()
                print(f"   ({time.monotonic() - started:.0f} s)", flush=True)
        finally:
            printer.stop()
    failed = results.failed()
    print(f"\n{len(results.declared) - len(failed)} of {len(results.declared)} checks passed.")
    for name in failed:
        print(f"  failed: {name}")
    print("\n" + WAYLAND_NOTE)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
