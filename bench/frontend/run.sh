#!/usr/bin/env bash
# The front end's figures: software-renderer frames a second on the play screen, time from
# start to the first drawn frame, and peak memory of a headless run. Release build.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${BUILD:-build-release}
# The same options as the other benchmarks that share this folder, so none undoes the others.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRONTIX_TESTS=OFF -DBRONTIX_BENCH=ON >/dev/null
cmake --build "$build" -j8 --target brontix bench_frontend >/dev/null
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

echo "== frames of the play screen (software renderer, off-screen)"
"$build/bench/frontend/bench_frontend" --benchmark_min_time=2

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# The first command draws the first frame; the process ends right after writing it.
printf 'screenshot %s/first.png\n' "$tmp" >"$tmp/first.txt"
# Half a minute of game time with a screenshot every few seconds.
{ for i in 1 2 3 4 5 6; do echo "wait 5"; echo "screenshot $tmp/shot$i.png"; done; } >"$tmp/run.txt"

echo "== start to first drawn frame (headless, 1280x720, whole process, best of 5)"
python3 - "$build/bin/brontix" "$tmp" <<'PY'
import resource, subprocess, sys, time
exe, tmp = sys.argv[1], sys.argv[2]
best = None
for _ in range(5):
    t = time.perf_counter()
    subprocess.run([exe, "--headless", "--offline", "--seed", "1", "--script", f"{tmp}/first.txt"], check=True)
    d = time.perf_counter() - t
    best = d if best is None else min(best, d)
print(f"first frame written after {best * 1000:.1f} ms (start, boot, first draw, PNG, exit)")
t = time.perf_counter()
subprocess.run([exe, "--headless", "--offline", "--seed", "1", "--script", f"{tmp}/run.txt"], check=True)
d = time.perf_counter() - t
peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
print(f"30 s of game time headless with 6 screenshots: {d:.2f} s; peak resident memory {peak / 1024:.1f} MiB")
PY
