"""Measures the web version and the desktop game side by side; see run.sh."""
import os
import subprocess
import sys
import tarfile
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tests", "web"))
import brontix_web as bw  # noqa: E402

SERVER, GAME, SITE, BIN = (os.path.abspath(a) for a in sys.argv[1:5])
ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
TO_PLAY = open(os.path.join(ROOT, "tests", "web", "offline-play.script")).read().replace("screenshot play.png\n", "")
SECONDS = 10


def desktop_download():
    """The desktop game and its assets as one gzipped tarball."""
    with tempfile.NamedTemporaryFile(suffix=".tar.gz") as f:
        with tarfile.open(f.name, "w:gz") as t:
            t.add(GAME, "brontix")
            t.add(os.path.join(ROOT, "assets"), "assets")
        return os.path.getsize(f.name)


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def desktop_play(tmp):
    """Start to first frame, and frames a second and CPU over SECONDS of the play screen, of
    the desktop game in a window (Xvfb), paced as a player sees it."""
    first = os.path.join(tmp, "first.script")
    with open(first, "w") as f:
        f.write("frames 1\n")
    t = time.perf_counter()
    subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 1366x1024x24", GAME, "--offline", "--seed", "5",
                    "--script", first, "--window", "1366x1024"], check=True, capture_output=True, cwd=tmp)
    start = time.perf_counter() - t
    marks = os.path.join(tmp, "marks")
    script = os.path.join(tmp, "play.script")
    with open(script, "w") as f:
        f.write(TO_PLAY + "screenshot %s/a.png\nframes %d\nscreenshot %s/b.png\n" % (marks, 60 * SECONDS, marks))
    os.makedirs(marks)
    p = subprocess.Popen(["xvfb-run", "-a", "-s", "-screen 0 1366x1024x24", GAME, "--seed", "5", "--realtime",
                          "--script", script, "--window", "1366x1024"], cwd=tmp,
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    # The game is the xvfb-run script's child; find it, then sample it at the two screenshots.
    game = None
    a = b = None
    while p.poll() is None:
        if game is None:
            out = subprocess.run(["pgrep", "-P", str(p.pid)], capture_output=True, text=True).stdout.split()
            for kid in out:
                sub = subprocess.run(["pgrep", "-P", kid], capture_output=True, text=True).stdout.split()
                for pid in [kid] + sub:
                    with open("/proc/%s/comm" % pid) as f:
                        if f.read().strip() == "brontix":
                            game = int(pid)
        if game and a is None and os.path.exists(os.path.join(marks, "a.png")):
            a = (time.perf_counter(), cpu_seconds(game))
        if game and b is None and os.path.exists(os.path.join(marks, "b.png")):
            try:
                b = (time.perf_counter(), cpu_seconds(game))
            except OSError:
                pass
        time.sleep(0.01)
    if not (a and b):
        return start, None, None
    wall = b[0] - a[0]
    return start, 60 * SECONDS / wall, 100 * (b[1] - a[1]) / wall


def web(server):
    d = bw.browser(1366, 1024)
    try:
        d.execute_cdp_cmd("Network.enable", {})
        d.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
        bw.open_game(d, server.url + "/?seed=5")
        deadline = time.monotonic() + 30
        while not d.execute_script("return !!window.brontixFirstFrame"):
            if time.monotonic() > deadline:
                raise RuntimeError("no frame drawn")
            time.sleep(0.01)
        first = d.execute_script("return window.brontixFirstFrame")
        code, out = bw.run_script(d, TO_PLAY)
        if code != 0:
            raise RuntimeError(out)
        size = d.execute_script(
            "return performance.getEntriesByType('navigation').concat(performance.getEntriesByType('resource'))"
            ".reduce((s, e) => s + (e.transferSize || 0), 0)")
        d.execute_cdp_cmd("Performance.enable", {})

        def sample():
            m = {x["name"]: x["value"] for x in d.execute_cdp_cmd("Performance.getMetrics", {})["metrics"]}
            return (time.perf_counter(), m["TaskDuration"], d.execute_script("return window.brontixFrames"),
                    d.execute_script("return BrontixPage.frames()"))
        a = sample()
        time.sleep(SECONDS)
        b = sample()
        wall = b[0] - a[0]
        return size, first, (b[2] - a[2]) / wall, (b[3] - a[3]) / wall, 100 * (b[1] - a[1]) / wall
    finally:
        bw.close_browser(d)


def main():
    server = bw.Server(SERVER, SITE)
    tmp = tempfile.mkdtemp(prefix="brontix-bench-")
    try:
        size, first, fps, painted, cpu = web(server)
        dsize = desktop_download()
        dstart, dfps, dcpu = desktop_play(tmp)
    finally:
        server.close()
    fmt = lambda v, f: "n/a" if v is None else f % v
    print("%-42s %14s %14s" % ("", "web", "desktop"))
    print("%-42s %14s %14s" % ("download, compressed as served (kB)", fmt(size / 1024, "%.0f"), fmt(dsize / 1024, "%.0f")))
    print("%-42s %14s %14s" % ("navigation / start to first frame (ms)", fmt(first, "%.0f"), fmt(dstart * 1000, "%.0f")))
    print("%-42s %14s %14s" % ("frames a second, play screen", fmt(fps, "%.1f"), fmt(dfps, "%.1f")))
    print("%-42s %14s %14s" % ("  of which drawn (the rest unchanged)", fmt(painted, "%.1f"), fmt(dfps, "%.1f")))
    print("%-42s %14s %14s" % ("CPU of one core, play screen (%)", fmt(cpu, "%.1f"), fmt(dcpu, "%.1f")))
    print("(web: headless Chromium, software drawing, page main thread only; desktop: a window under Xvfb)")


main()
