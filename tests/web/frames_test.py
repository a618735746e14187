"""The page asks for animation frames only while the game paints: on a still screen they
stop, a key brings them back at once, a hidden tab asks for none and showing it again brings
them back; while they are stopped the game goes on (a caret's blink still paints, and frames
come back for it). What the page shows after all that is what a fresh paint shows.

usage: frames_test.py SERVER_BIN SITE_DIR"""
import os
import re
import sys
import time
import unittest

from selenium.webdriver.common.action_chains import ActionChains

import brontix_web as bw

SERVER, SITE = sys.argv[1:3]
# From the splash to an open question of the first official level, which has a countdown bar.
PLAY = ("until-scene SplashScreen 60\npress SplashScreen\n" +
        open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "bench", "first-level.script")).read())

# Whether frames are asked for, and how many the page has painted.
STATE = "return [window.brontixAsking(), BrontixPage.frames()]"
# The tab hidden (or shown) as the browser tells it.
HIDE = """const hidden = arguments[0];
Object.defineProperty(document, 'hidden', {configurable: true, get: () => hidden});
document.dispatchEvent(new Event('visibilitychange'));"""


class Frames(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        bw.share_game(cls, SERVER, SITE, 1280, 720, "/?seed=5")

    def until(self, asking, seconds, what):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            state = self.driver.execute_script(STATE)
            if state[0] == asking:
                return state
            time.sleep(0.02)
        self.fail(what + "; the console:\n" + bw.console(self.driver))

    def click(self, controls, name):
        """A click at the middle of a control, as the `controls` command places it."""
        canvas = [float(v) for v in re.search(r"^canvas (\S+) (\S+)$", controls, re.M).groups()]
        x, y, w, h = [float(v) for v in re.search(r"^control %s (\S+) (\S+) (\S+) (\S+)$" % name, controls, re.M).groups()]
        bw_, bh = self.driver.execute_script(
            "const b = document.getElementById('game').getBoundingClientRect(); return [b.width, b.height];")
        scale = min(bw_ / canvas[0], bh / canvas[1])
        px = (bw_ - canvas[0] * scale) / 2 + (x + w / 2) * scale
        py = (bh - canvas[1] * scale) / 2 + (canvas[1] - y - h / 2) * scale
        for kind in ("mousePressed", "mouseReleased"):
            self.driver.execute_cdp_cmd("Input.dispatchMouseEvent", {"type": kind, "x": px, "y": py, "button": "left",
                                                                    "clickCount": 1})

    def test_frames_follow_what_the_game_paints(self):
        code, out = bw.run_script(self.driver, "until-scene SplashScreen 60\npress SplashScreen\n"
                                  "until-shown OverlayNewButton 30\npress OverlayNewButton\n"
                                  "until-scene CreateProfile 30\npress Blue\npress ContinueButton\n"
                                  "until-shown NameText 30\ncontrols\n")
        self.assertEqual(code, 0, out)
        # The splash's pictures went with it: a screen painted afresh keeps only its own.
        held = self.driver.execute_script("return BrontixPage.heldPictures()")
        self.assertIn("art/ui/button", held)
        self.assertNotIn("art/ui/splash_logo", held)
        self.click(out, "NameText")
        # The name field has the focus: its caret blinks twice a second, painted by the steps
        # the page still takes while it asks for no frames, which bring the frames back.
        self.until(False, 10, "frames still asked for on a screen that only blinks")
        painted = self.until(True, 3, "the caret's blink brought no frames back")[1]
        self.assertGreater(painted, 0)
        # Hidden, the tab asks for nothing; shown again, frames come back at once.
        self.driver.execute_script(HIDE, True)
        self.until(False, 3, "a hidden tab still asks for frames")
        self.driver.execute_script(HIDE, False)
        self.until(True, 1, "showing the tab again brought no frames")
        # A typed letter wakes the frames and reaches the game.
        self.until(False, 10, "frames still asked for")
        ActionChains(self.driver).send_keys("S").perform()
        self.until(True, 1, "a key brought no frames back")
        code, out = bw.run_script(self.driver, "dump\n")
        self.assertRegex(out, r'NameText "[^"]*" input "S"', out[-2000:])

    def test_play_paints_a_creeping_bar_at_a_third_of_the_display_rate(self):
        bw.open_game(self.driver, self.server.url + "/?seed=5")
        code, out = bw.run_script(self.driver, PLAY)
        self.assertEqual(code, 0, out)
        # The page's frames in play, where the countdown bar creeps a pixel or two a step: most
        # are asked for two display frames late, painting three steps at a time. A key asks for
        # the next frame at once.
        self.driver.execute_script(GAPS)
        deadline = time.monotonic() + 30
        while len(self.driver.execute_script("return window.frameGaps")) < 40:
            self.assertLess(time.monotonic(), deadline, "the page had no frames in play")
            time.sleep(0.05)
        gaps = self.driver.execute_script("window.frameGaps.on = false; return window.frameGaps")
        late = [g for g in gaps if g > 40]
        self.assertGreater(len(late), len(gaps) / 2, gaps)
        # Just after a frame, when the next would wait.
        pending = self.driver.execute_async_script(
            "const done = arguments[0]; window.afterFrame = function () {"
            "  window.afterFrame = null; const waiting = !window.framePending;"
            "  window.dispatchEvent(new KeyboardEvent('keydown', {key: '7'})); done([waiting, window.framePending]); };")
        self.assertEqual(pending, [True, True], "a key asked for no frame at once")


# The time between the starts of the page's animation frames, in ms, and whether one is asked for.
GAPS = """window.frameGaps = []; window.frameGaps.on = true; window.framePending = false;
const ask = window.requestAnimationFrame;
let last = 0;
window.requestAnimationFrame = function (f) {
  window.framePending = true;
  return ask(function (t) {
    window.framePending = false;
    const now = performance.now();
    if (last && window.frameGaps.on) window.frameGaps.push(now - last);
    last = now;
    f(t);
    if (window.afterFrame) window.afterFrame();
  });
};"""


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
