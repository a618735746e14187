"""The play screen drawn by the browser and by the desktop renderer from the same seed and
the same steps look alike: compared in blocks of 8 x 8 pixels, no block may differ much and
the whole little. The same comparison must fail when the browser leaves out a layer (the
keypad's keys), draws text in another font, or drops the pictures' tint, so the tolerance
is known to catch those faults.

usage: pixels_test.py SERVER_BIN GAME_BIN SITE_DIR SCRIPT"""
import base64
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import brontix_web as bw

SERVER, GAME, SITE, SCRIPT = (os.path.abspath(a) for a in sys.argv[1:5])
W, H = 1366, 1024  # half the design canvas: no bars in either
SEED = "5"

# Mean absolute difference per channel (0..255) of each 8 x 8 block, in the page.
COMPARE = """
const [a, b, done] = arguments;
const load = (url) => new Promise((ok, fail) => { const i = new Image(); i.onload = () => ok(i); i.onerror = fail; i.src = url; });
Promise.all([load(a), load(b)]).then(([x, y]) => {
  if (x.width !== y.width || x.height !== y.height) return done({error: 'sizes ' + x.width + 'x' + x.height + ' and ' + y.width + 'x' + y.height});
  const pixels = (img) => { const c = document.createElement('canvas'); c.width = img.width; c.height = img.height;
    const g = c.getContext('2d'); g.drawImage(img, 0, 0); return g.getImageData(0, 0, img.width, img.height).data; };
  const p = pixels(x), q = pixels(y), w = x.width, h = x.height, B = 8;
  let worst = 0, sum = 0, blocks = 0, bad = 0;
  for (let by = 0; by + B <= h; by += B) for (let bx = 0; bx + B <= w; bx += B) {
    let d = 0;
    for (let j = 0; j < B; j++) for (let i = 0; i < B; i++) {
      const k = 4 * ((by + j) * w + bx + i);
      d += Math.abs(p[k] - q[k]) + Math.abs(p[k + 1] - q[k + 1]) + Math.abs(p[k + 2] - q[k + 2]);
    }
    d /= B * B * 3;
    worst = Math.max(worst, d); sum += d; blocks++; if (d > 24) bad++;
  }
  done({worst: worst, mean: sum / blocks, bad: bad, blocks: blocks});
}, (e) => done({error: String(e)}));
"""

FAULTS = {
    "a missing layer": "const f = BrontixPage.drawPicture; BrontixPage.drawPicture = function (name) {"
                       " if (name.indexOf('art/calc/key') === 0) return; return f.apply(null, arguments); };",
    "a wrong font": "BrontixPage.fonts.andika = 'serif';",
    "a wrong tint": "const f = BrontixPage.drawPicture; BrontixPage.drawPicture = function () {"
                    " const a = Array.from(arguments); a[9] = a[10] = a[11] = 1; return f.apply(null, a); };",
}


def data_url(png):
    return "data:image/png;base64," + base64.b64encode(png).decode()


class LooksAlike(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp(prefix="brontix-pixels-")
        run = subprocess.run([GAME, "--headless", "--seed", SEED, "--window", "%dx%d" % (W, H),
                              "--device-id", "pixel-compare", "--script", os.path.abspath(SCRIPT)],
                             cwd=cls.dir, capture_output=True, text=True, timeout=300,
                             env={"PATH": os.environ.get("PATH", "/usr/bin"), "HOME": cls.dir})
        if run.returncode != 0:
            raise RuntimeError("the desktop game failed:\n" + run.stdout + run.stderr)
        with open(os.path.join(cls.dir, "play.png"), "rb") as f:
            cls.desktop = f.read()
        cls.server = bw.Server(SERVER, SITE)
        cls.driver = bw.browser(W, H)

    @classmethod
    def tearDownClass(cls):
        bw.close_browser(cls.driver)
        cls.server.close()
        shutil.rmtree(cls.dir, ignore_errors=True)

    def browser_shot(self, fault=None):
        bw.resize(self.driver, W, H)
        bw.open_game(self.driver, self.server.url + "/?hold&seed=" + SEED)
        if fault:
            self.driver.execute_script(fault)
        with open(SCRIPT) as f:
            code, out = bw.run_script(self.driver, f.read())
        self.assertEqual(code, 0, out + bw.console(self.driver))
        return bw.screenshots(out)["play.png"]

    def compare(self, png):
        r = self.driver.execute_async_script(COMPARE, data_url(self.desktop), data_url(png))
        self.assertNotIn("error", r, r.get("error"))
        return r

    @staticmethod
    def alike(r):
        # Measured: alike, worst 77 to 110 (a glyph edge), mean 1.3, about 300 blocks over 24;
        # a missing key layer, serif text or untinted pictures give means of 4.5 to 13 and
        # 1000 to 3800 such blocks, and serif text blocks of 190 and more.
        return r["worst"] < 160 and r["mean"] < 2.5 and r["bad"] < 600

    def test_the_browser_draws_the_play_screen_as_the_desktop_does(self):
        shot = self.browser_shot()
        r = self.compare(shot)
        if not self.alike(r):
            with open(os.path.join(tempfile.gettempdir(), "brontix-web-play.png"), "wb") as f:
                f.write(shot)
        self.assertTrue(self.alike(r), "the browser's play screen differs from the desktop's: %s" % r)

    def test_tall_and_wide_windows_show_the_backdrop_not_bars(self):
        # The share of each strip beyond the design canvas that is the page's dark clear colour.
        bars = """
const [url, done] = arguments;
const i = new Image();
i.onload = () => {
  const c = document.createElement('canvas'); c.width = i.width; c.height = i.height;
  const g = c.getContext('2d'); g.drawImage(i, 0, 0);
  const d = g.getImageData(0, 0, i.width, i.height).data;
  const k = Math.min(i.width / 2732, i.height / 2048);
  const fw = 2732 * k, fh = 2048 * k, x0 = (i.width - fw) / 2, y0 = (i.height - fh) / 2;
  let outside = 0, dark = 0;
  for (let y = 0; y < i.height; y++) for (let x = 0; x < i.width; x++) {
    if (x >= x0 - 1 && x < x0 + fw + 1 && y >= y0 - 1 && y < y0 + fh + 1) continue;
    outside++;
    const p = 4 * (y * i.width + x);
    if (d[p] < 40 && d[p + 1] < 40 && d[p + 2] < 60) dark++;
  }
  done({w: i.width, h: i.height, outside: outside, dark: dark});
};
i.src = url;
"""
        for w, h in [(540, 960), (1600, 600)]:
            with self.subTest(window="%dx%d" % (w, h)):
                bw.resize(self.driver, w, h)
                bw.open_game(self.driver, self.server.url + "/")
                code, out = bw.run_script(self.driver, "until-scene SplashScreen 20\nwait 0.5\nscreenshot s\n")
                self.assertEqual(code, 0, out)
                r = self.driver.execute_async_script(bars, data_url(bw.screenshots(out)["s"]))
                self.assertEqual((r["w"], r["h"]), (w, h), "the canvas follows the window")
                self.assertGreater(r["outside"], 0.2 * w * h)
                self.assertLess(r["dark"], 0.01 * r["outside"], "bars beyond the canvas: %s" % r)

    def test_the_comparison_catches_a_missing_layer_a_wrong_font_and_a_wrong_tint(self):
        for name, fault in FAULTS.items():
            with self.subTest(name):
                r = self.compare(self.browser_shot(fault))
                self.assertFalse(self.alike(r), "%s passed as alike: %s" % (name, r))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
