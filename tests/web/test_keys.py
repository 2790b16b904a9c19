"""The window's keys, told on the page in headless Chromium: a hint below the window, outside it,
seen without hovering for a tool tip (on a short screen, once scrolled to), read by screen readers as a note named "Keys", clean for
axe-core, and naming every key the page's controls answer to, each with its control.

Run as CTest does, from this folder:
    BROLVENT_SITE=../../build-web/site BROLVENT_AXE=<node_modules>/axe-core/axe.min.js \\
    /usr/bin/python3 -m unittest -v test_keys
"""
import re
import unittest

import test_page
from browser import SiteTest

# The hint, scrolled to, the window and the screen, as rendered; and each key a control of the page declares.
MEASURE = '''
const hint = document.getElementById('keysHint');
if (hint.getClientRects().length) hint.scrollIntoView({block: 'nearest'});
const box = e => { const r = e.getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom]; };
const style = getComputedStyle(hint);
return {text: hint.innerText.trim(), shown: hint.getClientRects().length > 0 && style.visibility !== 'hidden',
        hint: box(hint), window: box(document.getElementById('frmMain')),
        screen: [0, 0, document.documentElement.clientWidth, document.documentElement.clientHeight],
        fontSize: parseFloat(style.fontSize),
        controls: [...document.querySelectorAll('[aria-keyshortcuts]')].map(e => ({
          key: e.getAttribute('aria-keyshortcuts'),
          names: [e.getAttribute('aria-label') || '', e.textContent.trim(), e.title || '']}))};
'''

SCREENS = [
    ('desktop', 1024, 768),
    ('large desktop', 1280, 1024),
    ('phone upright', 390, 844),
    ('phone on its side', 844, 390),
]


def told_keys(text):
    """{key: what it does} from "Keys: Alt+T Tarnwick Office, ..., Ctrl+P Print order slip."."""
    match = re.fullmatch(r'Keys:\s*(.*?)\.?', text, re.S)
    if match is None:
        raise AssertionError(f'the hint does not start "Keys:": {text!r}')
    told = {}
    for part in match.group(1).split(','):
        key, _, what = part.strip().partition(' ')
        told[key] = what.strip()
    return told


class KeysHint(SiteTest):
    def measure(self):
        self.page.settle()
        return self.page.driver.execute_script(MEASURE)

    def test_every_key_told_outside_the_window_on_any_screen(self):
        page = self.page
        for name, width, height in SCREENS:
            with self.subTest(name):
                page.browser.set_viewport(width, height)
                page.load()
                self.assertFalse(self.measure()['shown'], 'the calculator\'s keys are told over the splash')
                page.keys('x')
                page.wait_calculator()
                m = self.measure()
                self.assertTrue(m['shown'], m)
                left, top, right, bottom = m['hint']
                window, screen = m['window'], m['screen']
                # Whole on the screen, clear of the window, in text no smaller than 12 px.
                self.assertTrue(left >= -0.5 and top >= -0.5 and right <= screen[2] + 0.5 and bottom <= screen[3] + 0.5,
                                f'{m["hint"]} beyond the screen {screen}')
                self.assertGreaterEqual(top, window[3] - 0.5, f'{m["hint"]} not below the window {window}')
                self.assertGreaterEqual(m['fontSize'], 12)
                # Each key a control answers to, with what it does, and no other.
                told = told_keys(m['text'])
                declared = {c['key'].replace('Control+', 'Ctrl+'): c['names'] for c in m['controls']}
                self.assertEqual(set(told), set(declared), m['text'])
                for key, what in told.items():
                    self.assertTrue(any(what and what in name for name in declared[key]),
                                    f'{key} is told as {what!r}; its control is named {declared[key]}')
        page.browser.set_viewport(1024, 768)

    def test_read_as_a_note_named_keys(self):
        page = self.page
        page.start()
        driver = page.driver
        nodes = driver.execute_cdp_cmd('Accessibility.getFullAXTree', {})['nodes']
        notes = [n for n in nodes if not n.get('ignored') and n.get('role', {}).get('value') == 'note'
                 and n.get('name', {}).get('value') == 'Keys']
        self.assertEqual(len(notes), 1, 'no one note named "Keys" in the accessibility tree')
        # Its words are read with it: the static text inside it is in the tree too.
        texts = [n.get('name', {}).get('value', '') for n in nodes
                 if not n.get('ignored') and n.get('role', {}).get('value') == 'StaticText']
        hint = driver.execute_script('return document.getElementById("keysHint").textContent')
        self.assertIn(hint, texts)

    # axe-core as the page's own accessibility test runs it, with its accepted findings.
    violations = test_page.Accessibility.violations
    ACCEPTED = test_page.Accessibility.ACCEPTED

    def test_axe_stays_clean_with_the_hint(self):
        self.page.start()
        self.assertEqual(self.violations(), [])


if __name__ == '__main__':
    unittest.main()
