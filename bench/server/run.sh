#!/usr/bin/env bash
# Load figures for brontix-server with wrk, each route as a ratio of the same round's cheapest
# route (the geolocation stand-in, which touches no database): "/levels" (a random page up to
# 9,999), "/globalleaderboard", "/save" with a real level's form (24 facts) and with every cell
# (144 facts). Each set-up is measured in ROUNDS rounds; the median and the range are printed.
# Beside them, in the same run: the disk's synced-write rate, a one-statement-per-transaction
# writer on the same database (the floor under any store), and single-client times of "/level"
# of a level with 90,000 likes, "/deleteplayer" among 1 M news rows and a class page of 1,000
# children. Set-ups: SQLite with group commit, and PostgreSQL with 1 server behind nginx
# (scripts/serve-cluster); SETUPS="sqlite-nogroup sqlite pg1 pg4" adds the others. Every set-up
# starts from the same seed. Not part of the test suite.
#   bench/server/run.sh [build-dir] [seconds-per-route] [connections] [rounds] [players]
#   defaults:            build-rel   5                  64            3        1000000
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "${1:-build-rel}" && pwd)
seconds=${2:-5}
connections=${3:-64}
rounds=${4:-3}
players=${5:-1000000}
setups=${SETUPS:-sqlite pg1}
bin=$build/bin
tmp=$(mktemp -d)
chmod 0755 "$tmp"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill -TERM "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done
  rm -rf "$tmp"
}
trap cleanup EXIT

routes=(json levels globalleaderboard save save144)
threads=$(( $(nproc) < 4 ? $(nproc) : 4 ))
seed_args=(--players "$players" --levels 100000 --news 1000000 --hot-likes 90000 --class 1000 --ids "$tmp/ids")

# Synced 4 KiB writes a second on the disk the databases live on.
sync_rate() {
  python3 - "$tmp/sync.probe" <<'EOF'
import os, sys, time
fd = os.open(sys.argv[1], os.O_WRONLY | os.O_CREAT, 0o600)
block, n, end = b"x" * 4096, 0, time.monotonic() + 3
while time.monotonic() < end:
    os.pwrite(fd, block, (n % 16) * 4096)
    os.fdatasync(fd)
    n += 1
print("%.0f" % (n / 3))
EOF
}

# One wrk run: "rps p99".
wrk_route() {  # port route round
  local out
  out=$(wrk -t"$threads" -c"$connections" -d"${seconds}s" --timeout 5s -s "$here/route.lua" \
        "http://127.0.0.1:$1" -- "$2" "$tmp/ids" "$3")
  local bad
  bad=$(sed -nE 's/.*Non-2xx or 3xx responses: ([0-9]+).*/\1/p' <<<"$out")
  [ -z "$bad" ] || echo "  ($2: $bad answers not 200)" >&2
  grep '^RESULT' <<<"$out" | awk '{ print $2, $3 }'
}

# Median and range of a column of numbers.
stats() { sort -g | awk '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
                                               printf "%s (%s-%s)", m, v[1], v[NR] }'; }

# Median seconds of N single requests, in ms: curl args...
single_ms() {
  local n=$1; shift
  for _ in $(seq "$n"); do curl -s -o /dev/null -w '%{time_total}\n' "$@"; done |
    sort -g | awk '{ v[NR] = $1 } END { printf "%.2f", 1000 * v[int((NR + 1) / 2)] }'
}

# Everything for one set-up on http://127.0.0.1:$1; $2 names it, $3 is the database for the floor,
# $4 the first device number.
measure() {
  local port=$1 name=$2 db=$3 device0=$4
  echo "== $name (connections $connections, ${seconds} s a route, $rounds rounds)"
  for r in $(seq "$rounds"); do
    local cheap=
    for route in "${routes[@]}"; do
      # The two save routes of a round take players of their own.
      slot=$((r * 2))
      [ "$route" = save144 ] && slot=$((slot + 1))
      read -r rps p99 <<<"$(wrk_route "$port" "$route" "$slot")"
      [ -n "$cheap" ] || cheap=$rps
      echo "$route $rps $p99 $(awk -v a="$rps" -v b="$cheap" 'BEGIN { printf "%.4f", a / b }')" >>"$tmp/$name.rounds"
    done
  done
  printf '%-20s %-26s %-24s %s\n' route "req/s median (range)" "p99 ms median (range)" "ratio median (range)"
  for route in "${routes[@]}"; do
    printf '%-20s %-26s %-24s %s\n' "$route" \
      "$(awk -v r="$route" '$1 == r { print $2 }' "$tmp/$name.rounds" | stats)" \
      "$(awk -v r="$route" '$1 == r { print $3 }' "$tmp/$name.rounds" | stats)" \
      "$(awk -v r="$route" '$1 == r { print $4 }' "$tmp/$name.rounds" | stats)"
  done
  local url=http://127.0.0.1:$port
  echo "/level of a level with 90,000 likes, median of 50: $(single_ms 50 -d apikey=BRONTIXDEV -d id=HOTLEVEL "$url/level") ms"
  curl -s -o /dev/null -c "$tmp/cookies" -d email=bench@school.test -d 'password=bench password 1' "$url/teacher/api/signin"
  echo "class page of 1,000 children, median of 20: $(single_ms 20 -b "$tmp/cookies" "$url/teacher/api/class?classid=1") ms" \
       "($(curl -s -b "$tmp/cookies" "$url/teacher/api/class?classid=1" | python3 -c 'import json,sys; print(len(json.load(sys.stdin)["children"]))' 2>/dev/null || echo '?') children)"
  # Players near the end of the list, none of them in the class or the hot level's likers.
  local times=()
  for i in $(seq 20); do
    local line=$((players - i))
    local code
    code=$(sed -n "${line}p" "$tmp/ids/players")
    times+=("$(curl -s -o /dev/null -w '%{time_total}' -d apikey=BRONTIXDEV -d "id=$code" \
               -d "uuid=device-$((line - 1 + device0))" "$url/deleteplayer")")
  done
  echo "/deleteplayer among 1 M news rows, median of 20: $(printf '%s\n' "${times[@]}" | sort -g |
       awk '{ v[NR] = $1 } END { printf "%.2f", 1000 * v[int((NR + 1) / 2)] }') ms"
  echo "disk: $(sync_rate) synced 4 KiB writes a second"
}

start_server() {  # db, extra flags...; sets port
  local db=$1; shift
  "$bin/brontix-server" --port 0 --db "$db" "$@" >"$tmp/server.out" 2>&1 &
  pids+=($!)
  for _ in $(seq 600); do grep -q listening "$tmp/server.out" 2>/dev/null && break; sleep 0.05; done
  port=$(sed -nE 's/.*listening on [^:]+:([0-9]+).*/\1/p' "$tmp/server.out")
}
stop_last() {
  local p=${pids[-1]}
  kill -TERM "$p"; wait "$p" 2>/dev/null || true
  unset 'pids[-1]'
}

mkdir -p "$tmp/ids"
needs_sqlite=0
for s in $setups; do case $s in sqlite*) needs_sqlite=1 ;; esac; done
if [ "$needs_sqlite" = 1 ]; then
  "$bin/brontix-server-seed" --db "$tmp/seed.db" "${seed_args[@]}"
fi

for s in $setups; do
  case $s in
    sqlite|sqlite-nogroup)
      cp "$tmp/seed.db" "$tmp/run.db"
      flags=()
      [ "$s" = sqlite-nogroup ] && flags=(--group-commit off)
      start_server "$tmp/run.db" "${flags[@]}"
      measure "$port" "SQLite${flags[*]:+, one sync per save}" "$tmp/run.db" 0
      stop_last
      cp "$tmp/seed.db" "$tmp/floor.db"
      echo "floor, one statement a transaction, 1 writer: $("$bin/brontix-server-seed" --db "$tmp/floor.db" \
           --ids "$tmp/ids" --floor 5 --floor-writers 1 | sed -n 's/^FLOOR //p') transactions/s"
      rm -f "$tmp/run.db"* "$tmp/floor.db"*
      ;;
    pg1|pg4)
      n=${s#pg}
      nginx_port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
      mkdir -p "$tmp/cluster$n"
      "$root/scripts/serve-cluster" "$n" --port "$nginx_port" --server "$bin/brontix-server" --run "$tmp/cluster$n" \
        >"$tmp/cluster$n.out" 2>&1 &
      pids+=($!)
      for _ in $(seq 600); do grep -q "ready on" "$tmp/cluster$n.out" 2>/dev/null && break; sleep 0.1; done
      pg_port=$(sed -nE 's/.*PostgreSQL on port ([0-9]+).*/\1/p' "$tmp/cluster$n.out")
      pg="postgresql://postgres@127.0.0.1:$pg_port/brontix"
      "$bin/brontix-server-seed" --db "$pg" "${seed_args[@]}" >/dev/null
      measure "$nginx_port" "PostgreSQL, $n behind nginx" "$pg" 1
      # 32 writers: the cluster's connection limit leaves room for that many beside the servers' own.
      echo "floor, one statement a transaction, 32 writers: $("$bin/brontix-server-seed" --db "$pg" \
           --ids "$tmp/ids" --floor 5 --floor-writers 32 | sed -n 's/^FLOOR //p') transactions/s"
      stop_last
      ;;
  esac
done
