#!/usr/bin/python3
"""The teacher and parent pages as a teacher and a parent use them, in headless Chromium.

A teacher signs in with the one-time password, chooses their own, makes a class; a scripted
game makes a dinosaur, joins the class with its code and plays a level; the class page then
shows the child with the server's figures and heatmap cells, the CSV holds the same rows, and
a parent sees the child's page from the secret code. The teacher names the child (seen only on
the class page and in the CSV); at phone width the class is a list of cards. axe-core checks
every page, at a laptop's width and a phone's, and any violation fails the test.
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.error

from selenium import webdriver
from selenium.common.exceptions import TimeoutException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support import expected_conditions as ec
from selenium.webdriver.support.ui import Select, WebDriverWait

SERVER, GAME, AXE = sys.argv[1], sys.argv[2], sys.argv[3]
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "web"))
import brontix_web as bw  # noqa: E402


FAKETIME = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1"


def start_server(db, log, clock):
    """The server on a clock the test moves by writing an offset to the file `clock`."""
    move_clock(clock, 0)
    return bw.start_server(SERVER, db, log, LD_PRELOAD=FAKETIME, FAKETIME_TIMESTAMP_FILE=clock,
                           FAKETIME_NO_CACHE="1", FAKETIME_DONT_FAKE_MONOTONIC="1")


def move_clock(clock, days):
    with open(clock, "w") as f:
        f.write(f"+{days * 86400}\n")


def post(port, path, fields):
    return bw.post(f"http://127.0.0.1:{port}", path, **fields)


def browser(profile):
    opts = webdriver.ChromeOptions()
    opts.binary_location = os.environ.get("BRONTIX_CHROMIUM", "/usr/bin/chromium")
    for flag in ("--headless=new", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--window-size=1280,900",
                 "--user-data-dir=" + profile):
        opts.add_argument(flag)
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        opts.add_argument("--no-sandbox")  # Chromium refuses to start as root without it
    service = Service(executable_path=os.environ.get("BRONTIX_CHROMEDRIVER", "/usr/bin/chromedriver"))
    return webdriver.Chrome(options=opts, service=service)


def axe_clean(driver, page):
    """Runs axe-core over the page as it stands; any violation fails, with what and where."""
    if not os.path.exists(AXE):
        raise SystemExit(f"axe-core is missing at {AXE}: run scripts/setup")
    with open(AXE) as f:
        driver.execute_script(f.read())
    violations = driver.execute_async_script(
        "const done = arguments[arguments.length - 1];"
        "axe.run(document, {resultTypes: ['violations']}).then(r => done(r.violations.map(v => "
        "  ({id: v.id, impact: v.impact, nodes: v.nodes.map(n => n.target.join(' '))}))));")
    assert not violations, f"axe-core on the {page} page: {violations}"


def no_overflow(driver, page):
    """Nothing wider than the window: no sideways scrolling on a phone."""
    wide = driver.execute_script(
        "const w = document.documentElement.clientWidth;"
        "return [document.documentElement.scrollWidth - w,"
        " [...document.querySelectorAll('main *')].filter(e => e.getBoundingClientRect().right > w + 1)"
        "  .map(e => e.tagName + '.' + e.className + ' ' + (e.textContent || '').slice(0, 30))];")
    assert wide[0] <= 0 and not wide[1], f"the {page} page is wider than the phone: {wide}"


def main():
    with tempfile.TemporaryDirectory() as tmp:
        db = os.path.join(tmp, "brontix.db")
        out = subprocess.run([SERVER, "--db", db, "--add-teacher", "oak@school.org", "--school", "Oak Primary"],
                             capture_output=True, text=True, check=True).stdout
        once = re.search(r"password: (\S+)", out).group(1)
        with open(os.path.join(tmp, "server.log"), "w") as log:
            server, port = start_server(db, log, os.path.join(tmp, "clock"))
            driver = browser(os.path.join(tmp, "chromium"))
            try:
                run(driver, tmp, port, once)
            finally:
                driver.quit()
                server.terminate()
                server.wait(10)
    print("teacher pages: all checks passed")


def run(driver, tmp, port, once):
    base = f"http://127.0.0.1:{port}"
    wait = WebDriverWait(driver, 20)

    def visible(css):
        return wait.until(ec.visibility_of_element_located((By.CSS_SELECTOR, css)))

    def sign_in(password):
        form = visible("#signin-form")
        form.find_element(By.NAME, "email").clear()
        form.find_element(By.NAME, "email").send_keys("oak@school.org")
        form.find_element(By.NAME, "password").send_keys(password)
        form.find_element(By.CSS_SELECTOR, "button").click()

    # The teacher: one-time password, own password, a class.
    driver.get(base + "/teacher/")
    visible("#signin-form")
    axe_clean(driver, "sign-in")
    sign_in(once)
    form = visible("#password-form")
    axe_clean(driver, "new password")
    form.find_element(By.NAME, "current").send_keys(once)
    form.find_element(By.NAME, "new").send_keys("a long secret 1")
    form.find_element(By.CSS_SELECTOR, "button").click()
    # Saying it worked, rather than a bare sign-in form.
    note = visible("#signin-note")
    assert "password is saved" in note.text, note.text
    sign_in("a long secret 1")
    wait.until(lambda d: not d.find_element(By.ID, "signin-note").is_displayed())
    form = visible("#new-class")
    form.find_element(By.NAME, "name").send_keys("Year 4 Oak")
    form.find_element(By.CSS_SELECTOR, "button").click()
    code = wait.until(lambda d: d.find_elements(By.CSS_SELECTOR, "#class-list td.code"))[0].text
    assert re.fullmatch(r"[A-HJKMNP-Z]{8}", code), code
    axe_clean(driver, "classes")

    # The child's game joins the class and plays.
    script = os.path.join(tmp, "child.script")
    with open(os.path.join(HERE, "child.script")) as f, open(script, "w") as g:
        g.write(f.read().replace("@CODE@", code))
    game = subprocess.run([GAME, "--headless", "--server", base, "--geo-host", f"127.0.0.1:{port}",
                           "--device-id", "c1a55000-0000-4000-8000-000000000001", "--script", script],
                          capture_output=True, text=True, timeout=300,
                          env=dict(os.environ, HOME=os.path.join(tmp, "home"), SDL_AUDIODRIVER="dummy"))
    assert game.returncode == 0, game.stdout + game.stderr
    users = json.loads(post(port, "/users", {"uuid": "c1a55000-0000-4000-8000-000000000001"}))["users"]
    assert len(users) == 1, users
    secret, name = users[0]["id"], users[0]["name"]
    profile = json.loads(post(port, "/user", {"id": secret}))
    stats = json.loads(post(port, "/stats", {"id": secret}))

    # The class page: the child's row with the server's figures, and the heatmap's cells.
    driver.find_element(By.LINK_TEXT, "Year 4 Oak").click()
    rows = wait.until(lambda d: d.find_elements(By.CSS_SELECTOR, "#children tbody tr"))
    cells = [td.text for td in rows[0].find_elements(By.TAG_NAME, "td")][1:]  # after the teacher's name field
    assert cells[0] == name, cells
    assert cells[1] == str(profile["rpglevel"]), (cells, profile)
    minutes = round(profile["timePlayed"] / 60)
    want = "under a minute" if 0 < profile["timePlayed"] < 30 else f"{minutes} minute" + ("" if minutes == 1 else "s")
    assert cells[2] == want, (cells, profile["timePlayed"])
    assert cells[5] != "never", cells
    assert cells[4] == "20 of 25", cells  # the check, 20 right and 5 wrong
    # The level moved the child's fact states, so the class heatmap shows the share of the
    # class fluent on each fact: none after a single day.
    assert cells[3] == "0 of 144", cells
    assert driver.find_element(By.ID, "heatmap-title").text == "Share of the class fluent on each fact"
    notes = [p.text for p in driver.find_elements(By.CSS_SELECTOR, "#heatmap p.note")]
    assert notes == ["Fluent: fast and right on days at least 3 days apart."], notes
    heat = driver.find_elements(By.CSS_SELECTOR, "#heatmap td")
    assert len(heat) == 144, len(heat)
    assert all(td.text == "0" for td in heat), [td.text for td in heat if td.text != "0"]
    grid = server_grids(stats)
    assert any(grid[0][i] + grid[1][i] for i in range(144)), "the level's answers reached the server"
    hardest = driver.find_elements(By.CSS_SELECTOR, "#hardest li")
    assert any("wrong of" in li.text for li in hardest), [li.text for li in hardest]

    assert "answered right and quickly on days apart" in driver.find_element(By.ID, "children").find_element(
        By.XPATH, "following-sibling::p").text
    # One check: a chart of one bar, not one as wide as the page.
    chart_width = driver.execute_script("return document.querySelector('#checks svg').getBoundingClientRect().width")
    assert chart_width <= 130, chart_width
    # All five arrangements of the check, saved and read back.
    form = driver.find_element(By.ID, "arrangements")
    for flag in ("audio", "nextbutton", "timealert", "largetext", "keyboardonly"):
        form.find_element(By.NAME, flag).click()
    form.find_element(By.CSS_SELECTOR, "button[type=submit]").click()
    wait.until(lambda d: d.find_element(By.ID, "saved").is_displayed())
    mine = json.loads(post(port, "/myclasses", {"id": secret}))["classes"][0]
    assert all(mine[f] for f in ("audio", "nextbutton", "timealert", "largetext", "keyboardonly")), mine
    axe_clean(driver, "class")

    # The child's own access settings, chosen in their row and taken by their game at sign-in.
    access = rows[0].find_element(By.CSS_SELECTOR, "details")
    access.find_element(By.TAG_NAME, "summary").click()
    Select(access.find_element(By.NAME, "font")).select_by_value("opendyslexic")
    Select(access.find_element(By.NAME, "moretime")).select_by_value("200")
    access.find_element(By.NAME, "calmmotion").click()
    access.find_element(By.CSS_SELECTOR, "button[type=submit]").click()
    wait.until(lambda d: "Saved" in access.find_element(By.CSS_SELECTOR, "[role=status]").text)
    axe_clean(driver, "class with a child's access settings open")
    mine = json.loads(post(port, "/myclasses", {"id": secret}))["classes"][0]["access"]
    assert (mine["font"], mine["moretime"], mine["calmmotion"], mine["switchplay"]) == ("opendyslexic", 200, True, False), mine
    script = os.path.join(tmp, "child-access.script")
    shutil.copy(os.path.join(HERE, "child-access.script"), script)
    game = subprocess.run([GAME, "--headless", "--server", base, "--geo-host", f"127.0.0.1:{port}",
                           "--device-id", "c1a55000-0000-4000-8000-000000000001", "--script", script],
                          capture_output=True, text=True, timeout=300,
                          env=dict(os.environ, HOME=os.path.join(tmp, "home"), SDL_AUDIODRIVER="dummy"))
    assert game.returncode == 0, game.stdout + game.stderr

    # The teacher's own name for the child, kept and seen only here.
    field = rows[0].find_element(By.NAME, "displayname")
    field.send_keys("Sam Jones")
    field.send_keys(Keys.ENTER)
    wait.until(lambda d: "Saved" in d.find_element(By.CSS_SELECTOR, "#children [role=status]").text)
    driver.refresh()
    field = wait.until(lambda d: d.find_elements(By.NAME, "displayname"))[0]
    assert field.get_attribute("value") == "Sam Jones", field.get_attribute("value")
    assert "Sam Jones" not in post(port, "/myclasses", {"id": secret})
    assert "Sam Jones" not in post(port, "/user", {"id": secret})

    shot(driver, "class")

    # On a phone the class is a list of cards: nothing runs off the side, no header is squeezed
    # letter by letter, and every control is big enough for a finger.
    driver.set_window_size(375, 800)
    wait.until(lambda d: d.execute_script("return innerWidth") <= 400)
    no_overflow(driver, "class")
    labels = driver.execute_script(
        "return [...document.querySelectorAll('#children td[data-label]')].map(td =>"
        " getComputedStyle(td, '::before').content);")
    assert any("Dinosaur" in l for l in labels), labels
    small = driver.execute_script(
        "return [...document.querySelectorAll('main button, main input, main select, main .button')]"
        ".filter(e => e.offsetParent && e.getBoundingClientRect().height < 44).map(e => e.outerHTML.slice(0, 60));")
    assert not small, small
    axe_clean(driver, "class at phone width")
    shot(driver, "class-phone", 375)
    driver.set_window_size(1280, 900)
    # Three results no child could give, sent with the child's code: each refused, and the
    # class page marks the child instead of keeping silent.
    for ms in ("0", "5", "399"):
        try:
            post(port, "/answers", {"id": secret, "batch": "fast-" + ms, "timestamp": str(int(time.time())),
                                    "answers": "6x7:1:" + ms + ":1"})
            raise AssertionError("an answer in " + ms + " ms was taken")
        except urllib.error.HTTPError as e:
            assert e.code == 400, e.code
    driver.refresh()
    wait.until(lambda d: "3 results could not be counted this week" in
               d.find_element(By.CSS_SELECTOR, "#children tbody tr td:nth-child(2)").text)

    # The CSV holds the same row.
    csv = driver.execute_async_script(
        "const done = arguments[arguments.length - 1];"
        "fetch(document.getElementById('csv').href).then(r => r.text()).then(done);")
    lines = csv.strip().split("\r\n")
    assert len(lines) == 2, lines
    fields = lines[1].split(",")
    assert fields[0] == "Sam Jones" and fields[1] == name and fields[2] == str(profile["rpglevel"]), fields
    assert fields[5] == "20", fields
    assert driver.find_elements(By.CSS_SELECTOR, "#checks svg rect"), "the check scores chart has no bar"

    # Reports from another child reach the teacher, who hides the level and renames the child.
    stranger = post(port, "/new", {"uuid": "5a5a5a5a-0000-4000-8000-000000000002", "name": "EVILRAPTOR", "age": "1",
                                   "dinotype": "2", "dinocolor": "AA5500", "countrycode": "GB", "country": "UK",
                                   "test": "EVIL"})
    level = json.loads(post(port, "/addlevel", {
        "id": secret, "timestables": "3", "problemtime": "10", "problemtypes": "1", "lives": "3",
        "levelname": "Sam's race", "leveldescription": "Quick threes", "theme": "0", "calc": "0", "keys": "0",
        "playername": name, "timestamp": "1700000000"}))["levelid"]
    assert post(port, "/report", {"id": stranger, "kind": "level", "target": level, "reason": "contact"}) == "OK"
    assert post(port, "/report", {"id": stranger, "kind": "name", "target": profile["publicid"], "reason": "rude"}) == "OK"
    driver.refresh()
    reports = wait.until(lambda d: len(d.find_elements(By.CSS_SELECTOR, "#reports tbody tr")) == 2 and
                         d.find_elements(By.CSS_SELECTOR, "#reports tbody tr"))
    texts = [[td.text for td in tr.find_elements(By.TAG_NAME, "td")] for tr in reports]
    assert sorted(t[:4] for t in texts) == sorted([[name, "a level", "Sam's race: Quick threes", "asks to chat or meet"],
                                                   [name, "the name", name, "rude words"]]), texts
    assert "EVILRAPTOR" not in driver.page_source and stranger not in driver.page_source, "a report names no reporter"
    # A change without the page's CSRF token is refused and changes nothing.
    refused = driver.execute_async_script(
        "const done = arguments[arguments.length - 1];"
        "fetch('api/reports/hidelevel', {method: 'POST', body: new URLSearchParams("
        "{classid: new URLSearchParams(location.search).get('id'), target: arguments[0]})}).then(r => done(r.status));",
        level)
    assert refused == 403, refused
    assert any(l["levelid"] == level for l in json.loads(post(port, "/levels", {"page": "0", "sortby": "timestamp"}))["levels"])
    driver.execute_script("window.confirm = () => true;")
    driver.find_element(By.XPATH, "//div[@id='reports']//button[text()='HIDE LEVEL']").click()
    # Acted on: the level's report leaves the list.
    # Read in the page in one go: the table is rebuilt under the test as it reloads.
    wait.until(lambda d: d.execute_script(
        "return [...document.querySelectorAll('#reports tbody tr')].map(tr => tr.cells[1].textContent)") == ["the name"])
    assert not any(l["levelid"] == level for l in json.loads(post(port, "/levels", {"page": "0", "sortby": "timestamp"}))["levels"])
    shot(driver, "reports")
    driver.find_element(By.XPATH, "//div[@id='reports']//button[text()='RENAME']").click()
    wait.until(lambda d: d.find_element(By.ID, "reports").text == "No reports.")
    renamed = json.loads(post(port, "/user", {"id": secret}))
    assert renamed["name"] != name and name.endswith(renamed["name"]) and renamed.get("renamed") is True, renamed
    name = renamed["name"]
    axe_clean(driver, "class with its reports")

    # The child's page: its chart's figures all inside the chart.
    driver.find_element(By.LINK_TEXT, name).click()
    visible("#child svg")
    outside = driver.execute_script(
        "const svg = document.querySelector('#child svg'), box = svg.getBoundingClientRect();"
        "return [...svg.querySelectorAll('text')].map(t => t.getBoundingClientRect())"
        ".filter(r => r.top < box.top - 0.5 || r.bottom > box.bottom + 0.5 || r.left < box.left - 0.5"
        " || r.right > box.right + 0.5).length;")
    assert outside == 0, f"{outside} chart labels cut off"
    axe_clean(driver, "child")
    shot(driver, "child")
    driver.set_window_size(375, 800)
    no_overflow(driver, "child")
    axe_clean(driver, "child at phone width")
    driver.set_window_size(1280, 900)

    # Another browser, a parent, with the secret code.
    driver.delete_all_cookies()
    driver.get(base + "/parent/")
    form = visible("#code-form")
    axe_clean(driver, "parent")
    form.find_element(By.NAME, "code").send_keys(secret.lower())
    form.find_element(By.CSS_SELECTOR, "button").click()
    wait.until(lambda d: d.find_element(By.CSS_SELECTOR, "#child h2").text == name)
    assert len(driver.find_elements(By.CSS_SELECTOR, "#child .heatmap td")) == 144
    summaries = [e.get_attribute("textContent") for e in driver.find_elements(By.CSS_SELECTOR, "#child details summary")]
    assert len(summaries) == 1 and summaries[0].endswith(": 20 of 25"), summaries
    # What the check was taken with, as the child's game said.
    taken = [e.get_attribute("textContent") for e in driver.find_elements(By.CSS_SELECTOR, "#child details p.arrangements")]
    assert taken == ["Arrangements used: questions read aloud, a time alert."], taken
    assert secret not in driver.page_source, "the code is not shown back on the page"
    assert "Sam Jones" not in driver.page_source, "the teacher's name for the child is the teacher's"
    axe_clean(driver, "parent's child")
    shot(driver, "parent")
    form.find_element(By.NAME, "code").clear()
    form.find_element(By.NAME, "code").send_keys("ZZZZZZZZ")
    form.find_element(By.CSS_SELECTOR, "button").click()
    wait.until(lambda d: "No dinosaur has that secret code" in d.find_element(By.ID, "error").text)
    # A parent is no teacher.
    driver.get(base + "/teacher/api/classes")
    assert "Please sign in" in driver.page_source

    # A month on, a fact fluent today and not answered since needs a check: on the child's page
    # with its legend, on the class page and in the CSV.
    now = int(time.time())
    for batch, at in (("before", now - 3 * 86400), ("today", now)):
        post(port, "/answers", {"id": secret, "batch": batch, "timestamp": str(at), "answers": "12x12:1:1500:1"})
    move_clock(os.path.join(tmp, "clock"), 31)
    driver.get(base + "/parent/")
    form = visible("#code-form")
    form.find_element(By.NAME, "code").send_keys(secret)
    form.find_element(By.CSS_SELECTOR, "button").click()
    wait.until(lambda d: d.find_element(By.CSS_SELECTOR, "#child h2").text == name)
    titles = [td.get_attribute("title") for td in driver.find_elements(By.CSS_SELECTOR, "#child .heatmap td")]
    assert titles[143] == "12 × 12: Fluent, needs a check", titles[143]
    assert not any(t.endswith(": Fluent") for t in titles), "no other fact is fluent after one day of play"
    legend = [li.text for li in driver.find_elements(By.CSS_SELECTOR, "#child .legend li")]
    assert legend == ["Not met yet", "Needs practice", "Right but slow", "Fluent", "Fluent, needs a check"], legend
    axe_clean(driver, "child with a fact needing a check")
    driver.get(base + "/teacher/")
    sign_in("a long secret 1")
    wait.until(lambda d: d.find_elements(By.LINK_TEXT, "Year 4 Oak"))[0].click()
    wait.until(lambda d: d.execute_script(
        "const r = document.querySelector('#children tbody tr'); return r && r.cells[4].textContent")
        == "1 of 144, 1 needs a check")
    csv = driver.execute_async_script(
        "const done = arguments[arguments.length - 1];"
        "fetch(document.getElementById('csv').href).then(r => r.text()).then(done);")
    lines = csv.strip().split("\r\n")
    assert lines[0].endswith(",Fluent facts needing a check") and lines[1].split(",")[4] == "1" \
        and lines[1].split(",")[-1] == "1", lines


def shot(driver, name, width=1280):
    """BRONTIX_SHOTS=DIR keeps a picture of each page, for looking at them."""
    folder = os.environ.get("BRONTIX_SHOTS")
    if folder:
        before = driver.get_window_size()
        driver.set_window_size(width, 2000)
        driver.save_screenshot(os.path.join(folder, name + ".png"))
        driver.set_window_size(before["width"], before["height"])


def server_grids(stats):
    """The lifetime grids as 144 (a - 1) * 12 + (b - 1) entries, right and wrong."""
    def flat(grid):
        return [v for k in range(12) for v in grid[f"row{k + 1}"]]
    return flat(stats["corrects"]), flat(stats["incorrects"])


if __name__ == "__main__":
    try:
        main()
    except (AssertionError, TimeoutException) as e:
        print("teacher pages test failed:", repr(e), file=sys.stderr)
        sys.exit(1)
