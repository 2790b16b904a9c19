"""Picking by touch in Chromium's mobile emulation (touch events through DevTools): the typical
uses by taps alone give the desktop's results, and after each tap on a list's arrow or field and
each pick no text field has the focus, so a device would show no on-screen keyboard. Typing stays
possible, deliberately: a second tap on a field whose list is open puts the focus in it.

Run as CTest does, from this folder:
    BROLVENT_SITE=../../build-web/site BROLVENT_CASES=../cases/typical-use.json \\
    /usr/bin/python3 -m unittest -v test_touch
"""
import unittest

import test_page
from browser import SiteTest, element_id, wait_for

# A tablet, upright: the window at its full size.
SCREEN = (820, 1180)

# The focused element, as a keyboard would see it: a text field or not.
FOCUS = '''
const e = document.activeElement;
return {tag: e ? e.tagName : null, type: e && e.type, typing: e instanceof HTMLInputElement
        || e instanceof HTMLTextAreaElement || (e !== null && e.isContentEditable)};
'''


class Touch(SiteTest):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        driver = cls.browser.driver
        driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride', {
            'width': SCREEN[0], 'height': SCREEN[1], 'deviceScaleFactor': 1, 'mobile': True})
        driver.execute_cdp_cmd('Emulation.setTouchEmulationEnabled', {'enabled': True, 'maxTouchPoints': 5})

    def tap(self, selector, what):
        """A finger's tap at the middle of the first element `selector` finds, as it shows."""
        driver = self.page.driver
        box = driver.execute_script(
            'const e = document.querySelector(arguments[0]);'
            'if (!e || !e.getClientRects().length) return null;'
            'e.scrollIntoView({block: "nearest"});'
            'const r = e.getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2];', selector)
        self.assertIsNotNone(box, f'{what} ({selector}) is not shown to tap')
        x, y = box
        for kind, points in (('touchStart', [{'x': x, 'y': y}]), ('touchEnd', [])):
            driver.execute_cdp_cmd('Input.dispatchTouchEvent', {'type': kind, 'touchPoints': points})
        self.page.settle()

    def assertNoFieldFocused(self, after):
        focus = self.page.driver.execute_script(FOCUS)
        self.assertFalse(focus['typing'], f'a text field has the focus after {after}: {focus}')

    def popup_open(self, name):
        return self.page.driver.execute_script(
            'const l = document.querySelector(arguments[0]); return l.getClientRects().length > 0;',
            f'#{element_id(name)} [role=listbox]')

    def pick(self, name, value, by):
        """Opens the list with a tap on its arrow or its field, and taps `value` in it."""
        page = self.page
        holder = f'#{element_id(name)}'
        self.tap(f'{holder} {".drop" if by == "arrow" else "input"}', f'the {by} of {name}')
        wait_for(page.driver, lambda _: self.popup_open(name), f'the choices of {name} after a tap on its {by}')
        self.assertNoFieldFocused(f'a tap on the {by} of {name}')
        index = page.list_items(name).index(value)
        self.tap(f'{holder} [role=option]:nth-child({index + 1})', f'{value} in {name}')
        wait_for(page.driver, lambda _: page.list_text(name) == value, f'{name} showing {value}')
        self.assertFalse(self.popup_open(name), f'the choices of {name} stay open after the pick')
        self.assertNoFieldFocused(f'picking {value} in {name}')

    def test_typical_use_by_taps_alone(self):
        page = self.page
        # Each list opened by its arrow in one use and by its field in the next.
        for case, by in zip(test_page.shared_cases('typical_use'), ['arrow', 'field'] * 8):
            with self.subTest(f'{case["name"]}, lists opened by their {by}'):
                page.load()
                self.tap('#frmSplash [data-starts]', 'the splash')
                page.wait_calculator()
                self.tap(f'#{test_page.SELECTORS[case["lens_type"]]}', 'the lens type')
                wait_for(page.driver, lambda _: page.shown('cboAdd'), 'the calculator after the lens-type tap')
                self.pick('cboAdd', case['add'], by)
                self.pick('cboRSph', case['right_sphere'], by)
                self.pick('cboLSph', case['left_sphere'], by)
                self.tap(f'#Command1_{case["range"]}', 'the range button')
                wait_for(page.driver, lambda _: page.results() == test_page.results(case),
                         f'the results {test_page.results(case)}', )
                self.assertNoFieldFocused('the range button')

    def test_typing_is_a_second_tap(self):
        page = self.page
        page.load()
        self.tap('#frmSplash [data-starts]', 'the splash')
        page.wait_calculator()
        self.tap('#lblHO', 'the lens type')
        wait_for(page.driver, lambda _: page.shown('cboAdd'), 'the calculator after the lens-type tap')
        self.tap('#cboRSph input', 'the right sphere\'s field')
        wait_for(page.driver, lambda _: self.popup_open('cboRSph'), 'the right sphere\'s choices')
        self.assertNoFieldFocused('the first tap on the field')
        # With its choices open, the field takes the focus for typing, and the choices close.
        self.tap('#cboRSph input', 'the right sphere\'s field')
        focus = page.driver.execute_script(
            'return document.activeElement === document.querySelector("#cboRSph input")')
        self.assertTrue(focus, 'a second tap on the field does not put the focus in it')
        self.assertFalse(self.popup_open('cboRSph'))
        # A tap elsewhere, on the window's background, leaves the field and its keyboard.
        self.tap('#Label1', 'the heading')
        self.assertNoFieldFocused('a tap on the heading')


if __name__ == '__main__':
    unittest.main()
