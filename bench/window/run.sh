#!/usr/bin/env bash
# Brontix and TuxMath side by side in windows on one Xvfb server: CPU at rest on the first
# screen for 20 s, CPU during 20 s of play, time from start to the first drawn frame (seen in
# the window's own pixels) and peak memory, for each and as ratios. Brontix is measured with
# the renderer it picks here, and again on the GL stack. Release build.
#
#   bench/window/run.sh            one round
#   RUNS=5 bench/window/run.sh     medians of five
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${BUILD:-build-release}
# The same options as the other benchmarks that share this folder, so none undoes the others.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRONTIX_TESTS=OFF -DBRONTIX_BENCH=ON >/dev/null
cmake --build "$build" -j6 --target brontix brontix-server window_probe >/dev/null
build=$(cd "$build" && pwd)
tux=${TUXMATH:-/usr/games/tuxmath}
[ -x "$tux" ] || { echo "bench: TuxMath is not installed ($tux)" >&2; exit 2; }
exec xvfb-run -a -n $((100 + $$ % 5000)) -s "-screen 0 1920x1080x24 -nolisten tcp -noreset" python3 - "$build" "$tux" "${RUNS:-1}" <<'PY'
import os, re, statistics, subprocess, sys, tempfile, time, uuid

build, tux, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
game, server, probe = f"{build}/bin/brontix", f"{build}/bin/brontix-server", f"{build}/bench/window/window_probe"
tick = os.sysconf("SC_CLK_TCK")
home = tempfile.mkdtemp(prefix="brontix-bench-")

def cpu(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / tick  # utime + stime

def peak_mib(pid):
    with open(f"/proc/{pid}/status") as f:
        return int(re.search(r"VmHWM:\s+(\d+)", f.read()).group(1)) / 1024

def busy(pid, seconds):
    """Share of one core the process used over the next `seconds`."""
    c0, t0 = cpu(pid), time.monotonic()
    time.sleep(seconds)
    return 100 * (cpu(pid) - c0) / (time.monotonic() - t0)

def start(cmd, title, env=None):
    e = dict(os.environ, HOME=home, XDG_CONFIG_HOME=f"{home}/config", **(env or {}))
    t0 = time.monotonic()
    p = subprocess.Popen(cmd, env=e, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, cwd=home)
    seen = subprocess.run([probe, "first-frame", title, "60"], capture_output=True, text=True)
    if seen.returncode != 0:
        p.kill()
        raise SystemExit(f"bench: {cmd[0]} drew no frame: {seen.stderr.strip()}")
    return p, 1000 * (float(seen.stdout) - t0)

def stop(p):
    p.kill()
    p.wait()

PLAY = """until-scene SplashScreen 30
press SplashScreen
until-shown OverlayNewButton 30
press OverlayNewButton
until-scene CreateProfile 20
wait 1
press Blue
press ContinueButton
type NameText Sam
press 2
press ContinueButton
press ContinueButton
until-shown GoButton 20
wait 1.5
press GoButton
until-scene MainMenu 20
until-shown AddSchoolPanel 20
press ASBackButton
wait 1
press LevelsButton
until-scene Levels 20
until-shown OfficialLevelRow 20
wait 0.5
press OfficialLevelRow
until-shown OfficialLevelModal 20
press PlayButton
until-scene Game 20
wait 1
press IntroPanel
wait 3
print playing
""" + "solve\nwait 1\n" * 60

def brontix_rest(env):
    p, first = start([game, "--device-id", str(uuid.uuid4())], "Brontix", env)
    time.sleep(2)
    at_rest = busy(p.pid, 20)
    peak = peak_mib(p.pid)
    stop(p)
    return first, at_rest, peak

def brontix_play(env, url):
    script = f"{home}/play.script"
    with open(script, "w") as f:
        f.write(PLAY)
    p, _ = start([game, "--server", url, "--geo-host", url.split("//")[1], "--device-id", str(uuid.uuid4()),
                  "--script", script], "Brontix", env)
    for line in p.stdout:
        if line.strip() == "playing":
            break
    else:
        raise SystemExit("bench: the play script never reached the play screen")
    playing = busy(p.pid, 20)
    stop(p)
    return playing

def tux_rest():
    p, first = start([tux, "--windowed"], "Tux")
    time.sleep(2)
    at_rest = busy(p.pid, 20)
    peak = peak_mib(p.pid)
    stop(p)
    return first, at_rest, peak

def tux_play():
    p, _ = start([tux, "--windowed", "--demo"], "Tux")
    time.sleep(5)  # the demonstration is under way
    playing = busy(p.pid, 20)
    stop(p)
    return playing

log = open(f"{home}/server.log", "w")
srv = subprocess.Popen([server, "--bind", "127.0.0.1", "--port", "0", "--db", f"{home}/bench.db"],
                       stdout=subprocess.PIPE, stderr=log, text=True)
url = None
for line in srv.stdout:
    m = re.search(r"listening on [^ ]*:(\d+)", line)
    if m:
        url = f"http://127.0.0.1:{m.group(1)}"
        break
if not url:
    raise SystemExit("bench: brontix-server did not start")

rows = {"Brontix": [], "Brontix on GL": [], "TuxMath": []}
try:
    for r in range(runs):
        for name, env in (("Brontix", {}), ("Brontix on GL", {"SDL_RENDER_DRIVER": "opengl"})):
            first, rest, peak = brontix_rest(env)
            rows[name].append((rest, brontix_play(env, url), first, peak))
        first, rest, peak = tux_rest()
        rows["TuxMath"].append((rest, tux_play(), first, peak))
        print(f"round {r + 1} of {runs} done", file=sys.stderr)
finally:
    srv.terminate()
    srv.wait()

med = {k: [statistics.median(x[i] for x in v) for i in range(4)] for k, v in rows.items()}
heads = ["CPU at rest, % of a core", "CPU in play, % of a core", "start to first frame, ms", "peak memory, MiB"]
print(f"Brontix at 1280x720, TuxMath in its own window; medians of {runs} run(s)")
print(f"{'':28}{'Brontix':>10}{'on GL':>10}{'TuxMath':>10}{'ratio':>8}{'GL ratio':>10}")
for i, h in enumerate(heads):
    b, g, t = med["Brontix"][i], med["Brontix on GL"][i], med["TuxMath"][i]
    ratio = lambda a: f"{a / t:.2f}" if t > 0 else "-"
    print(f"{h:28}{b:10.1f}{g:10.1f}{t:10.1f}{ratio(b):>8}{ratio(g):>10}")
print("ratio: Brontix over TuxMath (below 1: Brontix uses less)")
PY
