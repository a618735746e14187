#!/usr/bin/python3
"""The main road in every language there is a catalogue for (and in a pseudo-language made
from the template, which translates every text): one headless game against the real server
each, printing the texts of every screen. A text the English catalogue would show, in a form
the language's own catalogue would not, was drawn without the lookup and fails the test.

Usage: languages_road_test.py SERVER GAME LOCALE_DIR PSEUDO_LOCALE_DIR PO_DIR"""
import datetime
import json
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "web"))
from brontix_web import post, start_server  # noqa: E402
from potools import GERMANY, catalogue, entries, header, meaningful, untranslated  # noqa: E402

SERVER, GAME, LOCALE, PSEUDO, PO = sys.argv[1:6]
HERE = os.path.dirname(os.path.abspath(__file__))
KEY = "BRONTIXDEV"


FRIEND = "ZARARAPTOR"
FRIENDS_LEVEL = "Zara's Race"
MONTHS = ["January", "February", "March", "April", "May", "June", "July", "August", "September", "October",
          "November", "December"]


def friend_with_news(port):
    """A player who made a level, so whoever follows them has a line of news; their friend code."""
    url = f"http://127.0.0.1:{port}"
    secret = post(url, "/new", uuid="5a5a5a5a-0000-4000-8000-000000000009", name=FRIEND, age="9", dinotype="2",
                  dinocolor="AA5500", countrycode="DE", country=GERMANY["en"], test="ZARA")
    post(url, "/addlevel", id=secret, timestables="3", problemtime="10", problemtypes="1", lives="3",
         levelname=FRIENDS_LEVEL, leveldescription="Quick threes", theme="0", calc="0", keys="0", playername=FRIEND,
         timestamp="1700000000")
    return json.loads(post(url, "/user", id=secret))["publicid"]


def month_names(po):
    """The language's name of each month in a date, January first."""
    names = {e["msgid"]: e.get("msgstr", "") for e in entries(po) if e.get("msgctxt") == "in a date"}
    return [names.get(m) or m for m in MONTHS]


def dates_checked(code, texts, po, months_now):
    """The news line is there with the month in the language's own word, and no text holds an
    English month the language names otherwise."""
    own = month_names(po)
    news = [t for t in texts if FRIENDS_LEVEL in t]
    problems = []
    if not news:
        problems.append(f"{code}: no news line about {FRIENDS_LEVEL!r} was drawn")
    elif not any(own[m] in t for m in months_now for t in news):
        problems.append(f"{code}: the news line has no month of its own: {news}")
    for english, theirs in zip(MONTHS, own):
        if english != theirs:
            problems += [f"{code}: an English month in {t!r}" for t in texts if re.search(rf"\b{english}\b", t)]
    return problems


def road(code, port, tmp, locale, friend):
    home = os.path.join(tmp, "home-" + code)
    os.makedirs(home)
    host = f"127.0.0.1:{port}"
    env = {"PATH": "/usr/bin:/bin", "HOME": home, "XDG_CONFIG_HOME": os.path.join(home, "config"), "TZ": "UTC",
           "BRONTIX_LOCALE_DIR": locale}
    script = os.path.join(home, "road.script")
    with open(os.path.join(HERE, "road.script")) as f, open(script, "w") as out:
        # No table names a country in the pseudo-language: the server's name shows.
        country = GERMANY.get(code, GERMANY["en"])
        out.write(f.read().replace("FRIENDCODE", friend).replace("FRIENDCOUNTRY", country))
    run = subprocess.run([GAME, "--server", "http://" + host, "--api-key", KEY, "--geo-host", host, "--seed", "7",
                          "--headless", "--language", code, "--script", script],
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
        table = catalogue(english)
        # The news is dated now, in UTC as the game is run.
        months_now = {datetime.datetime.now(datetime.timezone.utc).month - 1}
        for code, po in languages.items():
            # A server of its own: the roads before would fill the friends screen with their players.
            with open(os.path.join(tmp, f"server-{code}.log"), "w") as log:
                server, port = start_server(SERVER, os.path.join(tmp, f"brontix-{code}.db"), log)
                try:
                    texts = road(code, port, tmp, locale, friend_with_news(port))
                finally:
                    server.terminate()
                    server.wait(10)
            months_now.add(datetime.datetime.now(datetime.timezone.utc).month - 1)
            failed += dates_checked(code, texts, po, months_now)
            if len(texts) < 40:
                failed.append(f"{code}: only {len(texts)} texts seen on the road")
            # An English text a language keeps as it is ("OK", "Brontix") is its translation too.
            bad = untranslated(texts, table, catalogue(po))
            if code == "qps":
                # The pseudo-language marks every text it has: one unmarked was never in
                # the template at all. Only the child's own dinosaur, the languages'
                # names in themselves, and the friend, their level and country as the
                # server keeps them are shown as they are.
                names = {"English"} | {re.search(r"X-Native-Name: *([^\n]*)", header(p)).group(1)
                                       for p in languages.values()}
                bad += [t for t in texts if "»" not in t and meaningful(t) and t not in names
                        and not t.startswith("SAMRANNOSAURUS REX") and t not in (FRIEND, FRIENDS_LEVEL, GERMANY["en"])]
            if bad:
                failed.append(f"{code}: drawn in English: " + "; ".join(sorted(set(bad))[:20]))
            else:
                print(f"{code}: {len(texts)} texts on the road, every one through the catalogue")
    if failed:
        raise SystemExit("\n".join(failed))


if __name__ == "__main__":
    main()
