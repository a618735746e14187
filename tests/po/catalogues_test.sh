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
  python3 - "$po" <<'PY' || status=1
import re, sys
path = sys.argv[1]
code = path.rsplit("/", 1)[-1][:-3]
entries, cur, key = [], {}, None
def unq(s):
    return bytes(s[1:-1], "utf-8").decode("unicode_escape").encode("latin-1").decode("utf-8")
for line in open(path, encoding="utf-8"):
    line = line.rstrip("\n")
    if line.startswith("#~"):
        continue
    m = re.match(r'^(msgctxt|msgid|msgid_plural|msgstr(?:\[\d+\])?) (".*")$', line)
    if m:
        if m.group(1) in ("msgctxt", "msgid") and ("msgstr" in cur or "msgstr[0]" in cur):
            entries.append(cur); cur = {}
        key = m.group(1); cur[key] = unq(m.group(2))
    elif line.startswith('"') and key:
        cur[key] += unq(line)
if cur:
    entries.append(cur)
bad = 0
header = next((e for e in entries if e.get("msgid") == "" and "msgctxt" not in e), {})
if "X-Native-Name:" not in header.get("msgstr", ""):
    print(f"{code}: the header has no X-Native-Name (the language's name in itself)", file=sys.stderr); bad = 1
holes = re.compile(r"\{[A-Za-z_]+\}")
for e in entries:
    if not e.get("msgid"):
        continue
    for k, v in e.items():
        if not k.startswith("msgstr"):
            continue
        english = e.get("msgid_plural", e["msgid"]) if k not in ("msgstr", "msgstr[0]") else e["msgid"]
        want = set(holes.findall(english)) | (set(holes.findall(e["msgid"])) - {"{n}"})
        got = set(holes.findall(v))
        # A form for one may say the number in words, so it may leave {n} out.
        if got != want and not (k != "msgstr" and got == want - {"{n}"}):
            print(f"{code}: {e['msgid']!r}: {k} has {sorted(got)}, the English {sorted(want)}", file=sys.stderr); bad = 1
sys.exit(bad)
PY
done
exit $status
