#!/usr/bin/env bash
# Brontix, TuxMath and GCompris played side by side at 1280x720, each on an Xvfb of its own,
# in alternating runs: CPU of the game's process tree plus its X server at rest on the first
# screen and in play, start to the first drawn frame, peak memory after play; medians and
# ranges. Brontix plays the first official level by its script (taps and keypad, against a
# local brontix-server); TuxMath its arcade's first mission and GCompris its multiplication
# activity, with answers typed by xdotool every 1.5 s. Release build.
#
#   bench/window/run.sh                    three runs of each
#   RUNS=5 PLAY_SECONDS=30 bench/window/run.sh
#   bench/window/run.sh --reach            each game once, only until it is seen in play
#   BENCH_GAME=brontix BENCH_SERVER=brontix-server BENCH_PROBE=window_probe bench/window/run.sh
#                                          binaries already built (no build here)
set -euo pipefail
cd "$(dirname "$0")/../.."
if [ -z "${BENCH_GAME:-}" ]; then
  build=${BUILD:-build-release}
  # The same options as the other benchmarks that share this folder, so none undoes the others.
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRONTIX_TESTS=OFF -DBRONTIX_BENCH=ON >/dev/null
  cmake --build "$build" -j6 --target brontix brontix-server window_probe >/dev/null
  BENCH_GAME=$build/bin/brontix
  BENCH_SERVER=$build/bin/brontix-server
  BENCH_PROBE=$build/bench/window/window_probe
fi
exec /usr/bin/python3 bench/window/measure.py "$(realpath "$BENCH_GAME")" "$(realpath "$BENCH_SERVER")" \
  "$(realpath "$BENCH_PROBE")" "$@"
