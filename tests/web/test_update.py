"""A new build reaching the page's users whole, in headless Chromium: build A is deployed to a
served folder and visited, then build B, and each user ends up running B and nothing but B.

The two builds are the built site with a mark of their own in a visible text (the page's title),
the script, the module (a text of the range buttons' descriptions) and the sheet of pictures
(pictures.svg, whose advertisement pictures load later), each with its service worker written
again by web/service-worker.cmake, so that they differ as two real builds do. The page in use
must show the same build's mark in all three at every load.

Each row deploys with other file times, as copies with kept times or fresh uploads give them
(a server's Last-Modified, which a browser's HTTP cache goes by).

Run as CTest does, from this folder:
    BROLVENT_SITE=../../build-web/site BROLVENT_CASES=../cases/typical-use.json \\
    BROLVENT_SW_TEMPLATE=../../web/sw.js BROLVENT_SW_WRITER=../../web/service-worker.cmake \\
    BROLVENT_CMAKE=cmake /usr/bin/python3 -m unittest -v test_update
"""
import json
import os
import re
import shutil
import subprocess
import tempfile
import time
import unittest

from browser import STATE_SECONDS, Browser, Page, SiteServer, setting, wait_for

SELECTORS = {'T': 'lblTOffice', 'H': 'lblHO'}
DAY = 24 * 3600
# The module's text that carries its build's mark: "Shows" becomes "ShowA" or "ShowB".
MODULE_TEXT = b'Shows the shift'

# The build marks of the page shown: its HTML's, its script's and its module's.
MARKS = '''
const title = /^\\[(\\w)\\]/.exec(document.title);
const descriptions = Array.from(document.querySelectorAll('[data-range]'),
  button => document.getElementById(button.getAttribute('aria-describedby')).textContent).join(' ');
const module = /Show(\\w) the shift/.exec(descriptions);
return [title && title[1], document.documentElement.dataset.script || null, module && module[1]];
'''

# Asks the page's service worker to look for a new build now, as each load of the page does, and
# answers what became of it: 'installed', 'redundant' (its install failed) or 'none'.
LOOK = '''
const done = arguments[arguments.length - 1];
navigator.serviceWorker.getRegistration().then(registration => {
  const channel = new MessageChannel();
  channel.port1.onmessage = event => done(event.data);
  registration.active.postMessage('look for a new build', [channel.port2]);
});
'''

# Whether the page's service worker is activated and controls the page.
CONTROLLED = '''
const done = arguments[arguments.length - 1];
navigator.serviceWorker.getRegistration().then(registration => done(
  registration !== undefined && registration.active !== null && registration.active.state === 'activated'
  && registration.installing === null && registration.waiting === null
  && navigator.serviceWorker.controller !== null));
'''


def site_files(site):
    """The files the built service worker keeps, in its order."""
    with open(os.path.join(site, 'sw.js'), encoding='utf-8') as worker:
        names = re.findall(r"^\s*'([^']+)': '[0-9a-f]{64}',$", worker.read(), re.MULTILINE)
    if not names:
        raise RuntimeError(f'{site}/sw.js names no files with their hashes')
    return names


def make_build(site, folder, mark):
    """The built site as build `mark`, in `folder`; returns its cache name."""
    shutil.copytree(site, folder)

    def edit(name, change, binary=False):
        path = os.path.join(folder, name)
        with open(path, 'rb' if binary else 'r', **({} if binary else {'encoding': 'utf-8'})) as file:
            before = file.read()
        after = change(before)
        if after == before:
            raise RuntimeError(f'could not mark {name}')
        with open(path, 'wb' if binary else 'w', **({} if binary else {'encoding': 'utf-8'})) as file:
            file.write(after)

    edit('index.html', lambda html: html.replace('<title>', f'<title>[{mark}] ', 1))
    edit('brolvent.js', lambda script: script + f"\ndocument.documentElement.dataset.script = '{mark}';\n")
    edit('brolvent.wasm', lambda module: module.replace(MODULE_TEXT, b'Show' + mark.encode() + MODULE_TEXT[5:]),
         binary=True)
    edit('pictures.svg', lambda pictures: pictures + f'<!-- build {mark} -->\n')
    subprocess.run([setting('BROLVENT_CMAKE'), f'-DSITE={folder}', f'-DFILES={";".join(site_files(site))}',
                    f'-DTEMPLATE={setting("BROLVENT_SW_TEMPLATE")}', '-P', setting('BROLVENT_SW_WRITER')],
                   check=True)
    with open(os.path.join(folder, 'sw.js'), encoding='utf-8') as worker:
        return re.search(r"^const BUILD = '([^']+)';", worker.read(), re.MULTILINE).group(1)


def deploy(build, served, names, age_days):
    """Copies the build's files named into the served folder, each dated `age_days` ago."""
    stamp = time.time() - age_days * DAY
    for name in names:
        target = os.path.join(served, name)
        shutil.copyfile(os.path.join(build, name), target)
        os.utime(target, (stamp, stamp))


class Update(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        site = setting('BROLVENT_SITE')
        cls.folder = tempfile.mkdtemp(prefix='brolvent-update-')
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
        return page.driver.execute_script(MARKS)

    def wait_controlled(self, page):
        wait_for(page.driver, lambda d: d.execute_async_script(CONTROLLED), 'the service worker in charge of the page')

    def cached_builds(self, driver):
        return driver.execute_async_script(
            'caches.keys().then(arguments[arguments.length - 1])')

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
            returning = Browser()
            browsers.append(returning)
            returning.hold_clock()
            returning.driver.set_script_timeout(STATE_SECONDS)
            page = Page(returning, server.url)
            self.assertEqual(self.start(page), ['A', 'A', 'A'], 'the first visit')
            self.wait_controlled(page)
            self.assertEqual(self.start(page), ['A', 'A', 'A'], 'a visit with build A kept')

            # Half an upload: B's worker with A's files. Its install fails, A stays whole.
            deploy(build_b, served, ['sw.js'], b_age)
            self.assertEqual(returning.driver.execute_async_script(LOOK), 'redundant')
            self.assertEqual(self.start(page), ['A', 'A', 'A'], 'a visit with B\'s worker and A\'s files served')
            self.assertNotIn(cache_b, self.cached_builds(returning.driver))

            # The rest of B. Its worker takes over; the page open now still gets A's files.
            deploy(build_b, served, [name for name in self.files if name != 'sw.js'], b_age)
            self.assertEqual(returning.driver.execute_async_script(LOOK), 'installed')
            self.wait_controlled(page)
            self.assertIn(cache_b, self.cached_builds(returning.driver))
            picture = returning.driver.execute_async_script(
                'fetch("pictures.svg").then(r => r.text()).then(arguments[arguments.length - 1])')
            self.assertIn('<!-- build A -->', picture, 'a picture the open page of build A loads later')

            # The next load is B, whole.
            self.assertEqual(self.start(page), ['B', 'B', 'B'], 'the first visit after B took over')
            self.assertEqual(self.start(page), ['B', 'B', 'B'], 'the visit after')

            # A new user, after B was deployed.
            fresh = Browser()
            browsers.append(fresh)
            fresh.hold_clock()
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
