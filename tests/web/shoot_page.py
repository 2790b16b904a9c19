"""Screenshots of the page's calculator at device scale 1, cropped to its client area
(#frmMain, 614 x 554): at start, and after the typical use of the case file that
compare-desktop.sh does on the Linux program (BROLVENT_CASES names the file).
Usage: shoot_page.py <site-dir> <start.png> <result.png> <case name>"""
import sys

from browser import Browser, Page, SiteServer, wait_for
from test_page import SELECTORS, results, typical_use


def main():
    if len(sys.argv) != 5:
        sys.exit('usage: shoot_page.py <site-dir> <start.png> <result.png> <case name>')
    site, start_png, result_png, name = sys.argv[1:]
    case = typical_use(name)
    server = SiteServer(site)
    browser = Browser(1280, 1024)
    # The splash waits for the key, and the advertisement keeps its first picture, however slow the machine.
    browser.hold_clock()
    try:
        page = Page(browser, server.url)
        page.start()
        window = page.el('frmMain')
        size = (window.size['width'], window.size['height'])
        if size != (614, 554):
            sys.exit(f'shoot_page: the calculator is {size[0]} x {size[1]}, not 614 x 554')
        window.screenshot(start_png)
        page.choose_lens_type(SELECTORS[case['lens_type']])
        page.type_into('cboAdd', case['add'])
        page.type_into('cboRSph', case['right_sphere'])
        page.type_into('cboLSph', case['left_sphere'])
        page.press_range(case['range'])
        wait_for(page.driver, lambda _: page.results() == results(case),
                 f'the results of the typical use; shown {page.results()}')
        # The results are painted before the shot.
        page.settle()
        window.screenshot(result_png)
    finally:
        browser.quit()
        server.stop()


if __name__ == '__main__':
    main()
