#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The README's commands, run as printed in a fresh copy of the source (a newcomer's clone):
# the demonstration, the web version on loopback and for the class, the web build, a teacher
# account, a player's export and a backup taken while the server runs, the example script,
# and the district trial with its web root and on a port another program holds. Each must do
# what the README says it does. The test command itself and the package build (the package
# test's) are left out.
set -euo pipefail
src=$(cd "$1" && pwd)
game=$2  # this build's brontix, for the example script
readme=$src/README.md
work=$(mktemp -d)
clone=$work/brontix
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill -TERM "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  rm -rf --one-file-system "$work"
}
trap cleanup EXIT
fail() { echo "README test: $*" >&2; exit 1; }
step() { echo "README test: $*"; }

# A command is taken from the README, not typed here: a README that changes it changes the test.
readme_line() {
  grep -qF -- "$1" "$readme" || fail "the README no longer says: $1"
  echo "$1"
}
# Runs a README command in the clone; its output goes to a log named after it.
run() {
  local log=$1; shift
  (cd "$clone" && env -u DISPLAY -u WAYLAND_DISPLAY HOME="$work/home" bash -c "$1") >"$work/$log" 2>&1
}
# As run, and a failure shows its log and ends the test.
must_run() { run "$1" "$2" || { cat "$work/$1"; fail "'$2' failed"; }; }
# Waits until a file holds a line matching the pattern while the process lives; prints the line.
wait_for() {
  local file=$1 pattern=$2 pid=$3 line=
  while :; do
    line=$(grep -m1 -E -- "$pattern" "$file" 2>/dev/null || true)
    [ -n "$line" ] && { echo "$line"; return 0; }
    kill -0 "$pid" 2>/dev/null || { cat "$file" >&2; return 1; }
    sleep 0.1
  done
}
# Starts a README command that runs until stopped, in the clone, and waits until its log has a
# line matching the pattern (left in said); its pid is left in bg_pid.
start() {
  (cd "$clone" && HOME="$work/home" exec bash -c "exec $1") >"$work/$2" 2>&1 &
  bg_pid=$!
  pids+=("$bg_pid")
  said=$(wait_for "$work/$2" "$3" "$bg_pid")
}
# A free port below the kernel's ephemeral range, so the servers that serve-cluster starts on
# port 0 cannot be handed it before nginx binds it.
free_port() {
  python3 -c '
import random, socket
low = int(open("/proc/sys/net/ipv4/ip_local_port_range").read().split()[0])
while True:
    p = random.randrange(10000, low)
    s = socket.socket()
    try:
        s.bind(("0.0.0.0", p))
    except OSError:
        continue
    print(p)
    break'
}
stop() { kill -TERM "$1"; wait "$1" 2>/dev/null || true; }

mkdir -p "$clone" "$work/home"
(cd "$src" && git ls-files -co --exclude-standard -z |
  while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done | xargs -0 cp -a --parents -t "$clone")
# The web build is the suite's own (made once per run); the clone's scripts/build-web finds it
# up to date.
[ -d "$src/build-web/cmake" ] && ln -s "$src/build-web" "$clone/build-web"

step "the demonstration (no display), on a server found on its first free port"
cmd=$(readme_line "scripts/play --demo")
must_run demo.log "$cmd"
done_line=$(grep -E '^play: the demonstration finished; [0-9]+ screenshots are in ' "$work/demo.log") ||
  { cat "$work/demo.log"; fail "'$cmd' did not say where its screenshots are"; }
shots=${done_line##* are in }
count=$(find "$shots" -name '*.png' | wc -l)
[ "$count" -ge 10 ] || fail "the demonstration kept $count screenshots in $shots"
# The school question comes only when the country look-up, which follows --server, answered.
[ -s "$shots/06-school.png" ] || fail "the demonstration's player was not asked for a school"
grep -q "^brontix-server listening on" "$clone/data/server.log" || fail "data/server.log has no server start"

step "the web version on loopback, a player made in it and a backup taken while it runs"
cmd=$(readme_line "scripts/play --web")
start "$cmd" web.log '^play: open http://127\.0\.0\.1:[0-9]+/ in a browser' ||
  fail "'$cmd' never said where to open the game"
web_pid=$bg_pid
url=$(grep -oE 'http://127\.0\.0\.1:[0-9]+' <<<"$said")
page=$(curl -s --max-time 10 "$url/")
[[ $page == *brontix.js* ]] || fail "GET / on '$cmd' is not the game's page: ${page:0:200}"
code=$(curl -s --max-time 10 -d apikey=BRONTIXDEV -d uuid="$(cat /proc/sys/kernel/random/uuid)" -d name=READRAPTOR -d age=1 -d dinotype=0 \
  -d dinocolor=AA5500 -d countrycode=GB -d country=UK -d test=READ "$url/new")
[[ $code =~ ^[A-Z0-9]+$ ]] || fail "the server made no player: '$code'"
cmd=$(readme_line "build-play/bin/brontix-server --db data/brontix.db --backup brontix-backup.db")
must_run backup.log "$cmd"
[ "$(curl -s -o /dev/null -w '%{http_code}' --max-time 10 "$url/teacher/")" = 200 ] || fail "no /teacher/ page"
stop "$web_pid"
(exec 3<>"/dev/tcp/127.0.0.1/${url##*:}") 2>/dev/null && fail "the server still answers after scripts/play stopped"
[ "$(grep -c '^brontix-server listening on' "$clone/data/server.log")" -ge 2 ] ||
  fail "data/server.log lost the demonstration's run: $(cat "$clone/data/server.log")"

step "a player's export, from the database and from the backup"
readme_line "--export-player CODE" >/dev/null
for db in data/brontix.db brontix-backup.db; do
  run export.log "build-play/bin/brontix-server --db $db --export-player $code" ||
    { cat "$work/export.log"; fail "no export of the player from $db"; }
  grep -q '"READRAPTOR' "$work/export.log" || fail "the export from $db: $(head -c 300 "$work/export.log")"
done
run export.log "build-play/bin/brontix-server --db data/brontix.db --export-player" &&
  fail "--export-player without a code succeeded"
grep -q "^brontix-server: --export-player needs a player's secret code" "$work/export.log" ||
  fail "--export-player without a code said: $(cat "$work/export.log")"

step "a teacher account"
cmd=$(readme_line 'build-play/bin/brontix-server --db data/brontix.db --add-teacher you@school.org --school "Oak Primary"')
must_run teacher.log "$cmd"
grep -qE 'One-time password: [^ ]+' "$work/teacher.log" || fail "'$cmd' printed no password: $(cat "$work/teacher.log")"

step "the web version for the class"
cmd=$(readme_line "scripts/play --web --lan")
start "$cmd" lan.log '^play: (the class opens one of these|this machine has no LAN address)' ||
  fail "'$cmd' printed no address"
lan_pid=$bg_pid
if [[ $said == *"the class opens"* ]]; then
  wait_for "$work/lan.log" '^play: press Ctrl\+C' "$lan_pid" >/dev/null || fail "'$cmd' stopped"
  grep -q '█' "$work/lan.log" || { cat "$work/lan.log"; fail "'$cmd' printed no QR code"; }
fi
stop "$lan_pid"

step "the example script"
mkdir -p "$work/example"
# The block right after the line that names it.
awk '/^Example \(`build\/bin\/brontix --headless --offline --script level.txt`/ {found=1; next}
     found && /^```/ {if (inblock) exit; inblock=1; next}
     inblock {print}' "$readme" >"$work/example/level.txt"
[ -s "$work/example/level.txt" ] || fail "the README's example script was not found"
(cd "$work/example" && HOME="$work/home" SDL_AUDIODRIVER=dummy "$game" --headless --offline --script level.txt) \
  >"$work/example.log" 2>&1 || { cat "$work/example.log"; fail "the README's example script failed"; }
[ -s "$work/example/play.png" ] || fail "the example script wrote no play.png"

step "the web build"
cmd=$(readme_line "scripts/build-web")
run build-web.log "$cmd 2>/dev/null" || { cat "$work/build-web.log"; fail "'$cmd' failed"; }
site=$(tail -n1 "$work/build-web.log")
[ -s "$site/index.html" ] || fail "'$cmd' printed '$site', which holds no index.html"

if ls -d /usr/lib/postgresql/*/bin >/dev/null 2>&1 && command -v nginx >/dev/null; then
  step "the district trial with the web build, and on a port another program holds"
  printed='scripts/serve-cluster 2 --web-root build-web/site --port 8081 --server build-play/bin/brontix-server'
  readme_line "$printed" >/dev/null
  port=$(free_port)
  start "${printed/--port 8081/--port $port}" cluster.log '^serve-cluster: ready on' || fail "serve-cluster did not start"
  cluster_pid=$bg_pid
  for scheme_path in / /index.html; do
    page=$(curl -s --max-time 10 "http://127.0.0.1:$port$scheme_path")
    [[ $page == *brontix.js* ]] || fail "GET $scheme_path through nginx is not the game's page: ${page:0:200}"
  done
  reply=$(curl -s --max-time 10 "http://127.0.0.1:$port/json/?fields=countryCode,country")
  [[ $reply == *countryCode* ]] || fail "the API through nginx answered '$reply'"
  stop "$cluster_pid"
  # A port held by another program: a message, no "ready".
  coproc holder { exec python3 -c 'import socket,sys; s=socket.socket(); s.bind(("127.0.0.1",0)); s.listen()
print(s.getsockname()[1], flush=True); sys.stdin.read()'; }
  pids+=("$holder_PID")
  read -r busy <&"${holder[0]}"
  status=0
  (cd "$clone" && bash -c "${printed/--port 8081/--port $busy}") >"$work/busy.out" 2>"$work/busy.err" || status=$?
  [ "$status" -ne 0 ] || fail "serve-cluster on a busy port succeeded"
  grep -q "ready on" "$work/busy.out" && fail "serve-cluster on a busy port said it was ready"
  grep -q "port $busy is taken" "$work/busy.err" || fail "serve-cluster on a busy port said: $(cat "$work/busy.err")"
else
  step "the district trial skipped: PostgreSQL or nginx is missing (scripts/setup district)"
fi
echo "README test: every command ran as printed and did what the README says"
