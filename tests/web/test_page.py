"""The browser edition in headless Chromium, group by group: what a dispenser does with
the page, by mouse and by keyboard, against the numbers the desktop program's tests hold.

Run a group as CTest does, from this folder:
    BROLVENT_SITE=../../build-web/site BROLVENT_LAYOUT=../../build-web/web/layout.json \\
    BROLVENT_CASES=../cases/typical-use.json BROLVENT_SPLASH_KEYS=../cases/splash-keys.json \\
    BROLVENT_AXE=<node_modules>/axe-core/axe.min.js /usr/bin/python3 -m unittest -v test_page.Splash
"""
import itertools
import json
import unittest

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

from browser import SOFTWARE_PAGE, Browser, Page, SiteServer, element_id, probe, setting, site_file, wait_for


server = None


def setUpModule():
    global server
    server = SiteServer(setting('BROLVENT_SITE'))


def tearDownModule():
    server.stop()


class PageTest(unittest.TestCase):
    """One browser for every test of a group; each test opens the page afresh. The page's
    clock is held: its splash and its advertisement wait for the test, not for time."""

    viewport = (1024, 768)

    @classmethod
    def setUpClass(cls):
        cls.browser = Browser(*cls.viewport)
        cls.browser.hold_clock()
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
        wait_results(self.page, expected, what)


def wait_results(page, expected, what=''):
    """Waits until the page shows the results `expected` (shift, right reading, left reading)."""
    wait_for(page.driver, lambda _: page.results() == expected,
             f'the results {expected} {what}; shown: {page.results()}')


# The typical uses and range-button states the desktop program's tests check too, from
# tests/cases/typical-use.json; a lens type's code names its selector here.
SELECTORS = {'T': 'lblTOffice', 'H': 'lblHO'}


def shared_cases(kind):
    """The case file's entry `kind`: 'typical_use', 'range_buttons' or 'add_lists'."""
    with open(setting('BROLVENT_CASES'), encoding='utf-8') as source:
        return json.load(source)[kind]


def splash_keys():
    """The keys of tests/cases/splash-keys.json, each with whether it closes the splash."""
    with open(setting('BROLVENT_SPLASH_KEYS'), encoding='utf-8') as source:
        return json.load(source)['splash_keys']


# The case file's key names (a browser's KeyboardEvent.key) as WebDriver sends them; a character
# stands for itself.
WEBDRIVER_KEYS = {
    'Enter': Keys.ENTER, 'Escape': Keys.ESCAPE, 'Backspace': Keys.BACKSPACE, 'Delete': Keys.DELETE, 'Tab': Keys.TAB,
    'Shift': Keys.SHIFT, 'Control': Keys.CONTROL, 'Alt': Keys.ALT, 'ArrowLeft': Keys.ARROW_LEFT,
    'ArrowRight': Keys.ARROW_RIGHT, 'ArrowUp': Keys.ARROW_UP, 'ArrowDown': Keys.ARROW_DOWN, 'F1': Keys.F1,
}


def press_key(page, key, modifiers):
    """Presses the case file's `key` with its `modifiers` held, on whatever has the focus."""
    if 'AltGraph' in modifiers:
        # WebDriver has no AltGr key: the event Chromium gives on Windows, Ctrl and Alt with AltGraph
        # held and the character typed as its key, is sent by script.
        page.driver.execute_script(
            'document.activeElement.dispatchEvent(new KeyboardEvent("keydown", {key: arguments[0], '
            'ctrlKey: true, altKey: true, modifierAltGraph: true, bubbles: true, cancelable: true}))', key)
        return
    held = [WEBDRIVER_KEYS[modifier] for modifier in modifiers]
    chain = ActionChains(page.driver)
    for modifier in held:
        chain.key_down(modifier)
    chain.send_keys(WEBDRIVER_KEYS.get(key, key))
    for modifier in reversed(held):
        chain.key_up(modifier)
    chain.perform()


def typical_use(name):
    """The case file's typical use named `name`."""
    found = [case for case in shared_cases('typical_use') if case['name'] == name]
    if not found:
        raise KeyError(f'no typical use named {name!r} in {setting("BROLVENT_CASES")}')
    return found[0]


def use(page, case):
    """A typical use of the case file by mouse; returns the results shown."""
    return page.use(SELECTORS[case['lens_type']], case['add'], case['right_sphere'], case['left_sphere'],
                    case['range'])


def results(case):
    """Shift, right reading, left reading, as a typical use of the case file shows them."""
    return [case['shift'], case['right_reading'], case['left_reading']]


def add_items(selector):
    """The ADD list's items the lens type of `selector` fills."""
    code = next(code for code, name in SELECTORS.items() if name == selector)
    return shared_cases('add_lists')[code]
SPHERE_ITEMS = [f'{i * 0.25:.2f}' for i in range(-40, 41)]


class Typical(PageTest):
    def test_typical_use_shows_shift_and_readings(self):
        for case in shared_cases('typical_use'):
            with self.subTest(case['name']):
                self.page.start()
                self.assertEqual(use(self.page, case), results(case))
                self.assertEqual(self.page.enabled_ranges(), case['enabled_ranges'])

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
                self.assertEqual(page.list_items('cboAdd'), add_items(selector))
                self.assertEqual(page.list_text('cboAdd'), '')
                for sphere in ('cboRSph', 'cboLSph'):
                    self.assertEqual(page.list_items(sphere), SPHERE_ITEMS)
                    self.assertEqual(page.list_text(sphere), '0.00')
                # Nothing to press before an ADD is picked.
                self.assertEqual(page.enabled_ranges(), '000000')

    def test_range_buttons_follow_the_picked_add(self):
        for case in shared_cases('range_buttons'):
            with self.subTest(case['name']):
                self.page.start()
                self.page.choose_lens_type(SELECTORS[case['lens_type']])
                if case['add']:
                    self.page.pick('cboAdd', case['add'])
                self.assertEqual(self.page.enabled_ranges(), case['enabled_ranges'])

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
    def test_gives_way_after_three_seconds(self):
        # The desktop test's bounds (test_splash: gives_way_after_three_seconds), on the page's
        # own clock, which stands still while the page loads and the test looks: still there
        # 2.5 s after it shows, gone within 2 s more.
        page = self.page
        page.load()
        page.advance_clock(2500)
        page.settle()
        self.assertTrue(page.shown('frmSplash'), 'the splash is gone 2.5 s after it showed')
        self.assertFalse(page.shown('frmMain'))
        page.advance_clock(2000)
        page.wait_calculator()

    def test_clicks_dismiss(self):
        # test_splash: clicks; the frame, the logo and the texts on it.
        for target in ('Frame1', 'imgLogo', 'lblWarning', 'lblCompany'):
            with self.subTest(target):
                self.page.load()
                self.page.click(target)
                self.page.wait_calculator()

    def test_keys(self):
        # test_splash: keys; the same keys, from tests/cases/splash-keys.json.
        for case in splash_keys():
            with self.subTest(case['name']):
                page = self.page
                page.load()
                press_key(page, case['key'], case.get('modifiers', []))
                if case['closes']:
                    page.wait_calculator()
                    # The closing key does nothing else: Space would press the focused Exit and
                    # bring the splash back.
                    page.settle()
                    self.assertTrue(page.shown('frmMain'))
                    self.assertFalse(page.shown('frmSplash'))
                else:
                    page.settle()
                    self.assertTrue(page.shown('frmSplash'), f'{case["name"]} closed the splash')
                    self.assertFalse(page.shown('frmMain'))

    def test_enter_held_from_the_splash_does_not_press_exit(self):
        # test_splash: key_held_from_the_splash_does_nothing_else. Enter closes the splash; held,
        # its repeats reach the calculator, whose focused Exit they would press.
        page = self.page
        driver = page.driver

        def enter(kind, repeat=False):
            # As a keyboard sends it: a key down with its text (which presses a focused button), a repeat, a key up.
            event = {'type': kind, 'key': 'Enter', 'code': 'Enter', 'windowsVirtualKeyCode': 13, 'autoRepeat': repeat}
            driver.execute_cdp_cmd('Input.dispatchKeyEvent', {**event, 'text': '\r'} if kind == 'keyDown' else event)

        page.load()
        enter('keyDown')
        page.wait_calculator()
        self.assertEqual(page.focused(), 'cmdExit')
        for _ in range(3):
            enter('keyDown', repeat=True)
        enter('keyUp')
        page.settle()
        self.assertTrue(page.shown('frmMain'), 'the held Enter pressed Exit')
        self.assertFalse(page.shown('frmSplash'))
        # A fresh Enter is heard: it presses Exit, which starts afresh.
        enter('keyDown')
        enter('keyUp')
        wait_for(driver, lambda _: page.shown('frmSplash'), 'the splash after a fresh Enter on Exit')

    def test_shows_version_and_company(self):
        self.page.load()
        # The version and its date as the build sets them.
        version = f"Version {setting('BROLVENT_VERSION')} Build  {setting('BROLVENT_BUILD_DATE')}"
        self.assertEqual(self.page.visible_text('lblVersion'), version)
        self.assertEqual(self.page.text('lblCompany'), 'Quillmark Optical Ltd')
        self.assertEqual(self.page.text('lblWarning'), 'Click to start')


class KeysAlone:
    """test_keyboard: typical_use_by_keys_alone, for a test class whose `page` is the calculator in
    one browser (Keyboard here; the other engines' in test_webkit.py). Each typical use of the case
    file once, the two ways taking turns: values typed and the range pressed with Space, or values
    picked with the arrow keys and the range pressed with Enter (test_keyboard does every case both
    ways). The access keys choose the lens type, clear and exit; Tab goes the window's order."""
    WAYS = [('typed, Space presses', False, Keys.SPACE), ('arrow keys, Enter presses', True, Keys.ENTER)]

    def tab_to(self, name, backwards=False):
        page = self.page
        passed = [page.focused()]
        for _ in range(16):
            if page.focused() == name:
                return
            page.chord(Keys.SHIFT, Keys.TAB) if backwards else page.keys(Keys.TAB)
            passed.append(page.focused())
        self.fail(f'{name} never took the focus; Tab went {" > ".join(map(str, passed))}')

    def enter(self, name, value, arrows):
        """Enters `value` into the focused list `name`. Down from no current item (the ADD's)
        lands on the first; each press moves one item."""
        page = self.page
        if arrows:
            items, text = page.list_items(name), page.list_text(name)
            steps = items.index(value) - (items.index(text) if text in items else -1)
            if steps:
                page.keys(*[Keys.ARROW_DOWN if steps > 0 else Keys.ARROW_UP] * abs(steps))
        else:
            page.select_all()
            page.keys(value)
        self.assertEqual(page.list_text(name), value)

    def after_use_by_keys(self, press):
        """What a browser's test does more by keys once a use is cleared, before Exit."""

    def test_typical_use_by_keys_alone(self):
        for case, (way, arrows, press) in zip(shared_cases('typical_use'), itertools.cycle(self.WAYS)):
            with self.subTest(f'{case["name"]}, {way}'):
                letter, selector = case['lens_type'].lower(), SELECTORS[case['lens_type']]
                range_index, expected = case['range'], results(case)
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
                self.enter('cboAdd', case['add'], arrows)
                self.assertEqual(page.enabled_ranges(), case['enabled_ranges'])
                page.keys(Keys.TAB)
                self.assertEqual(page.focused(), 'cboRSph')
                self.enter('cboRSph', case['right_sphere'], arrows)
                page.keys(Keys.TAB)
                self.assertEqual(page.focused(), 'cboLSph')
                self.enter('cboLSph', case['left_sphere'], arrows)

                button = f'Command1({range_index})'
                self.tab_to(button, backwards=True)
                page.keys(press)
                wait_results(page, expected)
                self.assertEqual(page.focused(), button)

                page.alt('c')
                wait_results(page, ['', '', ''], 'after Alt+C')
                self.assertEqual(page.focused(), button)

                self.after_use_by_keys(press)
                page.alt('x')
                wait_for(driver, lambda _: page.shown('frmSplash'), 'the splash after Alt+X')
                self.tearDown()


    def tab_round(self, backwards=False):
        """The controls Tab (Shift+Tab) takes the focus to, from Exit until it comes back to Exit."""
        page = self.page
        page.driver.execute_script('document.getElementById("cmdExit").focus()')
        went = []
        for _ in range(20):
            page.chord(Keys.SHIFT, Keys.TAB) if backwards else page.keys(Keys.TAB)
            went.append(page.focused())
            if went[-1] == 'cmdExit':
                break
        return went

    def test_tab_goes_round_the_window_and_the_actions_below_it(self):
        # The window's order is the desktop's (test_main_window: tab_order_skips_hidden_and_disabled_controls);
        # after its last control come the order's actions below it, while there is an order, and the
        # language chooser beside them, then Exit again.
        case = typical_use('H 1.00 at 4.00 m')
        page = self.page
        page.start()
        use(page, case)
        wait_results(page, results(case))
        ranges = [f'Command1({i})' for i, on in enumerate(case['enabled_ranges']) if on == '1']
        window = ['cmdExit', 'picAD', *ranges, 'cboAdd', 'cboRSph', 'cboLSph', 'cmdClear']
        for what, below in (('with an order', ['copyOrder', 'printSlip', 'language']), ('with none', ['language'])):
            with self.subTest(what):
                if below == ['language']:
                    # The actions are off without an order; one that had the focus hands it on, to the
                    # next control, the language chooser.
                    page.driver.execute_script('document.getElementById("copyOrder").focus()')
                    page.alt('c')
                    wait_results(page, ['', '', ''], 'after Alt+C')
                    self.assertEqual(page.focused(), 'language')
                cycle = window + below
                self.assertEqual(self.tab_round(), cycle[1:] + cycle[:1], 'Tab')
                self.assertEqual(self.tab_round(backwards=True), cycle[::-1], 'Shift+Tab')


class Keyboard(KeysAlone, PageTest):
    def after_use_by_keys(self, press):
        # The advertisement panel by the range's key: the maker's page in a new tab.
        page = self.page
        driver = page.driver
        handles = driver.window_handles
        self.tab_to('picAD')
        page.keys(press)
        wait_for(driver, lambda d: len(d.window_handles) == len(handles) + 1,
                 f'a new tab from {press!r} on the advertisement')
        # The page keeps the focus and stays the current tab.
        self.assertEqual(page.focused(), 'picAD')

    def test_tab_order_skips_hidden_and_disabled_controls(self):
        # test_main_window: tab_order_skips_hidden_and_disabled_controls.
        page = self.page
        page.start()

        def cycle():
            # Once round, from the focused control until Tab comes back to one passed already.
            names = []
            for _ in range(16):
                name = page.focused()
                if name in names or name in (None, 'BODY'):
                    break
                names.append(name)
                page.keys(Keys.TAB)
            return names

        # After the window's controls, the language chooser below it (the order's actions are off).
        self.assertEqual(cycle(), ['cmdExit', 'picAD', 'Picture1', 'cmdClear', 'language'])
        page.choose_lens_type('lblHO')
        page.pick('cboAdd', '1.25')
        page.driver.execute_script('document.getElementById("cmdExit").focus()')
        self.assertEqual(cycle(), ['cmdExit', 'picAD', 'Command1(0)', 'Command1(1)', 'Command1(2)',
                                   'Command1(3)', 'cboAdd', 'cboRSph', 'cboLSph', 'cmdClear', 'language'])

    def test_selector_keys_work_from_any_control(self):
        page = self.page
        page.start()
        page.alt('t')
        wait_for(page.driver, lambda _: page.checked('lblTOffice'), 'Tarnwick Office chosen by Alt+T')
        page.list_input('cboRSph').click()
        page.alt('h')
        wait_for(page.driver, lambda _: page.checked('lblHO'), 'Halvex Office chosen by Alt+H from a list')
        self.assertFalse(page.checked('lblTOffice'))
        self.assertEqual(page.list_items('cboAdd'), add_items('lblHO'))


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

    def test_rotates_every_five_seconds(self):
        # test_advert: shows_the_logo_until_the_first_tick, ticks_rotate_and_centre_the_pictures;
        # on the page's own clock, within 0.5 s of each 5 s.
        page = self.page
        page.start()
        driver = page.driver

        def picture():
            return driver.execute_script('return document.getElementById("Image1").getAttribute("src")')

        def run_clock_to(ms):
            page.advance_clock(ms - page.clock())

        start = page.clock()
        sheet = site_file(setting('BROLVENT_SITE'), 'pictures.svg')
        shown = [picture()]
        self.assertEqual(shown[0], f'{sheet}#ad3', 'the logo first')
        for tick in range(1, 5):
            run_clock_to(start + 5000 * tick - 500)
            self.assertEqual(picture(), shown[-1], f'a new picture before tick {tick}\'s 5 s')
            run_clock_to(start + 5000 * tick + 500)
            shown.append(picture())
            self.assertNotEqual(shown[-1], shown[-2], f'no tick {tick} within 0.5 s of its 5 s')
        self.assertEqual(shown, [f'{sheet}#ad{n}' for n in (3, 1, 2, 0, 1)])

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
                case = typical_use('H 1.00 at 4.00 m')
                use(page, case)
                self.assertResults(results(case))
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
    """Loaded once with the server up, then again with it stopped: the service worker serves it.
    The other engines' tests (test_webkit.py) run it with their own browser and server."""

    def open_browser(self):
        browser = Browser()
        browser.hold_clock()
        return browser

    def serve(self):
        return SiteServer(setting('BROLVENT_SITE'))

    def test_loads_and_computes_without_the_server(self):
        own_server = self.serve()
        browser = None
        try:
            browser = self.open_browser()
            page = Page(browser, own_server.url)
            driver = browser.driver
            page.load()
            # Everything the worker keeps is fetched once it is installed, and it then takes the page.
            wait_for(driver, lambda d: probe(d, 'controlled'), 'an activated service worker controlling the page')
            own_server.stop()
            served = len(own_server.requests)
            # The server is really gone: a fresh request fails.
            self.assertFalse(probe(driver, 'serverAnswers'))

            driver.refresh()
            page.wait_ready()
            page.keys('x')
            page.wait_calculator()
            case = typical_use('H 1.00 at 4.00 m')
            self.assertEqual(use(page, case), results(case))
            self.assertEqual(len(own_server.requests), served)
        finally:
            if browser is not None:
                browser.quit()
            own_server.stop()


def layout_data():
    with open(setting('BROLVENT_LAYOUT'), encoding='utf-8') as source:
        return json.load(source)


def layout_places(touch=False):
    """The layout data's places, the window's or the touch layout's:
    {window: (width, height, {name: (left, top, width, height)})}."""
    data = layout_data()
    data = data['touch'] if touch else data
    return {window: (data[window]['width'], data[window]['height'],
                     {name: (p['left'], p['top'], p['width'], p['height'])
                      for name, p in data[window]['controls'].items()})
            for window in ('frmMain', 'frmSplash')}


def stored_pictures():
    """The advertisement pictures the desktop window keeps beyond its right edge."""
    return {name for name, control in layout_data()['frmMain']['controls'].items()
            if control['kind'] == 'stored_picture'}


class LayoutCheck:
    """The window's places against the layout data, for a test class whose `page` is the calculator
    in one browser (Layout here; the other engines' in test_webkit.py)."""

    # The states in which every control is seen at least once.
    STATES = [('at start', None), ('Tarnwick Office', 'lblTOffice'), ('Halvex Office', 'lblHO')]

    def measure_all(self, places, scale, box_tolerance=1):
        """Every place's box, in table pixels, against the table; returns the controls seen. Each
        state is measured in one call to the page (probes.js's measure), so that nothing moves
        between one control and the next."""
        page = self.page
        seen = set()
        measured = probe(page.driver, 'measure', [element_id(name) for name in places])
        stored = stored_pictures()
        for (name, want), got in zip(places.items(), measured):
            if name in stored:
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
            for what, values, tolerance in (('offsets', offsets, 1), ('box / scale', box, box_tolerance)):
                self.assertTrue(all(abs(a - b) <= tolerance for a, b in zip(values, want)),
                                f'{name} {what} {values} in {got["holder"]}, table {want} (within {tolerance})')
        return seen

    def check_window(self, width, height, touch=False, box_tolerance=1):
        """The calculator window's places in a viewport of this size: the window's table, or in a
        viewport too narrow for the window the touch layout's; never scaled."""
        page = self.page
        main_width, main_height, places = layout_places(touch)['frmMain']
        if not touch:
            self.assertEqual((main_width, main_height), (614, 554))
        page.browser.set_viewport(width, height)
        page.start()
        box = page.driver.execute_script(
            'const r = document.getElementById("frmMain").getBoundingClientRect();'
            'return [r.left, r.top, r.width, r.height, document.documentElement.clientWidth, innerHeight];')
        self.assertEqual(box[2:4], [main_width, main_height], f'the window at {width}x{height}')
        # Within the viewport, whole; the touch layout may be taller, and the page scrolls down.
        self.assertGreaterEqual(box[0], -0.5)
        self.assertGreaterEqual(box[1], -0.5)
        self.assertLessEqual(box[0] + box[2], box[4] + 0.5)
        if not touch:
            self.assertLessEqual(box[1] + box[3], box[5] + 0.5)

        seen = set()
        for state, selector in self.STATES:
            with self.subTest(state):
                if selector:
                    page.choose_lens_type(selector)
                seen |= self.measure_all(places, 1, box_tolerance)
        # Stored pictures beyond the window's right edge are never shown.
        unseen = set(places) - seen - stored_pictures()
        self.assertFalse(unseen, f'never shown, so never measured: {sorted(unseen)}')

    def test_places_at_full_size(self):
        # A box lies where the table puts it, to the half pixel.
        self.check_window(1280, 1024, box_tolerance=0.5)

    def test_touch_places_in_a_viewport_narrower_than_the_window(self):
        self.check_window(360, 400, touch=True, box_tolerance=0.5)


class Layout(LayoutCheck, PageTest):
    viewport = (1280, 1024)

    def test_splash_places(self):
        for touch, viewport in ((False, self.viewport), (True, (360, 400))):
            with self.subTest('touch layout' if touch else 'full size'):
                width, height, places = layout_places(touch)['frmSplash']
                if not touch:
                    self.assertEqual((width, height), (500, 280))
                self.page.browser.set_viewport(*viewport)
                self.page.load()
                size = self.page.driver.execute_script(
                    'const e = document.getElementById("frmSplash"); return [e.offsetWidth, e.offsetHeight];')
                self.assertEqual(size, [width, height])
                # At full size lblVersion sizes itself to its text, keeping its right edge: its
                # table size is unused. The touch layout gives it the frame's width.
                unsized = set() if touch else {'lblVersion'}
                seen = self.measure_all({n: p for n, p in places.items() if n not in unsized}, 1)
                self.assertEqual(seen, set(places) - unsized)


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
        for case in (typical_use('T 1.75 at 1.00 m, zero reading unsigned'), typical_use('H 1.00 at 4.00 m')):
            with self.subTest(case['name']):
                self.page.start()
                use(self.page, case)
                self.page.pick('cboAdd', case['add'])  # leaves the popup's last state in the tree too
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
        self.assertEqual(page.list_items('cboAdd'), add_items('lblHO'))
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
