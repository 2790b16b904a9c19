"""The page on phones' and tablets' screens, in Chromium's mobile emulation, and in a desktop browser
zoomed in. A touch screen, or one narrower than the window, gets the touch layout: nothing scrolls
sideways, every control is where the touch table puts it and wholly on the screen's width, every
tappable control and popup row is at least 44 x 44 CSS px as rendered, text fields are at least
16 px and other text at least 12 px: with the splash, with the calculator and with a list's choices
open. Browser zoom makes the window larger, as on any page, instead of fitting it back.

Run as CTest does, from this folder:
    BROLVENT_SITE=../../build-web/site BROLVENT_LAYOUT=../../build-web/web/layout.json \\
    /usr/bin/python3 -m unittest -v test_phone
"""
import json
import unittest

from selenium.webdriver.common.by import By

from browser import SiteTest, setting, wait_for

# Touch screens in CSS pixels, as the devices' browsers lay pages out.
SCREENS = [
    ('phone upright', 390, 844),
    ('phone on its side', 844, 390),
    ('small phone', 320, 640),
    ('tablet', 820, 1180),
]

# One call, one state of the page: the window shown and each placed control's box relative to its
# container (the window, or Frame1, Picture1, frameResults); the tappable controls and the text,
# with their rendered sizes; the viewport and how far the page reaches and scrolls sideways.
MEASURE = '''
const window_ = ['frmMain', 'frmSplash'].map(id => document.getElementById(id)).find(w => !w.hidden);
const shown = e => e.getClientRects().length > 0 && getComputedStyle(e).visibility !== 'hidden';
const rect = e => { const r = e.getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; };
const places = {};
for (const e of window_.querySelectorAll('[data-name]')) {
  if (!shown(e)) continue;
  const holder = e.parentElement.closest('[data-name], .window');
  const [l, t, w, h] = rect(e), [hl, ht] = rect(holder);
  places[e.dataset.name] = [l - hl, t - ht, w, h];
}
const tappable = [...document.querySelectorAll(
    'button, input, [role=radio], [role=link], [role=option], [data-starts]')]
  .filter(shown).filter(e => !e.closest('#slip'))
  // The splash's texts are tapped as part of its frame, which starts the program too.
  .filter(e => !e.parentElement.closest('[data-starts]')).map(e => [e.id || e.dataset.name || e.textContent, ...rect(e)]);
const texts = [];
for (const e of document.querySelectorAll('body *')) {
  const own = [...e.childNodes].some(n => n.nodeType === Node.TEXT_NODE && n.textContent.trim());
  if ((own || e instanceof HTMLInputElement) && shown(e) && !e.closest('.announce, #slip'))
    texts.push([e.id || e.tagName, parseFloat(getComputedStyle(e).fontSize), e instanceof HTMLInputElement]);
}
const viewport = document.documentElement;
return {window: window_.id, box: rect(window_), places, tappable, texts,
        width: viewport.clientWidth, scrollWidth: viewport.scrollWidth, scrollX: window.scrollX};
'''


def touch_layout():
    """The touch tables: {window: (width, height, {name: [left, top, width, height]})}, the target size."""
    with open(setting('BROLVENT_LAYOUT'), encoding='utf-8') as source:
        touch = json.load(source)['touch']
    windows = {name: (touch[name]['width'], touch[name]['height'],
                      {n: [p['left'], p['top'], p['width'], p['height']] for n, p in touch[name]['controls'].items()})
               for name in ('frmMain', 'frmSplash')}
    return windows, touch['target']


class Phone(SiteTest):
    def emulate(self, width, height, touch=True, zoom=1):
        """A touch device's screen, or a desktop browser's viewport at a zoom (its CSS pixels
        larger by that much: fewer of them, as many device pixels)."""
        driver = self.browser.driver
        driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride', {
            'width': width, 'height': height, 'deviceScaleFactor': zoom, 'mobile': touch})
        driver.execute_cdp_cmd('Emulation.setTouchEmulationEnabled', {'enabled': touch, 'maxTouchPoints': 5})

    def measure(self):
        self.page.settle()
        return self.page.driver.execute_script(MEASURE)

    def assertTouchLayout(self, what, popup=False):
        m = self.measure()
        where = f'{what} ({m["window"]})'
        windows, target = touch_layout()
        width, height, places = windows[m['window']]
        # Nothing sideways: the page is as wide as the screen, and not scrolled.
        self.assertLessEqual(m['scrollWidth'], m['width'], where)
        self.assertEqual(m['scrollX'], 0, where)
        left, _, shown_width, shown_height = m['box']
        self.assertEqual((shown_width, shown_height), (width, height), where)
        self.assertGreaterEqual(left, 0, where)
        self.assertLessEqual(left + shown_width, m['width'], where)
        # Each control where the touch table puts it (the advertisement's picture moves by itself).
        for name, box in m['places'].items():
            if name == 'Image1':
                continue
            self.assertIn(name, places, f'{where}: {name} is shown but has no place in the touch table')
            self.assertTrue(all(abs(a - b) <= 0.5 for a, b in zip(box, places[name])),
                            f'{where}: {name} at {box}, table {places[name]}')
        # Finger-sized targets, readable text, and fields that a phone's browser does not zoom into.
        for name, _, _, w, h in m['tappable']:
            self.assertGreaterEqual(min(w, h), target - 0.01, f'{where}: {name} is {w:.1f} x {h:.1f}')
        for name, size, field in m['texts']:
            self.assertGreaterEqual(size, 16 if field else 12, f'{where}: {name} text at {size} px')
        if popup:
            self.assertTrue(any(row[0].endswith('-0') for row in m['tappable']), f'{where}: no popup row measured')
        return m

    def test_touch_layout_on_each_screen(self):
        page = self.page
        for name, width, height in SCREENS:
            with self.subTest(name):
                self.emulate(width, height)
                page.load()
                self.assertTouchLayout('the splash')
                page.keys('x')
                page.wait_calculator()
                self.assertTouchLayout('the calculator')
                page.choose_lens_type('lblHO')
                self.assertTouchLayout('the calculator after a lens-type choice')
                page.el('cboAdd').find_element(By.CSS_SELECTOR, 'button').click()
                wait_for(page.driver, lambda d: d.execute_script(
                    'return !document.querySelector("#cboAdd [role=listbox]").hidden'), 'the ADD popup')
                self.assertTouchLayout('the ADD popup open', popup=True)

    def test_a_narrow_desktop_browser_takes_the_touch_layout(self):
        self.emulate(500, 700, touch=False)
        self.page.start()
        self.assertTouchLayout('a 500 px desktop browser')

    def test_browser_zoom_makes_the_window_larger(self):
        """A 1366 x 680 laptop's browser at 100 %, 150 % and 200 % keeps the window at its full
        size in CSS pixels, so that it shows larger by the zoom; at 300 % the viewport is narrower
        than the window, and the touch layout's text is no smaller."""
        page = self.page
        sizes = {}
        for zoom in (1, 1.5, 2, 3):
            with self.subTest(f'{zoom:.0%}'):
                self.emulate(round(1366 / zoom), round(680 / zoom), touch=False, zoom=zoom)
                page.start()
                m = self.measure()
                self.assertLessEqual(m['scrollWidth'], m['width'])
                if zoom == 3:
                    self.assertTouchLayout('at 300 %')
                    continue
                self.assertEqual(m['box'][2:], [614, 554], f'the window at {zoom:.0%}')
                sizes[zoom] = {name: size for name, size, _ in m['texts']}
        # Every text at the same CSS size, so zoom times as many device pixels.
        self.assertEqual(sizes[1.5], sizes[1])
        self.assertEqual(sizes[2], sizes[1])

    def test_pinch_zoom_is_left_to_the_user(self):
        self.page.load()
        content = self.page.driver.execute_script(
            'return document.querySelector("meta[name=viewport]").content')
        self.assertNotIn('user-scalable', content)
        self.assertNotIn('maximum-scale', content)


if __name__ == '__main__':
    unittest.main()
