"""Builds of the site made from the built one, for the tests of its service worker: the two
builds of an update (test_update.py, and through this file's command line firefox.mjs), and a
site that carries the tests' own scripts in its page for a browser that takes none from its
driver (WebKit's). Each has its service worker written again by web/service-worker.cmake, so
that the worker keeps and checks exactly what is served, as a real build's does.

The settings come from CTest: BROLVENT_CMAKE, BROLVENT_SW_TEMPLATE (web/sw.js as the build sends it,
build-web/web/sw.js) and BROLVENT_SW_WRITER (web/service-worker.cmake).

    python3 builds.py <site> <folder>    makes builds A and B of <site> in <folder>/A and <folder>/B
                                         and prints {"A": {"folder", "cache"}, "B": ..., "files": [...]}
"""
import json
import os
import re
import shutil
import subprocess
import sys
import time

from browser import setting

DAY = 24 * 3600
# The module's text that carries its build's mark: "Shows" becomes "ShowA" or "ShowB".
MODULE_TEXT = b'Shows the shift'


def site_files(site):
    """The files the built service worker keeps, in its order."""
    with open(os.path.join(site, 'sw.js'), encoding='utf-8') as worker:
        names = re.findall(r"^\s*'([^']+)': '[0-9a-f]{64}',$", worker.read(), re.MULTILINE)
    if not names:
        raise RuntimeError(f'{site}/sw.js names no files with their hashes')
    return names


def write_worker(folder, files):
    """Writes the folder's sw.js from the template, keeping `files` with their SHA-256; returns its cache name."""
    subprocess.run([setting('BROLVENT_CMAKE'), f'-DSITE={folder}', f'-DFILES={";".join(files)}',
                    f'-DTEMPLATE={setting("BROLVENT_SW_TEMPLATE")}', '-P', setting('BROLVENT_SW_WRITER')],
                   check=True)
    with open(os.path.join(folder, 'sw.js'), encoding='utf-8') as worker:
        return re.search(r"^const BUILD = '([^']+)';", worker.read(), re.MULTILINE).group(1)


def _edit(folder, name, change, binary=False):
    path = os.path.join(folder, name)
    with open(path, 'rb' if binary else 'r', **({} if binary else {'encoding': 'utf-8'})) as file:
        before = file.read()
    after = change(before)
    if after == before:
        raise RuntimeError(f'could not change {name}')
    with open(path, 'wb' if binary else 'w', **({} if binary else {'encoding': 'utf-8'})) as file:
        file.write(after)


def make_build(site, folder, mark):
    """The built site as build `mark`, in `folder`: the mark in the page's title, the script, the
    module (a text of the range buttons' descriptions) and the sheet of pictures (pictures.svg,
    whose advertisement pictures load later). Returns its cache name."""
    shutil.copytree(site, folder)
    _edit(folder, 'index.html', lambda html: html.replace('<title>', f'<title>[{mark}] ', 1))
    _edit(folder, 'brolvent.js', lambda script: script + f"\ndocument.documentElement.dataset.script = '{mark}';\n")
    _edit(folder, 'brolvent.wasm',
          lambda module: module.replace(MODULE_TEXT, b'Show' + mark.encode() + MODULE_TEXT[5:]), binary=True)
    _edit(folder, 'pictures.svg', lambda pictures: pictures + f'<!-- build {mark} -->\n')
    return write_worker(folder, site_files(site))


def deploy(build, served, names, age_days):
    """Copies the build's files named into the served folder, each dated `age_days` ago."""
    stamp = time.time() - age_days * DAY
    for name in names:
        target = os.path.join(served, name)
        shutil.copyfile(os.path.join(build, name), target)
        os.utime(target, (stamp, stamp))


def site_with_test_scripts(site, folder, scripts):
    """The built site in `folder` with `scripts` (files) beside its page and in its <head> ahead of
    the page's own, as browser.SiteServer puts them in on the fly; its service worker keeps them
    too, so that the page it keeps is the one served and runs them offline as well."""
    shutil.copytree(site, folder)
    names = []
    for script in scripts:
        name = os.path.basename(script)
        if os.path.exists(os.path.join(folder, name)):
            raise RuntimeError(f'the site has a file {name} of its own')
        shutil.copyfile(script, os.path.join(folder, name))
        names.append(name)
    tags = ''.join(f'<script src="{name}"></script>' for name in names)
    _edit(folder, 'index.html', lambda html: html.replace('<head>', '<head>' + tags, 1))
    write_worker(folder, site_files(site) + names)
    return folder


def main(arguments):
    if len(arguments) != 2:
        sys.exit('usage: builds.py <site> <folder>')
    site, folder = arguments
    made = {mark: {'folder': os.path.join(folder, mark),
                   'cache': make_build(site, os.path.join(folder, mark), mark)} for mark in 'AB'}
    made['files'] = sorted(os.listdir(made['A']['folder']))
    json.dump(made, sys.stdout)


if __name__ == '__main__':
    main(sys.argv[1:])
