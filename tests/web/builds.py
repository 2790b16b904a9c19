"""Builds of the site made from the built one, for the tests of its service worker: the two
builds of an update (test_update.py, and through this file's command line firefox.mjs), and a
site that carries the tests' own scripts in its page for a browser that takes none from its
driver (WebKit's). The files a build's page loads are named again after their contents by
web/hash-names.py, and each build has its service worker written again by
web/service-worker.cmake, so that the names and the worker's hashes are those of what is served,
as a real build's are.

The settings come from CTest: BROLVENT_CMAKE, BROLVENT_SW_TEMPLATE (web/sw.js as the build sends it,
build-web/web/sw.js), BROLVENT_SW_WRITER (web/service-worker.cmake) and BROLVENT_HASH_NAMES
(web/hash-names.py).

    python3 builds.py <site> <folder>    makes builds A and B of <site> in <folder>/A and <folder>/B
                                         and prints {"A": {"folder", "cache", "files", "named"}, "B": ...,
                                         "order": B's upload order, "half_uploads": [...]}
"""
import json
import os
import re
import shutil
import subprocess
import sys
import time

from browser import NAMED, named_as, setting

DAY = 24 * 3600
# The module's text that carries its build's mark: "Shows" becomes "ShowA" or "ShowB".
MODULE_TEXT = b'Shows the shift'


def site_files(site):
    """The files the built service worker keeps at its install, in its order."""
    with open(os.path.join(site, 'sw.js'), encoding='utf-8') as worker:
        names = re.findall(r"^\s*'([^']+)': '[0-9a-f]{64}',$", worker.read(), re.MULTILINE)
    if not names:
        raise RuntimeError(f'{site}/sw.js names no files with their hashes')
    return names


def kept_on_use(site):
    """The files the built service worker keeps once a page has used them, as {name: group}."""
    with open(os.path.join(site, 'sw.js'), encoding='utf-8') as worker:
        return dict(re.findall(r"^\s*'([^']+)': \['([a-z0-9-]+)', '[0-9a-f]{64}'\],$", worker.read(), re.MULTILINE))


def write_worker(folder, files, kept=None):
    """Writes the folder's sw.js from the template, keeping `files` with their SHA-256, and `kept`
    ({name: group}) once used; returns its cache name."""
    groups = folder + '.kept-on-use'
    with open(groups, 'w', encoding='utf-8') as out:
        out.write(''.join(f'{group} {name}\n' for name, group in (kept or {}).items()))
    subprocess.run([setting('BROLVENT_CMAKE'), f'-DSITE={folder}', f'-DFILES={";".join([*files, *(kept or {})])}',
                    f'-DKEPT_ON_USE={groups}', f'-DTEMPLATE={setting("BROLVENT_SW_TEMPLATE")}', '-P',
                    setting('BROLVENT_SW_WRITER')], check=True)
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
    module (a text of the range buttons' descriptions) and the sheet of pictures (whose advertisement
    pictures load later). Returns {'folder', 'cache': its cache name, 'files': every file it has,
    'named': those named after their contents, by their names before (brolvent.js: brolvent.<hash>.js)}."""
    shutil.copytree(site, folder)
    files = site_files(site)
    named = [file for file in files if NAMED.fullmatch(file)]
    _edit(folder, 'index.html', lambda html: html.replace('<title>', f'<title>[{mark}] ', 1))
    _edit(folder, named_as(named, 'brolvent.js'),
          lambda script: script + f"\ndocument.documentElement.dataset.script = '{mark}';\n")
    _edit(folder, named_as(named, 'brolvent.wasm'),
          lambda module: module.replace(MODULE_TEXT, b'Show' + mark.encode() + MODULE_TEXT[5:]), binary=True)
    _edit(folder, named_as(named, 'pictures.svg'), lambda pictures: pictures + f'<!-- build {mark} -->\n')
    # Named again after their contents, the page naming them so.
    listed = folder + '.files'
    page = os.path.join(folder, 'index.html')
    subprocess.run([sys.executable, setting('BROLVENT_HASH_NAMES'), folder, listed, '--rewrite', page, page,
                    *(os.path.join(folder, file) for file in named)], check=True)
    with open(listed, encoding='utf-8') as names:
        named = names.read().split()
    cache = write_worker(folder, [file for file in files if not NAMED.fullmatch(file)] + named, kept_on_use(site))
    return {'folder': folder, 'cache': cache, 'files': sorted(os.listdir(folder)),
            'named': {''.join(NAMED.fullmatch(file).group('stem', 'ext')): file for file in named}}


def deploy(build, served, names, age_days):
    """Copies the build's files named into the served folder, each dated `age_days` ago."""
    stamp = time.time() - age_days * DAY
    for name in names:
        target = os.path.join(served, name)
        shutil.copyfile(os.path.join(build, name), target)
        os.utime(target, (stamp, stamp))


def upload_order(build):
    """The build's files in the order of an upload (docs/web.md): those named after their contents
    first, which no page of the site names yet; then the others; the page, then its worker, last."""
    last = ['index.html', 'sw.js']
    named = sorted(build['named'].values())
    return named + [file for file in build['files'] if file not in named + last] + last


def half_uploads(a, b):
    """The moments of an upload of build `b` over build `a` at which a first visit could meet files of
    both, as rows {what, upload: b's files on the server, remove: a's files gone from it, gets: what
    the visit shows ('A' or 'B' whole, or 'cannot start': the page's words for it), kept: whether the
    worker of the build shown keeps it, so that a load after the upload still shows that build}."""
    def of_b(*names):
        return [b['named'].get(name, name) for name in names]

    every = upload_order(b)
    named = sorted(b['named'].values())
    rows = [
        ("B's named files, an upload's first step: the page still A's", named, [], 'A', True),
        ("all of B but its page: B's worker refuses A's page", [f for f in every if f != 'index.html'], [], 'A', False),
        ("all of B but its worker: A's worker refuses B's page", [f for f in every if f != 'sw.js'], [], 'B', False),
        ("B's page first, with A's files", of_b('index.html'), [], 'cannot start', False),
        ("B's page and script, with A's module", of_b('index.html', 'brolvent.js'), [], 'cannot start', False),
        ("B's page, script and module, with A's pictures", of_b('index.html', 'brolvent.js', 'brolvent.wasm'), [],
         'cannot start', False),
        ("A's page with B's named files, A's removed", named, sorted(a['named'].values()), 'cannot start', False),
    ]
    return [dict(zip(('what', 'upload', 'remove', 'gets', 'kept'), row)) for row in rows]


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
    write_worker(folder, site_files(site) + names, kept_on_use(site))
    return folder


def main(arguments):
    if len(arguments) != 2:
        sys.exit('usage: builds.py <site> <folder>')
    site, folder = arguments
    builds = {mark: make_build(site, os.path.join(folder, mark), mark) for mark in 'AB'}
    json.dump({**builds, 'order': upload_order(builds['B']), 'half_uploads': half_uploads(builds['A'], builds['B'])},
              sys.stdout)


if __name__ == '__main__':
    main(sys.argv[1:])
