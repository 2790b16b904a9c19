"""A new build reaching the page's users whole, in headless Chromium: build A is deployed to a
served folder and visited, then build B, and each user ends up running B and nothing but B; and a
first visit at each step of an upload gets one build whole, or the page's words that it cannot
start, never parts of two.

The two builds are the built site with a mark of their own in a visible text (the page's title),
the script, the module (a text of the range buttons' descriptions) and the sheet of pictures
(whose advertisement pictures load later), each with its files named again after their contents
and its service worker written again, so that they differ as two real builds do (builds.py). The
page in use must show the same build's mark in all three at every load.

Each row of the update deploys with other file times, as copies with kept times or fresh uploads
give them (a server's Last-Modified, which a browser's HTTP cache goes by).

Every request that fails on the way is recorded with its URL and told in a failure's message. While
the server is up, only a request for a file it does not hold may fail, with its 404 (build B's,
before they are uploaded).

Run as CTest does, from this folder:
    BROLVENT_SITE=../../build-web/site BROLVENT_CASES=../cases/typical-use.json \\
    BROLVENT_SW_TEMPLATE=../../build-web/web/sw.js BROLVENT_SW_WRITER=../../web/service-worker.cmake \\
    BROLVENT_HASH_NAMES=../../web/hash-names.py BROLVENT_CMAKE=cmake /usr/bin/python3 -m unittest -v test_update
"""
import contextlib
import json
import os
import shutil
import tempfile
import unittest
import urllib.parse

from browser import READY_MARK, STATE_SECONDS, Browser, Page, SiteServer, probe, setting, wait_for
from builds import deploy, half_uploads, make_build, upload_order

SELECTORS = {'T': 'lblTOffice', 'H': 'lblHO'}
# What a page that has loaded shows: ready, or the words that it cannot start; and whether the
# calculator shows. Read in one call.
OUTCOME = '''
const shown = e => e !== null && e.getClientRects().length > 0;
return {ready: performance.getEntriesByName(arguments[0]).length > 0,
        message: document.getElementById('loadError').textContent,
        calculator: shown(document.getElementById('frmMain'))};
'''


class Update(unittest.TestCase):
    @classmethod
    def open_browser(cls):
        """A browser with a fresh profile, the page's clock held and its requests logged: a new user."""
        browser = Browser(network_log=True)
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
        cls.builds = {mark: make_build(site, os.path.join(cls.folder, mark), mark) for mark in 'AB'}
        with open(setting('BROLVENT_CASES'), encoding='utf-8') as source:
            cls.case = json.load(source)['typical_use'][0]

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder, ignore_errors=True)

    # ---- Users, servers and the requests that failed between them

    @contextlib.contextmanager
    def users(self, what):
        """A part of a test (a subtest `what`) with browsers and servers of its own, closed as it ends;
        a failure within says every request that failed in it up to then."""
        # The failed requests the browsers and servers told of: (step, URL, why).
        self.browsers, self.servers, self.failed = [], [], []
        with self.subTest(what):
            try:
                yield
            except Exception as error:
                with contextlib.suppress(Exception):
                    self.gather_failures('(at the failure)', check=False)
                told = ''.join(f'\n  {step}: {url}: {why}' for step, url, why in self.failed) or ' none'
                error.add_note(f'failed requests:{told}')
                raise
            finally:
                for browser in self.browsers:
                    browser.quit()
                for server in self.servers:
                    server.stop()

    def new_user(self):
        browser = self.open_browser()
        self.browsers.append(browser)
        browser.driver.set_script_timeout(STATE_SECONDS)
        return browser

    def serve(self, folder, **options):
        server = SiteServer(folder, **options)
        server.logged = 0
        self.servers.append(server)
        return server

    def gather_failures(self, step, check=True):
        """Records the requests that failed since the last look, told by the browsers and the servers,
        as of `step`. With `check` (the server up), a request may fail only for a file the server did
        not hold (B's before they are uploaded), which it answered with 404: any other failure fails
        the test."""
        new = []
        for browser in self.browsers:
            new += browser.failed_requests()
        for server in self.servers:
            answers, server.logged = server.requests[server.logged:], len(server.requests)
            new += [(server.url + path.lstrip('/'), f'HTTP {status}') for path, status in answers if status >= 400]
        new = [(step, urllib.parse.urldefrag(url).url, why) for url, why in dict.fromkeys(new)]
        self.failed += new
        if check:
            missing = {url for _, url, why in self.failed if why == 'HTTP 404'}
            self.assertEqual([failure for failure in new if failure[1] not in missing], [],
                             'requests that failed other than for a file the server did not hold')

    # ---- Reading the page

    def start(self, page):
        """Loads the page afresh, dismisses the splash and answers the build marks of what runs."""
        page.start()
        return probe(page.driver, 'marks')

    def wait_controlled(self, page):
        wait_for(page.driver, lambda d: probe(d, 'controlled'), 'the service worker in charge of the page')

    def cached_builds(self, driver):
        return probe(driver, 'cacheNames')

    def first_visit(self, page):
        """Loads the page and answers what it shows, once it is ready or says it cannot start:
        the build whose marks it shows whole, or 'cannot start'. Fails on marks of two builds."""
        driver = page.driver
        driver.get(page.url)
        outcome = wait_for(driver, lambda d: state if (state := d.execute_script(OUTCOME, READY_MARK))['ready']
                           or state['message'] else None, 'the page ready, or saying it cannot start')
        self.assertFalse(outcome['ready'] and outcome['message'], f'ready, and saying it cannot start: {outcome}')
        if outcome['ready']:
            page.wait_ready()
            page.keys('x')
            page.wait_calculator()
            marks = probe(driver, 'marks')
            self.assertEqual(len(set(marks)), 1, f'a page that started with parts of two builds or none: {marks}')
            return marks[0]
        marks = probe(driver, 'marks')
        self.assertLessEqual(len(set(marks) - {None}), 1, f'the marks of two builds: {marks}')
        # It never runs: a key and its splash's time do not start it either. Its logo settled, it asks
        # for nothing more.
        page.keys('x')
        page.advance_clock(int(page.el('frmSplash').get_attribute('data-timeout-ms')))
        wait_for(driver, lambda d: d.execute_script('return document.getElementById("imgLogo").complete'),
                 'the logo loaded or failed')
        page.settle()
        self.assertEqual(driver.execute_script(OUTCOME, READY_MARK), outcome)
        return 'cannot start'

    # ---- The tests

    def test_every_user_ends_up_on_the_new_build_whole(self):
        rows = [
            # (what, days old: build A's files, build B's files)
            ('A 10 days old, B uploaded fresh', 10, 0),
            ('A fresh, B copied with older times than A', 0, 20),
        ]
        for what, a_age, b_age in rows:
            with self.users(what):
                self.run_row(a_age, b_age)

    def run_row(self, a_age, b_age):
        build_a, build_b = self.builds['A'], self.builds['B']
        served = tempfile.mkdtemp(prefix='served-', dir=self.folder)
        deploy(build_a['folder'], served, build_a['files'], a_age)
        server = self.serve(served)

        # A returning user: visits build A, and the worker keeps it.
        returning = self.new_user()
        page = Page(returning, server.url)
        self.assertEqual(self.start(page), ['A', 'A', 'A'], 'the first visit')
        self.wait_controlled(page)
        self.assertEqual(self.start(page), ['A', 'A', 'A'], 'a visit with build A kept')
        self.gather_failures('build A')

        # Half an upload: B's worker with A's files. Its install fails, A stays whole.
        deploy(build_b['folder'], served, ['sw.js'], b_age)
        self.assertEqual(probe(returning.driver, 'look'), 'redundant')
        self.assertEqual(self.start(page), ['A', 'A', 'A'], 'a visit with B\'s worker and A\'s files served')
        self.assertNotIn(build_b['cache'], self.cached_builds(returning.driver))
        self.gather_failures('half an upload')

        # The rest of B. Its worker takes over; the page open now still gets A's files, from the worker
        # once A's are taken off the server.
        deploy(build_b['folder'], served, [name for name in upload_order(build_b) if name != 'sw.js'], b_age)
        self.assertEqual(probe(returning.driver, 'look'), 'installed')
        self.wait_controlled(page)
        self.assertIn(build_b['cache'], self.cached_builds(returning.driver))
        for name in set(build_a['named'].values()) - set(build_b['named'].values()):
            os.remove(os.path.join(served, name))
        picture = probe(returning.driver, 'fetched', build_a['named']['pictures.svg'])
        self.assertIn('<!-- build A -->', picture, 'a picture the open page of build A loads later')

        # The next load is B, whole.
        self.assertEqual(self.start(page), ['B', 'B', 'B'], 'the first visit after B took over')
        self.assertEqual(self.start(page), ['B', 'B', 'B'], 'the visit after')

        # A new user, after B was deployed.
        fresh_page = Page(self.new_user(), server.url)
        self.assertEqual(self.start(fresh_page), ['B', 'B', 'B'], 'a new user\'s first visit')
        self.wait_controlled(fresh_page)
        self.assertEqual(self.start(fresh_page), ['B', 'B', 'B'], 'a new user\'s second visit')
        self.gather_failures('build B')

        # Without the server, both still run B, and it computes.
        server.stop()
        for user in (page, fresh_page):
            self.assertEqual(self.start(user), ['B', 'B', 'B'], 'a visit without the server')
            case = self.case
            user.use(SELECTORS[case['lens_type']], case['add'], case['right_sphere'], case['left_sphere'],
                     case['range'])
            expected = [case['shift'], case['right_reading'], case['left_reading']]
            wait_for(user.driver, lambda _: user.results() == expected, f'the results {expected} offline')

    def test_a_first_visit_during_an_upload_gets_one_build_whole(self):
        build_a, build_b = self.builds['A'], self.builds['B']
        for row in half_uploads(build_a, build_b):
            with self.users(row['what']):
                user = self.new_user()
                served = tempfile.mkdtemp(prefix='half-', dir=self.folder)
                # A day old: B's page, uploaded fresh, is newer by its Last-Modified too.
                deploy(build_a['folder'], served, build_a['files'], 1)
                for name in row['remove']:
                    os.remove(os.path.join(served, name))
                deploy(build_b['folder'], served, row['upload'], 0)
                # Served as docs/web.md asks: a browser asks again for a page it has before using it.
                page = Page(user, self.serve(served, cache_control='no-cache').url)
                self.assertEqual(self.first_visit(page), row['gets'], 'the first visit')
                if row['kept']:
                    self.wait_controlled(page)
                self.gather_failures('the first visit')

                # The upload completes: the next load shows B whole, or the build this user's worker
                # kept, which that load finds B for, as for any returning user.
                deploy(build_b['folder'], served, upload_order(build_b), 0)
                if row['kept']:
                    self.assertEqual(self.start(page), [row['gets']] * 3, 'the first load after the upload')
                    wait_for(user.driver, lambda d: build_b['cache'] in self.cached_builds(d) and probe(d, 'controlled'),
                             'B kept by the worker')
                self.assertEqual(self.start(page), ['B', 'B', 'B'], 'a load after the upload')
                self.gather_failures('after the upload')


if __name__ == '__main__':
    unittest.main()
