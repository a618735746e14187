#!/usr/bin/env bash
# Load figures for brontix-server with wrk: "/save", "/levels" (a random page up to
# 9,999) and "/globalleaderboard", each as a ratio of the same set-up's cheapest
# route (the geolocation stand-in, which touches no database), for four set-ups:
# SQLite without group commit, SQLite with it, and PostgreSQL with 1 and with 4
# servers behind nginx (scripts/serve-cluster). Every set-up starts from the same
# seed: 10,000 players and 100,000 levels. Not part of the test suite.
#   bench/server/run.sh [build-dir] [seconds-per-route] [connections]   # defaults: build 5 64
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "${1:-build}" && pwd)
seconds=${2:-5}
connections=${3:-64}
bin=$build/bin
tmp=$(mktemp -d)
chmod 0755 "$tmp"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill -TERM "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done
  rm -rf "$tmp"
}
trap cleanup EXIT

routes=(json levels globalleaderboard save)
threads=$(( $(nproc) < 4 ? $(nproc) : 4 ))

# Runs every route against http://127.0.0.1:$1 and prints one line per route.
measure() {
  local port=$1 name=$2 cheap=
  for r in "${routes[@]}"; do
    out=$(wrk -t"$threads" -c"$connections" -d"${seconds}s" --timeout 5s -s "$here/route.lua" \
          "http://127.0.0.1:$port" -- "$r" "$tmp/ids")
    read -r _ rps p99 timeouts <<<"$(grep '^RESULT' <<<"$out")"
    bad=$(sed -nE 's/.*Non-2xx or 3xx responses: ([0-9]+).*/\1/p' <<<"$out")
    [ -n "$cheap" ] || cheap=$rps
    printf '%-26s %-20s %9s req/s  p99 %8s ms  ratio %5.3f  timeouts %s  non-200 %s\n' "$name" "$r" "$rps" "$p99" \
      "$(awk -v a="$rps" -v b="$cheap" 'BEGIN { print a / b }')" "$timeouts" "${bad:-0}"
  done
}

start_server() {  # db, extra flags...; sets port
  local db=$1; shift
  "$bin/brontix-server" --port 0 --db "$db" "$@" >"$tmp/server.out" 2>&1 &
  pids+=($!)
  for _ in $(seq 200); do grep -q listening "$tmp/server.out" 2>/dev/null && break; sleep 0.05; done
  port=$(sed -nE 's/.*listening on [^:]+:([0-9]+).*/\1/p' "$tmp/server.out")
}
stop_last() {
  local p=${pids[-1]}
  kill -TERM "$p"; wait "$p" 2>/dev/null || true
  unset 'pids[-1]'
}

mkdir -p "$tmp/ids"
"$bin/brontix-server-seed" --db "$tmp/seed.db" --players 10000 --levels 100000 --ids "$tmp/ids"
echo "connections $connections, ${seconds} s per route, wrk threads $threads"

cp "$tmp/seed.db" "$tmp/alone.db"
start_server "$tmp/alone.db" --group-commit off
measure "$port" "SQLite, one sync per save"
stop_last

cp "$tmp/seed.db" "$tmp/group.db"
start_server "$tmp/group.db"
measure "$port" "SQLite, group commit"
stop_last

for n in 1 4; do
  nginx_port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
  mkdir -p "$tmp/cluster$n"
  "$root/scripts/serve-cluster" "$n" --port "$nginx_port" --server "$bin/brontix-server" --run "$tmp/cluster$n" \
    >"$tmp/cluster$n.out" 2>&1 &
  pids+=($!)
  for _ in $(seq 600); do grep -q "ready on" "$tmp/cluster$n.out" 2>/dev/null && break; sleep 0.1; done
  pg_port=$(sed -nE 's/.*PostgreSQL on port ([0-9]+).*/\1/p' "$tmp/cluster$n.out")
  "$bin/brontix-server-seed" --db "postgresql://postgres@127.0.0.1:$pg_port/brontix" --players 10000 \
    --levels 100000 --ids "$tmp/ids" >/dev/null
  measure "$nginx_port" "PostgreSQL, $n behind nginx"
  stop_last
done
