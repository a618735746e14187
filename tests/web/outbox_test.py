"""What a child does offline in the browser is kept in the page's storage and reaches the
server once, after a reload: practice, a tables check and a level played with the network
gone, the page reloaded with the server there, and each arrives exactly once.

usage: outbox_test.py SERVER_BIN SITE_DIR SCRIPT"""
import json
import re
import sys
import time
import unittest

import brontix_web as bw

SERVER, SITE, SCRIPT = sys.argv[1:4]
RIGHT_IN_LEVEL, CHECK_QUESTIONS = 2, 25


def total(grid):
    return sum(sum(grid["row%d" % k]) for k in range(1, 13))


class KeptOffline(unittest.TestCase):
    def setUp(self):
        # Outside GB, so no school is asked for on the way.
        self.server = bw.Server(SERVER, SITE, ["--country-code", "NZ", "--country", "New Zealand"])
        self.addCleanup(self.server.close)
        self.driver = bw.browser()
        self.addCleanup(bw.close_browser, self.driver)

    def waiting(self):
        """The routes of what waits in the page's outbox."""
        text = self.driver.execute_script("return localStorage.getItem('brontix.outbox')")
        return [e["route"] for e in json.loads(text)["entries"]] if text else []

    def arrived(self, player):
        stats = bw.post(self.server.url, "/stats", id=player)
        checks = json.loads(bw.post(self.server.url, "/checkhistory", id=player))["checks"]
        facts = json.loads(bw.post(self.server.url, "/facts", id=player))["facts"]
        return stats, checks, [f for f in facts if f["recent"]]

    def test_practice_a_check_and_a_level_played_offline_arrive_once_after_a_reload(self):
        bw.open_game(self.driver, self.server.url + "/?hold&seed=11")
        with open(SCRIPT) as f:
            code, out = bw.run_script(self.driver, f.read())
        self.assertEqual(code, 0, "the script did not play through; it said:\n%s\nconsole:\n%s"
                         % (out[-4000:], bw.console(self.driver)))
        wrong = int(re.search(r"(\d+) wrong answers until TapText", out).group(1))
        device = self.driver.execute_script("return localStorage.getItem('brontix.device-id')")
        player = json.loads(bw.post(self.server.url, "/users", uuid=device))["users"][0]["id"]

        self.assertEqual(sorted(self.waiting()), ["/answers", "/checkresult", "/save"])
        stats, checks, facts = self.arrived(player)
        self.assertEqual((stats, checks, facts), ("Missing", [], []), "nothing reached the server offline")
        self.assertNotIn("BRONTIXDEV", self.driver.execute_script("return localStorage.getItem('brontix.outbox')"),
                         "the key is never kept")

        # The tablet is back online and the page is opened again; the game runs on its own.
        self.driver.refresh()
        bw.open_game(self.driver, self.server.url + "/?seed=11")
        deadline = time.monotonic() + 120
        while self.waiting() and time.monotonic() < deadline:
            time.sleep(0.1)
        self.assertEqual(self.waiting(), [], "the outbox emptied once the server answered")

        stats, checks, facts = self.arrived(player)
        self.assertNotEqual(stats, "Missing", "the level arrived")
        stats = json.loads(stats)
        # The check's answers count in the statistics as a level's do; each arrived once.
        self.assertEqual(total(stats["corrects"]), RIGHT_IN_LEVEL + CHECK_QUESTIONS)
        self.assertEqual(total(stats["incorrects"]), wrong)
        self.assertEqual(len(checks), 1, "the check arrived once")
        self.assertGreater(len(facts), 0, "the practice answers arrived")

    def test_a_full_storage_is_said_on_screen_and_what_was_kept_stays(self):
        bw.open_game(self.driver, self.server.url + "/?hold&seed=11")
        with open(SCRIPT) as f:
            make_player = f.read().split("network off")[0]
        code, out = bw.run_script(self.driver, make_player)
        self.assertEqual(code, 0, out[-4000:])
        device = self.driver.execute_script("return localStorage.getItem('brontix.device-id')")
        # The page's storage filled to the last byte by something else on the tablet.
        self.driver.execute_script(
            "let i = 0;"
            "for (const size of [1 << 20, 1 << 14, 1 << 8, 1]) {"
            "  const junk = 'x'.repeat(size);"
            "  try { for (;;) localStorage.setItem('junk' + i++, junk); } catch (e) { /* full at this size */ }"
            "}")
        code, out = bw.run_script(self.driver, "network off\npress PracticeButton\nuntil-scene Practice 20\n"
                                  "until-shown ProblemPanel 30\nsolve\n")
        self.assertEqual(code, 0, out[-4000:])
        # Within 20 s of play, after any toast ahead of it; looked for a second at a time.
        for _ in range(20):
            code, shown = bw.run_script(self.driver, "wait 1\ndump\n")
            self.assertEqual(code, 0, shown[-4000:])
            out += shown
            if "This device has no room left to keep results" in shown:
                break
        self.assertIn("This device has no room left to keep results", out, "the child is told")
        self.assertEqual(self.driver.execute_script("return localStorage.getItem('brontix.device-id')"), device,
                         "nothing already kept is dropped")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
