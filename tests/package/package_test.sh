#!/usr/bin/env bash
# Builds both Debian packages from the build tree, checks what they hold and that Debian's
# own checkers accept them, then unpacks them into a throwaway root and runs them there:
# the game from another folder must find its art, the server must start from its unit's
# command line with the installed settings file and answer.
set -euo pipefail
build=$1
src=$2
window_test=${3:-}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
server_pid=
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "package test: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/dist" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack failed"; }
game_deb=$(ls "$work"/dist/brontix_*.deb)
server_deb=$(ls "$work"/dist/brontix-server_*.deb)
version=$(sed -n 's/^project(brontix VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")
[[ $game_deb == *"_${version}_"* ]] || fail "the game package is not version $version: $game_deb"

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
  /usr/share/icons/hicolor/256x256/apps/brontix.png /usr/share/doc/brontix/copyright
expect_files "$server_deb" /usr/sbin/brontix-server /etc/brontix/server.ini \
  /lib/systemd/system/brontix-server.service /usr/share/man/man8/brontix-server.8.gz \
  /usr/share/doc/brontix-server/copyright
dpkg-deb -c "$server_deb" >"$work/server.list"
grep -q -- '-rw-r----- .*etc/brontix/server.ini' "$work/server.list" ||
  fail "server.ini must not be readable by every user"
depends=$(dpkg-deb -f "$game_deb" Depends)
[[ $depends == *libsdl2-ttf* ]] || fail "the game does not depend on SDL_ttf"
[[ $depends == *fonts-sil-andika* ]] || fail "the game does not depend on its font"

# Debian's checkers: errors fail the test, warnings are shown.
if command -v lintian >/dev/null; then
  lintian "$game_deb" "$server_deb" >"$work/lintian.log" 2>&1 || true
  cat "$work/lintian.log"
  if grep -q '^E:' "$work/lintian.log"; then fail "lintian reports errors"; fi
fi
desktop-file-validate "$src/deploy/brontix.desktop" || fail "the desktop entry is not valid"
appstreamcli validate --no-net "$build/deploy/io.brontix.Brontix.metainfo.xml" ||
  fail "the AppStream metadata is not valid"

# Installed into a throwaway root.
root=$work/root
dpkg-deb -x "$game_deb" "$root"
dpkg-deb -x "$server_deb" "$root"

out=$("$root/usr/games/brontix" --version)
[ "$out" = "brontix $version" ] || fail "brontix --version said '$out'"
out=$("$root/usr/sbin/brontix-server" --version)
[ "$out" = "brontix-server $version" ] || fail "brontix-server --version said '$out'"

# The server as its unit starts it, on the installed settings; the flags after it only move
# the port and the database into this test's own folder.
exec_start=$(sed -n 's/^ExecStart=//p' "$root/lib/systemd/system/brontix-server.service")
read -r -a cmd <<<"$exec_start"
cmd=("${cmd[@]/#\/usr\//$root/usr/}")
cmd=("${cmd[@]/#\/etc\//$root/etc/}")
"${cmd[@]}" --bind 127.0.0.1 --port 0 --db "$work/server.db" >"$work/server.log" 2>&1 &
server_pid=$!
port=
for _ in $(seq 200); do
  port=$(sed -n 's/^brontix-server listening on [^ ]*:\([0-9][0-9]*\).*/\1/p' "$work/server.log" | head -n1)
  [ -n "$port" ] && break
  kill -0 "$server_pid" 2>/dev/null || { cat "$work/server.log"; fail "the installed server stopped"; }
  sleep 0.05
done
[ -n "$port" ] || { cat "$work/server.log"; fail "the installed server never listened"; }
reply=$(curl -s --max-time 10 "http://127.0.0.1:$port/json/?fields=countryCode,country")
[[ $reply == *countryCode* ]] || fail "the installed server answered '$reply'"

# The game from a folder that holds no assets: it must find them beside itself.
mkdir -p "$work/elsewhere/shots"
cat >"$work/elsewhere/splash.script" <<'SCRIPT'
until-shown SplashLogo 20
frames 2
screenshot shots/splash.png
SCRIPT
(cd "$work/elsewhere" && BRONTIX_LOG=1 HOME="$work/home" SDL_AUDIODRIVER=dummy \
  "$root/usr/games/brontix" --headless --offline --window 800x600 --script splash.script) \
  >"$work/game.log" 2>&1 || { cat "$work/game.log"; fail "the installed game failed"; }
grep -qx "Assets from $root/usr/share/brontix" "$work/game.log" ||
  { cat "$work/game.log"; fail "the installed game did not take the assets installed beside it"; }
if grep -q "not found" "$work/game.log"; then cat "$work/game.log"; fail "the installed game lost its assets"; fi
# The logo's yellow is on the splash only when its picture was found and drawn.
colours=$(/usr/bin/python3 "$here/png_colours.py" "$work/elsewhere/shots/splash.png" FFE88F)
echo "splash: $colours"
near=$(sed -n 's/.*near=\([0-9]*\).*/\1/p' <<<"$colours")
[ "$near" -gt 10000 ] || fail "the installed game's splash has no logo ($colours)"
# And in a real window, read back from the X server: the installed game's logo and keypad.
if [ -n "$window_test" ] && command -v xvfb-run >/dev/null; then
  (cd "$work/elsewhere" && BRONTIX_GAME="$root/usr/games/brontix" \
    xvfb-run -a -n $((100 + $$ % 5000)) -s '-screen 0 1400x900x24 -nolisten tcp -noreset' \
    "$window_test" --gtest_filter='*TheSplashShowsItsLogoAndOfflinePracticeItsKeypad*') \
    >"$work/window.log" 2>&1 || { cat "$work/window.log"; fail "the installed game's window shows no art"; }
fi
echo "package test: both packages build, install and run"
