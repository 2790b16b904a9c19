"""The browser edition in WebKit (WebKitGTK's MiniBrowser through its WebDriver): the typical
uses of tests/cases/typical-use.json by mouse, as test_page.Typical runs them in Chromium,
with no error in the page and no failed request.

Run as CTest does, from this folder (WebKitGTK needs an X display: run-on-display.sh gives
it a private one):
    BROLVENT_SITE=../../build-web/site BROLVENT_CASES=../cases/typical-use.json \\
    ./run-on-display.sh /tmp/xvfb.log /usr/bin/python3 -m unittest -v test_webkit
"""
import json
import unittest

from browser import Page, SiteServer, setting, wait_for
from webkit import TEST_SCRIPTS, WebKitBrowser

# A lens type's code in the case file names its selector here.
SELECTORS = {'T': 'lblTOffice', 'H': 'lblHO'}


class WebKit(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = SiteServer(setting('BROLVENT_SITE'), test_scripts=TEST_SCRIPTS)
        try:
            cls.browser = WebKitBrowser(1024, 768)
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

    def test_typical_use_shows_shift_and_readings(self):
        with open(setting('BROLVENT_CASES'), encoding='utf-8') as source:
            cases = json.load(source)['typical_use']
        page = self.page
        for case in cases:
            with self.subTest(case['name']):
                page.start()
                # The clock is held from the page's first script on: the splash waited for the key.
                self.assertEqual(page.clock(), 0)
                page.use(SELECTORS[case['lens_type']], case['add'], case['right_sphere'],
                         case['left_sphere'], case['range'])
                expected = [case['shift'], case['right_reading'], case['left_reading']]
                wait_for(page.driver, lambda _: page.results() == expected,
                         f'the results {expected}; shown: {page.results()}')
                self.assertEqual(page.enabled_ranges(), case['enabled_ranges'])
                self.assertEqual(self.browser.console_errors(), [])
        self.assertEqual([request for request in self.server.requests if request[1] >= 400], [])


if __name__ == '__main__':
    unittest.main()
