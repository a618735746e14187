"""Reading gettext catalogues for the tests: entries with their context, English and translations."""
import re


def _unquote(s):
    return bytes(s[1:-1], "utf-8").decode("unicode_escape").encode("latin-1").decode("utf-8")


def entries(path):
    """Every entry of a po or pot file but the obsolete ones: dicts of msgctxt, msgid,
    msgid_plural, msgstr / msgstr[N], and "flags" (the "#," line)."""
    out, cur, key = [], {}, None
    for line in open(path, encoding="utf-8"):
        line = line.rstrip("\n")
        if line.startswith("#~"):
            continue
        if line.startswith("#,"):
            if "msgstr" in cur or "msgstr[0]" in cur:
                out.append(cur)
                cur = {}
            cur["flags"] = line[2:]
            continue
        m = re.match(r'^(msgctxt|msgid|msgid_plural|msgstr(?:\[\d+\])?) (".*")$', line)
        if m:
            if m.group(1) in ("msgctxt", "msgid") and ("msgstr" in cur or "msgstr[0]" in cur):
                out.append(cur)
                cur = {}
            key = m.group(1)
            cur[key] = _unquote(m.group(2))
        elif line.startswith('"') and key:
            cur[key] += _unquote(line)
    if cur:
        out.append(cur)
    return out


def header(path):
    return next((e.get("msgstr", "") for e in entries(path) if e.get("msgid") == "" and "msgctxt" not in e), "")


def forms(entry, prefix="msgstr"):
    """The translations of an entry, one or every plural form."""
    return [v for k, v in sorted(entry.items()) if k == prefix or k.startswith(prefix + "[")]


HOLE = re.compile(r"\{[A-Za-z_]+\}")
