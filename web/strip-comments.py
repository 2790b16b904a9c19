#!/usr/bin/python3
"""Leaves out what the site's files carry for whoever reads their source: strip-comments.py
<in> <out> copies a script (.js) or a stylesheet (.css) without its comments; inline-style.py
imports strip_css for the stylesheet it puts into the page.

A script loses its whole-line comments (a line that holds nothing but one) and its blank lines,
which a browser would otherwise fetch on every first visit. A comment after code stays, as telling
it from a `//` inside a string takes a parser; so does a line inside a template literal, which the
scripts' style keeps on one line. A stylesheet loses every /* comment */ and the blank lines they
leave."""
import os
import re
import sys

COMMENT_LINE = re.compile(r'^[ \t]*(//[^\n]*)?\n', re.MULTILINE)


def strip_js(script, name):
    if '/*' in script:
        sys.exit(f'strip-comments.py: {name} holds a /* comment, which it does not take out')
    # A template literal over several lines could hold a line this would take for a comment.
    if any(text.count('\n') for text in re.findall(r'`[^`]*`', script)):
        sys.exit(f'strip-comments.py: {name} has a template literal over several lines')
    return COMMENT_LINE.sub('', script)


def strip_css(style):
    return re.sub(r'\n{2,}', '\n', re.sub(r'/\*.*?\*/', '', style, flags=re.DOTALL)).lstrip('\n')


def write_aside(path, text):
    """Written aside and moved into place, so a failed run leaves no half file."""
    temporary = path + '.tmp'
    with open(temporary, 'w', encoding='utf-8') as out:
        out.write(text)
    os.replace(temporary, path)


def main():
    if len(sys.argv) != 3:
        sys.exit('usage: strip-comments.py <in.js|in.css> <out>')
    in_path, out_path = sys.argv[1:]
    with open(in_path, encoding='utf-8') as source:
        text = source.read()
    write_aside(out_path, strip_css(text) if in_path.endswith('.css') else strip_js(text, in_path))


if __name__ == '__main__':
    main()
