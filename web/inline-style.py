#!/usr/bin/python3
"""Puts the page's stylesheet and start script into its HTML:
    inline-style.py <page.html> <style.css> <start.js> <out.html>

The stylesheet link is replaced by a <style> element holding the file (its comments left
out), and the Content-Security-Policy's style-src allows exactly that element by its
SHA-256, so the first paint waits for no second request and no other style can apply.
The start script's element is replaced by one holding the script, which script-src allows
by its SHA-256 beside the site's own files: the script that says the calculator cannot
start is there whenever the page is, a page whose other files are missing too."""
import base64
import hashlib
import importlib.util
import os
import sys

# The site's one comment stripper, beside this file (its name is a script's, not a module's).
_spec = importlib.util.spec_from_file_location('strip_comments', os.path.join(os.path.dirname(__file__),
                                                                             'strip-comments.py'))
strip_comments = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(strip_comments)

LINK = '<link rel="stylesheet" href="brolvent.css">'
STYLE_SOURCE = "style-src 'self'"
START = '<script src="start.js"></script>'
SCRIPT_SOURCE = "script-src 'self'"


def sha256(text):
    return base64.b64encode(hashlib.sha256(text.encode('utf-8')).digest()).decode('ascii')


def main():
    if len(sys.argv) != 5:
        sys.exit('usage: inline-style.py <page.html> <style.css> <start.js> <out.html>')
    page_path, style_path, script_path, out_path = sys.argv[1:]
    with open(page_path, encoding='utf-8') as page_file:
        page = page_file.read()
    with open(style_path, encoding='utf-8') as style_file:
        style = style_file.read()
    with open(script_path, encoding='utf-8') as script_file:
        script = script_file.read()
    for what, text in (('stylesheet link', LINK), ('Content-Security-Policy style-src', STYLE_SOURCE),
                       ('start script', START), ('Content-Security-Policy script-src', SCRIPT_SOURCE)):
        if page.count(text) != 1:
            sys.exit(f'inline-style.py: {page_path} must hold its {what} ({text}) exactly once')
    # Its comments are for whoever reads the stylesheet: the page goes without them.
    style = strip_comments.strip_css(style)
    if '</style' in style.lower():
        sys.exit(f'inline-style.py: {style_path} must not hold "</style"')
    if '</script' in script.lower():
        sys.exit(f'inline-style.py: {script_path} must not hold "</script"')

    page = page.replace(STYLE_SOURCE, f"style-src 'sha256-{sha256(style)}'")
    page = page.replace(LINK, f'<style>{style}</style>')
    page = page.replace(SCRIPT_SOURCE, f"{SCRIPT_SOURCE} 'sha256-{sha256(script)}'")
    page = page.replace(START, f'<script>{script}</script>')

    strip_comments.write_aside(out_path, page)


main()
