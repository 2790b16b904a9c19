"""web/hash-names.py, which names the files a page loads after their contents: a page can then load
only its own build's files. Run on small sites of a page, a stylesheet, a script, a module and a
picture, as the build runs it on the real one (and builds.py on a built copy).

Run as CTest does, from this folder:
    BROLVENT_HASH_NAMES=../../web/hash-names.py /usr/bin/python3 -m unittest -v test_hash_names
"""
import hashlib
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

from browser import NAMED, setting

PAGE = '<link href="site.css"><script type="module" src="app.js"></script><img src="pictures.svg#logo">'
SOURCES = {
    'site.css': '@font-face{src:url(sans.woff2)}',
    'app.js': "fetch('app.wasm'); const sheet = 'pictures.svg';",
    'app.wasm': b'\0asm module A',
    'pictures.svg': '<svg/>',
    'sans.woff2': b'wOF2 font',
}


class HashNames(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix='brolvent-hash-names-')
        self.addCleanup(shutil.rmtree, self.folder, ignore_errors=True)

    def write(self, name, content):
        path = os.path.join(self.folder, name)
        with open(path, 'wb') as file:
            file.write(content.encode('utf-8') if isinstance(content, str) else content)
        return path

    def read(self, name):
        with open(os.path.join(self.folder, name), encoding='utf-8') as file:
            return file.read()

    def run_names(self, sources, site='site'):
        """Runs hash-names.py on `sources` ({name: content}, the stylesheet rewritten in place, the page
        into `site`); answers the completed process and the names it listed."""
        os.makedirs(os.path.join(self.folder, site), exist_ok=True)
        paths = {name: self.write(name, content) for name, content in sources.items()}
        page = self.write('index.html', PAGE)
        listed = os.path.join(self.folder, 'names.txt')
        files = [path for name, path in paths.items() if name != 'site.css']
        done = subprocess.run(
            [sys.executable, setting('BROLVENT_HASH_NAMES'), os.path.join(self.folder, site), listed,
             '--rewrite', page, os.path.join(self.folder, site, 'index.html'),
             '--rewrite', paths['site.css'], paths['site.css'], *files], capture_output=True, text=True)
        names = self.read('names.txt').split() if done.returncode == 0 else None
        return done, names

    def named(self, names):
        return {''.join(NAMED.fullmatch(name).group('stem', 'ext')): name for name in names}

    def test_each_file_is_named_after_its_contents_and_named_so(self):
        done, names = self.run_names(SOURCES)
        self.assertEqual(done.returncode, 0, done.stderr)
        named = self.named(names)
        self.assertEqual(sorted(named), ['app.js', 'app.wasm', 'pictures.svg', 'sans.woff2'])
        site = os.path.join(self.folder, 'site')
        self.assertEqual(sorted(os.listdir(site)), sorted([*names, 'index.html']))
        for name in names:
            with open(os.path.join(site, name), 'rb') as file:
                self.assertEqual(name.split('.')[1], hashlib.sha256(file.read()).hexdigest()[:16])
        # The page, the stylesheet and the script name the files by their new names, and by no other.
        page, style = self.read('site/index.html'), self.read('site.css')
        with open(os.path.join(site, named['app.js']), encoding='utf-8') as script:
            script = script.read()
        self.assertIn(f'src="{named["app.js"]}"', page)
        self.assertIn(f'src="{named["pictures.svg"]}#logo"', page)
        self.assertIn(f'url({named["sans.woff2"]})', style)
        self.assertEqual(script, f"fetch('{named['app.wasm']}'); const sheet = '{named['pictures.svg']}';")

    def test_a_changed_file_changes_the_names_of_those_that_name_it(self):
        # (what changes, the files whose names change with it)
        rows = [
            ('nothing', {}, []),
            ('the module', {'app.wasm': b'\0asm module B'}, ['app.js', 'app.wasm']),
            ('the pictures', {'pictures.svg': '<svg id="b"/>'}, ['app.js', 'pictures.svg']),
            ('the font', {'sans.woff2': b'wOF2 font B'}, ['sans.woff2']),
        ]
        _, before = self.run_names(SOURCES, 'before')
        for what, change, changed in rows:
            with self.subTest(what):
                _, after = self.run_names({**SOURCES, **change}, 'after-' + what)
                self.assertEqual(sorted(name for name, new in self.named(after).items()
                                        if new != self.named(before)[name]), changed)

    def test_named_again_in_place_and_earlier_names_removed(self):
        # As builds.py names an edited copy of a built site again: the files already carry a hash.
        _, first = self.run_names(SOURCES)
        site = os.path.join(self.folder, 'site')
        script = os.path.join(site, self.named(first)['app.js'])
        with open(script, 'a', encoding='utf-8') as file:
            file.write('\n// build B')
        self.write('other.js', 'kept')
        shutil.copy(os.path.join(self.folder, 'other.js'), site)
        listed = os.path.join(self.folder, 'again.txt')
        page = os.path.join(site, 'index.html')
        style = os.path.join(self.folder, 'site.css')
        subprocess.run([sys.executable, setting('BROLVENT_HASH_NAMES'), site, listed, '--rewrite', page, page,
                        '--rewrite', style, style, *(os.path.join(site, name) for name in first)], check=True)
        again = self.read('again.txt').split()
        self.assertEqual(sorted(os.listdir(site)), sorted([*again, 'index.html', 'other.js']))
        self.assertNotEqual(self.named(again)['app.js'], self.named(first)['app.js'])
        self.assertEqual(self.named(again)['app.wasm'], self.named(first)['app.wasm'])
        self.assertIn(self.named(again)['app.js'], self.read('site/index.html'))

    def test_refuses_what_would_leave_a_page_with_a_stale_or_missing_name(self):
        rows = [
            ('a file that names itself', {'app.js': "import './app.js';"}, 'names itself'),
            ('a file nothing names', {'lost.js': 'nothing names me'}, 'nothing names lost.js'),
            ('two files that name each other', {'pictures.svg': '<use href="app.js#a"/>'}, 'circle'),
        ]
        for what, change, said in rows:
            with self.subTest(what):
                done, _ = self.run_names({**SOURCES, **change}, re.sub(r'\W', '-', what))
                self.assertNotEqual(done.returncode, 0)
                self.assertIn(said, done.stderr)


if __name__ == '__main__':
    unittest.main()
