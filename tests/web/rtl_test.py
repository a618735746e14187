"""Urdu in the browser, drawn by the page's own text drawing in headless Chromium: "اردو" begins at
its right edge (its alef, the tall stroke, is the rightmost ink), the number in "42 سوال" reads "42"
at the right edge, not "24", and a sum stays as written. Voice clips follow the language: Urdu's own
clip where it has one, English with a console line where a language has none.

usage: rtl_test.py SERVER_BIN SITE_DIR"""
import sys
import unittest

import brontix_web as bw

SERVER, SITE = sys.argv[1:3]

# Each text drawn alone in a white box; the box's ink, column by column: how many dark pixels and
# the highest one.
INK = """
const [texts, done] = [arguments[0], arguments[arguments.length - 1]];
// Every face these texts may be drawn in, loaded before any is drawn: one still on its way draws
// its letters in a stand-in face.
Promise.all([document.fonts.load('120px "Noto Naskh Arabic"', texts.join(' ')),
             document.fonts.load('120px Andika', texts.join(' '))]).then(() => document.fonts.ready)
    .then(() => new Promise((next) => requestAnimationFrame(next))).then(() => {
  const g = document.querySelector('canvas').getContext('2d');
  const W = 600, H = 200, out = [];
  for (const t of texts) {
    BrontixPage.fillRect(0, 0, W, H, 1, 1, 1, 1, 0);
    BrontixPage.drawText(t, 'andika', 0, 120, 1, 0, 0, 0, W, H, 0, 0, 0, 1, 0, 2, 120, null);
    const d = g.getImageData(0, 0, W, H).data, count = [], top = [];
    for (let x = 0; x < W; x++) {
      let n = 0, high = H;
      for (let y = 0; y < H; y++) {
        const k = 4 * (y * W + x);
        if (d[k] + d[k + 1] + d[k + 2] < 3 * 110) { n++; high = Math.min(high, y); }
      }
      count.push(n); top.push(high);
    }
    out.push({count, top});
  }
  done(out);
}, (e) => done({error: String(e)}));
"""


def span(c):
    inked = [x for x, n in enumerate(c["count"]) if n]
    return (inked[0], inked[-1]) if inked else (0, -1)


def unlike(line, word):
    """How unlike the last columns of `line` are to the whole of `word` (0: the same ink)."""
    (_, last), (first, end) = span(line), span(word)
    w = end - first + 1
    return sum(abs(line["count"][last - w + 1 + i] - word["count"][first + i]) for i in range(w))


class UrduInTheBrowser(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        bw.share_game(cls, SERVER, SITE, 800, 600)

    def test_urdu_reads_from_the_right_and_numbers_from_the_left(self):
        word, line, digits, swapped, total = self.driver.execute_async_script(
            INK, ["\u0627\u0631\u062f\u0648", "42 \u0633\u0648\u0627\u0644", "42", "24", "6 \u00d7 7 = 42"])
        first, last = span(word)
        self.assertGreater(last - first, 20, "nothing drawn")
        edge = (last - first) // 6
        left_top = min(word["top"][first:first + edge + 1])
        right_top = min(word["top"][last - edge:last + 1])
        self.assertLess(right_top + 10, left_top, "the alef is not at the right edge")
        self.assertLess(unlike(line, digits) * 3, unlike(line, swapped), "the digits at the right edge read 24")
        # The sum, drawn as itself, ends with the same "42" as the digits alone.
        self.assertLess(unlike(total, digits) * 3, unlike(total, swapped), "the sum's answer reads 24")

    def test_voices_follow_the_language_and_fall_back_to_english_with_a_line(self):
        bw.console(self.driver)  # what was said before
        self.driver.execute_script(
            "BrontixPage.voiceLanguage('ur'); BrontixPage.play(9001, 'voice/times', 1, 0, 0); BrontixPage.stopVoice(9001);"
            # qaa: a code kept for local use, never a language with clips of its own
            "BrontixPage.voiceLanguage('qaa'); BrontixPage.play(9002, 'voice/times', 1, 0, 0); BrontixPage.stopVoice(9002);"
            "BrontixPage.voiceLanguage('en');")
        said = bw.console(self.driver)
        self.assertIn("Voice clip times is not made in qaa: English is played instead", said)
        self.assertNotIn("not made in ur", said)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
