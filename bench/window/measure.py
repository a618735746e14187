"""Brontix, TuxMath and GCompris played side by side, each in an X server of its own; see run.sh.

measure.py GAME SERVER PROBE [--reach]
  GAME is brontix, SERVER brontix-server and PROBE window_probe.
  --reach: each game once, all at once, only as far as a little play (no timings).
"""
import os
import random
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import uuid

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from proc import cpu_of, status_mib, tree  # noqa: E402

W, H = 1280, 720
REST = float(os.environ.get("REST_SECONDS", 20))
PLAY = float(os.environ.get("PLAY_SECONDS", 20))
RUNS = int(os.environ.get("RUNS", 3))
TUXMATH = os.environ.get("TUXMATH", "/usr/games/tuxmath")
GCOMPRIS = os.environ.get("GCOMPRIS", "/usr/games/gcompris-qt")
# How many times each wait's limit a game may take to show what is waited for; the limits are
# what an idle machine needs with room to spare, a loaded one (or three games at once) needs more.
PATIENCE = float(os.environ.get("PATIENCE", 4))


class NoPlay(Exception):
    """A game did not get where the benchmark needs it."""


def peak_mib(pids):
    """The sum of each process's peak resident memory."""
    return sum(status_mib(p, "VmHWM") for p in pids)


class Busy:
    """Share of one core used by a game's process tree and its X server between start() and
    stop(); processes started in between count from their start."""

    def __init__(self, game, xserver):
        self.game, self.x = game, xserver

    def start(self):
        self.t0 = time.monotonic()
        self.c0 = cpu_of(tree(self.game.pid) + [self.x.pid])
        return self

    def stop(self):
        """(all of it, the X server's part), in % of one core."""
        if self.game.poll() is not None:
            raise NoPlay("the game ended while it was measured")
        c1 = cpu_of(tree(self.game.pid) + [self.x.pid])
        wall = time.monotonic() - self.t0
        used = {p: c - self.c0.get(p, 0) for p, c in c1.items()}
        return 100 * sum(used.values()) / wall, 100 * used.get(self.x.pid, 0) / wall


# ---- an X server of the game's own ----

class XServer:
    def __init__(self, folder):
        r, w = os.pipe()
        self.log = open(os.path.join(folder, "xvfb.log"), "w")
        self.proc = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "%dx%dx24" % (W, H),
                                      "-nolisten", "tcp", "-noreset"], pass_fds=(w,), stdout=self.log,
                                     stderr=subprocess.STDOUT)
        os.close(w)
        with os.fdopen(r) as f:
            number = f.readline().strip()
        if not number:
            self.proc.kill()
            raise NoPlay("Xvfb did not start")
        self.pid = self.proc.pid
        self.display = ":" + number

    def close(self):
        self.proc.kill()
        self.proc.wait()
        self.log.close()


class Run:
    """One game started in a fresh home folder on a fresh X server."""

    def __init__(self, probe, name):
        self.probe, self.name = probe, name
        self.home = tempfile.mkdtemp(prefix="brontix-bench-%s-" % name.lower())
        self.x = XServer(self.home)
        self.env = {"PATH": "/usr/bin:/bin:/usr/games", "HOME": self.home, "DISPLAY": self.x.display,
                    "XDG_CONFIG_HOME": self.home + "/config", "XDG_DATA_HOME": self.home + "/data",
                    "XDG_CACHE_HOME": self.home + "/cache", "XDG_RUNTIME_DIR": self.home,
                    "SDL_AUDIODRIVER": "dummy", "LANG": "C.UTF-8"}
        self.game = None
        self.output = open(os.path.join(self.home, "output.txt"), "w+")

    def launch(self, cmd, stdout=None):
        """Starts the game; the time from here to its first drawn frame, in ms."""
        t0 = time.monotonic()
        self.game = subprocess.Popen(cmd, env=self.env, cwd=self.home, stdout=stdout or self.output,
                                     stderr=self.output, text=True)
        seen = float(self.look("first-frame", "60"))
        return 1000 * (seen - t0)

    def look(self, *args):
        """The probe's answer; a probe that does not see it ends the run. Its time limit is
        stretched by PATIENCE: a busy machine only makes the wait longer."""
        args = list(args)
        if args[0] != "shot":
            args[-1] = "%g" % (float(args[-1]) * PATIENCE)
        r = subprocess.run([self.probe] + args, env=self.env, capture_output=True, text=True)
        if r.returncode != 0:
            self.shot("failed.ppm")
            raise NoPlay("%s: %s (its screen: %s/failed.ppm)%s" % (self.name, r.stderr.strip(), self.home,
                                                                    self.said()))
        if self.game and self.game.poll() is not None:
            raise NoPlay("%s ended (status %s)%s" % (self.name, self.game.returncode, self.said()))
        return r.stdout.strip()

    def holds(self, *args):
        """Whether the probe sees it, without ending the run when it does not."""
        return subprocess.run([self.probe] + list(args), env=self.env, capture_output=True).returncode == 0

    def shot(self, name):
        path = os.path.join(self.home, name)
        subprocess.run([self.probe, "shot", path], env=self.env)
        return path

    def said(self):
        self.output.flush()
        with open(self.output.name) as f:
            text = f.read()[-3000:]
        return ("; it said:\n" + text) if text.strip() else ""

    def xdotool(self, *args):
        subprocess.run(["xdotool"] + list(args), env=self.env, check=True, capture_output=True)

    def focus(self, title):
        w = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", title], env=self.env,
                           capture_output=True, text=True).stdout.split()
        if not w:
            raise NoPlay("%s: no window titled %s" % (self.name, title))
        self.xdotool("windowfocus", "--sync", w[-1])

    def key_until_changed(self, key):
        """Presses a key and waits until the screen answers and settles."""
        before = self.shot("before.ppm")
        self.xdotool("key", key)
        self.look("until-differs", before, "0.01", "20")
        self.look("until-still", "0.002", "20")

    def close(self, keep=False):
        """Ends the game and its X server; `keep` leaves the folder for a look at what failed."""
        if self.game and self.game.poll() is None:
            self.game.kill()
        if self.game:
            self.game.wait()
        self.x.close()
        self.output.close()
        if not keep:
            shutil.rmtree(self.home, ignore_errors=True)


class Typist(threading.Thread):
    """Types a plausible answer and Enter every 1.5 s, as a child at the keyboard would."""

    def __init__(self, run, answers):
        super().__init__(daemon=True)
        self.run_, self.answers, self.done = run, answers, threading.Event()

    def run(self):
        while not self.done.wait(1.5):
            subprocess.run(["xdotool", "type", "--delay", "60", str(random.choice(self.answers))],
                           env=self.run_.env, capture_output=True)
            subprocess.run(["xdotool", "key", "Return"], env=self.run_.env, capture_output=True)

    def stop(self):
        self.done.set()
        self.join()


# ---- the games ----

# The splash waits for the bench's tap; then a new player and the first official level.
LEVEL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "first-level.script")
BRONTIX_SCRIPT = ("until-scene SplashScreen 60\nprint first screen\nuntil-scene ProfileSelect 600\n" +
                  open(LEVEL).read() + "print playing\n" + "wait 1.5\nsolve\n" * 200)


class Brontix:
    def __init__(self, game, server, driver=None):
        self.game, self.server = game, server
        self.name, self.driver = ("Brontix on GL", driver) if driver else ("Brontix", None)

    def play(self, run, measure):
        script = os.path.join(run.home, "play.script")
        with open(script, "w") as f:
            f.write(BRONTIX_SCRIPT)
        lines = []
        said = threading.Condition()

        def read(out):
            for line in out:
                run.output.write(line)
                with said:
                    lines.append(line.strip())
                    said.notify_all()
            with said:
                lines.append(None)
                said.notify_all()

        if self.driver:
            run.env["SDL_RENDER_DRIVER"] = self.driver
        first = run.launch([self.game, "--server", self.server, "--geo-host", self.server.split("//")[1],
                            "--device-id", str(uuid.uuid4()), "--window", "%dx%d" % (W, H), "--script", script],
                           stdout=subprocess.PIPE)
        threading.Thread(target=read, args=(run.game.stdout,), daemon=True).start()

        def until(word):
            with said:
                if not said.wait_for(lambda: word in lines or None in lines, 180 * PATIENCE) or word not in lines:
                    raise NoPlay("Brontix: its script never printed \"%s\"%s" % (word, run.said()))

        until("first screen")
        rest = measure.rest(run)
        # A tap on the splash, as a finger would; the script goes on from there.
        run.xdotool("mousemove", str(W // 2), str(H // 2), "click", "1")
        until("playing")
        return first, rest, measure.play(run, None)


class TuxMath:
    name = "TuxMath"
    # Its menus' words, five rows 87 px apart from y = 200; the chosen row's turn yellow.
    ITEMS = ("590", "190", "600", "420")
    CHOSEN = ("ffff00", "40")

    def choose(self, run, row):
        """Presses Down until the menu's row `row` is the chosen one."""
        box = ("590", str(200 + 87 * row), "500", "35")
        for _ in range(6):
            if run.holds("until-colour", *box, *self.CHOSEN, "0.02", "0.5"):
                return
            run.key_until_changed("Down")
        raise NoPlay("TuxMath: its menu's row %d never became the chosen one" % (row + 1))

    def play(self, run, measure):
        first = run.launch([TUXMATH, "--fullscreen", "--nosound"])
        # Its first screen is the main menu, after the splash: a big change, then a still screen.
        splash = run.shot("splash.ppm")
        run.look("until-differs", splash, "0.5", "60")
        run.look("until-still", "0.002", "30")
        # The pointer off the menu (it starts in the middle, on an item): the keys then start
        # from the top rather than from the item under it.
        run.xdotool("mousemove", "0", str(H - 1))
        run.look("until-colour-gone", *self.ITEMS, *self.CHOSEN, "0.002", "20")
        rest = measure.rest(run)
        run.focus("Tux")
        # Play Alone, Play Arcade Game, Space Cadet: the arcade's first mission.
        for row in (0, 2):
            self.choose(run, row)
            run.key_until_changed("Return")
        self.choose(run, 0)
        run.xdotool("key", "Return")
        # In play the igloos stand along the bottom.
        run.look("until-colour", "0", "630", "110", "70", "00f0f0", "40", "0.08", "30")
        # Space Cadet asks sums up to 10.
        return first, rest, measure.play(run, Typist(run, range(0, 11)))


class GCompris:
    name = "GCompris"

    def __init__(self):
        # "gcompris-qt 3.1" -> 30100, the form its settings keep the last version run in.
        out = subprocess.run([GCOMPRIS, "--version"], capture_output=True, text=True,
                             env={"PATH": "/usr/bin:/bin", "QT_QPA_PLATFORM": "offscreen"}).stdout
        m = re.search(r"(\d+)\.(\d+)(?:\.(\d+))?", out)
        self.version = "%d%02d%02d" % (int(m.group(1)), int(m.group(2)), int(m.group(3) or 0)) if m else "0"

    def seed(self, run):
        """Settings as after one run, so its welcome dialog for a first run does not cover the activity."""
        os.makedirs(run.home + "/config/gcompris")
        with open(run.home + "/config/gcompris/gcompris-qt.conf", "w") as f:
            f.write("[Internal]\nexeCount=1\nlastGCVersionRan=%s\n" % self.version)

    def first_screen(self, run, measure):
        self.seed(run)
        first = run.launch([GCOMPRIS, "--fullscreen", "--mute"])
        run.look("until-still", "0.01", "60")
        return first, measure.rest(run)

    def play(self, run, measure):
        # The multiplication activity, started by name; its first level is the 1 times table.
        self.seed(run)
        run.launch([GCOMPRIS, "--fullscreen", "--mute", "--launch", "algebra_by"])
        run.look("until-colour", "520", "300", "240", "120", "ffffff", "8", "0.5", "60")  # "I am Ready"
        run.look("until-still", "0.01", "30")
        run.focus("GCompris")
        run.xdotool("key", "Return")
        run.look("until-colour", "300", "90", "300", "90", "000000", "40", "0.05", "30")  # the question
        return measure.play(run, Typist(run, range(1, 11)))


class Measure:
    """Timings for the benchmark; in reach mode only a short play and no figures."""

    def __init__(self, reach):
        self.reach = reach

    def rest(self, run):
        if self.reach:
            return None
        b = Busy(run.game, run.x).start()
        time.sleep(REST)
        return b.stop()

    def play(self, run, typist):
        if typist:
            typist.start()
        b = Busy(run.game, run.x).start()
        try:
            # A short play in reach mode still sees answers go in and the game stay up.
            time.sleep(4 if self.reach else PLAY)
            cpu = b.stop()
        finally:
            if typist:
                typist.stop()
        run.look("first-frame", "5")  # still drawing
        print("%s reached play" % run.name, flush=True)
        return cpu, peak_mib(tree(run.game.pid))


def start_server(binary, folder):
    log = open(os.path.join(folder, "server.log"), "w")
    srv = subprocess.Popen([binary, "--bind", "127.0.0.1", "--port", "0",
                            "--db", os.path.join(folder, "bench.db")], stdout=subprocess.PIPE, stderr=log, text=True)
    for line in srv.stdout:
        m = re.search(r"listening on [^ ]*:(\d+)", line)
        if m:
            return srv, "http://127.0.0.1:%s" % m.group(1)
    raise NoPlay("brontix-server did not start")


def one(game, probe, measure, rows):
    """One run of a game: (first frame ms, CPU at rest, CPU in play, peak MiB)."""
    first = rest = None
    if isinstance(game, GCompris) and not measure.reach:
        # Its menu and the activity are two starts: the menu is left by its own pointer only.
        run = Run(probe, game.name)
        try:
            first, rest = game.first_screen(run, measure)
        except BaseException:
            run.close(keep=True)
            raise
        run.close()
    run = Run(probe, game.name)
    try:
        if isinstance(game, GCompris):
            cpu, peak = game.play(run, measure)
        else:
            first, rest, (cpu, peak) = game.play(run, measure)
    except BaseException:
        run.close(keep=True)
        raise
    run.close()
    rest = rest and rest[0]
    rows.setdefault(game.name, []).append((rest, cpu[0], cpu[1], first, peak))


def table(rows):
    heads = [("CPU at rest, first screen, % of a core", "%.1f"), ("CPU in play, % of a core", "%.1f"),
             ("  of which its X server", "%.1f"), ("start to first drawn frame, ms", "%.0f"),
             ("peak memory after play, MiB", "%.0f")]
    names = [n for n in ("Brontix", "Brontix on GL", "TuxMath", "GCompris") if n in rows]
    runs = min(len(v) for v in rows.values())
    print("\nAt %dx%d, each game on an Xvfb of its own; medians of %d runs (range)" % (W, H, runs))
    print("%-40s" % "" + "".join("%22s" % n for n in names))
    for i, (h, f) in enumerate(heads):
        cells = []
        for n in names:
            v = [r[i] for r in rows[n]]
            cells.append("%s (%s-%s)" % (f % statistics.median(v), f % min(v), f % max(v)))
        print("%-40s" % h + "".join("%22s" % c for c in cells))
    print("CPU: the game's process tree plus its X server, from /proc; memory: the tree's summed peak RSS")
    if "Brontix" in rows and "TuxMath" in rows:
        b, t = (statistics.median(r[1] for r in rows[n]) for n in ("Brontix", "TuxMath"))
        print("play CPU, Brontix over TuxMath: %.2f" % (b / t if t else float("inf")))


def main():
    game, server, probe = sys.argv[1:4]
    reach = "--reach" in sys.argv[4:]
    for tool, what in ((TUXMATH, "TuxMath"), (GCOMPRIS, "GCompris"), (shutil.which("xdotool"), "xdotool"),
                       (shutil.which("Xvfb"), "Xvfb")):
        if not tool or not os.access(tool, os.X_OK):
            print("bench: %s is not installed (scripts/setup test installs it)" % what, file=sys.stderr)
            return 2
    folder = tempfile.mkdtemp(prefix="brontix-bench-")
    srv, url = start_server(server, folder)
    games = [Brontix(game, url), TuxMath(), GCompris()]
    if os.environ.get("WITH_GL") == "1":
        games.insert(1, Brontix(game, url, "opengl"))
    measure = Measure(reach)
    rows = {}
    try:
        if reach:
            # The three at once, each on its own X server, to keep the check short.
            errors = []

            def go(g):
                try:
                    one(g, probe, measure, rows)
                except Exception as e:  # noqa: BLE001 (any failure is reported, none lost in the thread)
                    errors.append("%s: %s" % (g.name, e) if not isinstance(e, NoPlay) else str(e))
            threads = [threading.Thread(target=go, args=(g,)) for g in games]
            for t in threads:
                t.start()
            for t in threads:
                t.join()
            for e in errors:
                print("bench: did not reach play: " + e, file=sys.stderr)
            return 1 if errors else 0
        for r in range(RUNS):
            # Alternating, each round starting with the next game, so no game always goes first.
            for g in games[r % len(games):] + games[:r % len(games)]:
                one(g, probe, measure, rows)
            print("round %d of %d done" % (r + 1, RUNS), file=sys.stderr, flush=True)
    except NoPlay as e:
        print("bench: did not reach play: %s" % e, file=sys.stderr)
        return 1
    finally:
        srv.terminate()
        srv.wait()
        shutil.rmtree(folder, ignore_errors=True)
    table(rows)
    return 0


sys.exit(main())
