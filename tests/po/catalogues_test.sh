#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every po/*.po present: valid for msgfmt --check, every text of the template translated and
# none fuzzy, a name for the language in itself, and each translation keeping the {placeholders}
# of its English (one lost would show a child an empty gap or a stray "{name}").
set -euo pipefail
src=$(cd "$1" && pwd)
status=0
shopt -s nullglob
files=("$src"/po/*.po)
[ ${#files[@]} -gt 0 ] || { echo "no catalogue in po/" >&2; exit 1; }
for po in "${files[@]}"; do
  code=$(basename "$po" .po)
  stats=$(LC_ALL=C msgfmt --check --statistics -o /dev/null "$po" 2>&1) || { echo "$code: $stats" >&2; status=1; continue; }
  case "$stats" in
    *untranslated*|*fuzzy*) echo "$code: not complete: $stats" >&2; status=1 ;;
  esac
  if ! out=$(LC_ALL=C msgcmp "$po" "$src/po/brontix.pot" 2>&1); then
    echo "$code: texts of the template missing:" >&2; echo "$out" | head -20 >&2; status=1
  fi
  PYTHONPATH="$src/tests/po" python3 - "$po" <<'PY' || status=1
import sys
from potools import HOLE, entries, forms, header
path = sys.argv[1]
code = path.rsplit("/", 1)[-1][:-3]
bad = 0
if "X-Native-Name:" not in header(path):
    print(f"{code}: the header has no X-Native-Name (the language's name in itself)", file=sys.stderr); bad = 1
for e in entries(path):
    if not e.get("msgid"):
        continue
    one = set(HOLE.findall(e["msgid"]))
    for k, v in e.items():
        if not k.startswith("msgstr"):
            continue
        english = e["msgid"] if k in ("msgstr", "msgstr[0]") else e.get("msgid_plural", e["msgid"])
        want = set(HOLE.findall(english)) | (one - {"{n}"})
        got = set(HOLE.findall(v))
        # A form for one may say the number in words, so it may leave {n} out.
        if got != want and not (k != "msgstr" and got == want - {"{n}"}):
            print(f"{code}: {e['msgid']!r}: {k} has {sorted(got)}, the English {sorted(want)}", file=sys.stderr); bad = 1
sys.exit(bad)
PY
done
exit $status
