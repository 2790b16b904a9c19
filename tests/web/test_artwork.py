"""The page's pictures on a device with neither Arial nor Liberation Sans (a phone, a tablet):
each SVG picture the site holds must draw as its source in resources/ draws where those fonts
are installed, in headless Chromium, as <img> shows it. The pictures with text are in one sheet,
pictures.svg, each drawn by naming it (pictures.svg#logo) in a box of its source's size; each other
language's banners are a sheet of their own (banners-de.svg#banner_t), whose sources are the
build's translated copies (BROLVENT_LOCALISED_BANNERS: banner_t.de.svg).

A second Chromium runs with those fonts hidden from it (a fontconfig file that rejects them).
It must draw each of the site's pictures exactly as the first does, so nothing in them depends on
a font, and each source picture with text differently, so the fonts were indeed hidden. The site's
pictures against their sources: text drawn as outlines is antialiased a little differently from
text drawn from a font, so the two are compared softened (a 3 x 3 box blur), and must differ
far less than the source differs from itself moved by one pixel.

Run as CTest does, from this folder:
    BROLVENT_SITE=../../build-web/site BROLVENT_ARTWORK=../../resources \\
    BROLVENT_LOCALISED_BANNERS=../../build-web/web/banners /usr/bin/python3 -m unittest -v test_artwork
"""
import base64
import glob
import os
import shutil
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

from browser import NAMED, Browser, SiteServer, setting

# Arial and the faces with its metrics, hidden by file and by family (a device may have Arial itself).
HIDDEN_FONTS = '''<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <include ignore_missing="no">/etc/fonts/fonts.conf</include>
  <selectfont>
    <rejectfont>
      <glob>*/liberation*</glob>
      <glob>*/Liberation*</glob>
      <pattern><patelt name="family"><string>Arial</string></patelt></pattern>
      <pattern><patelt name="family"><string>Liberation Sans</string></patelt></pattern>
      <pattern><patelt name="family"><string>Arimo</string></patelt></pattern>
    </rejectfont>
  </selectfont>
</fontconfig>
'''

# Draws a picture through <img> onto a white canvas, at its own size or at the size given, and
# returns [width, height, grey levels as base64].
DRAW = '''
const [source, size, done] = [arguments[0], arguments[1], arguments[arguments.length - 1]];
const image = new Image();
image.onerror = () => done(null);
image.onload = () => {
  const canvas = document.createElement('canvas');
  [canvas.width, canvas.height] = size || [image.naturalWidth, image.naturalHeight];
  const context = canvas.getContext('2d');
  context.fillStyle = '#fff';
  context.fillRect(0, 0, canvas.width, canvas.height);
  context.drawImage(image, 0, 0, canvas.width, canvas.height);
  const rgba = context.getImageData(0, 0, canvas.width, canvas.height).data;
  let grey = '';
  for (let i = 0; i < rgba.length; i += 4) {
    grey += String.fromCharCode(Math.round(0.299 * rgba[i] + 0.587 * rgba[i + 1] + 0.114 * rgba[i + 2]));
  }
  done([canvas.width, canvas.height, btoa(grey)]);
};
image.src = source;
'''

SVG = 'http://www.w3.org/2000/svg'
# The site's sheet of pictures (web/svg-outlines.py).
SHEET = 'pictures'
# Each other language's banners, a sheet of their own: banners-<code>.svg.
LANGUAGE_SHEET = 'banners-'
# A softened pixel differs when its grey level is off by more than this (of 255).
DIFFERENT = 25


class Picture:
    def __init__(self, width, height, grey):
        self.width, self.height, self.grey = width, height, grey

    def moved_right(self):
        """The picture one pixel to the right, its first column repeated."""
        rows = [self.grey[y * self.width:(y + 1) * self.width] for y in range(self.height)]
        return Picture(self.width, self.height, b''.join(row[:1] + row[:-1] for row in rows))

    def softened(self):
        """Each pixel the mean of its 3 x 3 neighbourhood (edges repeated)."""
        w, h, g = self.width, self.height, self.grey
        out = bytearray(w * h)
        for y in range(h):
            rows = [g[min(max(y + d, 0), h - 1) * w:(min(max(y + d, 0), h - 1) + 1) * w] for d in (-1, 0, 1)]
            for x in range(w):
                left, right = max(x - 1, 0), min(x + 1, w - 1)
                out[y * w + x] = sum(row[left] + row[x] + row[right] for row in rows) // 9
        return Picture(w, h, bytes(out))

    def differing(self, other):
        """How many pixels of the two softened pictures differ visibly."""
        if (self.width, self.height) != (other.width, other.height):
            return self.width * self.height
        mine, theirs = self.softened().grey, other.softened().grey
        return sum(1 for a, b in zip(mine, theirs) if abs(a - b) > DIFFERENT)


class Artwork(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        site = setting('BROLVENT_SITE')
        sources = setting('BROLVENT_ARTWORK')
        cls.folder = tempfile.mkdtemp(prefix='brolvent-artwork-')
        # The site's pictures, by their names before the site names its own build's after their contents
        # (pictures.<hash>.svg).
        paths = {}
        for path in glob.glob(os.path.join(site, '*.svg')):
            match = NAMED.fullmatch(os.path.basename(path))
            paths[match['stem'] if match else os.path.basename(path)[:-4]] = path
        cls.files = sorted(paths)
        for name, path in paths.items():
            shutil.copy(path, os.path.join(cls.folder, f'{name}.svg'))
        # Each picture by the address the page gives it: a file of its own, or its name in a sheet (a
        # language's banner by its name and the language's code: banner_t.de).
        localised = setting('BROLVENT_LOCALISED_BANNERS')
        cls.codes = sorted({name.split('.')[1] for name in os.listdir(localised) if name.endswith('.svg')})
        sheets = {SHEET: ''} | {f'{LANGUAGE_SHEET}{code}': f'.{code}' for code in cls.codes}
        cls.addresses = {name: f'{name}.svg' for name in cls.files if name not in sheets}
        for sheet_name, suffix in sheets.items():
            if sheet_name in cls.files:
                sheet = ElementTree.parse(paths[sheet_name]).getroot()
                cls.addresses.update((picture.get('id') + suffix, f'{sheet_name}.svg#{picture.get("id")}')
                                     for picture in sheet if picture.tag == f'{{{SVG}}}svg')
        for name in cls.addresses:
            folder = localised if '.' in name else sources
            shutil.copy(os.path.join(folder, f'{name}.svg'), os.path.join(cls.folder, f'source-{name}.svg'))
        with open(os.path.join(cls.folder, 'index.html'), 'w', encoding='utf-8') as page:
            page.write('<!DOCTYPE html><title>pictures</title>')
        fonts = os.path.join(cls.folder, 'fonts-hidden.conf')
        with open(fonts, 'w', encoding='utf-8') as config:
            config.write(HIDDEN_FONTS)
        cls.server = SiteServer(cls.folder)
        cls.browsers = {}
        try:
            cls.browsers['fonts'] = Browser()
            # The second browser, and every process it starts, reads the fontconfig file that hides them.
            saved = os.environ.get('FONTCONFIG_FILE')
            os.environ['FONTCONFIG_FILE'] = fonts
            try:
                cls.browsers['no fonts'] = Browser()
            finally:
                if saved is None:
                    del os.environ['FONTCONFIG_FILE']
                else:
                    os.environ['FONTCONFIG_FILE'] = saved
        except Exception:
            cls.tearDownClass()
            raise

    @classmethod
    def tearDownClass(cls):
        for browser in cls.browsers.values():
            browser.quit()
        cls.server.stop()
        shutil.rmtree(cls.folder, ignore_errors=True)

    def draw(self, browser, file, size=None):
        driver = self.browsers[browser].driver
        driver.get(self.server.url)
        drawn = driver.execute_async_script(DRAW, file, size)
        self.assertIsNotNone(drawn, f'{file} did not load in the browser with {browser}')
        width, height, grey = drawn
        return Picture(width, height, base64.b64decode(grey))

    def test_the_site_has_the_pictures_the_page_shows(self):
        self.assertTrue(self.codes, 'no banners in another language')
        self.assertEqual(self.files, sorted([f'{LANGUAGE_SHEET}{code}' for code in self.codes] + ['icon', SHEET]))
        self.assertEqual(sorted(self.addresses), sorted(['ad0', 'ad1', 'ad2', 'ad3', 'banner_h', 'banner_t', 'icon', 'logo']
                                                        + [f'{banner}.{code}' for code in self.codes
                                                           for banner in ('banner_h', 'banner_t')]))

    def test_pictures_draw_the_same_without_the_fonts(self):
        for file in self.files:
            with open(os.path.join(self.folder, f'{file}.svg'), encoding='utf-8') as copy:
                self.assertNotIn('<text', copy.read(), f'{file}.svg')
        for name, address in sorted(self.addresses.items()):
            with self.subTest(name):
                with open(os.path.join(self.folder, f'source-{name}.svg'), encoding='utf-8') as source:
                    has_text = '<text' in source.read()
                source = self.draw('fonts', f'source-{name}.svg')
                # A file has its own size; the sheet's pictures take the box they are given.
                size = [source.width, source.height] if '#' in address else None
                here = self.draw('fonts', address, size)
                without = self.draw('no fonts', address, size)
                self.assertEqual((without.width, without.height), (source.width, source.height))
                # No font is used: the same pixels with the fonts and without them.
                self.assertTrue(without.grey == here.grey, f'{address} draws otherwise without the fonts')
                one_pixel = source.differing(source.moved_right())
                off = source.differing(without)
                self.assertLess(off, one_pixel / 2,
                                f'{address} without the fonts: {off} pixels differ from its source, '
                                f'{one_pixel} differ in the source moved by one pixel')
                if has_text:
                    # The fonts were hidden: the source's own text now falls back to another face.
                    fallback = source.differing(self.draw('no fonts', f'source-{name}.svg'))
                    self.assertGreater(fallback, one_pixel / 2,
                                       f'source-{name}.svg draws the same with the fonts hidden: were they?')


if __name__ == '__main__':
    unittest.main()
