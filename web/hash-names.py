#!/usr/bin/python3
"""Names each file of one build after its contents, so that a page can load only its own build's files:
    hash-names.py <site> <list> [--rewrite <in> <out>]... <file>...

Each <file> (the script, the module, the sheet of pictures, the fonts) is written into <site> as
<stem>.<hash>.<ext>, <hash> the first 16 hex digits of its SHA-256 as written, and every mention of
it in the others and in each --rewrite file is changed to that name; a --rewrite file (the page, the
stylesheet) keeps its own name and is written to <out>. A file that names another is written after
it, so that its hash covers the names it holds. <list> gets the new names, one a line, for the
service worker's list. Other files of those stems in <site> (earlier builds') are removed.

A <file> may already carry a hash (an edited copy of a built site): its stem and extension are what
names it, and mentions of it with any hash are changed too."""
import hashlib
import os
import re
import sys

HASH_DIGITS = 16
# <stem>[.<hash>].<ext>; the stem and the extension hold no dot.
NAME = re.compile(r'^(?P<stem>[^.]+)(?:\.[0-9a-f]{%d})?(?P<ext>\.[^.]+)$' % HASH_DIGITS)
# Files that name nothing, read as bytes.
BINARY = {'.wasm', '.woff2', '.png'}


def fail(message):
    sys.exit(f'hash-names.py: {message}')


def parse(arguments):
    if len(arguments) < 3:
        fail('usage: hash-names.py <site> <list> [--rewrite <in> <out>]... <file>...')
    site, list_path, rest = arguments[0], arguments[1], arguments[2:]
    rewrites = []
    while rest[:1] == ['--rewrite']:
        if len(rest) < 3:
            fail('--rewrite takes <in> <out>')
        rewrites.append((rest[1], rest[2]))
        rest = rest[3:]
    if not rest:
        fail('no file to name')
    return site, list_path, rewrites, rest


def key(path):
    """The stem and extension that name a file, whatever hash its name carries now."""
    match = NAME.match(os.path.basename(path))
    if not match:
        fail(f'{path}: not a name of the form <stem>[.<hash>].<ext>')
    return match['stem'], match['ext']


def mention(stem, ext):
    """A mention of the file in a text: its name, with or without a hash, not part of a longer name."""
    return re.compile(r'(?<![\w.-])%s(?:\.[0-9a-f]{%d})?%s(?![\w-])' % (re.escape(stem), HASH_DIGITS, re.escape(ext)))


def read(path):
    with open(path, 'rb') as file:
        data = file.read()
    return data if os.path.splitext(path)[1] in BINARY else data.decode('utf-8')


def write(path, content):
    # Written aside and moved into place, so that a failed run leaves no half file.
    temporary = path + '.tmp'
    with open(temporary, 'wb') as file:
        file.write(content.encode('utf-8') if isinstance(content, str) else content)
    os.replace(temporary, path)


def main():
    site, list_path, rewrites, paths = parse(sys.argv[1:])
    # Everything is read before anything is written: the files may be the site's own.
    files = {}
    for path in paths:
        if key(path) in files:
            fail(f'{path}: a second file named {"".join(key(path))}')
        files[key(path)] = read(path)
    kept = [(read(source), out) for source, out in rewrites]
    mentions = {name: mention(*name) for name in files}

    def named_in(text):
        return {name for name, pattern in mentions.items() if isinstance(text, str) and pattern.search(text)}

    names = {name: named_in(content) for name, content in files.items()}
    for name, named in names.items():
        if name in named:
            fail(f'{"".join(name)} names itself, so its name would change what it holds')
    unnamed = set(files) - set().union(*names.values(), *(named_in(text) for text, _ in kept))
    if unnamed:
        fail(f'nothing names {", ".join(sorted("".join(name) for name in unnamed))}: the page would never load it')

    # Each file is named after those it names, which it then names by their new names.
    done = {}
    written = {}
    visiting = set()

    def rewritten(text):
        for name, new in done.items():
            text = mentions[name].sub(new, text)
        return text

    def name_file(name):
        if name in done:
            return
        if name in visiting:
            fail(f'{"".join(name)} is part of a circle of files that name each other')
        visiting.add(name)
        for other in sorted(names[name]):
            name_file(other)
        content = files[name]
        if isinstance(content, str):
            content = rewritten(content)
        data = content.encode('utf-8') if isinstance(content, str) else content
        new = f'{name[0]}.{hashlib.sha256(data).hexdigest()[:HASH_DIGITS]}{name[1]}'
        done[name] = new
        written[new] = data

    for name in files:
        name_file(name)
    for new, data in written.items():
        write(os.path.join(site, new), data)
    for text, out in kept:
        write(out, rewritten(text))
    for entry in os.listdir(site):
        match = NAME.match(entry)
        if match and (match['stem'], match['ext']) in files and entry not in written:
            os.remove(os.path.join(site, entry))
    write(list_path, ''.join(f'{new}\n' for new in written))


main()
