"""The browser edition in WebKit (WebKitGTK's MiniBrowser through its WebDriver), with the
Chromium tests' own steps where they apply:

- WebKit: the typical uses of tests/cases/typical-use.json by mouse, as test_page.Typical runs
  them, with no error in the page and no failed request. Each use copies its order, by Ctrl+C and
  by "Copy order", and the X display's CLIPBOARD selection, where WebKitGTK puts it, is read back
  with xclip (test_order.Copy does it in Chromium); Ctrl+C before the range press copies nothing.
- WebKitKeyboard: test_page.KeysAlone, each typical use by keys alone.
- WebKitLayout: test_page.LayoutCheck at full size and in the touch layout (a 360-px viewport), every
  box within half a pixel of layout.json.
- WebKitOffline: test_page.Offline, the page loaded and used with the server stopped.
- WebKitLanguage: the page in French (test_languages.Use's typical use of tests/cases/languages.json),
  its order copied, and switched to English and back by the chooser, nothing but the texts changing.
- WebKitUpdate: test_update.Update, build A then build B deployed; each user ends up on B whole.

The last two serve a copy of the site with the tests' scripts in its page and its service worker
written again to keep them (builds.site_with_test_scripts): a page changed on the fly by the
server, as for the others, is not the one the worker checks against its hashes, so its install
fails and nothing works offline.

Run as CTest does, from this folder (WebKitGTK needs an X display: run-on-display.sh gives
it a private one):
    BROLVENT_SITE=../../build-web/site BROLVENT_LAYOUT=../../build-web/web/layout.json \\
    BROLVENT_CASES=../cases/typical-use.json BROLVENT_CMAKE=cmake \\
    BROLVENT_SW_TEMPLATE=../../build-web/web/sw.js BROLVENT_SW_WRITER=../../web/service-worker.cmake \\
    ./run-on-display.sh /tmp/xvfb.log /usr/bin/python3 -m unittest -v test_webkit
"""
import json
import os
import shutil
import subprocess
import tempfile
import unittest

from selenium.webdriver.common.keys import Keys

import test_page
import test_update
from browser import SiteServer, SiteTest, setting, wait_for
from builds import site_with_test_scripts
from test_order import SENTINEL, order_items, order_text
from webkit import TEST_SCRIPTS, WebKitBrowser

# A lens type's code in the case file names its selector here.
SELECTORS = {'T': 'lblTOffice', 'H': 'lblHO'}
XCLIP = ['xclip', '-selection', 'clipboard']


def clipboard_text():
    """The CLIPBOARD selection of the display in DISPLAY as text; None while no client holds one."""
    read = subprocess.run([*XCLIP, '-o'], capture_output=True, text=True, timeout=60, check=False)
    return read.stdout if read.returncode == 0 else None


class WebKitSiteTest(SiteTest):
    """The site served with the tests' scripts in its page, to one MiniBrowser for the class."""
    # The server's scripts hold the clock: WebKit's driver runs none ahead of the page.
    hold_clock = False
    test_scripts = TEST_SCRIPTS
    viewport = (1024, 768)

    @classmethod
    def open_browser(cls):
        return WebKitBrowser(*cls.viewport)


class WebKit(WebKitSiteTest):
    def put_sentinel(self):
        """Puts the sentinel on the clipboard from an X client of the test's own, which holds it
        until another client (the browser) takes the selection.

        Where an earlier holder of ours still has it, it stays: a new one would take the selection
        at some moment after its start, which the sentinel read back cannot show, and a change of
        owner while the page writes makes WebKit refuse the write (NotAllowedError)."""
        if clipboard_text() == SENTINEL:
            return
        holder = subprocess.Popen([*XCLIP, '-i', '-quiet'], stdin=subprocess.PIPE,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, text=True)
        self.addCleanup(self._stop, holder)
        holder.stdin.write(SENTINEL)
        holder.stdin.close()
        wait_for(self.page.driver, lambda _: clipboard_text() == SENTINEL, 'the sentinel on the clipboard')

    @staticmethod
    def _stop(holder):
        if holder.poll() is None:
            holder.terminate()
        holder.wait(timeout=60)

    def copied(self, how):
        """Copies the order `how` and returns the clipboard's text once it is no longer the sentinel."""
        self.put_sentinel()
        if how == 'Ctrl+C':
            # Ctrl+C copies the order where no text is selected; WebKit may leave a picked list's
            # text selected (its click on a button does not move the focus), which the key copies.
            self.page.driver.execute_script('document.getSelection().removeAllRanges(); '
                                            'document.activeElement.blur();')
            self.page.chord(Keys.CONTROL, 'c')
        else:
            self.page.click('copyOrder')
        try:
            return wait_for(self.page.driver, lambda _: (text := clipboard_text()) != SENTINEL and text,
                            f'the order on the clipboard after {how}')
        except AssertionError as error:
            # Whether the page found its write refused, or never got to write.
            said = self.page.driver.execute_script(
                'const m = document.getElementById("orderMessage"); return m.hidden ? null : m.textContent;')
            raise AssertionError(f'{error}; the page said {said!r}, errors: {self.browser.console_errors()}') from None

    def test_typical_use_shows_shift_and_readings(self):
        with open(setting('BROLVENT_CASES'), encoding='utf-8') as source:
            cases = json.load(source)['typical_use']
        page = self.page
        for case in cases:
            with self.subTest(case['name']):
                page.start()
                # The clock is held from the page's first script on: the splash waited for the key.
                self.assertEqual(page.clock(), 0)
                page.choose_lens_type(SELECTORS[case['lens_type']])
                page.pick('cboAdd', case['add'])
                page.pick('cboRSph', case['right_sphere'])
                page.pick('cboLSph', case['left_sphere'])
                # No order yet: Ctrl+C is the browser's, which has nothing selected to copy.
                self.put_sentinel()
                page.chord(Keys.CONTROL, 'c')
                page.settle()
                self.assertEqual(clipboard_text(), SENTINEL, 'Ctrl+C before a press changed the clipboard')
                page.press_range(case['range'])
                expected = [case['shift'], case['right_reading'], case['left_reading']]
                wait_for(page.driver, lambda _: page.results() == expected,
                         f'the results {expected}; shown: {page.results()}')
                self.assertEqual(page.enabled_ranges(), case['enabled_ranges'])
                for how in ('Ctrl+C', 'click'):
                    self.assertEqual(self.copied(how), order_text(order_items(case)), f'the order copied by {how}')
                self.assertEqual(self.browser.console_errors(), [])
        self.assertEqual([request for request in self.server.requests if request[1] >= 400], [])


class WebKitKeyboard(test_page.KeysAlone, WebKitSiteTest):
    pass


class WebKitLanguage(WebKit):
    def test_typical_use_in_french(self):
        import test_languages
        case, languages = test_languages.language_cases()
        french = languages['fr']
        page = self.page
        page.driver.get(f'{self.server.url}?lang=fr')
        page.wait_ready()
        test_languages.wait_language(page, 'fr')
        # The switches below keep French in the page's storage: the next test of this browser
        # starts as a first visitor does, in the browser's language.
        self.addCleanup(page.driver.execute_script, 'localStorage.clear()')
        self.assertEqual(page.text('lblWarning'), french['captions']['lblWarning'])
        page.keys('x')
        page.wait_calculator()
        self.assertEqual(test_page.use(page, case), test_page.results(case))
        button = f'Command1({case["range"]})'
        self.assertEqual(page.el(button).get_attribute('aria-label'), french['names'][button])
        for name in ('lblShift', 'lblReadingR', 'lblReadingL'):
            self.assertEqual(page.el(name).get_attribute('aria-label'), french['names'][name])
        version = setting('BROLVENT_VERSION')
        lines = [line.replace('{version}', version) for line in french['order']]
        # WebKitGTK's plain-text clipboard gives a no-break space as a space (the page hands it
        # U+00A0 before each French colon, as Chromium's and Firefox's tests read back).
        self.assertEqual(self.copied('click').splitlines(), [line.replace('\u00a0', ' ') for line in lines])
        snapshot = 'return [document.documentElement.outerHTML, ...[...document.querySelectorAll("input")].map(i => i.value)]'
        page.settle()
        before = page.driver.execute_script(snapshot)
        for code in ('en', 'fr'):
            test_languages.choose(page, code)
        page.settle()
        self.assertEqual(page.driver.execute_script(snapshot), before)
        self.assertEqual(self.browser.console_errors(), [])


class WebKitLayout(test_page.LayoutCheck, WebKitSiteTest):
    viewport = (1280, 1024)


def site_for_worker(folder):
    """The site with the tests' scripts in its page and kept by its worker, in `folder`/site."""
    return site_with_test_scripts(setting('BROLVENT_SITE'), os.path.join(folder, 'site'), TEST_SCRIPTS)


class WebKitOffline(test_page.Offline):
    def open_browser(self):
        return WebKitBrowser(1024, 768)

    def serve(self):
        folder = tempfile.mkdtemp(prefix='brolvent-webkit-offline-')
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        return SiteServer(site_for_worker(folder))


class WebKitUpdate(test_update.Update):
    @classmethod
    def open_browser(cls):
        return WebKitBrowser(1024, 768)

    @classmethod
    def source_site(cls, folder):
        return site_for_worker(folder)


if __name__ == '__main__':
    unittest.main()
