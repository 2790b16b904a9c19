"""The page's start in headless Chromium when its files come late or not at all: a module, script or
sheet of pictures that is missing or arrives as another kind of file, and a browser without
WebAssembly, get the page's words for it under the splash, shown and announced, and never a blank
page; a module that comes late keeps the splash up, whatever the user does, until the calculator is
ready.

Each case has a server of its own (a new origin, so no service worker of another case answers).

Run as CTest does, from this folder:
    BROLVENT_SITE=../../build-web/site /usr/bin/python3 -m unittest -v test_start
"""
import os
import threading
import unittest

from browser import READY_MARK, STATE_SECONDS, Browser, Page, SiteServer, _QuietHandler, setting, site_file, wait_for


class FaultyHandler(_QuietHandler):
    """Serves the site, but a path named in the server's `faults` as its fault says."""

    def do_GET(self):
        fault = self.server.faults.get(self.path.split('?', 1)[0])
        if fault is None:
            super().do_GET()
        else:
            fault(self)

    def serve_as(self, name, content_type):
        with open(os.path.join(self.directory, name), 'rb') as source:
            self._send(source.read(), content_type)


def missing(handler):
    handler.send_error(404)


def sent_as(content_type, name=None):
    return lambda handler: handler.serve_as(name or handler.path.lstrip('/'), content_type)


# What a visitor's browser meets, and what the server or the browser does to the page's files (by
# the names they have before the site names them after their contents).
# On a desktop's screen unless a phone's is given (no script then scales the splash to it).
DESKTOP = (1024, 768, False)
PHONE = (390, 844, True)
CANNOT_START = [
    ('the module missing', {'brolvent.wasm': missing}, None, DESKTOP),
    ('the module missing, on a phone', {'brolvent.wasm': missing}, None, PHONE),
    ('the script missing', {'brolvent.js': missing}, None, DESKTOP),
    ('the script missing, on a phone', {'brolvent.js': missing}, None, PHONE),
    ('the script sent as plain text', {'brolvent.js': sent_as('text/plain')}, None, DESKTOP),
    ('the sheet of pictures missing', {'pictures.svg': missing}, None, DESKTOP),
    # A host that answers every unknown path with its front page.
    ('the module answered by the front page', {'brolvent.wasm': sent_as('text/html', 'index.html')}, None,
     DESKTOP),
    ('a browser without WebAssembly', {}, 'delete window.WebAssembly;', DESKTOP),
]

# The message, the splash and the calculator as shown.
STATE = '''
const message = document.getElementById('loadError');
const splash = document.getElementById('frmSplash').getBoundingClientRect();
const box = message.getBoundingClientRect();
const shown = e => e.getClientRects().length > 0 && getComputedStyle(e).visibility !== 'hidden';
return {text: message.innerText.trim(), words: message.dataset.text, role: message.getAttribute('role'),
        shown: shown(message), splash: shown(document.getElementById('frmSplash')),
        calculator: shown(document.getElementById('frmMain')),
        below: box.top >= splash.bottom - 0.5, inside: box.left >= -0.5 && box.bottom <= innerHeight + 0.5
          && box.right <= document.documentElement.clientWidth + 0.5,
        ready: performance.getEntriesByName(arguments[0]).length > 0};
'''


class Start(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.site = setting('BROLVENT_SITE')
        cls.browser = Browser()
        cls.browser.hold_clock()

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()

    def serve(self, faults):
        """The site with `faults` ({file: fault}) served for its files."""
        server = SiteServer(self.site, handler_class=FaultyHandler)
        server._server.faults = {'/' + site_file(self.site, name): fault for name, fault in faults.items()}
        self.addCleanup(server.stop)
        return Page(self.browser, server.url)

    def state(self, page):
        return page.driver.execute_script(STATE, READY_MARK)

    def try_to_go_on(self, page):
        """What a user does at a splash that stays: waits out its time, presses a key, clicks it."""
        splash_ms = int(page.el('frmSplash').get_attribute('data-timeout-ms'))
        page.advance_clock(splash_ms)
        page.keys('x')
        page.el('frmSplash').click()
        page.settle()

    def test_says_why_the_calculator_cannot_start(self):
        driver = self.browser.driver
        for what, faults, before_page, (width, height, mobile) in CANNOT_START:
            with self.subTest(what):
                driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride', {
                    'width': width, 'height': height, 'deviceScaleFactor': 1, 'mobile': mobile})
                page = self.serve(faults)
                script = None
                if before_page:
                    script = driver.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument',
                                                    {'source': before_page})['identifier']
                try:
                    driver.get(page.url)
                    wait_for(driver, lambda _: self.state(page)['text'], f'the message, with {what}')
                    self.try_to_go_on(page)
                    state = self.state(page)
                finally:
                    if script is not None:
                        driver.execute_cdp_cmd('Page.removeScriptToEvaluateOnNewDocument', {'identifier': script})
                self.assertTrue(state['words'], 'the page carries no words for a failed start')
                self.assertEqual(state['text'], state['words'], what)
                # Announced as it appears, seen under the splash, wholly on the screen.
                self.assertEqual(state['role'], 'alert', what)
                self.assertTrue(state['shown'], f'{what}: the message is not shown: {state}')
                self.assertTrue(state['below'] and state['inside'], f'{what}: {state}')
                self.assertTrue(state['splash'], f'{what}: the splash went: {state}')
                self.assertFalse(state['calculator'], f'{what}: {state}')
                self.assertFalse(state['ready'], f'{what}: {state}')

    def test_the_splash_stays_until_the_calculator_is_ready(self):
        self.browser.set_viewport(1024, 768)
        asked = threading.Event()
        release = threading.Event()

        def late(handler):
            asked.set()
            release.wait(STATE_SECONDS)
            _QuietHandler.do_GET(handler)

        page = self.serve({'brolvent.wasm': late})
        self.addCleanup(release.set)
        page.driver.get(page.url)
        wait_for(page.driver, lambda _: asked.is_set() and page.shown('frmSplash'), 'the splash, the module asked for')
        # Its time over, a key and a click: the splash stays, with nothing under it.
        self.try_to_go_on(page)
        state = self.state(page)
        self.assertTrue(state['splash'], f'the splash went before the calculator was ready: {state}')
        self.assertFalse(state['calculator'], state)
        self.assertFalse(state['ready'], state)
        self.assertEqual(state['text'], '', state)
        # The module arrives: the calculator takes the splash's place by itself, and works.
        release.set()
        page.wait_calculator()
        self.assertEqual(self.state(page)['text'], '')
        page.choose_lens_type('lblHO')
        self.assertTrue(page.list_items('cboAdd'), 'the ADD list is empty')


if __name__ == '__main__':
    unittest.main()
