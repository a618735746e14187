"""Reading gettext catalogues for the tests: entries with their context, English and translations,
and telling a text shown in English from one shown in a catalogue's language."""
import re


def _unquote(s):
    return bytes(s[1:-1], "utf-8").decode("unicode_escape").encode("latin-1").decode("utf-8")


def entries(path):
    """Every entry of a po or pot file but the obsolete ones: dicts of msgctxt, msgid,
    msgid_plural, msgstr / msgstr[N], and "flags" (the "#," line)."""
    out, cur, key = [], {}, None
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    for line in lines:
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


# Germany as each language names it: the language tests' friend is from there, and the server
# keeps the geolocation's English name.
GERMANY = {"en": "Germany", "cy": "Yr Almaen", "es": "Alemania", "fr": "Allemagne", "pl": "Niemcy", "ur": "جرمنی"}

HOLE = re.compile(r"\{[A-Za-z_]+\}")


def pattern(text):
    """A shown text's shape: the words as written, each placeholder any text."""
    parts = re.split(r"(\{[A-Za-z_]+\})", text)
    return re.compile("^" + "".join("(.+)" if HOLE.fullmatch(p) else re.escape(p) for p in parts) + "$", re.S)


def meaningful(text):
    """Enough words of its own to be told apart from a name or a figure."""
    return len(re.findall(r"[^\W\d_]", HOLE.sub("", text))) >= 3


def catalogue(path):
    """(English forms, translated forms) of every entry with something to say."""
    out = []
    for e in entries(path):
        if not e.get("msgid"):
            continue
        english = [e["msgid"]] + ([e["msgid_plural"]] if "msgid_plural" in e else [])
        shown = [f for f in forms(e) if f]
        if any(meaningful(t) for t in english):
            out.append(([pattern(t) for t in english if meaningful(t)], [pattern(t) for t in shown]))
    return out


def untranslated(texts, english, own):
    """The texts shaped like an English text and like none of the language's own."""
    theirs = [p for _, shown in own for p in shown]
    return [t for t in texts
            if any(p.match(t) for forms_, _ in english for p in forms_) and not any(p.match(t) for p in theirs)]

