#!/usr/bin/env bash
# The browser version playing the first official level (its countdown bar moving) in headless
# Chromium against the real server: the renderer process's CPU and memory from /proc at rest and
# in play, all of Chromium's CPU, and the share of frames redrawn, read back from the canvas.
#
#   bench/web/run.sh                   builds (Release) and measures
#   PLAY_SECONDS=30 bench/web/run.sh
#   bench/web/run.sh --reach           only until the level is seen in play
#   BENCH_SERVER=brontix-server BENCH_SITE=DIR bench/web/run.sh   already built (no build here)
set -euo pipefail
cd "$(dirname "$0")/../.."
if [ -z "${BENCH_SERVER:-}" ]; then
  build=${BUILD:-build-release}
  # The same options as the other benchmarks that share this folder, so none undoes the others.
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRONTIX_TESTS=OFF -DBRONTIX_BENCH=ON >/dev/null
  cmake --build "$build" -j "${JOBS:-6}" --target brontix-server >/dev/null
  BENCH_SERVER=$build/bin/brontix-server
  BENCH_SITE=$(scripts/build-web)
fi
exec /usr/bin/python3 bench/web/measure.py "$(realpath "$BENCH_SERVER")" "$(realpath "$BENCH_SITE")" "$@"
