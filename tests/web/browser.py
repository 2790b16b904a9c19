"""The browser tests' and the benchmark's shared steps: the site served from a thread,
headless Chromium with a fresh profile, and the page's controls as a user reaches them."""
import functools
import http.server
import json
import os
import re
import unittest
import shutil
import sys
import tempfile
import threading
import time

from selenium import webdriver
from selenium.common.exceptions import JavascriptException, TimeoutException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

CHROMIUM = '/usr/bin/chromium'
CHROMEDRIVER = '/usr/bin/chromedriver'
READY_MARK = 'brolvent-ready'
SOFTWARE_PAGE = 'https://www.quillmark.example/software'
# The longest a step waits for a state the page reaches by itself (its module compiled, a
# result shown, a tab opened): generous, as a busy machine may be slow; a state reached
# sooner ends the wait at once.
STATE_SECONDS = 60
# The tests' clock for the page (Browser.hold_clock), kept beside the tests: the site never carries it.
HELD_CLOCK = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'held_clock.js')
# What the tests read from the page in one call each, shared with firefox.mjs (probe()).
PROBES = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'probes.js')

# What a static host sends for each kind of file the site holds; the page's module,
# worker and WebAssembly are refused under any other type.
CONTENT_TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.mjs': 'text/javascript; charset=utf-8',
    '.json': 'application/json',
    '.webmanifest': 'application/manifest+json',
    '.wasm': 'application/wasm',
    '.svg': 'image/svg+xml',
    '.woff2': 'font/woff2',
    '.png': 'image/png',
    '.ico': 'image/x-icon',
}


# A file of the site named after its contents, as web/hash-names.py names them: <stem>.<hash>.<ext>.
NAMED = re.compile(r'(?P<stem>[^.]+)\.[0-9a-f]{16}(?P<ext>\.[^.]+)')

# Where SiteServer serves the test scripts it puts into the page; the site has no such folder.
TEST_SCRIPTS_PATH = '/.brolvent-tests/'


def setting(name):
    """A setting CTest gives a test through its environment."""
    value = os.environ.get(name)
    if not value:
        raise RuntimeError(f'{name} is not set: CTest sets it (tests/web/CMakeLists.txt)')
    return value


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = CONTENT_TYPES

    def log_message(self, format, *args):  # noqa: A002 - the base class's name
        pass

    def do_GET(self):
        scripts = self.server.test_scripts
        path = self.path.split('?', 1)[0]
        if scripts and path in ('/', '/index.html'):
            with open(os.path.join(self.directory, 'index.html'), encoding='utf-8') as page:
                html = page.read()
            tags = ''.join(f'<script src="{TEST_SCRIPTS_PATH}{name}"></script>' for name in scripts)
            self._send(html.replace('<head>', '<head>' + tags, 1).encode('utf-8'), CONTENT_TYPES['.html'])
        elif scripts and path.startswith(TEST_SCRIPTS_PATH) and path[len(TEST_SCRIPTS_PATH):] in scripts:
            with open(scripts[path[len(TEST_SCRIPTS_PATH):]], 'rb') as script:
                self._send(script.read(), CONTENT_TYPES['.js'])
        else:
            super().do_GET()

    def _send(self, body, content_type):
        self.send_response(200)
        self.send_header('Content-Type', content_type)
        self.send_header('Content-Length', str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def send_response(self, code, message=None):
        self.server.requests.append((self.path, code))
        super().send_response(code, message)

    def end_headers(self):
        if self.server.cache_control:
            self.send_header('Cache-Control', self.server.cache_control)
        super().end_headers()


class _SiteHTTPServer(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        # A browser that quits or navigates away mid-transfer closes its connection:
        # routine, not a fault of the site. Anything else is still reported.
        if not isinstance(sys.exc_info()[1], ConnectionError):
            super().handle_error(request, client_address)


class SiteServer:
    """A folder served on 127.0.0.1 at a free port, from a thread, as a static host
    would serve it; `requests` lists every path asked for with its status.

    `test_scripts` (a list of files) go into the page's <head> ahead of its own scripts,
    for a browser that a test cannot give a script to run on every new document (WebKit's
    WebDriver): the held clock, the error hook. Empty, the site is served as it is.
    `handler_class`, a subclass of the usual handler, serves some files otherwise (a test's faults).
    `cache_control` goes with every answer as its Cache-Control; without it, a file goes with its
    Last-Modified alone, which a browser's HTTP cache may take to keep it a while without asking."""

    def __init__(self, folder, test_scripts=(), handler_class=None, cache_control=None):
        if not os.path.isfile(os.path.join(folder, 'index.html')):
            raise RuntimeError(f'{folder} holds no index.html: build the page first')
        self.folder = folder
        handler = functools.partial(handler_class or _QuietHandler, directory=folder)
        self._server = _SiteHTTPServer(('127.0.0.1', 0), handler)
        self._server.requests = []
        self._server.test_scripts = {os.path.basename(script): script for script in test_scripts}
        self._server.cache_control = cache_control
        self.requests = self._server.requests
        self.url = f'http://127.0.0.1:{self._server.server_address[1]}/'
        self._thread = threading.Thread(target=self._server.serve_forever, daemon=True)
        self._thread.start()

    def stop(self):
        if self._thread is not None:
            self._server.shutdown()
            self._server.server_close()
            self._thread.join()
            self._thread = None


class Browser:
    """Headless Chromium with a profile of its own, removed on quit; or with the folder
    `profile` given, which stays (a user's second visit opens the browser on the first one's).
    The viewport is set through DevTools, so its size is the page's and not the window's.
    With `network_log`, the page's requests are logged, for failed_requests()."""

    def __init__(self, width=1024, height=768, extra_arguments=(), profile=None, network_log=False):
        self._own_profile = profile is None
        self.profile = tempfile.mkdtemp(prefix='brolvent-chromium-') if profile is None else profile
        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        for argument in ('--headless=new', '--no-sandbox', f'--user-data-dir={self.profile}',
                         '--no-first-run', '--no-default-browser-check', '--disable-extensions',
                         '--disable-background-networking', '--disable-component-update',
                         '--disable-sync', '--force-device-scale-factor=1',
                         '--window-size=1400,1100',
                         # Nothing but this machine's own server is ever reached: the
                         # maker's page opens in a new tab but resolves nowhere.
                         '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1',
                         *extra_arguments):
            options.add_argument(argument)
        options.set_capability('goog:loggingPrefs', {'browser': 'ALL', **({'performance': 'ALL'} if network_log else {})})
        try:
            self.driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
        except Exception:
            self._remove_profile()
            raise
        self.set_viewport(width, height)
        self._urls = {}

    def _remove_profile(self):
        if self._own_profile:
            shutil.rmtree(self.profile, ignore_errors=True)

    def set_viewport(self, width, height):
        self.viewport = (width, height)
        self.driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride', {
            'width': width, 'height': height, 'deviceScaleFactor': 1, 'mobile': False})

    def hold_clock(self):
        """From the next page loaded in this tab on, the page's timers wait for Page.advance_clock:
        the splash stays and the advertisement keeps its picture however long a test takes."""
        with open(HELD_CLOCK, encoding='utf-8') as source:
            self.driver.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument', {'source': source.read()})

    def quit(self):
        try:
            self.driver.quit()
        finally:
            self._remove_profile()

    def console_errors(self):
        return [entry['message'] for entry in self.driver.get_log('browser')
                if entry['level'] == 'SEVERE']

    def failed_requests(self):
        """The pages' requests over HTTP that failed or got an answer of 400 or more since the last
        call, as (URL, why); one cancelled by leaving its page is not counted, nor are the browser's
        own pages' (its new tab's). Needs `network_log`."""
        failed = []
        for entry in self.driver.get_log('performance'):
            message = json.loads(entry['message'])['message']
            method, params = message['method'], message.get('params', {})
            if method == 'Network.requestWillBeSent' and params['request']['url'].startswith('http'):
                self._urls[params['requestId']] = params['request']['url']
            elif method == 'Network.responseReceived' and params['requestId'] in self._urls:
                if params['response']['status'] >= 400:
                    failed.append((params['response']['url'], f'HTTP {params["response"]["status"]}'))
            elif method == 'Network.loadingFailed' and params['requestId'] in self._urls and not params.get('canceled'):
                failed.append((self._urls[params['requestId']], params['errorText']))
        return failed


def named_as(files, name):
    """The name among `files` of the site's file `name` (brolvent.js, pictures.svg), which the site
    names after its contents (NAMED)."""
    stem, ext = os.path.splitext(name)
    found = [file for file in files if (match := NAMED.fullmatch(file)) and match.group('stem', 'ext') == (stem, ext)]
    if len(found) != 1:
        raise RuntimeError(f'{len(found)} files named as {name}: {found}')
    return found[0]


def site_file(site, name):
    """The name of the site's file `name` (brolvent.js: brolvent.<hash>.js) in the folder `site`."""
    return named_as(os.listdir(site), name)


def wait_for(driver, condition, what, seconds=STATE_SECONDS):
    """Waits until `condition(driver)` is true and returns its value; fails naming `what`."""
    try:
        return WebDriverWait(driver, seconds, poll_frequency=0.05).until(condition)
    except TimeoutException:
        raise AssertionError(f'waited {seconds} s for {what}') from None


def probe(driver, name, *args):
    """Runs the probe `name` of probes.js in the page with `args` and returns what it resolves to."""
    with open(PROBES, encoding='utf-8') as source:
        probes = source.read()
    answer = driver.execute_async_script(
        probes + '\nconst done = arguments[arguments.length - 1];'
        'Promise.resolve().then(() => probes[arguments[0]](...arguments[1]))'
        '.then(value => done({value}), error => done({error: String(error)}));', name, list(args))
    if 'error' in answer:
        raise AssertionError(f'the probe {name} failed in the page: {answer["error"]}')
    return answer.get('value')


def element_id(name):
    """The page's element id of a layout table's control: Command1(0) -> Command1_0."""
    return name.replace('(', '_').replace(')', '')


class Page:
    """The calculator page in one browser tab, driven as a user drives it."""

    def __init__(self, browser, url):
        self.browser = browser
        self.driver = browser.driver
        self.url = url

    # Loading and the splash.

    def load(self):
        """Opens the page afresh and waits until it is ready behind its splash."""
        self.driver.get(self.url)
        self.wait_ready()

    def wait_ready(self):
        wait_for(self.driver, lambda d: d.execute_script(
            'return performance.getEntriesByName(arguments[0]).length > 0', READY_MARK),
            f'the page\'s "{READY_MARK}" mark')
        wait_for(self.driver, lambda _: self.shown('frmSplash'), 'the splash')

    def start(self):
        """Opens the page and dismisses the splash with a character key, as a user in a hurry does."""
        self.load()
        self.keys('x')
        self.wait_calculator()

    def wait_calculator(self):
        wait_for(self.driver, lambda _: self.shown('frmMain') and not self.shown('frmSplash'),
                 'the calculator in place of the splash')

    # The page's clock, where the browser holds it (Browser.hold_clock).

    def advance_clock(self, ms):
        """Moves the page's held clock on by `ms`, running the timers that fall due; returns its time."""
        return self.driver.execute_script('return brolventTestClock.advance(arguments[0])', ms)

    def clock(self):
        return self.driver.execute_script('return brolventTestClock.now()')

    def settle(self):
        """Returns once the page has handled everything sent to it so far and drawn it: its
        event loop has come round to a second animation frame since."""
        self.driver.execute_async_script(
            'const done = arguments[arguments.length - 1];'
            'requestAnimationFrame(() => requestAnimationFrame(() => done()))')

    # Reading the page.

    def el(self, name):
        return self.driver.find_element(By.ID, element_id(name))

    def shown(self, name):
        """Whether the control is rendered: neither it nor a container is hidden."""
        return self.driver.execute_script(
            'const e = document.getElementById(arguments[0]);'
            'return e !== null && e.getClientRects().length > 0 && getComputedStyle(e).visibility !== "hidden";',
            element_id(name))

    def text(self, name):
        return self.driver.execute_script(
            'return document.getElementById(arguments[0]).textContent.trim()', element_id(name))

    def visible_text(self, name):
        """The text as rendered: parts kept only for measuring are left out."""
        return self.driver.execute_script(
            'return document.getElementById(arguments[0]).innerText.trim()', element_id(name))

    def results(self):
        """Shift, right reading, left reading, as shown."""
        return [self.text(name) for name in ('lblShift', 'lblReadingR', 'lblReadingL')]

    def list_input(self, name):
        return self.el(name).find_element(By.CSS_SELECTOR, 'input')

    def list_text(self, name):
        return self.list_input(name).get_attribute('value')

    def list_items(self, name):
        return self.driver.execute_script(
            'return Array.from(document.getElementById(arguments[0])'
            '.querySelectorAll("[role=option]"), o => o.textContent.trim())', element_id(name))

    def enabled_ranges(self):
        """'1' for each enabled range button, '0' for each disabled one, as the desktop tests write it."""
        return self.driver.execute_script(
            'return [0, 1, 2, 3, 4, 5].map(i => document.getElementById("Command1_" + i))'
            '.map(b => b.disabled || b.getAttribute("aria-disabled") === "true" ? "0" : "1").join("")')

    def focused(self):
        """The focused control's layout name: the data-name of the focused element or its nearest holder;
        for a control outside the window (the order's actions), its id."""
        return self.driver.execute_script(
            'const e = document.activeElement;'
            'const named = e && e.closest("[data-name]");'
            'return named ? named.dataset.name : (e ? e.id || e.tagName : null);')

    def checked(self, name):
        return self.el(name).get_attribute('aria-checked') == 'true'

    # Acting as a user.

    def keys(self, *keys):
        """Keys to whatever has the focus, as a keyboard sends them."""
        ActionChains(self.driver).send_keys(*keys).perform()

    def chord(self, modifier, key):
        """A key pressed with a modifier held: each key of an action chain is let go before the next."""
        ActionChains(self.driver).key_down(modifier).send_keys(key).key_up(modifier).perform()

    def alt(self, letter):
        self.chord(Keys.ALT, letter)

    def click(self, name):
        self.el(name).click()

    def choose_lens_type(self, selector):
        self.click(selector)
        wait_for(self.driver, lambda _: self.shown('cboAdd'), 'the calculator after the lens-type choice')

    def pick(self, name, value):
        """Picks `value` from the list's popup, as a mouse does."""
        holder = self.el(name)
        holder.find_element(By.CSS_SELECTOR, 'button').click()
        wait_for(self.driver, lambda _: self.driver.execute_script(
            'const l = document.getElementById(arguments[0]).querySelector("[role=listbox]");'
            'return l !== null && l.getClientRects().length > 0;', element_id(name)), f'the popup list of {name}')
        options = holder.find_elements(By.XPATH, f'.//*[@role="option"][normalize-space(.)="{value}"]')
        if not options:
            raise AssertionError(f'{name} offers no item {value!r}: {self.list_items(name)}')
        options[0].click()
        wait_for(self.driver, lambda _: self.list_text(name) == value, f'{name} showing {value}')

    def type_into(self, name, text):
        """Replaces the list's text by typing it, key by key."""
        self.list_input(name).click()
        self.select_all()
        self.keys(Keys.BACKSPACE)
        if text:
            self.keys(text)

    def paste_into(self, name, text):
        """Replaces the list's text at once, as pasting does (one input event): for long texts."""
        self.list_input(name).click()
        self.select_all()
        self.driver.execute_cdp_cmd('Input.insertText', {'text': text})

    def select_all(self):
        self.chord(Keys.CONTROL, 'a')

    def press_range(self, index):
        self.click(f'Command1({index})')

    def use(self, selector, add, right, left, range_index):
        """The typical use by mouse: a lens type, an ADD and both spheres from the popups, a range."""
        self.choose_lens_type(selector)
        self.pick('cboAdd', add)
        self.pick('cboRSph', right)
        self.pick('cboLSph', left)
        self.press_range(range_index)
        return self.results()

    def run_script_file(self, path):
        """Runs a script file in the page (a tool the test injects), as a classic script would."""
        with open(path, encoding='utf-8') as source:
            try:
                self.driver.execute_script(source.read())
            except JavascriptException as error:
                raise AssertionError(f'{path} did not run in the page: {error.msg}') from None


class SiteTest(unittest.TestCase):
    """One served site and one browser for every test of a class, the page's clock held
    unless the class says otherwise."""

    hold_clock = True
    # Scripts the test server puts into the page it serves (see SiteServer).
    test_scripts = ()

    @classmethod
    def open_browser(cls):
        return Browser()

    @classmethod
    def setUpClass(cls):
        cls.server = SiteServer(setting('BROLVENT_SITE'), test_scripts=cls.test_scripts)
        try:
            cls.browser = cls.open_browser()
            if cls.hold_clock:
                cls.browser.hold_clock()
        except Exception:
            cls.server.stop()
            raise
        cls.page = Page(cls.browser, cls.server.url)

    @classmethod
    def tearDownClass(cls):
        try:
            cls.browser.quit()
        finally:
            cls.server.stop()
