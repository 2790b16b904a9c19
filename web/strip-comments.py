#!/usr/bin/python3
"""Copies one of the page's scripts as the site sends it: strip-comments.py <in.js> <out.js>.

Whole-line comments (a line that holds nothing but one) are left out, and so are the blank
lines: they are for whoever reads the source, and a browser would fetch them on every first
visit. A comment after code stays, as telling it from a `//` inside a string takes a parser;
so does a line inside a template literal, which the scripts' style keeps on one line."""
import os
import re
import sys

COMMENT_LINE = re.compile(r'^[ \t]*(//[^\n]*)?\n', re.MULTILINE)


def main():
    if len(sys.argv) != 3:
        sys.exit('usage: strip-comments.py <in.js> <out.js>')
    in_path, out_path = sys.argv[1:]
    with open(in_path, encoding='utf-8') as source:
        script = source.read()
    if '/*' in script:
        sys.exit(f'strip-comments.py: {in_path} holds a /* comment, which it does not take out')
    # A template literal over several lines could hold a line this would take for a comment.
    if any(text.count('\n') for text in re.findall(r'`[^`]*`', script)):
        sys.exit(f'strip-comments.py: {in_path} has a template literal over several lines')
    stripped = COMMENT_LINE.sub('', script)
    # Written aside and moved into place, so a failed run leaves no half script.
    temporary = out_path + '.tmp'
    with open(temporary, 'w', encoding='utf-8') as out:
        out.write(stripped)
    os.replace(temporary, out_path)


main()
