#!/usr/bin/python3
"""bench/web-startup's loads in WebKit: WebKitGTK's MiniBrowser through its WebDriver (as
tests/web/webkit.py drives it), each in a fresh browser with a fresh profile, on the X display in
DISPLAY (a private one: tests/web/run-on-display.sh). Run by bench/web-startup, which serves the pages:

    tests/web/run-on-display.sh <xvfb.log> /usr/bin/python3 bench/web-webkit.py <runs> <name>=<url>...

Prints one JSON line a load: {"name", "run", "entries": {moment: ms since navigation start},
"paintTypes": [the paint entries' names it had]}. The pages are loaded in turn, the order reversed
every other run, as in Chromium; the one named "page" is waited for until its ready mark."""
import json
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), 'tests', 'web'))

from browser import READY_MARK, wait_for  # noqa: E402
from webkit import WebKitBrowser  # noqa: E402

# Once the page is loaded, how long a paint entry may still take to come.
PAINT_SECONDS = 3

# What the page has: its paint entries, its ready mark where it sets one, and the navigation's own
# moments, which every engine has.
MOMENTS = '''
const got = {};
for (const entry of performance.getEntriesByType('paint')) got[entry.name] = entry.startTime;
const ready = performance.getEntriesByName(arguments[0]);
if (ready.length) got[arguments[0]] = ready[0].startTime;
const navigation = performance.getEntriesByType('navigation')[0];
if (navigation && navigation.domContentLoadedEventEnd > 0) got.domContentLoaded = navigation.domContentLoadedEventEnd;
if (navigation && navigation.loadEventEnd > 0) got.load = navigation.loadEventEnd;
return got;
'''


def load(url, want_ready):
    browser = WebKitBrowser(1024, 768)
    try:
        driver = browser.driver
        driver.get(url)
        got = wait_for(driver, lambda d: (lambda got: got if 'load' in got and (not want_ready or READY_MARK in got)
                                          else None)(d.execute_script(MOMENTS, READY_MARK)), 'the page loaded', 60)
        deadline = time.monotonic() + PAINT_SECONDS
        while 'first-contentful-paint' not in got and time.monotonic() < deadline:
            time.sleep(0.02)
            got = driver.execute_script(MOMENTS, READY_MARK)
        return got
    finally:
        browser.quit()


def main():
    if len(sys.argv) < 3 or not sys.argv[1].isdigit():
        sys.exit('usage: web-webkit.py <runs> <name>=<url>...')
    runs = int(sys.argv[1])
    pages = [argument.split('=', 1) for argument in sys.argv[2:]]
    # One unrecorded load each first: the browser's own files come from the disk cache after it.
    for name, url in pages:
        load(url, name == 'page')
    for run in range(runs):
        for name, url in (pages if run % 2 == 0 else pages[::-1]):
            entries = load(url, name == 'page')
            print(json.dumps({'name': name, 'run': run, 'entries': entries,
                              'paintTypes': [key for key in entries if 'paint' in key]}), flush=True)


main()
