"""The page as assistive tools read it and as the browser's policy holds it: the roles, names,
descriptions and states Chromium computes from the markup written out of design/, and
Trusted Types, under which no string reaches the DOM as markup or script.

Run a group as CTest does, from this folder:
    BROLVENT_SITE=../../build-web/site /usr/bin/python3 -m unittest -v test_markup.Semantics
"""
import os
import unittest

from browser import Browser, Page, SiteServer, wait_for

server = None


def setUpModule():
    global server
    site = os.environ.get('BROLVENT_SITE')
    if not site:
        raise RuntimeError('BROLVENT_SITE is not set: CTest sets it (tests/web/CMakeLists.txt)')
    server = SiteServer(site)


def tearDownModule():
    server.stop()


class MarkupTest(unittest.TestCase):
    """One browser for every test of a group; each test opens the page afresh."""

    @classmethod
    def setUpClass(cls):
        cls.browser = Browser()
        cls.page = Page(cls.browser, server.url)

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()

    def accessible(self, selector):
        """What Chromium's accessibility tree says of the element: role, name, description and
        its properties (checked, keyshortcuts, ...), as a screen reader is told."""
        driver = self.page.driver
        root = driver.execute_cdp_cmd('DOM.getDocument', {'depth': 0})['root']['nodeId']
        node_id = driver.execute_cdp_cmd('DOM.querySelector', {'nodeId': root, 'selector': selector})['nodeId']
        self.assertNotEqual(node_id, 0, f'no element {selector}')
        node = driver.execute_cdp_cmd('Accessibility.getPartialAXTree',
                                      {'nodeId': node_id, 'fetchRelatives': False})['nodes'][0]
        value = lambda field: (node.get(field) or {}).get('value')  # noqa: E731 - a reader of one node
        return {'role': value('role'), 'name': value('name'), 'description': value('description') or '',
                'properties': {p['name']: p['value'].get('value') for p in node.get('properties') or []}}


RANGE_DESCRIPTION = 'Shows the shift and both readings for this range'
# What the Halvex Office banner shows, millimetres included.
HALVEX_RULES = ('Mark up the distance pupil centre to obtain the mono distance PD and the fitting height. '
                'Minimum fitting height for the full reading area to work: 12 mm. '
                'Minimum frame depth for the full shift to work: 24 mm. '
                'Only the reading prescription can be verified in the reading area.')


class Semantics(MarkupTest):
    # (state, element, role, name, description): what the desktop window's accessible names,
    # descriptions and tool tips say (test_main_window), as the page's controls give them.
    # A tool tip is the description of a control named otherwise.
    CONTROLS = [
        ('start', '#frmMain', 'group', 'Brolvent calculator', ''),
        ('start', '#Picture1', 'group', 'Please choose a lens type above.',
         'Press Alt+T for Tarnwick Office or Alt+H for Halvex Office.'),
        ('start', '#picAD', 'link', 'Advertisements',
         "Opens the maker's software page; press Enter or Space while it has the focus"),
        ('start', '#cmdClear', 'button', 'Clear results', 'Clear results (Alt+C)'),
        ('start', '#cmdExit', 'button', 'Exit', 'Exit (Alt+X)'),
        ('start', '#Label4_0', 'note', 'Legal notice', 'www.quillmark.example'),
        ('chosen', '#Command1_1', 'button', 'Range 4.00 m', RANGE_DESCRIPTION),
        ('chosen', '#Command1_5', 'button', 'Range 0.80 m', RANGE_DESCRIPTION),
        ('chosen', '#cboAdd-text', 'combobox', 'ADD (reading addition)', ''),
        ('chosen', '#cboRSph .drop', 'button', 'Show the right eye spheres', ''),
        ('chosen', '#imgho', 'image', 'Fitting rules for Halvex Office', HALVEX_RULES),
        ('chosen', '#lblShift', 'status', 'Shift', ''),
    ]

    def test_controls_name_and_describe_themselves_as_on_the_desktop(self):
        page = self.page
        for state in ('start', 'chosen'):
            if state == 'start':
                page.start()
            else:
                page.choose_lens_type('lblHO')
            for _, selector, role, name, description in (c for c in self.CONTROLS if c[0] == state):
                with self.subTest(f'{selector} ({state})'):
                    got = self.accessible(selector)
                    self.assertEqual((got['role'], got['name'], got['description']), (role, name, description))
        # Descriptions are referenced elements; neither the non-standard attribute nor toggle
        # buttons are left anywhere.
        self.assertEqual(page.driver.execute_script(
            'return document.querySelectorAll("[aria-description], [aria-pressed]").length'), 0)

    def test_lens_types_are_one_group_of_radio_buttons(self):
        # The desktop's selectors are radio buttons (ui/accessible.cpp): one checked once chosen.
        page = self.page
        page.start()
        group = self.accessible('[role=radiogroup]')
        self.assertEqual((group['role'], group['name']), ('radiogroup', 'Lens type'))
        self.assertEqual(page.driver.execute_script(
            'return Array.from(document.querySelector("[role=radiogroup]").children, e => e.id)'),
            ['lblTOffice', 'lblHO'])
        expected = {'lblTOffice': ('Tarnwick Office', 'Alt+T'), 'lblHO': ('Halvex Office', 'Alt+H')}
        for chosen, how in ((None, None), ('lblHO', 'h'), ('lblTOffice', 'click')):
            with self.subTest(f'{chosen} chosen by {how}' if chosen else 'none chosen'):
                if how == 'click':
                    page.click(chosen)
                elif how:
                    page.alt(how)
                if chosen:
                    wait_for(page.driver, lambda _: page.checked(chosen), f'{chosen} checked')
                for selector, (name, key) in expected.items():
                    got = self.accessible(f'#{selector}')
                    self.assertEqual((got['role'], got['name'], got['description']),
                                     ('radio', name, f'Choose this lens type ({key})'))
                    self.assertEqual(got['properties'].get('checked'), 'true' if selector == chosen else 'false')
                    self.assertEqual(got['properties'].get('keyshortcuts'), key)

    # Notes every text the announcer is given, in the page's order.
    WATCH_ANNOUNCER = '''
window.announced = [];
const announcer = document.getElementById('announce');
new MutationObserver(() => window.announced.push(announcer.textContent))
  .observe(announcer, {childList: true, characterData: true, subtree: true});
'''

    def test_a_press_describes_its_button_and_is_announced_every_time(self):
        page = self.page
        driver = page.driver
        page.start()
        driver.execute_script(self.WATCH_ANNOUNCER)
        summary = 'shift -0.75, right eye reading -1.00, left eye reading +1.00'
        self.assertEqual(page.use('lblHO', '1.00', '-2.00', '0.00', 1), ['-0.75', '-1.00', '+1.00'])
        wait_for(driver, lambda d: d.execute_script('return window.announced').count(summary) == 1,
                 'the results announced')
        self.assertEqual(self.accessible('#Command1_1')['description'], summary)
        self.assertEqual(self.accessible('#Command1_0')['description'], RANGE_DESCRIPTION)

        # The same numbers again are heard again: emptied, then written.
        page.press_range(1)
        wait_for(driver, lambda d: d.execute_script('return window.announced').count(summary) == 2,
                 'the same results announced again')
        announced = driver.execute_script('return window.announced')
        self.assertEqual(announced[-2:], ['', summary])

        page.click('cmdClear')
        wait_for(driver, lambda _: page.results() == ['', '', ''], 'the results emptied by Clear')
        self.assertEqual(self.accessible('#Command1_1')['description'], RANGE_DESCRIPTION)
        # Clear is no press: nothing more is announced.
        self.assertEqual(driver.execute_script('return window.announced').count(summary), 2)


class TrustedTypes(MarkupTest):
    SINKS = [
        ('innerHTML', 'document.body.innerHTML = "<b>x</b>"'),
        ('insertAdjacentHTML', 'document.body.insertAdjacentHTML("beforeend", "<b>x</b>")'),
        ('a script element\'s text', 'document.createElement("script").text = "1"'),
        ('a script\'s address', 'document.createElement("script").src = "x.js"'),
        ('another policy', 'trustedTypes.createPolicy("other", {createHTML: s => s})'),
    ]

    def test_no_string_reaches_the_dom_as_markup_or_script(self):
        page = self.page
        page.start()
        for name, statement in self.SINKS:
            with self.subTest(name):
                refused = page.driver.execute_script(
                    f'try {{ {statement}; return null; }} catch (e) {{ return e.name; }}')
                self.assertEqual(refused, 'TypeError')

    def test_the_page_keeps_the_policy_in_use(self):
        # Everything the page does, its service worker's registration and Exit's fresh start
        # included: a refused sink or policy shows as an error in the console.
        page = self.page
        driver = page.driver
        self.browser.console_errors()  # what earlier tests of the group logged
        page.start()
        wait_for(driver, lambda d: d.execute_async_script(
            'navigator.serviceWorker.getRegistration().then(r => arguments[0](r !== undefined))'),
            'the service worker registered')
        self.assertEqual(page.use('lblTOffice', '1.75', '-1.75', '10.00', 4), ['-0.75', '0.00', '+11.75'])
        page.pick('cboAdd', '2.00')
        page.alt('c')
        page.alt('x')
        wait_for(driver, lambda _: page.shown('frmSplash'), 'the splash after Alt+X')
        page.keys('x')
        page.wait_calculator()
        self.assertEqual(self.browser.console_errors(), [])


if __name__ == '__main__':
    unittest.main()
