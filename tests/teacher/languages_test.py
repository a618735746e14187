#!/usr/bin/python3
"""The teacher and parent pages in every language there is a catalogue for, and in the
pseudo-language made from the template (given to the server as its texts), in headless
Chromium: Accept-Language chooses the first, the header's chooser each other. Every text of each
page (its words, the labels screen readers read, the server's refusal of too many tries, the
class spreadsheet's columns) must come
from the language's catalogue, none in the English the catalogue would replace; the header's
chooser then switches the pages to English and they stay so, whatever the browser asks for.

Usage: languages_test.py SERVER PSEUDO_PO PO_DIR"""
import csv
import io
import os
import re
import shutil
import subprocess
import sys
import tempfile

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support import expected_conditions as ec
from selenium.webdriver.support.ui import Select, WebDriverWait

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "po"))
sys.path.insert(0, os.path.join(HERE, "..", "web"))
from brontix_web import start_server  # noqa: E402
from potools import catalogue, entries, forms, header, pattern, untranslated  # noqa: E402

SERVER, PSEUDO, PO = sys.argv[1:4]
CONVERT = os.path.join(HERE, "..", "..", "scripts", "po-to-json")


def browser(profile, lang):
    opts = webdriver.ChromeOptions()
    opts.binary_location = os.environ.get("BRONTIX_CHROMIUM", "/usr/bin/chromium")
    for flag in ("--headless=new", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--window-size=1280,900",
                 "--user-data-dir=" + profile, "--lang=" + lang.replace("_", "-")):
        opts.add_argument(flag)
    opts.add_experimental_option("prefs", {"intl.accept_languages": lang.replace("_", "-")})
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        opts.add_argument("--no-sandbox")
    service = Service(executable_path=os.environ.get("BRONTIX_CHROMEDRIVER", "/usr/bin/chromedriver"))
    return webdriver.Chrome(options=opts, service=service)


def page_texts(driver):
    """What a reader sees and hears: every element's own text, the title, and the labels."""
    return driver.execute_script("""
      const out = [document.title];
      const walk = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
      for (let n = walk.nextNode(); n; n = walk.nextNode()) {
        const t = n.nodeValue.replace(/\\s+/g, " ").trim();
        if (t && !n.parentElement.closest("script, style, [hidden]")) out.push(t);
      }
      for (const e of document.querySelectorAll("[title], [placeholder], [aria-label], [alt]"))
        for (const a of ["title", "placeholder", "aria-label", "alt"]) if (e.getAttribute(a)) out.push(e.getAttribute(a));
      return out;""")


NO_SUCH_CODE = "No dinosaur has that secret code. Check the code on the game's main menu."
TOO_MANY = ("Too many tries. Try again in {n} second.", "Too many tries. Try again in {n} minute.",
            "Too many tries. Try again in a second.")


def wrong_code_until_refused(driver, wait, po):
    """Wrong secret codes on the parent page until the server refuses to look (one miss a minute
    is allowed here): the message then shown."""
    no_such = next((forms(e)[0] for e in entries(po) if e.get("msgid") == NO_SUCH_CODE), NO_SUCH_CODE)
    for _ in range(3):
        form = driver.find_element(By.ID, "code-form")
        form.find_element(By.NAME, "code").clear()
        form.find_element(By.NAME, "code").send_keys("AAAAAAAA")
        driver.execute_script("document.getElementById('error').textContent = ''")
        form.find_element(By.CSS_SELECTOR, "button").click()
        shown = wait.until(lambda d: d.find_element(By.ID, "error").text)
        if shown != no_such:
            break
    return shown


def main():
    failed = []
    english = catalogue(os.path.join(PO, "en.po"))
    with tempfile.TemporaryDirectory() as tmp:
        # The server's texts: the present catalogues and the pseudo-language.
        folder = os.path.join(tmp, "po")
        os.makedirs(folder)
        languages = {}
        for name in sorted(os.listdir(PO)):
            if name.endswith(".po"):
                shutil.copy(os.path.join(PO, name), folder)
                if name != "en.po":
                    languages[name[:-3]] = os.path.join(PO, name)
        shutil.copy(PSEUDO, folder)
        languages["qps"] = PSEUDO
        texts = os.path.join(tmp, "texts.json")
        subprocess.run([sys.executable, CONVERT, "--index", folder, texts], check=True)
        db = os.path.join(tmp, "brontix.db")
        out = subprocess.run([SERVER, "--db", db, "--add-teacher", "oak@school.org", "--school", "Oak Primary"],
                             capture_output=True, text=True, check=True).stdout
        password = re.search(r"password: (\S+)", out).group(1)
        with open(os.path.join(tmp, "server.log"), "w") as log:
            # One wrong code a minute, so the parent page is soon refused for too many tries.
            server, port = start_server(SERVER, db, log, ["--guess-limit", "1"], BRONTIX_PAGE_TEXTS=texts)
            base = f"http://127.0.0.1:{port}"
            try:
                # One browser asking for the first language: Accept-Language picks it, then the
                # chooser's cookie each of the others.
                first = next(iter(languages))
                driver = browser(os.path.join(tmp, "chromium"), first)
                wait = WebDriverWait(driver, 20)
                names = {"English"} | {re.search(r"X-Native-Name: *([^\n]*)", header(p)).group(1)
                                       for p in languages.values()}
                try:
                    for n, (code, po) in enumerate(languages.items()):
                        if n:
                            driver.add_cookie({"name": "brontix_lang", "value": code, "path": "/"})
                        seen = []
                        driver.get(base + "/parent/")
                        wait.until(ec.visibility_of_element_located((By.ID, "code-form")))
                        seen += page_texts(driver)
                        # The server gives the wait; the page says it in the reader's language.
                        refused = wrong_code_until_refused(driver, wait, po)
                        own = [pattern(f) for e in entries(po) if e.get("msgid") in TOO_MANY for f in forms(e)]
                        if not any(p.match(refused) for p in own):
                            failed.append(f"{code}: too many tries is not said in it: {refused!r}")
                        seen.append(refused)
                        driver.get(base + "/teacher/")
                        # Signed in after the first language: the classes, else the sign-in.
                        form = wait.until(ec.visibility_of_element_located((By.ID, "new-class" if n else "signin-form")))
                        if driver.execute_script("return document.documentElement.lang") != code:
                            failed.append(f"{code}: the pages are not in it")
                        seen += page_texts(driver)
                        if n == 0:
                            # Signed in once, for the pages behind the sign-in.
                            form.find_element(By.NAME, "email").send_keys("oak@school.org")
                            form.find_element(By.NAME, "password").send_keys(password)
                            form.find_element(By.CSS_SELECTOR, "button").click()
                            pw = wait.until(ec.visibility_of_element_located((By.ID, "password-form")))
                            seen += page_texts(driver)
                            pw.find_element(By.NAME, "current").send_keys(password)
                            pw.find_element(By.NAME, "new").send_keys("a long secret 1")
                            pw.find_element(By.CSS_SELECTOR, "button").click()
                            form = wait.until(ec.visibility_of_element_located((By.ID, "signin-form")))
                            form.find_element(By.NAME, "email").clear()
                            form.find_element(By.NAME, "email").send_keys("oak@school.org")
                            form.find_element(By.NAME, "password").send_keys("a long secret 1")
                            form.find_element(By.CSS_SELECTOR, "button").click()
                            new = wait.until(ec.visibility_of_element_located((By.ID, "new-class")))
                            new.find_element(By.NAME, "name").send_keys("Year 4 Oak")
                            new.find_element(By.CSS_SELECTOR, "button").click()
                        else:
                            wait.until(ec.visibility_of_element_located((By.ID, "new-class")))
                        wait.until(lambda d: d.find_elements(By.CSS_SELECTOR, "#class-list td.code"))
                        seen += page_texts(driver)
                        driver.find_element(By.LINK_TEXT, "Year 4 Oak").click()
                        wait.until(lambda d: d.find_elements(By.CSS_SELECTOR, "#heatmap td"))
                        seen += page_texts(driver)
                        # The class's spreadsheet, whose columns the server writes in the same language.
                        sheet = driver.execute_async_script(
                            "const done = arguments[arguments.length - 1];"
                            "fetch(document.getElementById('csv').href).then(r => r.text()).then(done);")
                        columns = next(csv.reader(io.StringIO(sheet)))
                        own = {forms(e)[0] or e["msgid"] for e in entries(po) if e.get("msgctxt") == "spreadsheet column"}
                        if set(columns) != own:
                            failed.append(f"{code}: the spreadsheet's columns are not in it: {columns}")
                        seen += columns
                        # The chooser names each language in itself.
                        seen = [t for t in seen if t not in names]
                        bad = untranslated(seen, english, catalogue(po))
                        if code == "qps":
                            # The pseudo-language marks all it has: an unmarked text never reached the template.
                            bad += [t for t in seen if "»" not in t and re.search(r"[A-Za-z]{3}", t)
                                    and t not in ("Brontix", "Year 4 Oak", "Oak Primary")
                                    and not re.fullmatch(r"[A-Z]{8}|oak@school\.org, Oak Primary", t)]
                        if bad:
                            failed.append(f"{code}: in English on the pages: " + "; ".join(sorted(set(bad))[:20]))
                    # The chooser's English wins over the browser's wish, and stays.
                    driver.get(base + "/parent/")
                    Select(wait.until(ec.visibility_of_element_located((By.ID, "language")))).select_by_value("en")
                    wait.until(lambda d: d.execute_script("return document.documentElement.lang") == "en")
                    driver.get(base + "/teacher/")
                    wait.until(ec.presence_of_element_located((By.ID, "language")))
                    if driver.execute_script("return document.documentElement.lang") != "en":
                        failed.append("the chooser's English did not stay")
                finally:
                    driver.quit()
            finally:
                server.terminate()
                server.wait(10)
    if failed:
        raise SystemExit("\n".join(failed))
    print("the pages in " + ", ".join(languages) + ": every text from its catalogue; the chooser holds")


if __name__ == "__main__":
    main()
