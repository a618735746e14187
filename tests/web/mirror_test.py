"""A child with a screen reader in the browser: headless Chromium on the page the real server
serves (its own temporary database, a free port). The page's off-screen mirror is read through
Chromium's accessibility tree (the DevTools protocol) and checked with axe-core. A script makes
the player, its name typed on real keys with nothing tapped; from the main menu on, the
keyboard alone plays a level (the focused control found by its name, each answer typed from
the question the live region said, lives and time asked for with L, the pause menu a dialog),
turns on the check's Next button on the Access page,
takes the tables check and hears its results, asks for the time in practice and leaves it
with Escape, and changes the language in the settings, where the icon buttons are named in
Spanish and in Urdu.

usage: mirror_test.py SERVER_BIN SITE_DIR SCRIPT AXE_JS PO_DIR  (SCRIPT makes the player)"""
import os
import re
import sys
import unittest

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

import brontix_web as bw

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "po"))
from potools import entries  # noqa: E402

SERVER, SITE, SCRIPT, AXE, PO = sys.argv[1:6]


# Every line the live region takes, kept in order for the test to read.
LISTEN = """
window.mirrorSaid = [];
new MutationObserver((changes) => {
  for (const c of changes) for (const n of c.addedNodes) window.mirrorSaid.push(n.textContent);
}).observe(document.getElementById('mirror-live'), {childList: true});
"""

QUESTION = re.compile(r"^(\d+) (times|times what is|divided by) (\d+)$")


HELP = ("Tab moves between the buttons, Enter presses one. Type an answer with the digit keys. L says your lives "
        "and the time left.")

# A name made of an object's name rather than given: joined words, a file's name, a key's place.
OBJECT_NAME = re.compile(r"[a-z][A-Z]|_|^Key[0-9A-Z]|^Icon")


def named(lang, msgid, context="button name"):
    """A text in a language's catalogue (English is the msgid)."""
    if lang == "en":
        return msgid
    for e in entries(os.path.join(PO, lang + ".po")):
        if e.get("msgid") == msgid and e.get("msgctxt") == context and e.get("msgstr"):
            return e["msgstr"]
    raise AssertionError("%s has no %r" % (lang, msgid))


def answer(question):
    a, how, b = QUESTION.match(question).groups()
    a, b = int(a), int(b)
    return a * b if how == "times" else b // a if how == "times what is" else a // b


class Mirror(unittest.TestCase):
    def setUp(self):
        self.server = bw.Server(SERVER, SITE, ["--country-code", "NZ", "--country", "New Zealand"])
        self.addCleanup(self.server.close)
        self.driver = bw.browser()
        self.addCleanup(bw.close_browser, self.driver)
        self.seen = set()

    def wait(self, what, condition, timeout=30):
        try:
            return WebDriverWait(self.driver, timeout, poll_frequency=0.05).until(lambda d: condition())
        except Exception:
            self.fail("waited in vain for %s; the mirror holds %s, said %s" % (what, self.screen(), self.said()))

    def keys(self, *keys):
        ActionChains(self.driver).send_keys(*keys).perform()

    def screen(self):
        """The mirror as a screen reader finds it: (role of the screen part, its name,
        [(role, name)] of the controls, the focused control's name). Every name seen is kept."""
        s = self.driver.execute_script(
            "const s = document.getElementById('mirror-screen');"
            "const f = document.getElementById('mirror').getAttribute('aria-activedescendant');"
            "return [s.getAttribute('role'), s.getAttribute('aria-label'),"
            "  [...s.children].map(c => [c.getAttribute('role'), c.textContent]),"
            "  f ? document.getElementById(f).textContent : null];")
        self.seen.update(name for _, name in s[2])
        return s

    def said(self):
        return self.driver.execute_script("return window.mirrorSaid")

    def ax_tree(self):
        """(role, name) of every node of Chromium's accessibility tree."""
        nodes = self.driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
        return [(n.get("role", {}).get("value"), n.get("name", {}).get("value")) for n in nodes
                if not n.get("ignored")]

    def focus(self, name):
        """Tabs until the control of that name is in the ring."""
        for _ in range(30):
            was = self.screen()[3]
            if was == name:
                return
            self.keys(Keys.TAB)
            # Each Tab seen to land before the next is sent: one sent on a stale look would
            # carry the ring past the control it was meant to stop on.
            self.wait("the ring to move", lambda: self.screen()[3] not in (None, was))
        self.fail("Tab never reached %s: %s" % (name, self.screen()))

    def choose(self, name, what, done):
        """The ring onto the control of that name, then Enter, until `done`. A screen built
        again under the ring (the menu once the server's reply is in) takes it away, and the
        child, hearing nothing happen, finds the control once more."""
        for _ in range(3):
            self.focus(name)
            self.keys(Keys.ENTER)
            try:
                WebDriverWait(self.driver, 10, poll_frequency=0.05).until(lambda d: done())
                return
            except Exception:
                pass
        self.wait(what, done, timeout=1)

    def axe_clean(self, where):
        with open(AXE) as f:
            self.driver.execute_script(f.read())
        violations = self.driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "axe.run(document.getElementById('mirror'), {resultTypes: ['violations']}).then(r => done("
            "  r.violations.map(v => ({id: v.id, nodes: v.nodes.map(n => n.target.join(' '))}))));")
        self.assertEqual(violations, [], "axe-core over the mirror on %s" % where)

    def next_question(self, after):
        """The first question said after the first `after` texts, and where it was."""
        def found():
            said = self.said()
            for i in range(after, len(said)):
                if QUESTION.match(said[i]):
                    return i + 1  # never 0, which the wait takes for "not yet"
            return None
        at = self.wait("a question to be said", found) - 1
        return self.said()[at], at

    def status(self, after):
        """L pressed: the lives said (the time left with them)."""
        self.keys("l")
        line = self.wait("lives and time", lambda: next(
            (t for t in self.said()[after + 1:] if t.startswith("Lives: ")), None))
        m = re.match(r"^Lives: (\d+)\. Time left: \d+ seconds?\.$", line)
        self.assertIsNotNone(m, line)
        return int(m.group(1))

    def heard(self, what, after, match):
        """The first line said after the first `after` that `match`es, and where it was."""
        def found():
            said = self.said()
            for i in range(after, len(said)):
                if match(said[i]):
                    return i + 1
            return None
        at = self.wait(what, found) - 1
        return self.said()[at], at

    def test_a_level_and_the_check_with_the_keyboard_alone(self):
        if not os.path.exists(AXE):
            raise SystemExit("axe-core is missing at %s: run scripts/setup" % AXE)
        d = self.driver
        bw.open_game(d, self.server.url + "/?hold&seed=5")
        with open(SCRIPT) as f:
            to_name, after_name = f.read().split("# (the test types the name here with the keyboard, nothing tapped)\n")
        code, out = bw.run_script(d, to_name)
        self.assertEqual(code, 0, "the script did not reach the name page:\n%s\nconsole:\n%s" % (out[-3000:], bw.console(d)))
        # A child with a real keyboard types the name at once: no tap, and no field the page
        # focused unasked (that would bring up a phone's keyboard).
        self.assertNotEqual(d.execute_script("return document.activeElement.id"), "typing")
        self.keys("Sam")
        code, out = bw.run_script(d, "frames 2\ndump\n")
        self.assertRegex(out, r'NameText "[^"]*" input "Sam"', out[-2000:])
        code, out = bw.run_script(d, after_name)
        self.assertEqual(code, 0, "the script did not make the player:\n%s\nconsole:\n%s" % (out[-3000:], bw.console(d)))
        d.execute_script(LISTEN)
        self.assertEqual(d.execute_script("return document.activeElement.id"), "mirror", "the mirror holds the focus")

        # The main menu: its buttons by name in the accessibility tree, nothing hidden on the canvas.
        self.wait("the main menu's buttons", lambda: ["button", "LEVELS"] in self.screen()[2])
        tree = self.ax_tree()
        for name in ("PLAY NOW!", "LEVELS", "TABLES CHECK", "PRACTISE"):
            self.assertIn(("button", name), tree)
        self.assertIn(("application", "Brontix"), tree)
        self.assertEqual(self.screen()[0], "group", "no dialog on the main menu")
        self.axe_clean("the main menu")

        # Keys alone from here: the ring onto PLAY NOW!, Enter; the level's intro is a dialog.
        self.choose("PLAY NOW!", "the intro as a dialog", lambda: self.screen()[0] == "dialog")
        intro = self.screen()
        self.assertTrue(intro[1] and intro[1] != "Dialog", "the dialog has its own title: %s" % (intro,))
        self.assertIn(("dialog", intro[1]), self.ax_tree())
        self.keys(Keys.ENTER)

        # Each question is said; the answer typed is said digit by digit, then right.
        question, at = self.next_question(0)
        lives = self.status(at)
        for _ in range(3):
            digits = str(answer(question))
            self.keys(digits[0])
            self.wait("the first digit said", lambda: digits[0] in self.said()[at + 1:])
            self.keys(digits[1:])
            self.wait("right to be said", lambda: "Right!" in self.said()[at + 1:])
            question, at = self.next_question(at + 1)
        self.assertIn(("status", None), [(r, None) for r, _ in self.ax_tree()], "the live region is in the tree")

        # A wrong answer says the right one.
        wrong = str(answer(question) + 1)
        if len(wrong) != len(str(answer(question))):
            wrong = str(answer(question) - 1)
        self.keys(wrong)
        expected = "Wrong. The answer is %d." % answer(question)
        self.wait("the right answer to be said", lambda: expected in self.said()[at + 1:])
        question, at = self.next_question(at + 1)

        # L: one life fewer after the miss.
        self.assertEqual(self.status(at), lives - 1)

        # Escape: the pause menu, a dialog with its buttons; Escape again goes back to play.
        self.keys(Keys.ESCAPE)
        self.wait("the pause menu as a dialog", lambda: self.screen()[0] == "dialog" and self.screen()[2])
        paused = self.screen()
        self.assertIn(("dialog", paused[1]), self.ax_tree())
        self.axe_clean("the pause menu")
        self.keys(Keys.ESCAPE)
        self.wait("play again", lambda: self.screen()[0] == "group")
        digits = str(answer(question))
        self.keys(digits)
        self.wait("right after the pause", lambda: "Right!" in self.said()[at + 1:])

        # Back to the menu from the pause menu.
        self.keys(Keys.ESCAPE)
        self.wait("the pause menu", lambda: ["button", "QUIT"] in self.screen()[2])
        self.choose("QUIT", "the main menu", lambda: ["button", "TABLES CHECK"] in self.screen()[2])

        self.next_button_on()
        self.tables_check()
        self.practice_time()
        self.names_in("es")
        self.names_in("ur")
        leftovers = sorted(n for n in self.seen if OBJECT_NAME.search(n))
        self.assertEqual(leftovers, [], "controls named from their objects")

    def next_button_on(self):
        """Settings, Access, the check's Next button on, and back to the menu: keys alone."""
        self.choose("Settings", "the settings", lambda: ["button", "ACCESS"] in self.screen()[2])
        # The press-and-hold delete button, reached by keys, says how to hold it.
        self.focus("Hold Enter to delete this dinosaur for good")
        self.choose("ACCESS", "the Access page", lambda: ["button", "Next button: OFF"] in self.screen()[2])
        self.choose("Next button: OFF", "the Next button on", lambda: ["button", "Next button: ON"] in self.screen()[2])
        self.choose("Close", "the settings again", lambda: ["button", "ACCESS"] in self.screen()[2])
        self.choose("Close", "the main menu", lambda: ["button", "TABLES CHECK"] in self.screen()[2])

    def tables_check(self):
        """The check: each question said, the answer typed and handed in with Enter, Enter
        again for the next; the ready page and the results said."""
        start = len(self.said())
        self.choose("TABLES CHECK", "the check's first question", lambda: any(
            QUESTION.match(t) for t in self.said()[start:]))
        _, at = self.heard("the practice said", start, lambda t: t == "Practice")
        for n in range(1, 4):
            question, at = self.next_question(at)
            if n == 1:
                self.keys("l")
                self.heard("the time left in the check", at,
                           lambda t: re.match(r"^Time left: [1-6] seconds?\.$", t))
            digits = str(answer(question))
            self.keys(digits)
            self.heard("the answer typed", at, lambda t: t == digits)
            self.keys(Keys.ENTER)
            if n < 3:
                place = "Practice question %d of 3" % (n + 1)
                _, at = self.heard("the next practice question's place", at, lambda t: t == place)
                if n == 1:
                    # L between questions: where the child is, no clock.
                    self.keys("l")
                    _, at = self.heard("the place again on L", at + 1, lambda t: t == place)
                self.keys(Keys.ENTER)
        _, at = self.heard("the ready page", at, lambda t: t == "Ready?")
        self.choose("START", "the first question's place", lambda: "Question 1 of 25" in self.said()[at:])
        _, at = self.heard("the first question's place", at, lambda t: t == "Question 1 of 25")
        for n in range(1, 26):
            self.keys(Keys.ENTER)
            question, at = self.next_question(at)
            # One wrong, the rest right.
            digits = str(answer(question) + (1 if n == 7 else 0))
            self.keys(digits)
            self.heard("the answer typed", at, lambda t: t == digits)
            self.keys(Keys.ENTER)
            if n < 25:
                _, at = self.heard("the next question's place", at, lambda t: t == "Question %d of 25" % (n + 1))
        self.heard("the score", at, lambda t: t == "You scored 24 out of 25")
        self.wait("the results' buttons", lambda: ["button", "Try again"] in self.screen()[2])
        self.axe_clean("the check's results")
        self.choose("Back", "the main menu", lambda: ["button", "PRACTISE"] in self.screen()[2])

    def practice_time(self):
        """Practice: a question said, L says there is no time limit; Escape stops, the summary
        is a dialog and is said, Escape again goes back to the menu."""
        start = len(self.said())
        self.choose("PRACTISE", "a practice question", lambda: any(QUESTION.match(t) for t in self.said()[start:]))
        self.keys("l")
        _, at = self.heard("no time limit", start, lambda t: t.endswith("No time limit."))
        self.keys(Keys.ESCAPE)
        self.heard("the summary", at, lambda t: t == "Well done!")
        self.wait("the summary as a dialog", lambda: self.screen()[:2] == ["dialog", "Well done!"])
        self.keys(Keys.ESCAPE)
        self.wait("the main menu", lambda: ["button", "PRACTISE"] in self.screen()[2])

    LANGUAGES = ["en", "cy", "es", "fr", "pl", "ur"]  # the order of the settings' Language row

    def names_in(self, lang):
        """The settings' Next language pressed until the game is in lang: the icon buttons of
        the settings and the main menu then named in it; in Urdu no control's name holds a
        Latin letter, so none was made from an object's English name."""
        def ours(msgid):
            return ["button", named(lang, msgid)]
        shown = self.screen()[2]
        now = next(code for code in self.LANGUAGES if ["button", named(code, "Settings")] in shown)
        self.choose(named(now, "Settings"), "the settings",
                    lambda: ["button", named(now, "Next language")] in self.screen()[2])
        while now != lang:
            was = now
            now = self.LANGUAGES[self.LANGUAGES.index(now) + 1]
            self.choose(named(was, "Next language"), "the settings in " + now,
                        lambda: ["button", named(now, "Next language")] in self.screen()[2])
        settings = self.screen()[2]
        for msgid in ("Close", "Previous language", "Next language"):
            self.assertIn(ours(msgid), settings, lang)
        sound = named(lang, "{setting}: {value}", None).replace("{setting}", named(lang, "Sound")).replace(
            "{value}", named(lang, "ON", "switch"))
        self.assertIn(["button", sound], settings, "the sound button says its state")
        # The page's language (a screen reader's voice follows it) and its help in it.
        page = self.driver.execute_script(
            "return [document.documentElement.lang, document.getElementById('mirror').dir,"
            "  document.getElementById('mirror-help').textContent]")
        self.assertEqual(page, [lang, "rtl" if lang == "ur" else "ltr", named(lang, HELP, None)])
        self.assertTrue(self.screen()[0] == "dialog", "the settings are a dialog")
        self.choose(named(lang, "Close"), "the main menu", lambda: ours("Settings") in self.screen()[2])
        menu = self.screen()[2]
        if lang == "ur":
            latin = [name for _, name in settings + menu if re.search(r"[A-Za-z]", name)]
            self.assertEqual(latin, [], "names in Urdu")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
