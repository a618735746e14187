#!/usr/bin/python3
"""The main road in every language there is a catalogue for (and in a pseudo-language made
from the template, which translates every text): one headless game against the real server
each, printing the texts of every screen. A text the English catalogue would show, in a form
the language's own catalogue would not, was drawn without the lookup and fails the test.

Usage: languages_road_test.py SERVER GAME LOCALE_DIR PSEUDO_LOCALE_DIR PO_DIR"""
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "web"))
from brontix_web import start_server  # noqa: E402
from potools import catalogue, header, meaningful, untranslated  # noqa: E402

SERVER, GAME, LOCALE, PSEUDO, PO = sys.argv[1:6]
HERE = os.path.dirname(os.path.abspath(__file__))
KEY = "BRONTIXDEV"


def road(code, port, tmp, locale):
    home = os.path.join(tmp, "home-" + code)
    os.makedirs(home)
    host = f"127.0.0.1:{port}"
    env = {"PATH": "/usr/bin:/bin", "HOME": home, "XDG_CONFIG_HOME": os.path.join(home, "config"), "TZ": "UTC",
           "BRONTIX_LOCALE_DIR": locale}
    run = subprocess.run([GAME, "--server", "http://" + host, "--api-key", KEY, "--geo-host", host, "--seed", "7",
                          "--headless", "--language", code, "--script", os.path.join(HERE, "road.script")],
                         cwd=home, env=env, capture_output=True, text=True, timeout=300)
    output = run.stdout + run.stderr
    if run.returncode != 0 or "the road's end" not in output:
        raise SystemExit(f"{code}: the road did not play through ({run.returncode}):\n{output[-3000:]}")
    return [line[6:].replace("\\n", "\n") for line in output.splitlines() if line.startswith("text: ")]


def main():
    english = os.path.join(PO, "en.po")
    languages = {}
    for name in sorted(os.listdir(PO)):
        if name.endswith(".po") and name != "en.po":
            languages[name[:-3]] = os.path.join(PO, name)
    languages["qps"] = os.path.join(PSEUDO, "qps.po")
    failed = []
    with tempfile.TemporaryDirectory() as tmp:
        # The build's catalogues and the pseudo-language, side by side as the game finds them.
        locale = os.path.join(tmp, "locale")
        os.makedirs(locale)
        for base in (LOCALE, PSEUDO):
            for code in os.listdir(base):
                if os.path.isdir(os.path.join(base, code, "LC_MESSAGES")):
                    os.symlink(os.path.join(base, code), os.path.join(locale, code))
        with open(os.path.join(tmp, "server.log"), "w") as log:
            server, port = start_server(SERVER, os.path.join(tmp, "brontix.db"), log)
            try:
                table = catalogue(english)
                for code, po in languages.items():
                    texts = road(code, port, tmp, locale)
                    if len(texts) < 40:
                        failed.append(f"{code}: only {len(texts)} texts seen on the road")
                    # An English text a language keeps as it is ("OK", "Brontix") is its translation too.
                    bad = untranslated(texts, table, catalogue(po))
                    if code == "qps":
                        # The pseudo-language marks every text it has: one unmarked was never in
                        # the template at all. Only the child's own dinosaur and the languages'
                        # names in themselves are shown as they are.
                        names = {"English"} | {re.search(r"X-Native-Name: *([^\n]*)", header(p)).group(1)
                                               for p in languages.values()}
                        bad += [t for t in texts if "»" not in t and meaningful(t) and t not in names
                                and not t.startswith("SAMRANNOSAURUS REX")]
                    if bad:
                        failed.append(f"{code}: drawn in English: " + "; ".join(sorted(set(bad))[:20]))
                    else:
                        print(f"{code}: {len(texts)} texts on the road, every one through the catalogue")
            finally:
                server.terminate()
                server.wait(10)
    if failed:
        raise SystemExit("\n".join(failed))


if __name__ == "__main__":
    main()
