"""The web version under test: the real brontix-server on a free loopback port with a
temporary database and --web-root, and headless Chromium driven through chromedriver.
Scripts run in the page through window.brontixScript, the game's own script runner. The
server's start and the game's form posts serve the teacher pages' and languages' tests too."""
import base64
import os
import re
import shutil
import subprocess
import tempfile
import time
import urllib.parse
import urllib.request


def start_server(binary, db, log, args=(), environ=None, **env):
    """brontix-server on a port it picks with the database `db`, these arguments and environment
    (`environ`, else this process's, with `env` over it), its output in the open file `log`;
    (process, port) once it says where it listens. One that ends or stays silent is stopped and
    raises, with what it said."""
    proc = subprocess.Popen([binary, "--port", "0", "--db", db] + list(args), stdout=log,
                            stderr=subprocess.STDOUT, env=dict(os.environ if environ is None else environ, **env))
    # The server says where it listens on its first line; it is up once that is there.
    deadline = time.monotonic() + 30
    while True:
        with open(log.name) as f:
            said = f.read()
        m = re.search(r"listening on [^ ]*:(\d+) ", said)
        if m:
            return proc, int(m.group(1))
        if proc.poll() is not None or time.monotonic() > deadline:
            if proc.poll() is None:
                proc.kill()
                proc.wait()
            raise RuntimeError("the server did not start:\n" + said)
        time.sleep(0.02)


def post(url, path, **fields):
    """The server's answer to a form posted as the game posts it, as text."""
    body = urllib.parse.urlencode([("apikey", "BRONTIXDEV")] + list(fields.items())).encode()
    with urllib.request.urlopen(url + path, body, timeout=30) as r:
        return r.read().decode()


class Server:
    """brontix-server on a port it picks, stopped (and its folder removed) on close."""

    def __init__(self, binary, site, extra=()):
        self.dir = tempfile.mkdtemp(prefix="brontix-web-test-")
        self.log_path = os.path.join(self.dir, "server.log")
        self.log = open(self.log_path, "w+")
        args = ["--bind", "127.0.0.1"] + (["--web-root", site] if site else []) + list(extra)
        try:
            self.proc, self.port = start_server(binary, os.path.join(self.dir, "brontix.db"), self.log, args,
                                                {"PATH": os.environ.get("PATH", "/usr/bin")})
        except Exception:
            self.log.close()
            shutil.rmtree(self.dir, ignore_errors=True)
            raise
        self.url = "http://127.0.0.1:%d" % self.port

    def close(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
        self.log.close()
        shutil.rmtree(self.dir, ignore_errors=True)


def browser(width=1280, height=720, args=()):
    """Headless Chromium with a window of exactly width x height CSS pixels at density 1, and
    any further command-line `args`."""
    # Here, not at the top: the tests that only start a server run where selenium is not.
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service

    o = webdriver.ChromeOptions()
    o.binary_location = "/usr/bin/chromium"
    o.add_argument("--headless=new")
    if os.geteuid() == 0:
        o.add_argument("--no-sandbox")
    o.add_argument("--window-size=%d,%d" % (width, height))
    o.add_argument("--force-device-scale-factor=1")
    o.add_argument("--autoplay-policy=no-user-gesture-required")
    o.add_argument("--disable-dev-shm-usage")
    profile = tempfile.mkdtemp(prefix="brontix-chromium-")
    o.add_argument("--user-data-dir=" + profile)
    for a in args:
        o.add_argument(a)
    o.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    d = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=o)
    resize(d, width, height)
    d.set_script_timeout(600)
    d.brontix_profile = profile
    return d


def resize(driver, width, height):
    """Makes the page's own area exactly width x height CSS pixels."""
    driver.set_window_size(width, height)
    inner = driver.execute_script("return [window.innerWidth, window.innerHeight]")
    if inner != [width, height]:
        driver.set_window_size(2 * width - inner[0], 2 * height - inner[1])


def close_browser(driver):
    """Ends the browser and removes its profile folder."""
    try:
        driver.quit()
    finally:
        shutil.rmtree(driver.brontix_profile, ignore_errors=True)


def open_game(driver, url, timeout=60):
    """Loads the page and waits until the program is running and its hooks are there."""
    driver.get(url)
    deadline = time.monotonic() + timeout
    while not driver.execute_script("return window.brontixReady === true"):
        if time.monotonic() > deadline:
            raise RuntimeError("the game did not start in the browser; its console:\n" + console(driver))
        time.sleep(0.05)


def share_game(cls, binary, site, width, height, page="/"):
    """From a test class's setUpClass: one server and one browser with the game open for all its
    cases, both closed after the last (or when the game does not start)."""
    cls.server = Server(binary, site)
    cls.addClassCleanup(cls.server.close)
    cls.driver = browser(width, height)
    cls.addClassCleanup(close_browser, cls.driver)
    open_game(cls.driver, cls.server.url + page)


def run_script(driver, text):
    """Runs a script in the page; (exit code, output)."""
    r = driver.execute_async_script(
        "const done = arguments[arguments.length - 1];"
        "window.brontixScript(arguments[0]).then(done, (e) => done({exitCode: -1, output: String(e)}));",
        text)
    return r["exitCode"], r["output"]


def screenshots(output):
    """The PNG bytes of each `screenshot NAME` in a script's output, by name."""
    shots = {}
    for m in re.finditer(r"^screenshot (\S+) data:image/png;base64,(\S+)$", output, re.M):
        shots[m.group(1)] = base64.b64decode(m.group(2))
    return shots


def console(driver):
    try:
        return "\n".join(e["message"] for e in driver.get_log("browser"))
    except Exception as e:  # the browser may be gone
        return "(no console: %s)" % e
