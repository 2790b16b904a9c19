"""Screenshots of the page's calculator at device scale 1, cropped to its client area
(#frmMain, 614 x 554): at start, and after the typical use compare-desktop.sh does on
the Linux program. Usage: shoot_page.py <site-dir> <start.png> <result.png>"""
import sys

from browser import Browser, Page, SiteServer, wait_for


def main():
    if len(sys.argv) != 4:
        sys.exit('usage: shoot_page.py <site-dir> <start.png> <result.png>')
    site, start_png, result_png = sys.argv[1:]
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
        page.choose_lens_type('lblTOffice')
        page.type_into('cboAdd', '1.50')
        page.type_into('cboRSph', '-2.00')
        page.type_into('cboLSph', '1.25')
        page.press_range(1)
        wait_for(page.driver, lambda _: page.results() == ['-1.25', '-0.50', '+2.75'],
                 f'the results of the typical use; shown {page.results()}')
        # The results are painted before the shot.
        page.settle()
        window.screenshot(result_png)
    finally:
        browser.quit()
        server.stop()


if __name__ == '__main__':
    main()
