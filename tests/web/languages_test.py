"""The browser build in every language it carries a catalogue for: headless Chromium opens the
page with ?lang=CODE and goes through the first screens (first-screens.script; the desktop's
road test plays on to a level's end in each language) against the real server; every text
drawn must come from the language's catalogue, none in the English it replaces. A friend's
country is named in the language: by the browser's Intl, or by the build's table for a language
the browser lacks (Chromium has no Welsh).
A language the build has no catalogue for is refused (a log line), and English holds.

usage: languages_test.py SERVER_BIN SITE_DIR PO_DIR SCRIPT"""
import os
import sys
import unittest

import brontix_web as bw

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "po"))
from potools import GERMANY, catalogue, untranslated  # noqa: E402

SERVER, SITE, PO, ROAD = sys.argv[1:5]


class Languages(unittest.TestCase):
    def setUp(self):
        self.server = bw.Server(SERVER, SITE)
        self.addCleanup(self.server.close)
        self.driver = bw.browser()
        self.addCleanup(lambda: bw.close_browser(self.driver))

    def test_a_code_without_a_catalogue_is_refused_and_english_holds(self):
        bw.open_game(self.driver, self.server.url + "/?hold&lang=xx")
        code, out = bw.run_script(self.driver, "until-scene SplashScreen 20\ntexts\n")
        self.assertEqual(code, 0, out)
        self.assertIn("text: Tap to play", out)

    def test_every_language_plays_the_road_in_its_own_words(self):
        english = catalogue(os.path.join(PO, "en.po"))
        with open(ROAD) as f:
            road = f.read()
        for name in sorted(os.listdir(PO)):
            if not name.endswith(".po") or name == "en.po":
                continue
            lang = name[:-3]
            with self.subTest(lang):
                # A browser of its own: a new device, so the road starts from an empty player list.
                bw.close_browser(self.driver)
                self.driver = bw.browser()
                # And a server of its own, so the friend's row is not lost among the roads' players.
                server = bw.Server(SERVER, SITE)
                self.addCleanup(server.close)
                bw.post(server.url, "/new", uuid="5a5a5a5a-0000-4000-8000-000000000009", name="ZARARAPTOR", age="9",
                        dinotype="2", dinocolor="AA5500", countrycode="DE", country=GERMANY["en"], test="ZARA")
                bw.open_game(self.driver, server.url + "/?hold&seed=11&lang=" + lang)
                code, out = bw.run_script(self.driver, road.replace("FRIENDCOUNTRY", GERMANY[lang]))
                self.assertEqual(code, 0, "the road did not play through in %s:\n%s" % (lang, out[-3000:]))
                texts = [line[6:].replace("\\n", "\n") for line in out.splitlines() if line.startswith("text: ")]
                self.assertGreater(len(texts), 25)
                self.assertEqual(untranslated(texts, english, catalogue(os.path.join(PO, name))), [])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
