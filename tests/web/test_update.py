"""A new build reaching the page's users whole, in headless Chromium: build A is deployed to a
served folder and visited, then build B, and each user ends up running B and nothing but B.

The two builds are the built site with a mark of their own in a visible text (the page's title),
the script, the module (a text of the range buttons' descriptions) and the sheet of pictures
(pictures.svg, whose advertisement pictures load later), each with its service worker written
again by web/service-worker.cmake, so that they differ as two real builds do (builds.py). The
page in use must show the same build's mark in all three at every load.

Each row deploys with other file times, as copies with kept times or fresh uploads give them
(a server's Last-Modified, which a browser's HTTP cache goes by).

Run as CTest does, from this folder:
    BROLVENT_SITE=../../build-web/site BROLVENT_CASES=../cases/typical-use.json \\
    BROLVENT_SW_TEMPLATE=../../build-web/web/sw.js BROLVENT_SW_WRITER=../../web/service-worker.cmake \\
    BROLVENT_CMAKE=cmake /usr/bin/python3 -m unittest -v test_update
"""
import json
import os
import shutil
import tempfile
import unittest

from browser import STATE_SECONDS, Browser, Page, SiteServer, probe, setting, wait_for
from builds import deploy, make_build

SELECTORS = {'T': 'lblTOffice', 'H': 'lblHO'}


class Update(unittest.TestCase):
    @classmethod
    def open_browser(cls):
        """A browser with a fresh profile, the page's clock held: a new user."""
        browser = Browser()
        browser.hold_clock()
        return browser

    @classmethod
    def source_site(cls, folder):
        """The site the two builds are made from (`folder` is the test's scratch folder)."""
        return setting('BROLVENT_SITE')

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix='brolvent-update-')
        site = cls.source_site(cls.folder)
        cls.builds = {}
        for mark in 'AB':
            path = os.path.join(cls.folder, mark)
            cls.builds[mark] = (path, make_build(site, path, mark))
        cls.files = sorted(os.listdir(cls.builds['A'][0]))
        with open(setting('BROLVENT_CASES'), encoding='utf-8') as source:
            cls.case = json.load(source)['typical_use'][0]

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder, ignore_errors=True)

    def start(self, page):
        """Loads the page afresh, dismisses the splash and answers the build marks of what runs."""
        page.start()
        return probe(page.driver, 'marks')

    def wait_controlled(self, page):
        wait_for(page.driver, lambda d: probe(d, 'controlled'), 'the service worker in charge of the page')

    def cached_builds(self, driver):
        return probe(driver, 'cacheNames')

    def test_every_user_ends_up_on_the_new_build_whole(self):
        rows = [
            # (what, days old: build A's files, build B's files)
            ('A 10 days old, B uploaded fresh', 10, 0),
            ('A fresh, B copied with older times than A', 0, 20),
        ]
        for what, a_age, b_age in rows:
            with self.subTest(what):
                self.run_row(a_age, b_age)

    def run_row(self, a_age, b_age):
        (build_a, cache_a), (build_b, cache_b) = self.builds['A'], self.builds['B']
        served = tempfile.mkdtemp(prefix='served-', dir=self.folder)
        deploy(build_a, served, self.files, a_age)
        server = SiteServer(served)
        browsers = []
        try:
            # A returning user: visits build A, and the worker keeps it.
            returning = self.open_browser()
            browsers.append(returning)
            returning.driver.set_script_timeout(STATE_SECONDS)
            page = Page(returning, server.url)
            self.assertEqual(self.start(page), ['A', 'A', 'A'], 'the first visit')
            self.wait_controlled(page)
            self.assertEqual(self.start(page), ['A', 'A', 'A'], 'a visit with build A kept')

            # Half an upload: B's worker with A's files. Its install fails, A stays whole.
            deploy(build_b, served, ['sw.js'], b_age)
            self.assertEqual(probe(returning.driver, 'look'), 'redundant')
            self.assertEqual(self.start(page), ['A', 'A', 'A'], 'a visit with B\'s worker and A\'s files served')
            self.assertNotIn(cache_b, self.cached_builds(returning.driver))

            # The rest of B. Its worker takes over; the page open now still gets A's files.
            deploy(build_b, served, [name for name in self.files if name != 'sw.js'], b_age)
            self.assertEqual(probe(returning.driver, 'look'), 'installed')
            self.wait_controlled(page)
            self.assertIn(cache_b, self.cached_builds(returning.driver))
            picture = probe(returning.driver, 'fetched', 'pictures.svg')
            self.assertIn('<!-- build A -->', picture, 'a picture the open page of build A loads later')

            # The next load is B, whole.
            self.assertEqual(self.start(page), ['B', 'B', 'B'], 'the first visit after B took over')
            self.assertEqual(self.start(page), ['B', 'B', 'B'], 'the visit after')

            # A new user, after B was deployed.
            fresh = self.open_browser()
            browsers.append(fresh)
            fresh.driver.set_script_timeout(STATE_SECONDS)
            fresh_page = Page(fresh, server.url)
            self.assertEqual(self.start(fresh_page), ['B', 'B', 'B'], 'a new user\'s first visit')
            self.wait_controlled(fresh_page)
            self.assertEqual(self.start(fresh_page), ['B', 'B', 'B'], 'a new user\'s second visit')

            # Without the server, both still run B, and it computes.
            server.stop()
            for user in (page, fresh_page):
                self.assertEqual(self.start(user), ['B', 'B', 'B'], 'a visit without the server')
                case = self.case
                user.use(SELECTORS[case['lens_type']], case['add'], case['right_sphere'], case['left_sphere'],
                         case['range'])
                expected = [case['shift'], case['right_reading'], case['left_reading']]
                wait_for(user.driver, lambda _: user.results() == expected, f'the results {expected} offline')
        finally:
            for browser in browsers:
                browser.quit()
            server.stop()


if __name__ == '__main__':
    unittest.main()
