"""Handing the order on from the page, in headless Chromium: the clipboard read back in both
flavours after Ctrl+C and after "Copy order", nothing copied with no order, the printed slip
read back from Chromium's PDF with pdftotext and looked at through pdftoppm, and the actions'
size, place, state and accessibility.

Run a group as CTest does, from this folder (see test_page.py for the other settings):
    BROLVENT_SITE=... BROLVENT_CASES=... BROLVENT_AXE=... BROLVENT_ORDER_WORK=/tmp/order \\
    /usr/bin/python3 -m unittest -v test_order.Copy
"""
import base64
import datetime
import html.parser
import os
import re
import subprocess
import unittest

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

import test_page
from browser import Browser, Page, SiteServer, wait_for
from test_page import SELECTORS, setting, typical_use, use

server = None


def setUpModule():
    global server
    server = SiteServer(setting('BROLVENT_SITE'))


def tearDownModule():
    server.stop()


# The lens types' slips: what a lab reads beside the order.
LENS_TYPES = {'T': ('Tarnwick Office', '16 mm', '29 mm', (0, 0, 255)),
              'H': ('Halvex Office', '12 mm', '24 mm', (0, 192, 0))}
COPIED = 'Order copied'
REFUSED = 'The browser did not allow copying: select the results and copy them by hand'
SENTINEL = 'clipboard as it was before'


def order_items(case):
    """The order's (label, value) rows for a typical use, as the case file writes them."""
    version = setting('BROLVENT_VERSION')
    return [tuple(line.replace('{version}', version).split(': ', 1)) for line in case['order']]


def order_text(items):
    return ''.join(f'{label}: {value}\n' for label, value in items)


class _TableRows(html.parser.HTMLParser):
    """The text of each table row's cells, from an HTML fragment."""

    def __init__(self):
        super().__init__()
        self.rows = []
        self._cell = None

    def handle_starttag(self, tag, attrs):
        if tag == 'tr':
            self.rows.append([])
        elif tag in ('th', 'td'):
            self._cell = ''

    def handle_endtag(self, tag):
        if tag in ('th', 'td') and self._cell is not None:
            self.rows[-1].append(self._cell.strip())
            self._cell = None

    def handle_data(self, data):
        if self._cell is not None:
            self._cell += data


def table_rows(fragment):
    parser = _TableRows()
    parser.feed(fragment)
    return [tuple(row) for row in parser.rows]


READ_CLIPBOARD = '''
const done = arguments[arguments.length - 1];
navigator.clipboard.read().then(async items => {
  const flavours = {};
  for (const item of items) {
    for (const type of item.types) flavours[type] = await (await item.getType(type)).text();
  }
  done(flavours);
}, error => done({error: String(error)}));
'''


class OrderTest(unittest.TestCase):
    """One browser for every test of a group, its page's clock held; the page's origin may
    read and write the clipboard without asking (what a user grants a site)."""

    viewport = (1024, 768)

    @classmethod
    def setUpClass(cls):
        cls.browser = Browser(*cls.viewport)
        cls.browser.hold_clock()
        cls.page = Page(cls.browser, server.url)

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()

    def setUp(self):
        self.grant_clipboard()

    def grant_clipboard(self):
        self.browser.driver.execute_cdp_cmd('Browser.grantPermissions', {
            'origin': server.url.rstrip('/'),
            'permissions': ['clipboardReadWrite', 'clipboardSanitizedWrite']})

    def clipboard(self):
        """The clipboard's flavours, {type: text}, as the page reads them back."""
        flavours = self.page.driver.execute_async_script(READ_CLIPBOARD)
        self.assertNotIn('error', flavours, 'the page could not read the clipboard')
        return flavours

    def put_sentinel(self):
        result = self.page.driver.execute_async_script(
            'const done = arguments[arguments.length - 1];'
            'navigator.clipboard.writeText(arguments[0]).then(() => done(true), e => done(String(e)))', SENTINEL)
        self.assertIs(result, True, 'the sentinel did not reach the clipboard')
        self.assertEqual(self.clipboard(), {'text/plain': SENTINEL})

    def action(self, name):
        return self.page.driver.find_element(By.ID, name)

    def enabled(self):
        """Whether Copy order and Print order slip are on, in that order."""
        return [self.action(name).is_enabled() for name in ('copyOrder', 'printSlip')]

    def message(self):
        """The copy's words as shown (None while hidden) and as announced."""
        return self.page.driver.execute_script(
            'const m = document.getElementById("orderMessage");'
            'return [m.hidden ? null : m.textContent, document.getElementById("announce").textContent];')

    def wait_message(self, words):
        wait_for(self.page.driver, lambda _: self.message() == [words, words],
                 f'"{words}" shown and announced; now {self.message()}')

    def copy(self, how):
        if how == 'Ctrl+C':
            self.page.chord(Keys.CONTROL, 'c')
        else:
            self.action('copyOrder').click()


class Copy(OrderTest):
    # (typical use of the case file, how the order is copied): each lens type both ways.
    CASES = [('T 1.50 at 4.00 m', 'Ctrl+C'), ('T 1.75 at 1.00 m, zero reading unsigned', 'click'),
             ('H 1.00 at 4.00 m', 'click'), ('H 2.00 at Infinity, field "2"', 'Ctrl+C')]

    def test_copies_the_order_in_both_flavours(self):
        page = self.page
        for name, how in self.CASES:
            with self.subTest(f'{name}, {how}'):
                case = typical_use(name)
                page.start()
                self.put_sentinel()
                use(page, case)
                self.copy(how)
                self.wait_message(COPIED)
                flavours = self.clipboard()
                self.assertEqual(set(flavours), {'text/plain', 'text/html'})
                self.assertEqual(flavours['text/plain'], order_text(order_items(case)))
                self.assertEqual(table_rows(flavours['text/html']), order_items(case))

    def test_copies_the_pressed_values_after_a_list_changes(self):
        # The order is the press's: a new ADD typed after it is not copied with its results.
        page = self.page
        case = typical_use('H 1.00 at 4.00 m')
        page.start()
        use(page, case)
        page.type_into('cboAdd', '2.00')
        self.assertEqual(self.enabled(), [True, True])
        self.copy('Ctrl+C')
        self.wait_message(COPIED)
        self.assertEqual(self.clipboard()['text/plain'], order_text(order_items(case)))

    def test_nothing_is_copied_without_an_order(self):
        # (state, steps that lead there): Ctrl+C and the disabled button leave the sentinel.
        case = typical_use('H 1.00 at 4.00 m')
        page = self.page

        def pressed_then(act):
            def steps():
                use(page, case)
                self.assertEqual(self.enabled(), [True, True])
                act()
                wait_for(page.driver, lambda _: self.enabled() == [False, False], 'the actions off again')
            return steps

        states = [
            ('at start', lambda: None),
            ('lens type chosen, ADD picked, no press', lambda: (page.choose_lens_type(SELECTORS['H']),
                                                                  page.pick('cboAdd', '1.00'))),
            ('after Clear clicked', pressed_then(lambda: page.click('cmdClear'))),
            ('after Alt+C', pressed_then(lambda: page.alt('c'))),
            ('after Exit and a fresh start', pressed_then(lambda: (page.alt('x'), page.keys('x'),
                                                                   page.wait_calculator()))),
        ]
        for state, steps in states:
            with self.subTest(state):
                page.start()
                steps()
                self.put_sentinel()
                self.assertEqual(self.enabled(), [False, False])
                self.action('copyOrder').click()
                page.chord(Keys.CONTROL, 'c')
                # A copy would have been asked for before the read: the page's clipboard calls
                # are served in turn.
                page.settle()
                self.assertEqual(self.clipboard(), {'text/plain': SENTINEL})
                self.assertEqual(self.message()[0], None)

    def test_selected_text_is_the_browsers_to_copy(self):
        # (where, how the text is selected, the text copied): in a list's field, and on the page,
        # where the refusal's words send a user whose browser keeps the clipboard.
        page = self.page
        selections = [
            ('a list field', lambda: (page.type_into('cboRSph', '-2.25'), page.select_all()), '-2.25'),
            ('the shift on the page', lambda: page.driver.execute_script(
                'getSelection().selectAllChildren(document.getElementById("lblShift"))'), '-0.75'),
        ]
        for where, select, copied in selections:
            with self.subTest(where):
                page.start()
                use(page, typical_use('H 1.00 at 4.00 m'))
                self.put_sentinel()
                select()
                page.chord(Keys.CONTROL, 'c')
                wait_for(page.driver, lambda _: self.clipboard().get('text/plain') != SENTINEL,
                         'the selected text on the clipboard')
                self.assertEqual(self.clipboard()['text/plain'].strip(), copied)
                self.assertEqual(self.message()[0], None)

    def test_plain_text_where_the_browser_has_no_clipboard_item(self):
        page = self.page
        case = typical_use('T 1.50 at 4.00 m')
        page.start()
        page.driver.execute_script('delete window.ClipboardItem')
        self.put_sentinel()
        use(page, case)
        self.copy('Ctrl+C')
        self.wait_message(COPIED)
        self.assertEqual(self.clipboard(), {'text/plain': order_text(order_items(case))})

    def test_a_refused_clipboard_is_shown_and_announced(self):
        page = self.page
        page.start()
        self.put_sentinel()
        use(page, typical_use('H 1.00 at 4.00 m'))
        driver = page.driver
        for permission in ('clipboard-write', 'clipboard-read'):
            driver.execute_cdp_cmd('Browser.setPermission', {
                'origin': server.url.rstrip('/'), 'permission': {'name': permission}, 'setting': 'denied'})
        for how in ('Ctrl+C', 'click'):
            with self.subTest(how):
                driver.execute_script('document.getElementById("orderMessage").hidden = true')
                self.copy(how)
                self.wait_message(REFUSED)
                self.assertTrue(self.action('orderMessage').is_displayed())
        self.grant_clipboard()
        self.assertEqual(self.clipboard(), {'text/plain': SENTINEL})


class Print(OrderTest):
    PRINTS = 'return window.brolventPrints'

    def count_prints(self):
        """Counts the page's calls of the browser's print, which would open its dialog."""
        self.page.driver.execute_script(
            'window.brolventPrints = 0; window.print = () => { window.brolventPrints += 1; };')

    def test_ctrl_p_and_the_button_print_only_with_an_order(self):
        page = self.page
        driver = page.driver
        page.start()
        self.count_prints()
        # (step, act, prints counted after it)
        steps = [
            ('Ctrl+P before a press', lambda: page.chord(Keys.CONTROL, 'p'), 0),
            ('a press', lambda: use(page, typical_use('H 1.00 at 4.00 m')), 0),
            ('Ctrl+P', lambda: page.chord(Keys.CONTROL, 'p'), 1),
            ('the button', lambda: self.action('printSlip').click(), 2),
            ('Clear', lambda: page.click('cmdClear'), 2),
            ('Ctrl+P after Clear', lambda: page.chord(Keys.CONTROL, 'p'), 2),
            ('the disabled button after Clear', lambda: self.action('printSlip').click(), 2),
        ]
        for step, act, prints in steps:
            with self.subTest(step):
                act()
                page.settle()
                self.assertEqual(driver.execute_script(self.PRINTS), prints)

    def print_to_pdf(self, path):
        pdf = self.page.driver.execute_cdp_cmd('Page.printToPDF', {'paperWidth': 8.27, 'paperHeight': 11.69})
        with open(path, 'wb') as out:
            out.write(base64.b64decode(pdf['data']))

    def test_the_slip_prints_in_place_of_the_window(self):
        work = setting('BROLVENT_ORDER_WORK')
        os.makedirs(work, exist_ok=True)
        page = self.page
        for name in ('T 1.50 at 4.00 m', 'H 1.00 at 4.00 m'):
            with self.subTest(name):
                case = typical_use(name)
                lens, height, depth, colour = LENS_TYPES[case['lens_type']]
                page.start()
                use(page, case)
                wait_for(page.driver, lambda _: self.enabled() == [True, True], 'the order')
                before = datetime.date.today()
                base = os.path.join(work, f'slip-{case["lens_type"]}')
                self.print_to_pdf(base + '.pdf')
                after = datetime.date.today()
                info = subprocess.run(['pdfinfo', base + '.pdf'], check=True, capture_output=True, text=True).stdout
                self.assertRegex(info, r'(?m)^Pages:\s+1$', 'one page')
                text = subprocess.run(['pdftotext', '-layout', base + '.pdf', '-'], check=True,
                                      capture_output=True, text=True).stdout
                printed = [re.sub(r'\s+', ' ', line).strip() for line in text.splitlines()]
                printed = [line for line in printed if line]
                dates = {f'Date: {day.isoformat()}' for day in (before, after)}
                self.assertEqual(len(dates & set(printed)), 1, f'no date line of today in {printed}')
                expected = (['Lens order'] + [f'{label}: {value}' for label, value in order_items(case)]
                            + [f'Fitting rules for {lens}', f'Minimum fitting height: {height}',
                               f'Minimum frame depth: {depth}'])
                # Every line of the slip, in its order, and nothing of the window.
                self.assertEqual([line for line in printed if line not in dates], expected)
                self.check_band(base, colour)

    def check_band(self, base, colour):
        """The page as a picture (kept as <base>.png to look at): a band across it in `colour`."""
        subprocess.run(['pdftoppm', '-r', '60', '-png', '-singlefile', base + '.pdf', base], check=True)
        subprocess.run(['pdftoppm', '-r', '60', '-singlefile', base + '.pdf', base], check=True)
        with open(base + '.ppm', 'rb') as source:
            data = source.read()
        header = re.match(rb'P6\s+(\d+)\s+(\d+)\s+255\s', data)
        self.assertIsNotNone(header, 'pdftoppm wrote no PPM')
        width, height = int(header.group(1)), int(header.group(2))
        pixels = data[header.end():]
        os.remove(base + '.ppm')

        def run_of(row):
            count = best = 0
            for x in range(width):
                at = (row * width + x) * 3
                near = all(abs(pixels[at + k] - colour[k]) <= 8 for k in range(3))
                count = count + 1 if near else 0
                best = max(best, count)
            return best

        # The band lies in the top fifth of the page and spans most of its width.
        widest = max(run_of(row) for row in range(height // 5))
        self.assertGreater(widest, width // 2, f'no band in {colour} across the top of {base}.png')


class Actions(OrderTest):
    def boxes(self):
        # Once scrolled to, as a user on a short screen would.
        return self.page.driver.execute_script(
            'document.getElementById("orderActions").scrollIntoView({block: "nearest"});'
            'return ["frmMain", "copyOrder", "printSlip"].map(id => {'
            'const r = document.getElementById(id).getBoundingClientRect();'
            'return [r.left, r.top, r.right, r.bottom]; }).concat([[0, 0, innerWidth, innerHeight]]);')

    def test_touch_sized_outside_the_window_on_any_screen(self):
        page = self.page
        for width, height in ((1024, 768), (1280, 1024), (360, 640), (640, 360)):
            with self.subTest(f'{width}x{height}'):
                page.browser.set_viewport(width, height)
                page.start()
                window, *actions, screen = self.boxes()
                for left, top, right, bottom in actions:
                    self.assertGreaterEqual(right - left, 44)
                    self.assertGreaterEqual(bottom - top, 44)
                    # Whole on the screen once scrolled to, clear of the window.
                    self.assertTrue(left >= 0 and top >= 0 and right <= screen[2] and bottom <= screen[3],
                                    f'{(left, top, right, bottom)} beyond the screen {screen}')
                    self.assertTrue(top >= window[3] or bottom <= window[1] or left >= window[2]
                                    or right <= window[0], f'{(left, top, right, bottom)} over the window {window}')
        page.browser.set_viewport(*self.viewport)

    def test_shown_with_the_calculator_only(self):
        page = self.page
        page.load()
        self.assertFalse(self.action('copyOrder').is_displayed())
        page.keys('x')
        page.wait_calculator()
        self.assertEqual([self.action(n).text for n in ('copyOrder', 'printSlip')],
                         ['Copy order', 'Print order slip\u2026'])
        self.assertEqual([self.action(n).get_attribute('aria-keyshortcuts') for n in ('copyOrder', 'printSlip')],
                         ['Control+C', 'Control+P'])

    # axe-core as the page's own accessibility test runs it, with its accepted findings.
    violations = test_page.Accessibility.violations
    ACCEPTED = test_page.Accessibility.ACCEPTED

    def test_axe_stays_clean_with_the_actions(self):
        page = self.page
        # (state, steps): the actions off, on, and with each of the copy's words showing.
        states = [('off', lambda: None),
                  ('on', lambda: use(page, typical_use('H 1.00 at 4.00 m'))),
                  ('copied', lambda: (self.copy('Ctrl+C'), self.wait_message(COPIED))),
                  ('refused', lambda: (page.driver.execute_cdp_cmd('Browser.setPermission', {
                      'origin': server.url.rstrip('/'), 'permission': {'name': 'clipboard-write'},
                      'setting': 'denied'}), self.copy('click'), self.wait_message(REFUSED)))]
        page.start()
        for state, steps in states:
            with self.subTest(state):
                steps()
                self.assertEqual(self.violations(), [])


if __name__ == '__main__':
    unittest.main()
