#!/usr/bin/env bash
# The web version's figures beside the desktop's: download size (compressed, as served),
# navigation to the first drawn frame, and frames a second and CPU on the play screen.
# Headless Chromium on loopback for the web; the desktop game in a window under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${BUILD:-build-release}
# The same options as the other benchmarks that share this folder, so none undoes the others.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRONTIX_TESTS=OFF -DBRONTIX_BENCH=ON >/dev/null
cmake --build "$build" -j "${JOBS:-6}" --target brontix brontix-server >/dev/null
site=$(scripts/build-web)
exec /usr/bin/python3 bench/web/measure.py "$build/bin/brontix-server" "$build/bin/brontix" "$site" "$build/bin"
