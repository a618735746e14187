"""The web version on a phone, in headless Chromium emulating one (375 x 667 CSS pixels, touch):
held upright it shows a picture asking to be turned; turned, the game fills the screen's
height, a tap on the name field brings up the page's own text input and the name typed there
(as a phone's keyboard types it) reaches the game, and every control of each screen on the way
(the empty list, the dinosaur and name pages, the list, the main menu, the school question,
settings with its Access page, its class and blocked dialogs and another language, levels with
both level dialogs, friends with adding a friend, a friend's dialog and the report dialog, news,
play) is at least 44 CSS pixels each way. NOT NOW to the school question is kept in the
browser's storage: after a reload the question waits.

usage: phone_test.py SERVER_BIN SITE_DIR"""
import json
import os
import re
import shutil
import sys
import tempfile
import unittest

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

import brontix_web as bw

SERVER, SITE = sys.argv[1:3]
FINGER = 44  # CSS pixels: the least a control may measure each way


def phone():
    o = webdriver.ChromeOptions()
    o.binary_location = "/usr/bin/chromium"
    o.add_argument("--headless=new")
    if os.geteuid() == 0:
        o.add_argument("--no-sandbox")
    o.add_argument("--disable-dev-shm-usage")
    o.add_argument("--autoplay-policy=no-user-gesture-required")
    profile = tempfile.mkdtemp(prefix="brontix-phone-")
    o.add_argument("--user-data-dir=" + profile)
    o.add_experimental_option("mobileEmulation", {"deviceMetrics": {"width": 375, "height": 667, "pixelRatio": 2,
                                                                   "touch": True}})
    d = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=o)
    d.set_script_timeout(600)
    d.brontix_profile = profile
    return d


def turn(driver, width, height):
    """Holds the emulated phone the other way: the page sees the new size and orientation."""
    landscape = width > height
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
        "width": width, "height": height, "deviceScaleFactor": 2, "mobile": True,
        "screenOrientation": {"type": "landscapePrimary" if landscape else "portraitPrimary",
                              "angle": 90 if landscape else 0}})


def controls(output):
    """The canvas size and each reachable control's rectangle from the `controls` command."""
    m = re.search(r"^canvas (\S+) (\S+)$", output, re.M)
    canvas = (float(m.group(1)), float(m.group(2)))
    found = {}
    for c in re.finditer(r"^control (\S+) (\S+) (\S+) (\S+) (\S+)$", output, re.M):
        found[c.group(1)] = tuple(float(v) for v in c.group(2, 3, 4, 5))
    return canvas, found


def another_player(server):
    """ZEDRAPTOR, who made a level: someone to follow, whose news and dialog a child sees. Their friend code."""
    secret = bw.post(server.url, "/new", uuid="5a5a5a5a-0000-4000-8000-000000000009", name="ZEDRAPTOR", age="1",
                     dinotype="2", dinocolor="AA5500", countrycode="GB", country="UK", test="ZED")
    bw.post(server.url, "/addlevel", id=secret, timestables="3", problemtime="10", problemtypes="1", lives="3",
            levelname="Zed's race", leveldescription="Quick threes", theme="0", calc="0", keys="0",
            playername="ZEDRAPTOR", timestamp="1700000000")
    return json.loads(bw.post(server.url, "/user", id=secret))["publicid"]


class Phone(unittest.TestCase):
    def setUp(self):
        # In the UK, so the main menu asks for the school.
        self.server = bw.Server(SERVER, SITE, ["--country-code", "GB", "--country", "United Kingdom"])
        self.addCleanup(self.server.close)
        self.driver = phone()
        self.addCleanup(lambda: (self.driver.quit(), shutil.rmtree(self.driver.brontix_profile, ignore_errors=True)))

    def script(self, text):
        code, out = bw.run_script(self.driver, text)
        self.assertEqual(code, 0, "the script stopped:\n%s\nconsole:\n%s" % (out[-3000:], bw.console(self.driver)))
        return out

    def css(self, canvas, rect):
        """A canvas rectangle (lower-left origin) in the page's CSS pixels: (x, y, w, h), y down."""
        w, h = self.driver.execute_script(
            "const b = document.getElementById('game').getBoundingClientRect(); return [b.width, b.height];")
        scale = min(w / canvas[0], h / canvas[1])
        left, top = (w - canvas[0] * scale) / 2, (h - canvas[1] * scale) / 2
        x, y, rw, rh = rect
        return left + x * scale, top + (canvas[1] - y - rh) * scale, rw * scale, rh * scale

    def finger_sized(self, screen):
        """Every control a finger can reach on the screen now is big enough for one."""
        canvas, found = controls(self.script("controls\n"))
        self.assertTrue(found, "no controls on " + screen)
        small = sorted("%s %.0fx%.0f" % (n, *self.css(canvas, r)[2:]) for n, r in found.items()
                       if min(self.css(canvas, r)[2:]) < FINGER)
        self.assertEqual(small, [], "controls under %d CSS px on %s" % (FINGER, screen))
        return canvas, found

    def tap(self, x, y):
        point = [{"x": x, "y": y}]
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": point})
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def test_upright_asks_to_turn_and_sideways_plays_with_the_phones_keyboard(self):
        bw.open_game(self.driver, self.server.url + "/?hold&seed=3")
        d = self.driver
        # Upright: the picture asking to turn the phone, and no thin band of game.
        self.assertEqual(d.execute_script("return [innerWidth, innerHeight]"), [375, 667])
        self.assertTrue(d.find_element("id", "turn").is_displayed())
        self.assertIn("Turn your phone", d.find_element("id", "turn").text)
        self.assertEqual(d.execute_script("return getComputedStyle(document.getElementById('game')).visibility"),
                         "hidden")

        # Sideways: the game, filling the screen's height.
        turn(d, 667, 375)
        self.assertFalse(d.find_element("id", "turn").is_displayed())
        self.assertEqual(d.execute_script(
            "const b = document.getElementById('game').getBoundingClientRect(); return [b.width, b.height];"),
            [667, 375])

        self.script("until-scene SplashScreen 20\npress SplashScreen\nuntil-shown OverlayNewButton 20\n")
        self.finger_sized("the empty list")
        self.script("press OverlayNewButton\nuntil-scene CreateProfile 20\nuntil-shown Blue 10\n")
        self.finger_sized("the dinosaur page")
        self.script("press Blue\npress ContinueButton\nuntil-shown NameText 10\n")
        canvas, found = self.finger_sized("the name page")
        self.assertIn("NameText", found)
        x, y, w, h = self.css(canvas, found["NameText"])
        # A finger on the name field: the page's text input takes the focus, so a phone shows
        # its keyboard; what that keyboard types reaches the game.
        self.tap(x + w / 2, y + h / 2)
        self.assertEqual(d.execute_script("return document.activeElement && document.activeElement.id"), "typing")
        d.execute_cdp_cmd("Input.insertText", {"text": "Mia"})
        out = self.script("frames 2\ndump\n")
        self.assertRegex(out, r'NameText "[^"]*" input "Mia"', out[-2000:])

        self.script("press 2\npress ContinueButton\npress ContinueButton\nuntil-shown GoButton 20\nwait 0.5\n")
        self.finger_sized("the list")
        self.script("press GoButton\nuntil-scene MainMenu 20\nuntil-shown AddSchoolPanel 20\nwait 0.5\n")
        self.finger_sized("the school question")
        self.script("press ASBackButton\nframes 2\nexpect-hidden AddSchoolPanel\n")
        self.finger_sized("the main menu")
        # Put off in the browser's own storage, for this player.
        later = d.execute_script("return localStorage.getItem('brontix.school-later')") or ""
        self.assertRegex(later, r"^\S+ \d+\n$")

        # Every other screen and dialog a child reaches from the menu, one after another.
        zed = another_player(self.server)
        for screen, steps in [
            ("settings", "press SettingsButton\nuntil-shown SettingsCard 10\nwait 0.5\n"),
            ("the Access page", "press AccessButton\nuntil-shown AccessCard 10\nwait 0.5\n"),
            ("the class dialog", "press CloseAccessButton\npress ClassButton\nuntil-shown CloseClassButton 10\n"
                                 "wait 0.5\n"),
            ("the blocked dialog", "press CloseClassButton\npress BlockedButton\n"
                                   "until-shown CloseBlockedButton 10\nwait 0.5\n"),
            ("settings in another language", "press CloseBlockedButton\npress LanguageNext\n"
                                             "until-shown SettingsCard 10\nwait 0.5\n"),
            ("levels", "press LanguageBack\nuntil-shown SettingsCard 10\npress CloseSettingButton\n"
                       "press LevelsButton\nuntil-shown OfficialLevelRow 20\nwait 0.5\n"),
            ("an official level", "press OfficialLevelRow\nuntil-shown CancelButton 10\nwait 0.5\n"),
            ("a child's level", "press CancelButton\npress SortNewest\nuntil-shown LevelRow 20\nwait 0.5\n"
                                "press LevelRow\nuntil-shown ReportButton 10\nwait 0.5\n"),
            ("friends", "press CancelButton\npress CloseButton\nuntil-scene MainMenu 20\nwait 0.5\n"
                        "press FriendsButton\nuntil-shown LeaderboardRow 20\nwait 0.5\n"),
            ("adding a friend", "press AddFriendButton\nuntil-shown FriendIDText 10\nwait 0.5\n"),
            ("a friend added", "type FriendIDText %s\npress TryButton\nuntil-shown HomeButton 20\nwait 0.5\n" % zed),
            ("a friend's dialog", "press HomeButton\npress-label ZEDRAPTOR\nuntil-scene FriendModal 20\n"
                                  "wait 0.5\n"),
            ("the report dialog", "press ReportButton\nuntil-shown ReportCard 10\nwait 0.5\n"),
            ("news", "press ReportCancelButton\npress CloseButton\npress BackButton\n"
                     "until-scene MainMenu 20\npress NewsFeedButton\nuntil-shown NewsItemRow 20\nwait 0.5\n"),
        ]:
            self.script(steps)
            self.finger_sized(screen)
        self.script("press CloseButton\nuntil-scene MainMenu 20\nwait 1\n")

        # On to play: every key of the keypad is big enough for a finger.
        self.script("press PlayButton\nuntil-scene Game 20\nwait 1\npress IntroPanel\nwait 3\n")
        canvas, found = controls(self.script("controls\n"))
        keys = {n: r for n, r in found.items() if re.fullmatch(r"Key[0-9C]", n)}
        self.assertEqual(len(keys), 11, found)
        for name, rect in keys.items():
            _, _, w, h = self.css(canvas, rect)
            self.assertGreaterEqual(min(w, h), FINGER, "%s is %.1f x %.1f CSS pixels" % (name, w, h))
        # And so is everything else a finger can reach there (the pause button).
        small = sorted("%s %.0fx%.0f" % (n, *self.css(canvas, r)[2:]) for n, r in found.items()
                       if min(self.css(canvas, r)[2:]) < FINGER)
        self.assertEqual(small, [], "controls under %d CSS px on the play screen" % FINGER)

        # The page again, as a child coming back tomorrow: signed in, the school question waits.
        bw.open_game(d, self.server.url + "/?hold&seed=3")
        self.script("until-scene SplashScreen 20\npress SplashScreen\nuntil-shown GoButton 20\nwait 0.5\n"
                    "press GoButton\nuntil-scene MainMenu 20\nwait 3\nexpect-hidden AddSchoolPanel\n")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
