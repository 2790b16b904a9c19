"""The page on a phone's and a tablet's screen, in Chromium's mobile emulation: the window, scaled as
a whole, fits the screen and is as large as fits, and nothing scrolls sideways, with the splash,
with the calculator and with a list's popup open.

Run as CTest does, from this folder:
    BROLVENT_SITE=../../build-web/site /usr/bin/python3 -m unittest -v test_phone
"""
import unittest

from selenium.webdriver.common.by import By

from browser import SiteTest, wait_for

# Screens in CSS pixels, as the devices' browsers lay pages out.
SCREENS = [
    ('phone upright', 390, 844),
    ('phone on its side', 844, 390),
    ('small phone', 320, 640),
    ('tablet', 820, 1180),
]

# The window shown (splash or calculator), the viewport, how far the page scrolls sideways, and
# the height the order's actions take below the calculator (the window leaves as much above).
MEASURE = '''
const window_ = ['frmMain', 'frmSplash'].map(id => document.getElementById(id)).find(w => !w.hidden);
const box = window_.getBoundingClientRect();
const viewport = document.documentElement;
const actions = document.getElementById('orderActions').getBoundingClientRect();
return {window: window_.id, left: box.left, top: box.top, right: box.right, bottom: box.bottom,
        width: viewport.clientWidth, height: viewport.clientHeight,
        scrollWidth: viewport.scrollWidth, scrollX: window.scrollX,
        actions: window_.id === 'frmMain' ? actions.bottom - box.bottom : 0,
        unscaled: [window_.offsetWidth, window_.offsetHeight]};
'''


class Phone(SiteTest):
    def emulate(self, width, height):
        driver = self.browser.driver
        driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride', {
            'width': width, 'height': height, 'deviceScaleFactor': 1, 'mobile': True})
        driver.execute_cdp_cmd('Emulation.setTouchEmulationEnabled', {'enabled': True, 'maxTouchPoints': 5})

    def assertFits(self, what):
        self.page.settle()
        m = self.browser.driver.execute_script(MEASURE)
        where = f'{what}: {m}'
        self.assertEqual((m['width'], m['height']), self.screen, where)
        # Wholly on the screen, nothing beyond it to scroll to.
        self.assertGreaterEqual(m['left'], -0.5, where)
        self.assertGreaterEqual(m['top'], -0.5, where)
        self.assertLessEqual(m['right'], m['width'] + 0.5, where)
        self.assertLessEqual(m['bottom'], m['height'] + 0.5, where)
        self.assertLessEqual(m['scrollWidth'], m['width'], where)
        self.assertEqual(m['scrollX'], 0, where)
        # The order's actions below the calculator, on the screen too.
        self.assertLessEqual(m['bottom'] + m['actions'], m['height'] + 0.5, where)
        # As large as fits: the window's full size, or as wide as the screen, or as high as the
        # screen leaves beside the actions' room below it and as much above.
        unscaled_width, unscaled_height = m['unscaled']
        scale = min(1, m['width'] / unscaled_width, (m['height'] - 2 * m['actions']) / unscaled_height)
        self.assertAlmostEqual(m['right'] - m['left'], unscaled_width * scale, delta=1, msg=where)

    def test_the_window_fits_each_screen(self):
        page = self.page
        for name, width, height in SCREENS:
            with self.subTest(name):
                self.screen = (width, height)
                self.emulate(width, height)
                page.load()
                self.assertFits('the splash')
                page.keys('x')
                page.wait_calculator()
                self.assertFits('the calculator')
                page.choose_lens_type('lblHO')
                self.assertFits('the calculator after a lens-type choice')
                page.el('cboAdd').find_element(By.CSS_SELECTOR, 'button').click()
                wait_for(page.driver, lambda d: d.execute_script(
                    'return !document.querySelector("#cboAdd [role=listbox]").hidden'), 'the ADD popup')
                self.assertFits('the ADD popup open')


if __name__ == '__main__':
    unittest.main()
