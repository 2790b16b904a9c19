"""The browser edition in headless Chromium, group by group: what a dispenser does with
the page, by mouse and by keyboard, against the numbers the desktop program's tests hold.

Run a group as CTest does, from this folder:
    BROLVENT_SITE=../../build-web/site BROLVENT_LAYOUT=../../build-web/web/layout.json \\
    BROLVENT_AXE=<node_modules>/axe-core/axe.min.js /usr/bin/python3 -m unittest -v test_page.Splash
"""
import json
import os
import time
import unittest

from selenium.webdriver.common.keys import Keys

from browser import SOFTWARE_PAGE, Browser, Page, SiteServer, element_id, wait_for


def setting(name):
    value = os.environ.get(name)
    if not value:
        raise RuntimeError(f'{name} is not set: CTest sets it (tests/web/CMakeLists.txt)')
    return value


server = None


def setUpModule():
    global server
    server = SiteServer(setting('BROLVENT_SITE'))


def tearDownModule():
    server.stop()


class PageTest(unittest.TestCase):
    """One browser for every test of a group; each test opens the page afresh."""

    viewport = (1024, 768)

    @classmethod
    def setUpClass(cls):
        cls.browser = Browser(*cls.viewport)
        cls.page = Page(cls.browser, server.url)

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()

    def tearDown(self):
        # A test that opened tabs leaves only the page's own.
        driver = self.browser.driver
        handles = driver.window_handles
        for handle in handles[1:]:
            driver.switch_to.window(handle)
            driver.close()
        driver.switch_to.window(handles[0])

    def assertResults(self, expected, what=''):
        page = self.page
        wait_for(page.driver, lambda _: page.results() == expected,
                 f'the results {expected} {what}; shown: {page.results()}', 3)


# The typical use of the desktop program's tests (test_main_window: typical_use_shows_shift_and_readings):
# lens type, ADD, right and left sphere picked from the lists, range pressed; shift, right reading,
# left reading.
TYPICAL_USE = [
    ('H 1.00 at 4.00 m', 'lblHO', '1.00', '-2.00', '0.00', 1, ['-0.75', '-1.00', '+1.00']),
    ('H 2.00 at Infinity, field "2"', 'lblHO', '2.00', '1.25', '-3.50', 0, ['-2.00', '+3.25', '-1.50']),
    ('T 1.75 at 1.00 m, zero reading unsigned', 'lblTOffice', '1.75', '-1.75', '10.00', 4,
     ['-0.75', '0.00', '+11.75']),
    ('T 2.25 at 2.00 m', 'lblTOffice', '2.25', '-10.00', '-0.25', 2, ['-1.75', '-7.75', '+2.00']),
]

# The lists each lens type fills (test_main_window: choosing_a_lens_type_shows_the_calculator).
ADD_ITEMS = {
    'lblTOffice': ['0.75', '1.00', '1.25', '1.50', '1.75', '2.00', '2.25'],
    'lblHO': ['0.50', '0.75', '1.00', '1.25', '1.50', '1.75', '2.00', '2.25', '2.50'],
}
SPHERE_ITEMS = [f'{i * 0.25:.2f}' for i in range(-40, 41)]


class Typical(PageTest):
    def test_typical_use_shows_shift_and_readings(self):
        for name, selector, add, right, left, range_index, expected in TYPICAL_USE:
            with self.subTest(name):
                self.page.start()
                self.assertEqual(self.page.use(selector, add, right, left, range_index), expected)

    def test_choosing_a_lens_type_fills_the_lists(self):
        page = self.page
        page.start()
        self.assertFalse(page.shown('cboAdd'))
        self.assertTrue(page.shown('Picture1'))
        for selector, other in (('lblTOffice', 'lblHO'), ('lblHO', 'lblTOffice')):
            with self.subTest(selector):
                page.choose_lens_type(selector)
                self.assertTrue(page.checked(selector))
                self.assertFalse(page.checked(other))
                self.assertFalse(page.shown('Picture1'))
                self.assertEqual(page.list_items('cboAdd'), ADD_ITEMS[selector])
                self.assertEqual(page.list_text('cboAdd'), '')
                for sphere in ('cboRSph', 'cboLSph'):
                    self.assertEqual(page.list_items(sphere), SPHERE_ITEMS)
                    self.assertEqual(page.list_text(sphere), '0.00')
                # Nothing to press before an ADD is picked.
                self.assertEqual(page.enabled_ranges(), '000000')

    def test_range_buttons_follow_the_picked_add(self):
        # test_main_window: range_buttons_follow_the_picked_add.
        for selector, add, enabled in (('lblHO', '1.00', '111000'), ('lblHO', '2.50', '111111'),
                                       ('lblTOffice', '1.75', '101010'), ('lblTOffice', '2.00', '010101')):
            with self.subTest(f'{selector} {add}'):
                self.page.start()
                self.page.choose_lens_type(selector)
                self.page.pick('cboAdd', add)
                self.assertEqual(self.page.enabled_ranges(), enabled)

    def test_clear_empties_only_the_results(self):
        # test_main_window: clear_empties_only_the_results.
        page = self.page
        page.start()
        page.choose_lens_type('lblHO')
        page.pick('cboAdd', '2.00')
        page.pick('cboRSph', '-1.50')
        page.type_into('cboLSph', '1.5 D')
        page.press_range(3)
        self.assertResults(['-1.25', '+0.50', '+3.50'])
        page.click('cmdClear')
        self.assertResults(['', '', ''])
        self.assertEqual([page.list_text(n) for n in ('cboAdd', 'cboRSph', 'cboLSph')], ['2.00', '-1.50', '1.5 D'])
        self.assertEqual(page.enabled_ranges(), '111111')


class Splash(PageTest):
    # Notes, in the page's own clock, when the splash is hidden: the moment does not depend
    # on how quickly the test looks.
    WATCH_SPLASH = """
document.addEventListener('DOMContentLoaded', () => {
  const splash = document.getElementById('frmSplash');
  new MutationObserver(() => {
    if (splash.hidden && window.splashGoneAt === undefined) window.splashGoneAt = performance.now();
  }).observe(splash, {attributes: true, attributeFilter: ['hidden']});
});
"""

    def test_gives_way_after_three_seconds(self):
        page = self.page
        driver = page.driver
        watch = driver.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument', {'source': self.WATCH_SPLASH})
        try:
            # Not page.load(): on a slow machine the splash may be gone before it returns.
            driver.get(page.url)
            gone_at = wait_for(driver, lambda d: d.execute_script('return window.splashGoneAt'),
                               'the splash to give way by itself', 10)
            page.wait_calculator(seconds=1)
        finally:
            driver.execute_cdp_cmd('Page.removeScriptToEvaluateOnNewDocument', {'identifier': watch['identifier']})
        shown_at = driver.execute_script(
            'const p = performance.getEntriesByName("first-contentful-paint"); return p.length ? p[0].startTime : 0')
        # The desktop test's bounds (test_splash: gives_way_after_three_seconds): still there
        # 2.5 s after it shows, gone within 2 s more.
        self.assertGreaterEqual(gone_at - shown_at, 2500, f'shown at {shown_at:.0f} ms, gone at {gone_at:.0f} ms')
        self.assertLessEqual(gone_at - shown_at, 4500, f'shown at {shown_at:.0f} ms, gone at {gone_at:.0f} ms')

    def test_clicks_dismiss(self):
        # test_splash: clicks; the frame, the logo and the texts on it.
        for target in ('Frame1', 'imgLogo', 'lblWarning', 'lblCompany'):
            with self.subTest(target):
                self.page.load()
                self.page.click(target)
                self.page.wait_calculator(seconds=1)

    def test_keys(self):
        # Keys that produce a character dismiss; arrows and modifiers alone do not.
        cases = [('letter', 'a', True), ('Enter', Keys.ENTER, True), ('Space', Keys.SPACE, True),
                 ('Escape', Keys.ESCAPE, True), ('arrow down', Keys.ARROW_DOWN, False),
                 ('arrow left', Keys.ARROW_LEFT, False), ('Shift alone', Keys.SHIFT, False),
                 ('Control alone', Keys.CONTROL, False), ('Alt alone', Keys.ALT, False)]
        for name, key, dismisses in cases:
            with self.subTest(name):
                page = self.page
                page.load()
                page.keys(key)
                if dismisses:
                    page.wait_calculator(seconds=1)
                    # The dismissing key does nothing else: Enter and Space would press the
                    # focused Exit and bring the splash back.
                    time.sleep(0.3)
                    self.assertTrue(page.shown('frmMain'))
                    self.assertFalse(page.shown('frmSplash'))
                else:
                    time.sleep(0.3)
                    self.assertTrue(page.shown('frmSplash'), f'{name} dismissed the splash')
                    self.assertFalse(page.shown('frmMain'))

    def test_shows_version_and_company(self):
        self.page.load()
        self.assertEqual(self.page.visible_text('lblVersion'), 'Version 2.0 Build  20 Mar 2017')
        self.assertEqual(self.page.text('lblCompany'), 'Quillmark Optical Ltd')
        self.assertEqual(self.page.text('lblWarning'), 'Click to start')


class Keyboard(PageTest):
    # test_keyboard: typical_use_by_keys_alone. A text typed into a list, or ('down'|'up', n)
    # for that many arrow presses.
    CASES = [
        ('Alt+T, values typed, Space presses', 't', 'lblTOffice', '1.75', '-1.75', '10.00', '101010', 4,
         Keys.SPACE, ['-0.75', '0.00', '+11.75']),
        ('Alt+H, values picked with the arrow keys, Enter presses', 'h', 'lblHO', ('down', 3), ('up', 8),
         ('down', 1), '111000', 1, Keys.ENTER, ['-0.75', '-1.00', '+1.25']),
    ]

    def tab_to(self, name, backwards=False):
        page = self.page
        passed = [page.focused()]
        for _ in range(16):
            if page.focused() == name:
                return
            page.chord(Keys.SHIFT, Keys.TAB) if backwards else page.keys(Keys.TAB)
            passed.append(page.focused())
        self.fail(f'{name} never took the focus; Tab went {" > ".join(map(str, passed))}')

    def enter(self, value):
        if isinstance(value, tuple):
            direction, count = value
            self.page.keys(*[Keys.ARROW_DOWN if direction == 'down' else Keys.ARROW_UP] * count)
        else:
            self.page.select_all()
            self.page.keys(value)

    def test_typical_use_by_keys_alone(self):
        for (name, letter, selector, add, right, left, enabled, range_index, press,
             expected) in self.CASES:
            with self.subTest(name):
                page = self.page
                driver = page.driver
                page.start()
                self.assertEqual(page.focused(), 'cmdExit')
                page.alt(letter)
                wait_for(driver, lambda _: page.shown('cboAdd'), f'the calculator after Alt+{letter}')
                self.assertTrue(page.checked(selector))
                self.assertEqual(page.focused(), 'cmdExit')

                # No range is on before an ADD: Tab passes the advertisement panel, then reaches the ADD.
                page.keys(Keys.TAB)
                self.assertEqual(page.focused(), 'picAD')
                page.keys(Keys.TAB)
                self.assertEqual(page.focused(), 'cboAdd')
                self.enter(add)
                self.assertEqual(page.enabled_ranges(), enabled)
                page.keys(Keys.TAB)
                self.assertEqual(page.focused(), 'cboRSph')
                self.enter(right)
                page.keys(Keys.TAB)
                self.assertEqual(page.focused(), 'cboLSph')
                self.enter(left)

                button = f'Command1({range_index})'
                self.tab_to(button, backwards=True)
                page.keys(press)
                self.assertResults(expected)
                self.assertEqual(page.focused(), button)

                page.alt('c')
                self.assertResults(['', '', ''], 'after Alt+C')
                self.assertEqual(page.focused(), button)

                handles = driver.window_handles
                self.tab_to('picAD')
                page.keys(press)
                wait_for(driver, lambda d: len(d.window_handles) == len(handles) + 1,
                         f'a new tab from {press!r} on the advertisement')
                # The page keeps the focus and stays the current tab.
                self.assertEqual(page.focused(), 'picAD')

                page.alt('x')
                wait_for(driver, lambda _: page.shown('frmSplash'), 'the splash after Alt+X')
                self.tearDown()

    def test_tab_order_skips_hidden_and_disabled_controls(self):
        # test_main_window: tab_order_skips_hidden_and_disabled_controls.
        page = self.page
        page.start()

        def cycle():
            # Tab from the last control leaves the page for the browser's own controls.
            names = []
            for _ in range(16):
                name = page.focused()
                if name in names or name in (None, 'BODY'):
                    break
                names.append(name)
                page.keys(Keys.TAB)
            return names

        self.assertEqual(cycle(), ['cmdExit', 'picAD', 'Picture1', 'cmdClear'])
        page.choose_lens_type('lblHO')
        page.pick('cboAdd', '1.25')
        page.driver.execute_script('document.getElementById("cmdExit").focus()')
        self.assertEqual(cycle(), ['cmdExit', 'picAD', 'Command1(0)', 'Command1(1)', 'Command1(2)',
                                   'Command1(3)', 'cboAdd', 'cboRSph', 'cboLSph', 'cmdClear'])

    def test_selector_keys_work_from_any_control(self):
        page = self.page
        page.start()
        page.alt('t')
        wait_for(page.driver, lambda _: page.checked('lblTOffice'), 'Tarnwick Office chosen by Alt+T')
        page.list_input('cboRSph').click()
        page.alt('h')
        wait_for(page.driver, lambda _: page.checked('lblHO'), 'Halvex Office chosen by Alt+H from a list')
        self.assertFalse(page.checked('lblTOffice'))
        self.assertEqual(page.list_items('cboAdd'), ADD_ITEMS['lblHO'])


class Advert(PageTest):
    def new_tab(self, act):
        """Does `act` and returns the new tab's handle and DevTools target."""
        driver = self.browser.driver
        page_handle = driver.current_window_handle

        def page_targets():
            return {t['targetId']: t for t in driver.execute_cdp_cmd('Target.getTargets', {})['targetInfos']
                    if t['type'] == 'page'}

        before_handles = set(driver.window_handles)
        before_targets = set(page_targets())
        act()
        wait_for(driver, lambda d: len(set(d.window_handles) - before_handles) == 1, 'a new tab')
        self.assertEqual(driver.current_window_handle, page_handle)
        new = wait_for(driver, lambda _: [t for i, t in page_targets().items()
                                          if i not in before_targets and t['url'] == SOFTWARE_PAGE],
                       f'the new tab on {SOFTWARE_PAGE}')
        self.assertEqual(len(new), 1, 'one new tab')
        return (set(driver.window_handles) - before_handles).pop(), new[0]

    def test_click_opens_the_software_page_without_an_opener(self):
        page = self.page
        driver = self.browser.driver
        for target in ('picAD', 'Image1'):
            with self.subTest(target):
                page.start()
                handle, info = self.new_tab(lambda: page.click(target))
                # The tab cannot reach the calculator: no opener.
                self.assertFalse(info.get('canAccessOpener', False))
                page_handle = driver.current_window_handle
                driver.switch_to.window(handle)
                try:
                    # The address does not resolve here: the tab's address tells where it went.
                    self.assertEqual(driver.current_url, SOFTWARE_PAGE)
                    self.assertIsNone(driver.execute_script('return window.opener'))
                finally:
                    driver.close()
                    driver.switch_to.window(page_handle)
                # The calculator stays as it was.
                self.assertTrue(page.shown('frmMain'))

    def test_panel_is_a_focusable_link(self):
        page = self.page
        page.start()
        panel = page.el('picAD')
        self.assertEqual(panel.get_attribute('role'), 'link')
        page.keys(Keys.TAB)
        self.assertEqual(page.focused(), 'picAD')


class Exit(PageTest):
    def fresh_start(self):
        page = self.page
        self.assertFalse(page.checked('lblTOffice'))
        self.assertFalse(page.checked('lblHO'))
        self.assertTrue(page.shown('Picture1'))
        for name in ('cboAdd', 'cboRSph', 'cboLSph', 'frameResults', 'Command1(0)'):
            self.assertFalse(page.shown(name), f'{name} is shown at a fresh start')
        self.assertEqual(page.results(), ['', '', ''])
        self.assertEqual(page.enabled_ranges(), '000000')
        self.assertEqual(page.focused(), 'cmdExit')

    def test_exit_returns_to_a_fresh_start(self):
        page = self.page
        for how in ('click', 'Alt+X', 'Enter on the focused Exit', 'Space on the focused Exit'):
            with self.subTest(how):
                page.start()
                self.fresh_start()
                page.use('lblHO', '1.00', '-2.00', '0.00', 1)
                self.assertResults(['-0.75', '-1.00', '+1.00'])
                if how == 'click':
                    page.click('cmdExit')
                elif how == 'Alt+X':
                    page.alt('x')
                else:
                    page.driver.execute_script('document.getElementById("cmdExit").focus()')
                    page.keys(Keys.ENTER if how.startswith('Enter') else Keys.SPACE)
                wait_for(page.driver, lambda _: page.shown('frmSplash') and not page.shown('frmMain'),
                         f'the splash after Exit by {how}')
                page.keys('x')
                page.wait_calculator()
                self.fresh_start()
                # The lists are filled afresh, with no trace of the earlier choice.
                page.choose_lens_type('lblTOffice')
                self.assertEqual(page.list_text('cboAdd'), '')
                self.assertEqual(page.list_text('cboRSph'), '0.00')
                self.assertEqual(page.enabled_ranges(), '000000')


class Offline(unittest.TestCase):
    """Loaded once with the server up, then again with it stopped: the service worker serves it."""

    def test_loads_and_computes_without_the_server(self):
        own_server = SiteServer(setting('BROLVENT_SITE'))
        browser = Browser()
        try:
            page = Page(browser, own_server.url)
            driver = browser.driver
            page.load()
            wait_for(driver, lambda d: d.execute_script('return navigator.serviceWorker.controller !== null'),
                     'a service worker controlling the page', 15)
            # Everything the worker keeps is fetched once it is installed.
            wait_for(driver, lambda d: d.execute_async_script(
                'navigator.serviceWorker.ready.then(r => arguments[0](r.active !== null && '
                'r.active.state === "activated"))'), 'the service worker activated')
            own_server.stop()
            served = len(own_server.requests)
            # The server is really gone: a fresh request fails.
            self.assertFalse(driver.execute_async_script(
                'fetch("/not-cached-" + Math.random()).then(() => arguments[0](true), () => arguments[0](false))'))

            driver.refresh()
            page.wait_ready()
            page.keys('x')
            page.wait_calculator()
            self.assertEqual(page.use('lblHO', '1.00', '-2.00', '0.00', 1), ['-0.75', '-1.00', '+1.00'])
            self.assertEqual(len(own_server.requests), served)
        finally:
            browser.quit()
            own_server.stop()


def layout_places():
    """The generator's places: {window: (width, height, {name: (left, top, width, height)})}."""
    with open(setting('BROLVENT_LAYOUT'), encoding='utf-8') as source:
        data = json.load(source)
    return {window: (table['width'], table['height'],
                     {name: (p['left'], p['top'], p['width'], p['height']) for name, p in table['places'].items()})
            for window, table in data.items()}


# An element's offsets relative to its container (the window, or Frame1, Picture1,
# frameResults, picAD), and its box on screen relative to the container's box; null for
# no such element, {hidden: true} for one not rendered.
MEASURE = '''
const e = document.getElementById(arguments[0]);
if (e === null) return null;
if (e.getClientRects().length === 0) return {hidden: true};
const holder = e.parentElement.closest("[data-name], .window");
let left = 0, top = 0, n = e;
while (n !== null && n !== holder) {
  left += n.offsetLeft; top += n.offsetTop;
  n = n.offsetParent;
}
if (n !== holder) return {holder: null};
const r = e.getBoundingClientRect(), h = holder.getBoundingClientRect();
return {holder: holder.dataset.name || holder.id, left: left, top: top, width: e.offsetWidth,
        height: e.offsetHeight, box: [r.left - h.left - holder.clientLeft * h.width / holder.offsetWidth,
        r.top - h.top - holder.clientTop * h.height / holder.offsetHeight, r.width, r.height]};
'''


class Layout(PageTest):
    viewport = (1280, 1024)

    # The states in which every control is seen at least once.
    STATES = [('at start', None), ('Tarnwick Office', 'lblTOffice'), ('Halvex Office', 'lblHO')]

    def measure_all(self, places, scale):
        """Every place's box, in table pixels, against the table; returns the controls seen."""
        page = self.page
        seen = set()
        for name, want in places.items():
            got = page.driver.execute_script(MEASURE, element_id(name))
            if name.startswith('imgAD('):
                # The stored pictures lie beyond the window's right edge on the desktop: the
                # page keeps them as files and shows them in Image1 alone.
                self.assertTrue(got is None or got.get('hidden'), f'{name} is shown')
                continue
            self.assertIsNotNone(got, f'no element for {name}')
            if got.get('hidden'):
                continue
            self.assertIsNotNone(got['holder'], f'{name} is not placed within its container')
            seen.add(name)
            offsets = (got['left'], got['top'], got['width'], got['height'])
            box = [round(v / scale, 2) for v in got['box']]
            for what, values in (('offsets', offsets), ('box / scale', box)):
                self.assertTrue(all(abs(a - b) <= 1 for a, b in zip(values, want)),
                                f'{name} {what} {values} in {got["holder"]}, table {want}')
        return seen

    def check_window(self, width, height, expect_scaled):
        page = self.page
        windows = layout_places()
        self.assertIn('frmMain', windows)
        main_width, main_height, places = windows['frmMain']
        self.assertEqual((main_width, main_height), (614, 554))
        page.browser.set_viewport(width, height)
        page.start()
        box = page.driver.execute_script(
            'const r = document.getElementById("frmMain").getBoundingClientRect();'
            'return [r.left, r.top, r.width, r.height, innerWidth, innerHeight];')
        scale = box[2] / main_width
        self.assertAlmostEqual(box[3] / main_height, scale, delta=0.01, msg='scaled as a whole')
        if expect_scaled:
            self.assertLess(scale, 0.99, f'{width}x{height} shows the window at {scale:.2f}')
        else:
            self.assertAlmostEqual(scale, 1, delta=0.01)
        # Within the viewport, whole.
        self.assertGreaterEqual(box[0], -0.5)
        self.assertGreaterEqual(box[1], -0.5)
        self.assertLessEqual(box[0] + box[2], box[4] + 0.5)
        self.assertLessEqual(box[1] + box[3], box[5] + 0.5)

        seen = set()
        for state, selector in self.STATES:
            with self.subTest(state):
                if selector:
                    page.choose_lens_type(selector)
                seen |= self.measure_all(places, scale)
        # Stored pictures beyond the window's right edge are never shown.
        unseen = set(places) - seen - {n for n in places if n.startswith('imgAD(')}
        self.assertFalse(unseen, f'never shown, so never measured: {sorted(unseen)}')

    def test_places_at_full_size(self):
        self.check_window(1280, 1024, expect_scaled=False)

    def test_places_scaled_to_a_small_viewport(self):
        self.check_window(360, 400, expect_scaled=True)

    def test_splash_places(self):
        windows = layout_places()
        self.assertIn('frmSplash', windows)
        width, height, places = windows['frmSplash']
        self.assertEqual((width, height), (500, 280))
        self.page.browser.set_viewport(*self.viewport)
        self.page.load()
        size = self.page.driver.execute_script(
            'const e = document.getElementById("frmSplash"); return [e.offsetWidth, e.offsetHeight];')
        self.assertEqual(size, [500, 280])
        # lblVersion sizes itself to its text, keeping its right edge: its table size is unused.
        seen = self.measure_all({n: p for n, p in places.items() if n != 'lblVersion'}, 1)
        self.assertEqual(seen, set(places) - {'lblVersion'})


class Accessibility(PageTest):
    """axe-core, injected into the page: no violation of impact serious or critical."""

    def violations(self):
        page = self.page
        if page.driver.execute_script('return typeof axe') == 'undefined':
            page.run_script_file(setting('BROLVENT_AXE'))
        found = page.driver.execute_async_script(
            'axe.run(document, {resultTypes: ["violations"]})'
            '.then(r => arguments[0](r.violations), e => arguments[0]({error: String(e)}))')
        self.assertNotIn('error', found if isinstance(found, dict) else {})
        serious = []
        for v in found:
            if v['impact'] not in ('serious', 'critical'):
                continue
            targets = [n['target'] for n in v['nodes'] if (v['id'], tuple(n['target'])) not in self.ACCEPTED]
            if targets:
                serious.append(f'{v["id"]} ({v["impact"]}): {v["help"]} at {targets}')
        return serious

    # Findings kept on purpose. The chosen second lens type's selector is white on green
    # (0, 192, 0), the lens maker's colours that the desktop window shows too: about 2.5:1
    # where large text wants 3:1. Its state is also given by aria-checked, and its caption
    # is black on grey until chosen. Any other node or rule still fails the test.
    ACCEPTED = {('color-contrast', ('#lblHO',))}

    def test_splash(self):
        self.page.load()
        self.assertEqual(self.violations(), [])

    def test_calculator_at_start(self):
        self.page.start()
        self.assertEqual(self.violations(), [])

    def test_after_a_typical_use(self):
        for selector, add, right, left, range_index in (('lblTOffice', '1.75', '-1.75', '10.00', 4),
                                                        ('lblHO', '1.00', '-2.00', '0.00', 1)):
            with self.subTest(selector):
                self.page.start()
                self.page.use(selector, add, right, left, range_index)
                self.page.pick('cboAdd', add)  # leaves the popup's last state in the tree too
                self.assertEqual(self.violations(), [])


class BadInput(PageTest):
    """Typed texts the desktop tests type, with the results the desktop program shows for them."""

    HUGE = '9' * 320  # beyond the largest double: reads as the largest finite one; pasted, not typed

    # (name, lens type, ADD picked, typed {list: text}, range, expected results).
    CASES = [
        # test_main_window: clear_empties_only_the_results.
        ('trailing letters after the number', 'lblHO', '2.00', {'cboRSph': '-1.50', 'cboLSph': '1.5 D'}, 3,
         ['-1.25', '+0.50', '+3.50']),
        # test_main_window: pressed_range_carries_the_results.
        ('letters read as zero', 'lblHO', '1.00', {'cboRSph': 'abc'}, 2, ['-0.50', '+1.00', '+1.00']),
        # test_main_window: typed_add_without_row_keeps_buttons.
        ('typed ADD without a row', 'lblHO', '1.00', {'cboAdd': '0.60'}, 1, ['', '+0.60', '+0.60']),
        # test_range: results_of_a_press.
        ('typed ADD 3.00 at 0.80 m, letters for the left', 'lblHO', None,
         {'cboAdd': '3.00', 'cboRSph': '10.00', 'cboLSph': 'abc'}, 5, ['-1.75', '+13.00', '+3.00']),
        ('blanks, sign and unit around the spheres', 'lblHO', '2.50', {'cboRSph': ' -1.5dpt', 'cboLSph': '+.25'},
         2, ['-2.00', '+1.00', '+2.75']),
        ('tiny positive reading is plain zero', 'lblHO', '0.50', {'cboRSph': '-0.499', 'cboLSph': '-0.5'}, 0,
         ['-0.50', '0.00', '0.00']),
        # test_range: overflowing_reading_has_no_text; the spheres as huge as typing makes them.
        ('huge numbers leave the readings empty', 'lblHO', '1.00', {'cboRSph': HUGE, 'cboLSph': '-' + HUGE}, 1,
         ['-0.75', '', '']),
        # test_numbers: reads_the_leading_number ("no exponent", "stops at a comma", "blank after
        # sign", "leading blanks"), shown through a press of H 1.00 at 4.00 m (ADD + sphere).
        ('exponent and comma stop the number', 'lblHO', '1.00', {'cboRSph': '1e999', 'cboLSph': '1,75'}, 1,
         ['-0.75', '+2.00', '+2.00']),
        ('blank after the sign reads zero, leading blanks are skipped', 'lblHO', '1.00',
         {'cboRSph': '- 1', 'cboLSph': '   0.75'}, 1, ['-0.75', '+1.00', '+1.75']),
        ('empty text reads zero', 'lblHO', '1.00', {'cboRSph': '', 'cboLSph': '2.5.3'}, 1,
         ['-0.75', '+1.00', '+3.50']),
    ]

    def test_typed_texts_show_the_desktop_results(self):
        page = self.page
        page.start()
        for name, selector, add, typed, range_index, expected in self.CASES:
            with self.subTest(name):
                # A lens-type choice refills the lists; Clear empties what the last case showed,
                # so every result seen comes from this case's press.
                page.choose_lens_type(selector)
                page.click('cmdClear')
                self.assertResults(['', '', ''], 'after Clear')
                if add:
                    page.pick('cboAdd', add)
                for list_name, text in typed.items():
                    if len(text) > 40:
                        page.paste_into(list_name, text)
                    else:
                        page.type_into(list_name, text)
                    self.assertEqual(page.list_text(list_name), text, 'typed text kept as typed')
                page.press_range(range_index)
                self.assertResults(expected)

    def test_typing_an_add_reevaluates_at_each_keystroke(self):
        # test_main_window: typing_an_add_reevaluates_at_each_keystroke; "3.2" has no row, so
        # the buttons of 3 stay on.
        page = self.page
        page.start()
        page.choose_lens_type('lblHO')
        page.list_input('cboAdd').click()
        for key, text, enabled in (('3', '3', '001111'), ('.', '3.', '001111'), ('2', '3.2', '001111'),
                                   ('5', '3.25', '000011')):
            page.keys(key)
            self.assertEqual(page.list_text('cboAdd'), text)
            self.assertEqual(page.enabled_ranges(), enabled, f'after typing {text}')
        # Enter adds no item and changes nothing.
        page.keys(Keys.ENTER)
        self.assertEqual(page.list_items('cboAdd'), ADD_ITEMS['lblHO'])
        self.assertEqual(page.list_text('cboAdd'), '3.25')
        self.assertEqual(page.enabled_ranges(), '000011')

    def test_huge_add_keeps_the_buttons(self):
        # test_range: addless_lookups_change_no_button, "huge ADD": its key saturates and has no
        # row, so the buttons of 1.00 stay on; a press shows no shift, and readings beyond the
        # float range have no text.
        page = self.page
        page.start()
        page.choose_lens_type('lblHO')
        page.pick('cboAdd', '1.00')
        page.press_range(1)
        self.assertResults(['-0.75', '+1.00', '+1.00'])
        page.paste_into('cboAdd', self.HUGE)
        self.assertEqual(page.enabled_ranges(), '111000')
        page.press_range(1)
        self.assertResults(['', '', ''])

if __name__ == '__main__':
    unittest.main()
