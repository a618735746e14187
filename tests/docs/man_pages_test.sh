#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The manual pages made at build time name every option the programs' own --help lists, so a
# new option cannot be missing from them.
set -euo pipefail
build=$1
fail() { echo "man pages: $*" >&2; exit 1; }
for page in brontix:6 brontix-server:8; do
  prog=${page%%:*} section=${page##*:}
  man_gz=$build/deploy/man/$prog.$section.gz
  [ -s "$man_gz" ] || fail "$man_gz was not made"
  # roff writes a dash as \- ; the page as a reader sees it has plain ones.
  text=$(zcat "$man_gz" | sed 's/\\-/-/g; s/\\f[BIRP]//g')
  options=$("$build/bin/$prog" --help | grep -oE '^ +--[a-z][a-z-]*' | tr -d ' ' | sort -u)
  [ "$(wc -l <<<"$options")" -gt 5 ] || fail "$prog --help lists hardly any options: $options"
  for o in $options; do
    grep -qE -- "(^|[^a-z-])$o([^a-z-]|$)" <<<"$text" || fail "man $prog lacks $o, which $prog --help lists"
  done
  grep -q '^\.SH FILES' <<<"$(zcat "$man_gz")" || fail "man $prog has no FILES section"
  echo "man $prog: all $(wc -l <<<"$options") options of --help"
done
