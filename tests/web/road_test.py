"""The whole road in the browser, as a child on a tablet takes it: headless Chromium opens
the page the real server serves with --web-root (its own temporary database, a free port),
makes a player, chooses it, opens Levels and the first official level, plays a streak and
on to game over, taps to quit, and is back on the main menu with the server's score. The
server then holds exactly the answers given. Reloaded, the same tablet finds its player,
likes a level shared through the server and plays it.

usage: road_test.py SERVER_BIN SITE_DIR SCRIPT"""
import json
import os
import re
import sys
import unittest

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

import brontix_web as bw

SERVER, SITE, SCRIPT = sys.argv[1:4]


def post(server, path, **fields):
    return json.loads(bw.post(server.url, path, **fields))


def total(grid):
    return sum(sum(grid["row%d" % k]) for k in range(1, 13))


def column(grid, table):
    return sum(grid["row%d" % k][table - 1] for k in range(1, 13))


class Road(unittest.TestCase):
    def setUp(self):
        # Outside GB, so no school is asked for on the way.
        self.server = bw.Server(SERVER, SITE, ["--country-code", "NZ", "--country", "New Zealand"])
        self.addCleanup(self.server.close)
        self.driver = bw.browser()
        self.addCleanup(bw.close_browser, self.driver)

    def test_new_player_plays_an_official_level_to_game_over(self):
        bw.open_game(self.driver, self.server.url + "/?hold&seed=11")
        with open(SCRIPT) as f:
            code, out = bw.run_script(self.driver, f.read())
        self.assertEqual(code, 0, "the script did not play through; it said:\n%s\nconsole:\n%s"
                         % (out[-4000:], bw.console(self.driver)))
        m = re.search(r"(\d+) wrong answers until TapText", out)
        self.assertIsNotNone(m, out[-2000:])
        wrong = int(m.group(1))
        self.assertGreaterEqual(wrong, 5, "five lives at least")
        self.assertIn('"Welcome to Brontix, SAMRANNOSAURUS REX!"', out, "the main menu greets the new player")

        # The device is the browser: its id lives in the page's storage.
        device = self.driver.execute_script("return localStorage.getItem('brontix.device-id')")
        self.assertRegex(device or "", r"^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$")
        users = post(self.server, "/users", uuid=device)["users"]
        self.assertEqual([u["name"] for u in users], ["SAMRANNOSAURUS REX"])
        player = users[0]["id"]

        stats = post(self.server, "/stats", id=player)
        self.assertEqual(total(stats["corrects"]), 5, "exactly the five right answers")
        self.assertEqual(total(stats["incorrects"]), wrong, "exactly the wrong answers given")
        # "First Steps" asks the two and ten times tables only.
        self.assertEqual(column(stats["corrects"], 2) + column(stats["corrects"], 10), 5)
        self.assertEqual(column(stats["incorrects"], 2) + column(stats["incorrects"], 10), wrong)

        profile = post(self.server, "/user", id=player)
        shown = [int(s) for s in re.findall(r"Score: (\d+)", out)]
        self.assertTrue(shown, "the main menu showed a score")
        self.assertEqual(shown[-1], profile["score"], "the main menu shows the saved score")
        self.assertGreater(profile["score"], 0)

        # Quitting the level with the last tap left the game on the main menu.
        code, out = bw.run_script(self.driver, "expect-scene MainMenu\nexpect NameText SAMRANNOSAURUS REX\n")
        self.assertEqual(code, 0, out)

        # ---- A level shared through the server: the page reloaded on the same tablet finds
        # the player again, finds the level, likes it once and plays it ----
        made = post(self.server, "/addlevel", id=player, timestables="3,4", problemtime="10", problemtypes="1",
                    lives="3", levelname="Dino Dash", leveldescription="Threes and fours, made by the test",
                    theme="4", calc="3", keys="2", playername="SAMRANNOSAURUS REX", timestamp="1766448000")
        self.driver.refresh()
        bw.open_game(self.driver, self.server.url + "/?hold&seed=11")
        with open(os.path.join(os.path.dirname(SCRIPT), "second.script")) as f:
            code, out = bw.run_script(self.driver, f.read())
        self.assertEqual(code, 0, "the second script did not play through; it said:\n%s" % out[-4000:])
        again = int(re.search(r"(\d+) wrong answers until TapText", out).group(1))
        level = post(self.server, "/level", id=made["levelid"], likespage="0")
        # Liked under the public id the server gave the player, never the secret code.
        self.assertEqual(level["likeslist"], [profile["publicid"]], "one like, sent once")
        self.assertEqual(level["playcount"], 1)
        after = post(self.server, "/stats", id=player)
        self.assertEqual(total(after["corrects"]), 5 + 3)
        self.assertEqual(total(after["incorrects"]), wrong + again)


class Input(unittest.TestCase):
    """Real pointer and key events of the page reach the game through the same actions as the
    desktop's: a click on the splash goes on, typed keys reach the focused name field."""

    def setUp(self):
        self.server = bw.Server(SERVER, SITE, ["--country-code", "NZ", "--country", "New Zealand"])
        self.addCleanup(self.server.close)
        self.driver = bw.browser()
        self.addCleanup(bw.close_browser, self.driver)

    def click(self, x, y):
        """A mouse click at a point of the canvas, in CSS pixels from its upper-left corner."""
        canvas = self.driver.find_element(By.ID, "game")
        ActionChains(self.driver).move_to_element_with_offset(canvas, 0, 0).perform()
        size = canvas.size
        ActionChains(self.driver).move_to_element_with_offset(
            canvas, x - size["width"] / 2, y - size["height"] / 2).click().perform()

    def test_a_browser_asking_for_less_motion_and_the_dyslexia_font(self):
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia",
                                    {"features": [{"name": "prefers-reduced-motion", "value": "reduce"}]})
        bw.open_game(self.driver, self.server.url + "/?hold&seed=11")
        # The fonts each text is drawn in, as the game asks the page.
        self.driver.execute_script("const f = BrontixPage.drawText; window.fontsDrawn = new Set();"
                                   "BrontixPage.drawText = function (text, font) { window.fontsDrawn.add(font);"
                                   " return f.apply(null, arguments); };")
        with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "calm-font.script")) as f:
            code, out = bw.run_script(self.driver, f.read())
        self.assertEqual(code, 0, "%s\nconsole:\n%s" % (out[-3000:], bw.console(self.driver)))
        self.assertIn("opendyslexic", self.driver.execute_script("return Array.from(window.fontsDrawn)"))
        loaded = self.driver.execute_script(
            "return Array.from(document.fonts).filter((f) => f.family.indexOf('OpenDyslexic') >= 0)"
            ".map((f) => f.status)")
        self.assertIn("loaded", loaded, "the page fetched the font the player chose")

        # The browser changes its mind while the game runs: calm motion follows, until the player
        # chooses it. A listener of the test's own counts the changes the page has been told of.
        self.driver.execute_script("window.motionChanges = 0; matchMedia('(prefers-reduced-motion: reduce)')"
                                   ".addEventListener('change', () => window.motionChanges++);")

        def browser_asks(value):
            told = self.driver.execute_script("return window.motionChanges")
            self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia",
                                        {"features": [{"name": "prefers-reduced-motion", "value": value}]})
            WebDriverWait(self.driver, 10).until(lambda d: d.execute_script("return window.motionChanges") > told)

        def script(text):
            code, out = bw.run_script(self.driver, text)
            self.assertEqual(code, 0, "%s\nconsole:\n%s" % (out[-3000:], bw.console(self.driver)))

        script("press SettingsButton\nuntil-shown AccessButton 20\npress AccessButton\n"
               "until-shown AccessCalmMotion 20\nexpect AccessCalmMotion Calm motion: ON\n")
        browser_asks("no-preference")
        script("until-text AccessCalmMotion 10 Calm motion: OFF\n")
        browser_asks("reduce")
        script("until-text AccessCalmMotion 10 Calm motion: ON\npress AccessCalmMotion\n"
               "expect AccessCalmMotion Calm motion: OFF\n")
        browser_asks("no-preference")
        browser_asks("reduce")
        script("frames 2\nexpect AccessCalmMotion Calm motion: OFF\n")

    def test_a_click_and_the_keyboard_reach_the_game(self):
        bw.open_game(self.driver, self.server.url + "/?hold&seed=5")
        code, out = bw.run_script(self.driver, "network off\nuntil-scene SplashScreen 20\nwait 0.5\n")
        self.assertEqual(code, 0, out)
        self.click(640, 360)
        # Nothing pressed the splash but the click: with no network, the wait for it follows.
        code, out = bw.run_script(self.driver, "until-shown OfflineButton 30\n")
        self.assertEqual(code, 0, out)
        code, out = bw.run_script(self.driver, "press OfflineButton\nuntil-scene Offline 30\nwait 4\n"
                                  "expect ProblemText \"11 × 2 = __\"\n")
        self.assertEqual(code, 0, out)
        # The number keys are the keypad's digits, as on the desktop.
        ActionChains(self.driver).send_keys("2").perform()
        code, out = bw.run_script(self.driver, "frames 2\nexpect ProblemText \"11 × 2 = 2_\"\n")
        self.assertEqual(code, 0, out)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
