"""Putting the page on a home screen, in headless Chromium: the manifest's bitmap icons and iOS's
apple-touch-icon are the abacus at their declared sizes, and Chromium finds the page installable.

Run as CTest does, from this folder:
    BROLVENT_SITE=../../build-web/site /usr/bin/python3 -m unittest -v test_install
"""
import json
import unittest

from browser import SiteTest

# Draws a picture through <img> onto a canvas of `size` px and returns its RGBA bytes as a list,
# or null when it does not load.
DRAW = '''
const [source, size, done] = [arguments[0], arguments[1], arguments[arguments.length - 1]];
const image = new Image();
image.onerror = () => done(null);
image.onload = () => {
  const canvas = document.createElement('canvas');
  canvas.width = canvas.height = size;
  const context = canvas.getContext('2d');
  context.drawImage(image, 0, 0, size, size);
  done({ width: image.naturalWidth, height: image.naturalHeight,
         rgba: Array.from(context.getImageData(0, 0, size, size).data) });
};
image.src = source;
'''

# The bitmaps the site offers a home screen: file, size, and whether it must be opaque (iOS shows a
# transparent corner black).
BITMAPS = [
    ('icon-192.png', 192, False),
    ('icon-512.png', 512, False),
    ('apple-touch-icon.png', 180, True),
]
# The mean difference per channel (of 255) between a bitmap and the abacus drawn by Chromium at the
# same size: the two renderers antialias differently, but another picture, a blank or a shifted
# one is far off.
MEAN_DIFFERENCE = 3


class Install(SiteTest):
    hold_clock = False

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.page.load()

    def draw(self, source, size):
        drawn = self.browser.driver.execute_async_script(DRAW, source, size)
        self.assertIsNotNone(drawn, f'{source} does not load as a picture')
        return drawn

    def manifest(self):
        result = self.browser.driver.execute_cdp_cmd('Page.getAppManifest', {})
        self.assertEqual(result.get('errors'), [], 'the manifest has errors')
        return json.loads(result['data'])

    def test_manifest_and_page_name_the_bitmaps(self):
        icons = {(icon['src'], icon.get('type'), icon.get('sizes')) for icon in self.manifest()['icons']}
        for file, size, _ in BITMAPS[:2]:
            with self.subTest(file):
                self.assertIn((file, 'image/png', f'{size}x{size}'), icons)
        touch = self.browser.driver.execute_script(
            'return Array.from(document.querySelectorAll("link[rel=apple-touch-icon]"), l => l.getAttribute("href"))')
        self.assertEqual(touch, ['apple-touch-icon.png'])

    def test_bitmaps_are_the_abacus_at_their_sizes(self):
        for file, size, opaque in BITMAPS:
            with self.subTest(file):
                bitmap = self.draw(file, size)
                self.assertEqual((bitmap['width'], bitmap['height']), (size, size))
                abacus = self.draw('icon.svg', size)
                if opaque:
                    alphas = bitmap['rgba'][3::4]
                    self.assertEqual(min(alphas), 255, f'{file} has transparent pixels')
                    # On white: the abacus composed over white is what it must show.
                    reference = []
                    rgba = abacus['rgba']
                    for i in range(0, len(rgba), 4):
                        alpha = rgba[i + 3] / 255
                        reference += [round(c * alpha + 255 * (1 - alpha)) for c in rgba[i:i + 3]] + [255]
                else:
                    reference = abacus['rgba']
                mean = sum(abs(a - b) for a, b in zip(bitmap['rgba'], reference)) / len(reference)
                self.assertLess(mean, MEAN_DIFFERENCE, f'{file} differs from icon.svg by {mean:.1f} a channel')

    def test_chromium_finds_the_page_installable(self):
        errors = self.browser.driver.execute_cdp_cmd('Page.getInstallabilityErrors', {})
        self.assertEqual(errors['installabilityErrors'], [])


if __name__ == '__main__':
    unittest.main()
