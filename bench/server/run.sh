#!/usr/bin/env bash
# Load figures for brontix-server: seeds 10,000 players and 100,000 levels into a
# temporary database, starts the server on a free port and measures "/save",
# "/levels" and the cheapest route in one run. Not part of the test suite.
#   bench/server/run.sh [build-dir] [seconds-per-route] [connections]
set -euo pipefail
build=${1:-build}
seconds=${2:-3}
connections=${3:-8}
bin=$build/bin
tmp=$(mktemp -d)
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$tmp"' EXIT

"$bin/brontix-server-seed" --db "$tmp/bench.db" --players 10000 --levels 100000
"$bin/brontix-server" --port 0 --db "$tmp/bench.db" > "$tmp/out" &
server=$!
for _ in $(seq 100); do grep -q listening "$tmp/out" 2>/dev/null && break; sleep 0.05; done
port=$(sed -nE 's/.*listening on [^:]+:([0-9]+).*/\1/p' "$tmp/out")
"$bin/brontix-server-load" --port "$port" --db "$tmp/bench.db" --seconds "$seconds" --connections "$connections"
