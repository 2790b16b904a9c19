"""The page in every language, in headless Chromium: the typical use of tests/cases/languages.json in
each (the lens type, the lists, a press, and the results read by their accessible names), the order
and its slip in German and French, switching back and forth without changing anything but the
texts, the language kept by a reload and named by ?lang=, what it falls back to, the chooser by Tab
and by touch, every text fitting its element in every layout, and a visited language offline.

Run a group as CTest does, from this folder (see test_page.py for the other settings):
    BROLVENT_SITE=../../build-web/site BROLVENT_CASES=../cases/typical-use.json \\
    BROLVENT_LANGUAGES=../cases/languages.json BROLVENT_CATALOGUES=../../build-web/web \\
    BROLVENT_ORDER_WORK=/tmp/order /usr/bin/python3 -m unittest -v test_languages.Use
"""
import base64
import datetime
import json
import os
import re
import subprocess
import unittest

from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select

import test_page
from browser import Browser, Page, SiteServer, SiteTest, element_id, probe, setting, wait_for
from test_page import SELECTORS, results, typical_use, use, wait_results

# Where the page keeps the language chosen (web/page.js, web/start.js).
LANGUAGE_KEY = 'brolvent-language'


def language_cases():
    """tests/cases/languages.json: the typical use it names and {code: entry}."""
    with open(setting('BROLVENT_LANGUAGES'), encoding='utf-8') as source:
        data = json.load(source)
    return typical_use(data['typical_use']), {entry['name']: entry for entry in data['languages']}


def catalogue(code):
    """The language's translations as the build made them from its PO file: {source: text}."""
    with open(os.path.join(setting('BROLVENT_CATALOGUES'), f'catalogue-{code}.json'), encoding='utf-8') as source:
        return dict(json.load(source))


def offered(page):
    """The languages the page's chooser offers, by code."""
    return page.driver.execute_script(
        'return [...document.getElementById("language").options].map(o => o.value)')


def shown_language(page):
    return page.driver.execute_script('return document.documentElement.lang')


def wait_language(page, code):
    wait_for(page.driver, lambda _: shown_language(page) == code and page.driver.execute_script(
        'return document.getElementById("language").value') == code, f'the page in {code}')


def choose(page, code):
    """Picks the language in the chooser, as a mouse does."""
    Select(page.driver.find_element('id', 'language')).select_by_value(code)
    wait_language(page, code)


# Each element's own text against its room, in one call: its scroll size against its client size
# (what overflow would cut or an ellipsis replace); for a control of the layout tables, the room its
# box leaves the text across; and the splash's last line, where "Click to start" and the version
# share the line.
FIT = '''
const shown = e => e.getClientRects().length > 0 && getComputedStyle(e).visibility !== 'hidden';
const textBox = e => { const r = document.createRange(); r.selectNodeContents(e); return r.getBoundingClientRect(); };
const fits = [];
for (const e of document.querySelectorAll('body *')) {
  const own = [...e.childNodes].some(n => n.nodeType === Node.TEXT_NODE && n.textContent.trim());
  if (!own || !shown(e) || e.closest('.announce, #slip, select') || getComputedStyle(e).display === 'inline') continue;
  const style = getComputedStyle(e);
  const text = textBox(e);
  const width = e.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
  const height = e.clientHeight - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom);
  fits.push({id: e.id || e.tagName, name: e.dataset.name || null, text: e.textContent.trim().slice(0, 60),
             scroll: [e.scrollWidth, e.scrollHeight], client: [e.clientWidth, e.clientHeight],
             spare: width - text.width});
}
// Where the two share a line (the window's splash; the touch layout stacks them).
const warning = document.getElementById('lblWarning'), version = document.getElementById('lblVersion-text');
let gap = null;
if (shown(warning) && shown(version)) {
  const [w, v] = [textBox(warning), textBox(version)];
  if (w.top < v.bottom && v.top < w.bottom) gap = v.left - w.right;
}
return {fits, gap};
'''


class LanguagesTest(SiteTest):
    """One browser for a group; each test opens the page afresh in the language it wants."""

    def open_in(self, code, start=True):
        page = self.page
        page.driver.get(f'{self.server.url}?lang={code}')
        page.wait_ready()
        wait_language(page, code)
        if start:
            page.keys('x')
            page.wait_calculator()

    def forget(self):
        """Drops what the page kept on this device: the language chosen."""
        self.page.driver.execute_cdp_cmd('Storage.clearDataForOrigin', {
            'origin': self.server.url.rstrip('/'), 'storageTypes': 'local_storage'})

    def result_by_name(self, name):
        """The text of the result (an output: a status) that the accessibility tree names `name`."""
        driver = self.page.driver
        nodes = driver.execute_cdp_cmd('Accessibility.getFullAXTree', {})['nodes']
        found = [n for n in nodes if not n.get('ignored') and n.get('name', {}).get('value') == name
                 and 'backendDOMNodeId' in n and n.get('role', {}).get('value') == 'status']
        self.assertEqual(len(found), 1, f'{len(found)} elements named {name!r} in the accessibility tree')
        remote = driver.execute_cdp_cmd('DOM.resolveNode', {'backendNodeId': found[0]['backendDOMNodeId']})
        value = driver.execute_cdp_cmd('Runtime.callFunctionOn', {
            'objectId': remote['object']['objectId'], 'functionDeclaration': 'function() { return this.textContent; }',
            'returnByValue': True})
        return value['result']['value'].strip()


class Use(LanguagesTest):
    def test_offers_each_language_of_the_case_file(self):
        _, languages = language_cases()
        self.open_in('en')
        self.assertEqual(set(offered(self.page)), set(languages))
        # Each in its own name and language.
        options = self.page.driver.execute_script(
            'return [...document.getElementById("language").options].map(o => [o.value, o.lang, o.textContent])')
        for code, lang, name in options:
            self.assertEqual(lang, code)
            self.assertTrue(name)

    def test_typical_use_in_each_language(self):
        case, languages = language_cases()
        page = self.page
        button = f'Command1({case["range"]})'
        for code, expected in languages.items():
            with self.subTest(code):
                self.open_in(code, start=False)
                splash = expected['captions']['lblWarning']
                self.assertEqual(page.text('lblWarning'), splash)
                page.keys('x')
                page.wait_calculator()
                self.assertEqual(use(page, case), results(case))
                # The numbers are the same in every language; the results are found by their names.
                for name, value in zip(('lblShift', 'lblReadingR', 'lblReadingL'), results(case)):
                    self.assertEqual(self.result_by_name(expected['names'][name]), value, name)
                self.assertEqual(page.el(button).get_attribute('aria-label'), expected['names'][button])
                description = page.el(button).get_attribute('aria-describedby')
                self.assertEqual(page.driver.execute_script(
                    'return document.getElementById(arguments[0]).textContent', description),
                    expected['descriptions'][button])
                # The headings as they show, a trailing blank kept.
                for name, caption in expected['captions'].items():
                    if name == 'lblWarning':
                        continue
                    shown = element_id(name) + ('-title' if name == 'frameResults' else '')
                    self.assertEqual(page.driver.execute_script(
                        'return document.getElementById(arguments[0]).textContent', shown), caption, name)
                self.assertEqual(page.browser.console_errors(), [])

    def test_access_keys_are_the_languages_and_work(self):
        # Clear's and Exit's keys are their captions' letters in each language; the lens types' stay.
        _, languages = language_cases()
        page = self.page
        for code in languages:
            with self.subTest(code):
                self.open_in(code)
                keys = page.driver.execute_script(
                    'return [...document.querySelectorAll("#frmMain [aria-keyshortcuts]")].map('
                    'e => [e.id, e.getAttribute("aria-keyshortcuts"), e.querySelector("u")?.textContent])')
                shortcuts = [key for _, key, _ in keys]
                self.assertEqual(len(shortcuts), len(set(shortcuts)), keys)
                for element, key, underlined in keys:
                    self.assertRegex(key, r'^Alt\+[A-Z]$', element)
                    if underlined is not None:
                        self.assertEqual(key, f'Alt+{underlined.upper()}', element)
                self.assertIn(['lblTOffice', 'Alt+T', None], keys)
                self.assertIn(['lblHO', 'Alt+H', None], keys)
                # Clear's key clears, in the language's letter.
                use(page, typical_use('H 1.00 at 4.00 m'))
                clear = next(key for element, key, _ in keys if element == 'cmdClear')
                page.alt(clear[-1].lower())
                wait_results(page, ['', '', ''], f'after {clear}')


class Order(LanguagesTest):
    """The order a copy gives and the slip it prints, in German and French."""

    def setUp(self):
        self.browser.driver.execute_cdp_cmd('Browser.grantPermissions', {
            'origin': self.server.url.rstrip('/'), 'permissions': ['clipboardReadWrite', 'clipboardSanitizedWrite']})

    def test_order_and_slip(self):
        import test_order
        case, languages = language_cases()
        page = self.page
        work = setting('BROLVENT_ORDER_WORK')
        os.makedirs(work, exist_ok=True)
        version = setting('BROLVENT_VERSION')
        for code in ('de', 'fr'):
            with self.subTest(code):
                words = catalogue(code)
                lines = [line.replace('{version}', version) for line in languages[code]['order']]
                self.open_in(code)
                use(page, case)
                page.driver.find_element('id', 'copyOrder').click()
                copied = words['Order copied']
                wait_for(page.driver, lambda _: page.text('orderMessage') == copied, f'"{copied}"')
                flavours = page.driver.execute_async_script(test_order.READ_CLIPBOARD)
                self.assertEqual(flavours.get('text/plain', '').splitlines(), lines)
                # The table holds the same rows, each label (without the language's colon) with its value.
                colon = words['{label}:'].replace('{label}', '') + ' '
                self.assertEqual(test_order.table_rows(flavours.get('text/html', '')),
                                 [tuple(line.split(colon, 1)) for line in lines])

                pdf = page.driver.execute_cdp_cmd('Page.printToPDF', {'paperWidth': 8.27, 'paperHeight': 11.69})
                path = os.path.join(work, f'slip-{code}.pdf')
                with open(path, 'wb') as out:
                    out.write(base64.b64decode(pdf['data']))
                text = subprocess.run(['pdftotext', '-layout', path, '-'], check=True, capture_output=True,
                                      text=True).stdout
                printed = [re.sub(r'\s+', ' ', line).strip() for line in text.splitlines()]
                printed = [line for line in printed if line]
                label = lambda source: words['{label}:'].replace('{label}', words[source])
                today = datetime.date.today().isoformat()
                lens = 'Tarnwick Office'
                expected = ([words['Lens order'], f'{label("Date")} {today}'] + lines
                            + [words['Fitting rules for {type}'].replace('{type}', lens),
                               f'{label("Minimum fitting height")} 16 mm', f'{label("Minimum frame depth")} 29 mm'])
                normal = [re.sub(r'\s+', ' ', line) for line in expected]
                self.assertEqual([line for line in printed if line != normal[1]], normal[:1] + normal[2:])
                self.assertIn(normal[1], printed)


class Switching(LanguagesTest):
    # Everything the page shows and holds, as one text: the whole document, the lists' texts and the
    # title. Only the page's texts may differ from one language to another.
    SNAPSHOT = '''
return [document.documentElement.outerHTML, document.title,
        ...[...document.querySelectorAll('input')].map(i => i.value)];
'''

    def snapshot(self):
        self.page.settle()
        return self.page.driver.execute_script(self.SNAPSHOT)

    def test_switching_back_and_forth_changes_only_the_texts(self):
        page = self.page
        case = typical_use('T RE -1.25 LE -0.50 ADD 1.75 at Infinity')
        self.open_in('en')
        use(page, case)
        page.driver.find_element('id', 'copyOrder').click()
        for state in ('with an order and its message', 'after Clear'):
            with self.subTest(state):
                if state == 'after Clear':
                    page.click('cmdClear')
                    wait_results(page, ['', '', ''])
                english = self.snapshot()
                lists = [page.list_text(name) for name in ('cboAdd', 'cboRSph', 'cboLSph')]
                shown = page.results()
                for code in offered(page)[1:]:
                    choose(page, code)
                    self.assertEqual([page.list_text(name) for name in ('cboAdd', 'cboRSph', 'cboLSph')], lists)
                    self.assertEqual(page.results(), shown)
                    self.assertNotEqual(self.snapshot(), english, f'nothing changed in {code}')
                    choose(page, 'en')
                    self.assertEqual(self.snapshot(), english, f'English again after {code}')
                # From one language to another and back.
                choose(page, 'de')
                german = self.snapshot()
                choose(page, 'fr')
                choose(page, 'de')
                self.assertEqual(self.snapshot(), german, 'German again after French')
                choose(page, 'en')
                self.assertEqual(self.snapshot(), english)

    def test_a_choice_is_kept_and_the_address_wins(self):
        page = self.page
        driver = page.driver
        self.forget()
        driver.get(self.server.url)
        page.wait_ready()
        page.keys('x')
        page.wait_calculator()
        self.assertEqual(shown_language(page), 'en')
        choose(page, 'fr')
        # Written into the address and the page's storage, and nowhere else.
        self.assertEqual(driver.execute_script('return location.search'), '?lang=fr')
        self.assertEqual(driver.execute_script('return localStorage.getItem(arguments[0])', LANGUAGE_KEY), 'fr')
        self.assertEqual(driver.execute_script('return document.cookie'), '')
        driver.refresh()
        page.wait_ready()
        wait_language(page, 'fr')
        # The page's address alone: the storage.
        driver.get(self.server.url)
        page.wait_ready()
        wait_language(page, 'fr')
        # ?lang= wins, and is not kept as a choice.
        self.open_in('it', start=False)
        self.assertEqual(driver.execute_script('return localStorage.getItem(arguments[0])', LANGUAGE_KEY), 'fr')
        driver.get(self.server.url)
        page.wait_ready()
        wait_language(page, 'fr')
        # The texts file is asked for by its name alone; no request carries the language.
        for path, _ in self.server.requests:
            if 'texts-' in path:
                self.assertNotIn('?', path)
        self.forget()


def visible_texts(page):
    """Every text shown on the page, by its element: none may be empty where the page shows one."""
    return page.driver.execute_script('''
const shown = e => e.getClientRects().length > 0 && getComputedStyle(e).visibility !== 'hidden';
return [...document.querySelectorAll('[data-name]')].filter(shown).filter(e => e.matches('.label, button:not(.drop), [role=note]'))
  .map(e => [e.id, e.innerText.trim()]);''')


class Fallback(LanguagesTest):
    def check_falls_back(self, address, code):
        page = self.page
        page.driver.get(address)
        page.wait_ready()
        wait_language(page, code)
        self.assertEqual([name for name, text in visible_texts(page) if not text], [], 'blank texts on the splash')
        page.keys('x')
        page.wait_calculator()
        self.assertEqual([name for name, text in visible_texts(page) if not text], [], 'blank texts')
        self.assertEqual(page.browser.console_errors(), [])

    def test_an_unknown_lang_falls_back_and_leaves_the_address(self):
        for asked in ('xx', 'deutsch', '', 'd', '<b>', 'de%00'):
            with self.subTest(asked):
                self.forget()
                self.check_falls_back(f'{self.server.url}?lang={asked}&other=1', 'en')
                # Taken out of the address; the rest of it stays.
                self.assertEqual(self.page.driver.execute_script('return location.search'), '?other=1')

    def test_a_damaged_stored_language_falls_back(self):
        for stored in ('d', 'deu', 'de ', '"de"', 'DE', '', 'en-US', '\u0000'):
            with self.subTest(repr(stored)):
                self.forget()
                self.page.driver.get(self.server.url)
                self.page.driver.execute_script('localStorage.setItem(arguments[0], arguments[1])', LANGUAGE_KEY, stored)
                self.page.browser.console_errors()
                self.check_falls_back(self.server.url, 'en')


class BrowserLanguage(LanguagesTest):
    """A browser whose languages are Canadian French, then English: the first the page offers."""

    @classmethod
    def open_browser(cls):
        return Browser(extra_arguments=('--accept-lang=fr-CA,en-US,en',))

    def test_the_browsers_language_unless_one_was_chosen(self):
        page = self.page
        self.forget()
        page.driver.get(self.server.url)
        page.wait_ready()
        wait_language(page, 'fr')
        # A damaged stored value: the browser's language still.
        page.driver.execute_script('localStorage.setItem(arguments[0], "f")', LANGUAGE_KEY)
        page.driver.get(self.server.url)
        page.wait_ready()
        wait_language(page, 'fr')
        page.driver.execute_script('localStorage.setItem(arguments[0], "es")', LANGUAGE_KEY)
        page.driver.get(self.server.url)
        page.wait_ready()
        wait_language(page, 'es')
        self.forget()


# The screens the fit check measures: the window at its full size, and the touch layout on a tablet
# and a phone (test_phone's).
FIT_SCREENS = [
    ('desktop', 1024, 768, False),
    ('tablet', 820, 1180, True),
    ('phone', 390, 844, True),
]


def placed():
    """The controls the layout tables give a box of its own (not sized by its text), by name."""
    with open(setting('BROLVENT_LAYOUT'), encoding='utf-8') as source:
        data = json.load(source)
    names = set()
    for tables in (data, data['touch']):
        for window in ('frmMain', 'frmSplash'):
            names |= {name for name, p in tables[window]['controls'].items() if p['width'] > 0 and p['height'] > 0}
    return names


class Fit(LanguagesTest):
    def emulate(self, width, height, touch):
        driver = self.page.driver
        driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride', {
            'width': width, 'height': height, 'deviceScaleFactor': 1, 'mobile': touch})
        driver.execute_cdp_cmd('Emulation.setTouchEmulationEnabled', {'enabled': touch, 'maxTouchPoints': 5})

    def measure(self, where, tightest):
        """Checks every text shown; notes in `tightest` the placed control with the least room."""
        self.page.settle()
        measured = self.page.driver.execute_script(FIT)
        for fit in measured['fits']:
            with self.subTest(f'{where}: {fit["id"]} {fit["text"]!r}'):
                self.assertLessEqual(fit['scroll'][0], fit['client'][0], fit)
                self.assertLessEqual(fit['scroll'][1], fit['client'][1], fit)
            if fit['name'] in self.placed:
                spare = fit['spare']
                if tightest.get('spare') is None or spare < tightest['spare']:
                    tightest.update(spare=spare, where=where, fit=fit)
        if measured['gap'] is not None:
            # The splash's last line: its texts apart, as on the desktop.
            with self.subTest(f'{where}: the splash\'s last line'):
                self.assertGreater(measured['gap'], 0)
            if tightest.get('gap') is None or measured['gap'] < tightest['gap']:
                tightest['gap'] = measured['gap']

    def test_every_text_fits_in_every_language_and_layout(self):
        page = self.page
        self.placed = placed()
        case = typical_use('T RE -1.25 LE -0.50 ADD 1.75 at Infinity')
        report = []
        for code in language_cases()[1]:
            tightest = {}
            for screen, width, height, touch in FIT_SCREENS:
                where = f'{code} {screen}'
                self.emulate(width, height, touch)
                self.open_in(code, start=False)
                self.measure(f'{where}, the splash', tightest)
                page.keys('x')
                page.wait_calculator()
                self.measure(f'{where}, at start', tightest)
                for selector in ('lblHO', 'lblTOffice'):
                    page.choose_lens_type(selector)
                    self.measure(f'{where}, {selector}', tightest)
                use(page, case)
                page.driver.find_element('id', 'copyOrder').click()
                self.measure(f'{where}, with results and the order copied', tightest)
            fit = tightest['fit']
            report.append(f'{code}: {fit["name"]} {fit["text"]!r}, {tightest["spare"]:.1f} px to spare '
                          f'({tightest["where"]}); the splash\'s last line {tightest["gap"]:.1f} px apart')
        self.emulate(1024, 768, False)
        print('\nThe tightest fit in each language:\n  ' + '\n  '.join(report))


class Chooser(LanguagesTest):
    def test_reached_by_touch_with_a_finger_sized_target(self):
        page = self.page
        driver = page.driver
        for width, height in ((390, 844), (820, 1180)):
            with self.subTest(f'{width}x{height}'):
                driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride', {
                    'width': width, 'height': height, 'deviceScaleFactor': 1, 'mobile': True})
                driver.execute_cdp_cmd('Emulation.setTouchEmulationEnabled', {'enabled': True, 'maxTouchPoints': 5})
                self.open_in('en')
                box = driver.execute_script(
                    'const e = document.getElementById("language"); e.scrollIntoView({block: "nearest"});'
                    'const r = e.getBoundingClientRect(); return [r.left, r.top, r.width, r.height, innerWidth];')
                left, top, w, h, screen = box
                self.assertGreaterEqual(w, 44)
                self.assertGreaterEqual(h, 44)
                self.assertTrue(left >= 0 and left + w <= screen, box)
                x, y = left + w / 2, top + h / 2
                for kind, points in (('touchStart', [{'x': x, 'y': y}]), ('touchEnd', [])):
                    driver.execute_cdp_cmd('Input.dispatchTouchEvent', {'type': kind, 'touchPoints': points})
                wait_for(driver, lambda d: d.execute_script('return document.activeElement.id') == 'language',
                         'the chooser focused by a tap')
                # The browser's list is the device's own; a pick from it is a change of the list.
                driver.execute_script('document.activeElement.blur()')
        driver.execute_cdp_cmd('Emulation.setTouchEmulationEnabled', {'enabled': False})
        page.browser.set_viewport(1024, 768)

    def test_reached_by_tab_and_chosen_by_keys(self):
        page = self.page
        self.open_in('en')
        page.driver.execute_script('document.getElementById("cmdClear").focus()')
        page.keys(Keys.TAB)
        self.assertEqual(page.focused(), 'language')
        # Named by its caption, in the language shown.
        label = page.driver.execute_script(
            'return document.getElementById("language").labels[0].textContent')
        self.assertEqual(label, 'Language')
        page.keys(Keys.DOWN)
        wait_language(page, offered(page)[1])
        code = offered(page)[1]
        self.assertEqual(page.driver.execute_script(
            'return document.getElementById("language").labels[0].textContent'), catalogue(code)['Language'])
        self.assertEqual(page.focused(), 'language')
        page.keys(Keys.UP)
        wait_language(page, 'en')


class Offline(unittest.TestCase):
    """A language shown once works without the server; one never shown cannot be had, and the page
    stays in the language it shows."""

    def test_a_visited_language_offline(self):
        server = SiteServer(setting('BROLVENT_SITE'))
        browser = None
        try:
            browser = Browser()
            browser.hold_clock()
            page = Page(browser, server.url)
            driver = browser.driver
            page.start()
            wait_for(driver, lambda d: probe(d, 'controlled'), 'an activated service worker controlling the page')
            choose(page, 'de')
            # Kept by the worker: its texts, and the banners and manifest of the language.
            kept = ('const done = arguments[0]; caches.keys().then(async names => { const urls = [];'
                    'for (const n of names) for (const r of await (await caches.open(n)).keys()) urls.push(r.url);'
                    'done(urls); })')
            german = (r'/texts-de\.[0-9a-f]{16}\.json$', r'/banners-de\.[0-9a-f]{16}\.svg$', r'/brolvent-de\.webmanifest$')
            wait_for(driver, lambda d: all(any(re.search(file, url) for url in d.execute_async_script(kept))
                                           for file in german), 'the German files kept by the service worker')
            server.stop()
            driver.refresh()
            page.wait_ready()
            wait_language(page, 'de')
            page.keys('x')
            page.wait_calculator()
            case = typical_use('H 1.00 at 4.00 m')
            self.assertEqual(use(page, case), results(case))
            # Italian was never shown: the page stays German, whole.
            Select(driver.find_element('id', 'language')).select_by_value('it')
            page.settle()
            wait_language(page, 'de')
            self.assertEqual([name for name, text in visible_texts(page) if not text], [])
        finally:
            if browser is not None:
                browser.quit()
            server.stop()


if __name__ == '__main__':
    unittest.main()
