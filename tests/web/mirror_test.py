"""A child with a screen reader in the browser: headless Chromium on the page the real server
serves (its own temporary database, a free port). The page's off-screen mirror is read through
Chromium's accessibility tree (the DevTools protocol) and checked with axe-core. A script makes
the player, its name typed on real keys with nothing tapped; from the main menu on, the
keyboard alone plays a level: the focused control found
by its name, each answer typed from the question the live region said, lives and time asked
for with L, the pause menu a dialog.

usage: mirror_test.py SERVER_BIN SITE_DIR SCRIPT AXE_JS  (SCRIPT makes the player)"""
import os
import re
import sys
import unittest

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

import brontix_web as bw

SERVER, SITE, SCRIPT, AXE = sys.argv[1:5]


# Every line the live region takes, kept in order for the test to read.
LISTEN = """
window.mirrorSaid = [];
new MutationObserver((changes) => {
  for (const c of changes) for (const n of c.addedNodes) window.mirrorSaid.push(n.textContent);
}).observe(document.getElementById('mirror-live'), {childList: true});
"""

QUESTION = re.compile(r"^(\d+) (times|times what is|divided by) (\d+)$")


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

    def wait(self, what, condition, timeout=30):
        try:
            return WebDriverWait(self.driver, timeout, poll_frequency=0.05).until(lambda d: condition())
        except Exception:
            self.fail("waited in vain for %s; the mirror holds %s, said %s" % (what, self.screen(), self.said()))

    def keys(self, *keys):
        ActionChains(self.driver).send_keys(*keys).perform()

    def screen(self):
        """The mirror as a screen reader finds it: (role of the screen part, its name,
        [(role, name)] of the controls, the focused control's name)."""
        return self.driver.execute_script(
            "const s = document.getElementById('mirror-screen');"
            "const f = document.getElementById('mirror').getAttribute('aria-activedescendant');"
            "return [s.getAttribute('role'), s.getAttribute('aria-label'),"
            "  [...s.children].map(c => [c.getAttribute('role'), c.textContent]),"
            "  f ? document.getElementById(f).textContent : null];")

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

    def test_a_level_with_the_keyboard_alone(self):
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


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
