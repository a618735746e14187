"""The browser version playing a level in headless Chromium against the real server; see run.sh.

measure.py SERVER SITE [--reach]
  --reach: only as far as a little play, no figures.
"""
import os
import re
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "web"))
sys.path.insert(0, os.path.join(HERE, ".."))
import brontix_web as bw  # noqa: E402
from proc import cpu_seconds, rollup_mib, status_mib, tree  # noqa: E402
REST = float(os.environ.get("REST_SECONDS", 20))
PLAY = float(os.environ.get("PLAY_SECONDS", 20))
READBACK = float(os.environ.get("READBACK_SECONDS", 8))

# A new player, then the first official level, with its countdown bar.
TO_PLAY = ("until-scene SplashScreen 60\npress SplashScreen\n" +
           open(os.path.join(HERE, "..", "first-level.script")).read())


def scripted(seconds):
    """An answer every 1.5 s for about `seconds` by the script runner, which then steps the
    frames itself; still on the level at the end."""
    return "wait 1.5\nsolve\n" * max(1, int(seconds / 1.5)) + "expect-scene Game\n"


def answer_for(problem):
    """The digits that fill the slot of "6 × 7 = __", "6 × __ = 42", "__ × 7 = 42", "42 ÷ 6 = __"..."""
    t = problem.split()
    if len(t) != 5 or t[3] != "=" or t[1] not in ("×", "x", "÷"):
        return None
    slot = [i for i in (0, 2, 4) if "_" in t[i]]
    if len(slot) != 1 or any(not t[i].isdigit() for i in (0, 2, 4) if i != slot[0]):
        return None
    a, b, c = (None if i == slot[0] else int(t[i]) for i in (0, 2, 4))
    times = t[1] != "÷"
    if slot[0] == 4:
        v = a * b if times else a // b
    elif slot[0] == 2:
        v = c // a if times else a // c
    else:
        v = c // b if times else c * b
    return str(v)


def by_keys(d, seconds):
    """Plays on the page's own frames for `seconds` (longer if no answer could go in yet): 1.5 s
    after each answer the question is read (the shown tree, as a screen reader would) and its
    answer typed as key presses; while none is open (an answer's feedback) it looks again soon."""
    from selenium.webdriver.common.action_chains import ActionChains

    def score():
        m = re.search(r'ScoreText "(\d+)"', bw.run_script(d, "dump")[1])
        return int(m.group(1)) if m else None
    start, answered = time.monotonic(), 0
    end, tick, before = start + seconds, start + 1.5, score()
    while time.monotonic() < end or not answered:
        if time.monotonic() > end + 30:
            raise NoPlay("no question to answer was on show for 30 s")
        time.sleep(max(0, tick - time.monotonic()))
        m = re.search(r'ProblemText "([^"]*)"', bw.run_script(d, "dump")[1])
        answer = answer_for(m.group(1)) if m else None
        if answer:
            ActionChains(d).send_keys(answer).perform()
            answered += 1
            tick += 1.5
        else:
            tick = time.monotonic() + 0.25
    # The last answer is checked on the game's next frames.
    deadline = time.monotonic() + 10
    grew = lambda: before is not None and (score() or -1) > before  # noqa: E731
    while not grew() and time.monotonic() < deadline:
        time.sleep(0.1)
    code, out = bw.run_script(d, "expect-scene Game")
    if code != 0:
        raise NoPlay("the level ended while it was played:\n" + out)
    if not grew():
        raise NoPlay("%d answers typed, and the score did not grow" % answered)
    return answered


class NoPlay(Exception):
    pass


# ---- Chromium's processes ----

def arguments(pid):
    """Chromium's children write all their arguments into one, so they are split again here."""
    try:
        with open("/proc/%d/cmdline" % pid, "rb") as f:
            return f.read().replace(b"\0", b" ").split()
    except OSError:
        return []


# Chromium keeps a spare renderer ready for the next page, which the page's renderer is not: off,
# so that the renderer measured is the page's alone.
NO_SPARE = ("--disable-features=SpareRendererForSitePerProcess",)


def memory(pids):
    """RSS, PSS (each shared page counted once over all processes that map it) and private
    memory (only this process's pages) of the processes, in MiB."""
    m = [rollup_mib(p) for p in pids]
    rss, pss = sum(r.get("Rss", 0) for r in m), sum(r.get("Pss", 0) for r in m)
    return rss, pss, sum(r.get("Private_Clean", 0) + r.get("Private_Dirty", 0) for r in m)


class Chromium:
    """The browser's processes: the page's renderers (--type=renderer, but not the browser's own
    web UI or an extension's) and all of them."""

    def __init__(self, driver):
        self.root = driver.service.process.pid  # chromedriver, whose child is the browser

    def all(self):
        return [p for p in tree(self.root)[1:]]

    def renderers(self):
        return [p for p in self.all() for a in [arguments(p)]
                if b"--type=renderer" in a and b"--top-chrome-webui" not in a and b"--extension-process" not in a]

    def sample(self):
        return time.monotonic(), {p: cpu_seconds(p) for p in self.all()}, set(self.renderers())

    @staticmethod
    def busy(a, b):
        """(renderer, all of Chromium) as % of one core between two samples."""
        wall = b[0] - a[0]
        delta = {p: c - a[1].get(p, 0) for p, c in b[1].items() if c is not None}
        rend = sum(v for p, v in delta.items() if p in b[2])
        return 100 * rend / wall, 100 * sum(delta.values()) / wall


# Reads the canvas back on every animation frame: how many frames changed what it shows, and
# how much of it. Apart from the game's own counters, so it sees what the page really shows.
READ_BACK = """
const c = document.querySelector('canvas');
const ctx = c.getContext('2d', {willReadFrequently: true});
const r = window.brontixReadBack = {frames: 0, changed: 0, pixels: 0, area: 0, last: null, on: true};
const step = function () {
  if (!r.on) return;
  const now = new Uint32Array(ctx.getImageData(0, 0, c.width, c.height).data.buffer);
  if (r.last && r.last.length === now.length) {
    let n = 0;
    for (let i = 0; i < now.length; i++) if (now[i] !== r.last[i]) n++;
    r.frames++;
    if (n) { r.changed++; r.pixels += n; }
    r.area = now.length;
  }
  r.last = now;
  requestAnimationFrame(step);
};
requestAnimationFrame(step);
"""


def counters(d):
    return d.execute_script("return [window.brontixFrames, BrontixPage.frames()]")


def main():
    server_bin, site = sys.argv[1:3]
    reach = "--reach" in sys.argv[3:]
    server = bw.Server(server_bin, site)
    d = bw.browser(1280, 720, NO_SPARE)
    try:
        chromium = Chromium(d)
        bw.open_game(d, server.url + "/?seed=5")
        deadline = time.monotonic() + 60
        while not d.execute_script("return !!window.brontixFirstFrame"):
            if time.monotonic() > deadline:
                raise NoPlay("no frame drawn; the console:\n" + bw.console(d))
            time.sleep(0.05)
        first = d.execute_script("return window.brontixFirstFrame")
        if not chromium.renderers():
            raise NoPlay("no renderer process (--type=renderer) under chromedriver")

        rest = None
        if not reach:
            a = chromium.sample()
            time.sleep(REST)
            rest = Chromium.busy(a, chromium.sample())
            rest_mem = memory(chromium.renderers())

        code, out = bw.run_script(d, TO_PLAY)
        if code != 0:
            raise NoPlay("the script never reached the level:\n" + out + "\nthe console:\n" + bw.console(d))

        seconds = 3 if reach else PLAY
        f0, a, t0 = counters(d), chromium.sample(), time.monotonic()
        answered = by_keys(d, seconds)
        b, f1, wall = chromium.sample(), counters(d), time.monotonic() - t0
        play = Chromium.busy(a, b)
        print("Brontix in the browser reached play", flush=True)
        if reach:
            return 0
        mem = memory(chromium.renderers())
        renderers = len(chromium.renderers())
        peak = sum(status_mib(p, "VmHWM") for p in chromium.renderers())
        rates = ((f1[0] - f0[0]) / wall, (f1[1] - f0[1]) / wall)

        a = chromium.sample()
        code, out = bw.run_script(d, scripted(PLAY))
        if code != 0:
            raise NoPlay("the level did not go on under the script:\n" + out)
        by_script = Chromium.busy(a, chromium.sample())

        # Apart, as reading the canvas back costs time of its own.
        d.execute_script(READ_BACK)
        by_keys(d, READBACK)
        rb = d.execute_script("const r = window.brontixReadBack; r.on = false;"
                              "return [r.frames, r.changed, r.pixels, r.area];")
        size = d.execute_script(
            "return performance.getEntriesByType('navigation').concat(performance.getEntriesByType('resource'))"
            ".reduce((s, e) => s + (e.transferSize || 0), 0)")
    except NoPlay as e:
        print("bench: did not reach play: %s" % e, file=sys.stderr)
        return 1
    finally:
        bw.close_browser(d)
        server.close()

    rows = [
        ("download, as served (kB)", "%.0f" % (size / 1024)),
        ("navigation to first drawn frame (ms)", "%.0f" % first),
        ("renderer CPU at rest, first screen (% of a core)", "%.1f" % rest[0]),
        ("renderer CPU in play (% of a core)", "%.1f" % play[0]),
        ("all of Chromium at rest / in play (% of a core)", "%.1f / %.1f" % (rest[1], play[1])),
        ("  answers typed in play", "%d" % answered),
        ("renderer / all CPU, answers by the script runner (%)", "%.1f / %.1f" % by_script),
        ("renderer memory at rest / after play, RSS (MiB)", "%.0f / %.0f" % (rest_mem[0], mem[0])),
        ("  PSS at rest / after play (MiB)", "%.0f / %.0f" % (rest_mem[1], mem[1])),
        ("  private at rest / after play (MiB)", "%.0f / %.0f" % (rest_mem[2], mem[2])),
        ("renderer peak memory (MiB)", "%.0f" % peak),
        ("animation frames a second the game had / painted in", "%.1f / %.1f" % rates),
        ("frames whose canvas changed (read back)", "%.0f%% of %d" % (100 * rb[1] / max(1, rb[0]), rb[0])),
        ("canvas pixels changed in a changed frame", "%.1f%%" % (100 * rb[2] / max(1, rb[1] * rb[3]))),
    ]
    print("The browser version in headless Chromium at 1280x720, playing the first official level for %g s"
          " on its own frames, answers typed as keys every 1.5 s" % PLAY)
    for name, value in rows:
        print("%-58s %14s" % (name, value))
    print("renderer: the processes with --type=renderer (%d, no spare one); CPU and memory from /proc"
          " (smaps_rollup; PSS shares each shared page among the processes that map it, private is"
          " this process's own pages)" % renderers)
    return 0


sys.exit(main())
