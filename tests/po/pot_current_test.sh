#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# po/brontix.pot is what scripts/update-pot makes from the sources now: a text added, changed or
# dropped without running it fails here, before a translator works from an old template.
set -euo pipefail
src=$(cd "$1" && pwd)
made=$(mktemp)
trap 'rm -f "$made"' EXIT
"$src/scripts/update-pot" "$made"
if ! diff -u "$src/po/brontix.pot" "$made"; then
  echo "po/brontix.pot is out of date: run scripts/update-pot and commit po/" >&2
  exit 1
fi
