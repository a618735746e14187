#!/usr/bin/env python3
"""Writes a pseudo-language catalogue from the template: every text marked and its vowels
accented, its {placeholders} kept, so a run in it shows at a glance (and to the road test)
any text that did not go through the lookup.  Usage: pseudo_po.py TEMPLATE.pot OUT.po"""
import re
import sys

VOWELS = str.maketrans("aeiouAEIOU", "áéíóúÁÉÍÓÚ")


def pseudo(text):
    parts = re.split(r"(\{[A-Za-z_]+\}|\\[nt\"\\])", text)
    return "»" + "".join(p if re.fullmatch(r"\{[A-Za-z_]+\}|\\[nt\"\\]", p) else p.translate(VOWELS) for p in parts) + "«"


def main(src, dst):
    out, msgid, plural = [], None, None
    lines = open(src, encoding="utf-8").read().split("\n")
    i = 0
    header_done = False
    while i < len(lines):
        line = lines[i]
        if line.startswith("msgid "):
            # gather the msgid (and a plural) in one piece
            def take(prefix):
                nonlocal i
                value = lines[i][len(prefix):][1:-1]
                i += 1
                while i < len(lines) and lines[i].startswith('"'):
                    value += lines[i][1:-1]
                    i += 1
                return value
            msgid = take("msgid ")
            plural = take("msgid_plural ") if i < len(lines) and lines[i].startswith("msgid_plural ") else None
            out.append('msgid "%s"' % msgid)
            if plural is not None:
                out.append('msgid_plural "%s"' % plural)
            while i < len(lines) and lines[i].startswith("msgstr"):
                i += 1
                while i < len(lines) and lines[i].startswith('"'):
                    i += 1
            if not header_done and msgid == "":
                header_done = True
                out += ['msgstr ""', '"Project-Id-Version: brontix\\n"', '"PO-Revision-Date: 2027-01-01 00:00+0000\\n"',
                        '"Last-Translator: the tests\\n"', '"Language-Team: none\\n"', '"Language: qps\\n"',
                        '"X-Native-Name: Pseudo\\n"', '"MIME-Version: 1.0\\n"',
                        '"Content-Type: text/plain; charset=UTF-8\\n"', '"Content-Transfer-Encoding: 8bit\\n"',
                        '"Plural-Forms: nplurals=2; plural=(n != 1);\\n"']
            elif plural is not None:
                out += ['msgstr[0] "%s"' % pseudo(msgid), 'msgstr[1] "%s"' % pseudo(plural)]
            else:
                out.append('msgstr "%s"' % pseudo(msgid))
            continue
        if line.startswith("#,") and "fuzzy" in line:
            i += 1
            continue
        out.append(line)
        i += 1
    open(dst, "w", encoding="utf-8").write("\n".join(out))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
