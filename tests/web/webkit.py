"""WebKit for the browser tests: WebKitGTK's MiniBrowser driven through its WebDriver
(Debian's webkit2gtk-driver) with Selenium, on the X display in DISPLAY (a private one:
run-on-display.sh). The page objects of browser.py drive it as they drive Chromium.

WebKit's WebDriver has neither a console log nor a script to run on every new document,
so the site is served with the tests' own scripts in it (browser.SiteServer's
test_scripts, TEST_SCRIPTS here): the held clock, and an error hook that the test reads."""
import os
import shutil
import tempfile

from selenium import webdriver
from selenium.webdriver.webkitgtk.options import Options

WEBKIT_DRIVER = '/usr/bin/WebKitWebDriver'
MINIBROWSER = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser'
HERE = os.path.dirname(os.path.abspath(__file__))
# What SiteServer puts into the page for this browser, in this order.
TEST_SCRIPTS = (os.path.join(HERE, 'held_clock.js'), os.path.join(HERE, 'error_hook.js'))


class WebKitBrowser:
    """MiniBrowser in automation mode, its window sized so that the page's viewport is
    `width` x `height`; its data (caches, the service worker) in a folder of its own."""

    def __init__(self, width=1024, height=768):
        if not os.environ.get('DISPLAY'):
            raise RuntimeError('WebKitGTK needs an X display: run the test through run-on-display.sh')
        for tool in (WEBKIT_DRIVER, MINIBROWSER):
            if not os.access(tool, os.X_OK):
                raise RuntimeError(f'{tool} not found (Debian: webkit2gtk-driver; make test-deps installs it)')
        self.profile = tempfile.mkdtemp(prefix='brolvent-webkit-')
        options = Options()
        options.binary_location = MINIBROWSER
        options.add_argument('--automation')
        # MiniBrowser keeps its data under XDG's folders: a fresh profile is fresh ones. The driver
        # and the browser it starts take them from the environment while the session opens; they
        # are put back at once, so that two browsers open at a time (two users) each keep their own.
        environment = {name: os.environ.get(name) for name in ('XDG_DATA_HOME', 'XDG_CACHE_HOME')}
        os.environ['XDG_DATA_HOME'] = os.path.join(self.profile, 'data')
        os.environ['XDG_CACHE_HOME'] = os.path.join(self.profile, 'cache')
        try:
            self.driver = webdriver.WebKitGTK(executable_path=WEBKIT_DRIVER, options=options,
                                              service_log_path=os.path.join(self.profile, 'driver.log'))
        except Exception:
            shutil.rmtree(self.profile, ignore_errors=True)
            raise
        finally:
            for name, value in environment.items():
                if value is None:
                    os.environ.pop(name, None)
                else:
                    os.environ[name] = value
        self.set_viewport(width, height)
        # The page whose failed files failed_requests() told last, and how many.
        self._document, self._told = None, 0

    def set_viewport(self, width, height):
        """Sizes the window so that the viewport (innerWidth x innerHeight) is width x height."""
        self.viewport = (width, height)
        driver = self.driver
        driver.set_window_size(width, height)
        inner = driver.execute_script('return [window.innerWidth, window.innerHeight]')
        if inner != [width, height]:
            driver.set_window_size(2 * width - inner[0], 2 * height - inner[1])

    def hold_clock(self):
        """The clock is held by the served page itself (TEST_SCRIPTS): nothing to do here."""

    def console_errors(self):
        """What the error hook gathered in the page shown now."""
        return self.driver.execute_script(
            'return window.brolventTestErrors ? window.brolventTestErrors() : ["no error hook in the page"]')

    def failed_requests(self):
        """The files of the page shown now that failed to load since the last call, as (URL, why), as
        the error hook saw them: WebKit's WebDriver logs no requests, so neither a fetch of the page's
        that failed nor a page left before the call is told (the server's log has those that reached it)."""
        document, notes = self.driver.execute_script(
            'return [performance.timeOrigin, window.brolventTestErrors ? window.brolventTestErrors() : []]')
        if document != self._document:
            self._document, self._told = document, 0
        notes, self._told = notes[self._told:], len(notes)
        return [(url, f'{element} failed to load') for element, _, url in
                (note.partition(' failed to load: ') for note in notes) if url]

    def quit(self):
        try:
            self.driver.quit()
        finally:
            shutil.rmtree(self.profile, ignore_errors=True)
