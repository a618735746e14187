#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds both Debian packages from a copy of the source with dpkg-buildpackage, checks what
# they hold and that lintian --pedantic finds nothing to warn about, builds them again to see
# byte-identical packages, runs them unpacked (the game from another folder must find its art,
# the server must start from its unit's command line and answer), and installs, upgrades and
# purges them in a throwaway Debian made by mmdebstrap when the mirror can be reached.
set -euo pipefail
src=$1
window_test=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
server_pid=
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  rm -rf --one-file-system "$work"
}
trap cleanup EXIT
fail() { echo "package test: $*" >&2; exit 1; }
skip() { echo "package test: skipped: $*"; exit 77; }

command -v dpkg-buildpackage >/dev/null || skip "dpkg-buildpackage is missing (scripts/setup package)"
(cd "$src" && dpkg-checkbuilddeps) 2>"$work/deps" || skip "$(cat "$work/deps")"

# The build folder is always the same path, so a second build can reuse the first's compiler
# output through ccache when it is there; everything after compiling must still come out alike.
# The cache is this run's own and starts empty (so it is on even where a warm one is turned
# off), and ccache compiles again whatever reads differently, so a source made differently by
# the second build is still seen.
tree=$work/build/brontix
export CCACHE_DIR=$work/ccache
unset CCACHE_DISABLE
command -v ccache >/dev/null && export PATH=/usr/lib/ccache:$PATH
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 8 ] && jobs=8
mkdir -p "$tree"
# What git tracks and the new files it does not ignore; a file deleted but not yet committed stays out.
(cd "$src" && git ls-files -co --exclude-standard -z |
  while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done | xargs -0 cp -a --parents -t "$tree")
# Each build starts with debian/rules clean, as dpkg-buildpackage does.
build_packages() {
  rm -f "$work"/build/*.deb "$work"/build/*.changes "$work"/build/*.buildinfo
  (cd "$tree" && DEB_BUILD_OPTIONS="parallel=$jobs noautodbgsym" dpkg-buildpackage -us -uc -b) \
    >"$work/build.log" 2>&1 || { tail -n 60 "$work/build.log"; fail "dpkg-buildpackage failed"; }
  mkdir -p "$1"
  cp "$work"/build/*.deb "$1/"
}
build_packages "$work/first"
version=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Version)
game_deb=$(ls "$work"/first/brontix_"${version}"_*.deb)
server_deb=$(ls "$work"/first/brontix-server_"${version}"_*.deb)

# Hardened: every object built with the flags dpkg-buildflags gives for hardening=+all.
grep -q -- '-fstack-protector-strong' "$work/build.log" || fail "the build has no stack protector"
grep -q -- '-Wl,-z,now' "$work/build.log" || fail "the programs are not linked with BIND_NOW"

# What each package must hold.
expect_files() {
  local deb=$1; shift
  dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./|/|' >"$work/list"
  for f in "$@"; do grep -qx "$f" "$work/list" || fail "$(basename "$deb") lacks $f"; done
}
expect_files "$game_deb" /usr/games/brontix /usr/share/brontix/levels/official.json \
  /usr/share/brontix/art/ui/splash_logo.svg /usr/share/applications/brontix.desktop \
  /usr/share/metainfo/io.brontix.Brontix.metainfo.xml /usr/share/man/man6/brontix.6.gz \
  /usr/share/icons/hicolor/scalable/apps/brontix.svg /usr/share/icons/hicolor/48x48/apps/brontix.png \
  /usr/share/icons/hicolor/256x256/apps/brontix.png /usr/share/doc/brontix/copyright \
  /usr/share/doc/brontix/changelog.gz /usr/share/locale/en/LC_MESSAGES/brontix.mo
expect_files "$server_deb" /usr/sbin/brontix-server /etc/brontix/server.ini \
  /lib/systemd/system/brontix-server.service /usr/share/man/man8/brontix-server.8.gz \
  /usr/share/doc/brontix-server/copyright
dpkg-deb -c "$server_deb" >"$work/server.list"
grep -q -- '-rw-r----- .*etc/brontix/server.ini' "$work/server.list" ||
  fail "server.ini must not be readable by every user"
depends=$(dpkg-deb -f "$game_deb" Depends)
[[ $depends == *libsdl2-ttf* ]] || fail "the game does not depend on SDL_ttf"
[[ $depends == *fonts-sil-andika* ]] || fail "the game does not depend on its font"
grep -q '^License: GPL-3.0-or-later' <(dpkg-deb --fsys-tarfile "$game_deb" | tar -xOf - ./usr/share/doc/brontix/copyright) ||
  fail "the copyright file does not carry the licence"
# The maintainer scripts are debhelper's: daemon-reload, enable and restart on upgrade.
dpkg-deb -e "$server_deb" "$work/control"
grep -q 'deb-systemd-invoke' "$work/control/postinst" || fail "the postinst does not restart the unit"
grep -q 'daemon-reload' "$work/control/postinst" || fail "the postinst does not reload systemd"

# Debian's checker, at its most particular: no warning, no error, no hardening tag.
lintian --pedantic --tag-display-limit 0 "$game_deb" "$server_deb" >"$work/lintian.log" 2>&1 || true
cat "$work/lintian.log"
if grep -qE '^[EW]: ' "$work/lintian.log"; then fail "lintian warns"; fi
if grep -q 'hardening' "$work/lintian.log"; then fail "lintian reports missing hardening"; fi
desktop-file-validate "$src/deploy/brontix.desktop" || fail "the desktop entry is not valid"
dpkg-deb --fsys-tarfile "$game_deb" | tar -xOf - ./usr/share/metainfo/io.brontix.Brontix.metainfo.xml \
  >"$work/io.brontix.Brontix.metainfo.xml"
appstreamcli validate --no-net "$work/io.brontix.Brontix.metainfo.xml" || fail "the AppStream metadata is not valid"
grep -q "<release version=\"$version\" date=\"$(date -u -d "@$(dpkg-parsechangelog -l "$src/debian/changelog" -S Timestamp)" +%F)\"" \
  "$work/io.brontix.Brontix.metainfo.xml" || fail "the AppStream release is not the changelog's"

# Reproducible: the same tree, built again, gives the same bytes.
build_packages "$work/second"
for deb in "$work"/first/*.deb; do
  cmp -s "$deb" "$work/second/$(basename "$deb")" || {
    command -v diffoscope >/dev/null && diffoscope "$deb" "$work/second/$(basename "$deb")" | head -50
    fail "$(basename "$deb") differs between two builds of the same tree"
  }
done
echo "package test: two builds gave byte-identical packages"

# Unpacked into a folder.
root=$work/root
dpkg-deb -x "$game_deb" "$root"
dpkg-deb -x "$server_deb" "$root"
out=$("$root/usr/games/brontix" --version)
[ "$out" = "brontix $version" ] || fail "brontix --version said '$out'"
out=$("$root/usr/sbin/brontix-server" --version)
[ "$out" = "brontix-server $version" ] || fail "brontix-server --version said '$out'"
# The shipped settings keep the server to this machine, and the check says so.
grep -qx 'bind = 127.0.0.1' "$root/etc/brontix/server.ini" || fail "server.ini does not bind 127.0.0.1"
out=$("$root/usr/sbin/brontix-server" --check-config --settings "$root/etc/brontix/server.ini" --db "$work/check.db") ||
  { echo "$out"; fail "--check-config found problems in the shipped settings"; }
grep -q '^listens on: 127.0.0.1:1337 (this machine only)' <<<"$out" || { echo "$out"; fail "--check-config: $out"; }
grep -q '^social: class' <<<"$out" || { echo "$out"; fail "the shipped settings do not keep children to their class"; }

# Waits for a server's "listening on" line in a log and prints its port.
wait_port() {
  local log=$1 pid=$2 port=
  for _ in $(seq 400); do
    port=$(sed -n 's/^brontix-server listening on [^ ]*:\([0-9][0-9]*\).*/\1/p' "$log" | head -n1)
    [ -n "$port" ] && { echo "$port"; return 0; }
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  cat "$log" >&2
  return 1
}

# The server as its unit starts it, on the installed settings; the flags after it only move
# the port and the database into this test's own folder.
exec_start=$(sed -n 's/^ExecStart=//p' "$root/lib/systemd/system/brontix-server.service")
read -r -a cmd <<<"$exec_start"
cmd=("${cmd[@]/#\/usr\//$root/usr/}")
cmd=("${cmd[@]/#\/etc\//$root/etc/}")
"${cmd[@]}" --port 0 --db "$work/server.db" >"$work/server.log" 2>&1 &
server_pid=$!
port=$(wait_port "$work/server.log" "$server_pid") || fail "the unpacked server never listened"
reply=$(curl -s --max-time 10 "http://127.0.0.1:$port/json/?fields=countryCode,country")
[[ $reply == *countryCode* ]] || fail "the unpacked server answered '$reply'"
kill "$server_pid"; wait "$server_pid" 2>/dev/null || true; server_pid=

# The game from a folder that holds no assets: it must find them beside itself.
mkdir -p "$work/elsewhere/shots"
cat >"$work/elsewhere/splash.script" <<'SCRIPT'
until-shown SplashLogo 20
frames 2
screenshot shots/splash.png
SCRIPT
(cd "$work/elsewhere" && BRONTIX_LOG=1 HOME="$work/home" SDL_AUDIODRIVER=dummy \
  "$root/usr/games/brontix" --headless --offline --window 800x600 --script splash.script) \
  >"$work/game.log" 2>&1 || { cat "$work/game.log"; fail "the unpacked game failed"; }
grep -qx "Assets from $root/usr/share/brontix" "$work/game.log" ||
  { cat "$work/game.log"; fail "the unpacked game did not take the assets installed beside it"; }
if grep -q "not found" "$work/game.log"; then cat "$work/game.log"; fail "the unpacked game lost its assets"; fi
# The logo's yellow is on the splash only when its picture was found and drawn.
colours=$(/usr/bin/python3 "$here/png_colours.py" "$work/elsewhere/shots/splash.png" FFE88F)
echo "splash: $colours"
near=$(sed -n 's/.*near=\([0-9]*\).*/\1/p' <<<"$colours")
[ "$near" -gt 10000 ] || fail "the unpacked game's splash has no logo ($colours)"
# And in a real window, read back from the X server: the unpacked game's logo and keypad.
if [ -n "$window_test" ] && command -v xvfb-run >/dev/null; then
  (cd "$work/elsewhere" && BRONTIX_GAME="$root/usr/games/brontix" \
    xvfb-run -a -n $((100 + $$ % 5000)) -s '-screen 0 1400x900x24 -nolisten tcp -noreset' \
    "$window_test" --gtest_filter='*TheSplashShowsItsLogoAndOfflinePracticeItsKeypad*') \
    >"$work/window.log" 2>&1 || { cat "$work/window.log"; fail "the unpacked game's window shows no art"; }
fi

# Installed for real, in a throwaway Debian without systemd running.
mirror=http://deb.debian.org/debian
suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
if ! command -v mmdebstrap >/dev/null || [ "$(id -u)" -ne 0 ]; then
  echo "package test: install test skipped: it needs mmdebstrap and root"
elif ! curl -sfI --max-time 10 "$mirror/dists/$suite/Release" >/dev/null; then
  echo "package test: install test skipped: the Debian mirror $mirror cannot be reached"
else
  chroot_root=$work/chroot
  # Both packages, with what they depend on, installed as apt installs them.
  mmdebstrap --variant=apt --mode=root --include=curl \
    --customize-hook="copy-in $game_deb $server_deb /tmp" \
    --customize-hook="chroot \"\$1\" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
      /tmp/$(basename "$game_deb") /tmp/$(basename "$server_deb")" \
    "$suite" "$chroot_root" "$mirror" \
    >"$work/install.log" 2>&1 || { tail -n 40 "$work/install.log"; fail "mmdebstrap could not install the packages"; }
  in_root() { chroot "$chroot_root" "$@"; }
  grep -q "^Setting up brontix-server" "$work/install.log" || { cat "$work/install.log"; fail "apt did not set up the server"; }
  if grep -qiE "can.t be accessed|adduser: warning" "$work/install.log"; then
    grep -iE -B2 -A2 "can.t be accessed|adduser: warning" "$work/install.log"; fail "installing printed adduser's warning"
  fi
  [ "$(in_root stat -c '%U:%G %a' /var/lib/brontix)" = "brontix:brontix 750" ] ||
    fail "/var/lib/brontix is $(in_root stat -c '%U:%G %a' /var/lib/brontix), not brontix:brontix 750"
  [ "$(in_root stat -c '%U:%G %a' /etc/brontix/server.ini)" = "root:brontix 640" ] ||
    fail "server.ini is $(in_root stat -c '%U:%G %a' /etc/brontix/server.ini)"
  # Started by hand as its user, as in a container; a free port, the installed database.
  start_in_root() {
    in_root runuser -u brontix -- /usr/sbin/brontix-server --settings /etc/brontix/server.ini --port 0 \
      >"$work/root-server.log" 2>&1 &
    server_pid=$!
    port=$(wait_port "$work/root-server.log" "$server_pid") || fail "the installed server did not start as its user"
  }
  stop_in_root() { kill "$server_pid"; wait "$server_pid" 2>/dev/null || true; server_pid=; }
  start_in_root
  code=$(curl -s --max-time 10 -d apikey=BRONTIXDEV -d uuid="$(cat /proc/sys/kernel/random/uuid)" -d name=EVERAPTOR -d age=1 -d dinotype=0 \
    -d dinocolor=AA5500 -d countrycode=GB -d country=UK -d test=EVE "http://127.0.0.1:$port/new")
  [[ $code =~ ^[A-Z0-9]+$ ]] || fail "the installed server made no player: '$code'"
  stop_in_root
  # An administrator's edit and their own owner and mode for the settings.
  echo "retention-days = 3650" >>"$chroot_root/etc/brontix/server.ini"
  in_root dpkg-statoverride --update --add root root 0600 /etc/brontix/server.ini
  # A higher version of the same packages.
  next=$version+1
  upgrades=()
  for deb in "$game_deb" "$server_deb"; do
    rm -rf "$work/repack"
    dpkg-deb -R "$deb" "$work/repack"
    sed -i "s/^Version: .*/Version: $next/" "$work/repack/DEBIAN/control"
    upgrades+=("/tmp/$(basename "${deb/_${version}_/_${next}_}")")
    dpkg-deb --root-owner-group -b "$work/repack" "$chroot_root${upgrades[-1]}" >/dev/null
  done
  in_root env DEBIAN_FRONTEND=noninteractive dpkg -i "${upgrades[@]}" \
    >"$work/upgrade.log" 2>&1 || { cat "$work/upgrade.log"; fail "the upgrade failed"; }
  [ "$(in_root dpkg-query -W -f '${Version}' brontix-server)" = "$next" ] || fail "the server was not upgraded"
  grep -qx 'retention-days = 3650' "$chroot_root/etc/brontix/server.ini" || fail "the upgrade lost the edited server.ini"
  [ "$(in_root stat -c '%U:%G %a' /etc/brontix/server.ini)" = "root:root 600" ] ||
    fail "the upgrade undid dpkg-statoverride: server.ini is $(in_root stat -c '%U:%G %a' /etc/brontix/server.ini)"
  in_root dpkg-statoverride --remove /etc/brontix/server.ini
  in_root chown root:brontix /etc/brontix/server.ini
  in_root runuser -u brontix -- /usr/sbin/brontix-server --db /var/lib/brontix/brontix.db --export-player "$code" \
    >"$work/export.json" 2>&1 || { cat "$work/export.json"; fail "the upgrade lost the player"; }
  grep -q EVERAPTOR "$work/export.json" || fail "the player's export after the upgrade: $(cat "$work/export.json")"
  in_root env DEBIAN_FRONTEND=noninteractive dpkg --purge brontix-server brontix >"$work/purge.log" 2>&1 ||
    { cat "$work/purge.log"; fail "the purge failed"; }
  for gone in /etc/brontix /var/lib/brontix; do
    [ ! -e "$chroot_root$gone" ] || fail "the purge left $gone"
  done
  echo "package test: installed, run as its user without systemd, upgraded and purged in a throwaway Debian"
fi
echo "package test: both packages build, install and run"
