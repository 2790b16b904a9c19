# A thin front over CMake: `make run` and `make test` set up a fresh Debian 12
# machine, configure, build, and start the program or run every test.

# The folder a configure preset builds in, as its binaryDir in the presets file names it
# ($(call preset_dir,<preset>[,<presets file>])); every folder the file names
# ($(call preset_dirs,<presets file>)). Read by CMake itself, which `make deps` installs: each
# is expanded where a recipe uses it, after its prerequisites ran.
preset_dirs = $(shell cmake -D PRESETS=$(1) -P cmake/preset-dirs.cmake)
preset_dir = $(or $(shell cmake -D PRESETS=$(or $(2),CMakePresets.json) -D PRESET=$(1) -P cmake/preset-dirs.cmake),\
  $(error no folder for the configure preset $(1) (make deps installs CMake, which reads it)))

# The build variant: a configure preset of CMakePresets.json (default, debug, asan).
PRESET ?= default
BUILD_DIR = $(call preset_dir,$(PRESET))
# The browser page (make web).
WEB_DIR = $(call preset_dir,web)
# The Windows program, cross-built against a static Qt that is built once per
# machine from the source archives in QT_SOURCES and kept in WINDOWS_QT_CACHE.
WINDOWS_DIR = $(call preset_dir,windows)
QT_SOURCES ?= $(CURDIR)/../shared/third-party
WINDOWS_QT_CACHE ?= $(or $(XDG_CACHE_HOME),$(HOME)/.cache)/brolvent

# What building and running need.
# Python 3 makes the PO files into the translations' tables (design/po/po-tables.py), and with
# fontTools writes each language's banners, measured in Liberation Sans (resources/localise-svg.py).
BUILD_PACKAGES := cmake make g++ pkg-config qt6-base-dev qt6-svg-dev fonts-liberation2 python3 python3-fonttools
# What building the Windows program needs besides: the MinGW-w64 cross compiler
# (posix threads), the tools that build Qt for it once (scripts/windows-qt), the
# installer maker, and the Authenticode signer (2.9, from bookworm-backports).
WINDOWS_PACKAGES := g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 ninja-build xz-utils perl wixl \
  osslsigncode/bookworm-backports
# Authenticode signing of brolvent.exe and the installer: a PKCS#12 file and a file
# holding its password (make windows BROLVENT_SIGN_PKCS12=... BROLVENT_SIGN_PASSWORD_FILE=...).
# Unset, the Windows program and installer are left unsigned.
BROLVENT_SIGN_PKCS12 ?=
BROLVENT_SIGN_PASSWORD_FILE ?=
# What the browser page needs (make web): clang 19 with the C and C++ libraries for
# wasm32-wasi, Node.js to run the build's WebAssembly steps, binaryen's wasm-opt,
# fonttools with Brotli to cut Liberation Sans down to a web font and draw the pictures' text
# as its outlines, and rsvg-convert to draw the home-screen icons.
WEB_PACKAGES := cmake make clang-19 lld-19 wasi-libc libc++-19-dev-wasm32 libc++abi-19-dev-wasm32 \
  libclang-rt-19-dev-wasm32 nodejs binaryen fonttools python3-brotli fonts-liberation2 librsvg2-bin
# The port make run-web serves the page on (127.0.0.1 only).
WEB_PORT ?= 8000
# What the Debian package is made with besides: dpkg-shlibdeps, which finds its dependencies.
PACKAGE_PACKAGES := dpkg-dev
# A private X display, for the tests and the reports that start a real program on one.
DISPLAY_PACKAGES := xvfb
# What the tests need besides, one group a line.
TEST_PACKAGES :=
# The tests on a private X display, with key presses, window look-ups and screenshots: the
# Windows program's under Wine, the held key, the AT-SPI test, the page beside the Linux window
# and in WebKit (tests/lib/).
TEST_PACKAGES += $(DISPLAY_PACKAGES) xdotool x11-utils imagemagick
# The Windows program, and its tests under Wine, reading the screenshots (tests/wine/).
TEST_PACKAGES += $(WINDOWS_PACKAGES) wine wine64 tesseract-ocr
# The layout data those scripts read: each control's place and text (tests/lib/).
TEST_PACKAGES += jq
# The signing test's throwaway certificate (packaging/windows/check-signing.sh).
TEST_PACKAGES += openssl
# The order slip read back from its PDF, on both faces, and the X clipboard read after Ctrl+C
# (test_order_window, tests/web/test_order.py and test_webkit.py, tests/atspi/).
TEST_PACKAGES += poppler-utils xclip
# The locale sources that test_numbers' decimal-comma locale is made from (tests/CMakeLists.txt).
TEST_PACKAGES += locales
# The model's fuzz targets: clang and its fuzzer and sanitizer runtimes (fuzz/).
TEST_PACKAGES += clang-14 libclang-rt-14-dev
# The browser edition, and the differential run of its driver against the native one.
TEST_PACKAGES += $(WEB_PACKAGES)
# The desktop entry and AppStream validators, and the Windows resource compiler (packaging/).
TEST_PACKAGES += desktop-file-utils appstream binutils-mingw-w64-x86-64 gcc-mingw-w64-x86-64
# The accessibility test: its own session and AT-SPI buses, and the AT-SPI client (tests/atspi/).
TEST_PACKAGES += dbus-daemon dbus-bin at-spi2-core python3-pyatspi
# The browser page's tests: headless Chromium driven through Selenium; npm, which installs the
# pinned accessibility checker, comes with WEB_PACKAGES' nodejs (tests/web/).
TEST_PACKAGES += chromium chromium-driver python3-selenium
# The page in the other engines: Firefox ESR (headless, driven over WebDriver BiDi by puppeteer-core,
# which npm installs from tests/web/package-lock.json) and WebKitGTK's MiniBrowser with its
# WebDriver (tests/web/).
TEST_PACKAGES += firefox-esr webkit2gtk-driver
# The C++ sources' format check (cpp_format, tests/CMakeLists.txt): Debian 12's clang-format 14.
TEST_PACKAGES += clang-format
# The catalogue's checks: msgfmt reads each PO file, xgettext extracts the template again
# (catalogue_*, tests/CMakeLists.txt).
TEST_PACKAGES += gettext
# What bench/startup needs: its own X server, map and key events, key presses.
BENCH_PACKAGES := $(DISPLAY_PACKAGES) x11-utils xinput xdotool perl
# What bench/windows-startup needs: Wine, its own X server, and an X client that
# sees each drawing into a window (Perl's X11 protocol and its DAMAGE extension).
BENCH_WINDOWS_PACKAGES := wine wine64 $(DISPLAY_PACKAGES) perl libx11-protocol-perl libx11-protocol-other-perl
# What bench/web-startup needs: headless Chromium through Selenium, and Brotli to weigh the files;
# Firefox ESR (driven by puppeteer-core, which npm installs from tests/web/package-lock.json) and
# WebKitGTK's MiniBrowser with its WebDriver on a private X display, timed as well.
BENCH_WEB_PACKAGES := chromium chromium-driver python3-selenium python3-brotli firefox-esr webkit2gtk-driver \
  $(DISPLAY_PACKAGES)

.PHONY: all deps test-deps windows-deps web-deps web run-web configure build run windows windows-qt-prune pot test test-web test-fuzz quick-test fuzz bench-model bench-window package bench bench-windows bench-web clean

all: build

deps:
	@scripts/ensure-packages $(BUILD_PACKAGES)

test-deps: deps
	@scripts/ensure-packages $(BUILD_PACKAGES) $(TEST_PACKAGES)

# Configured once; later builds reconfigure as CMake needs.
configure: deps
	[ -f "$(BUILD_DIR)/CMakeCache.txt" ] || cmake --preset $(PRESET)

build: configure
	cmake --build --preset $(PRESET)

run: build
	$(BUILD_DIR)/brolvent

windows-deps: deps
	@scripts/ensure-packages $(BUILD_PACKAGES) $(WINDOWS_PACKAGES)

# brolvent.exe, the installer (.msi) and the portable zip in $(WINDOWS_DIR)/.
# Configured each time; afresh unless the last configure succeeded with the same
# Qt, so that nothing found in another Qt (an older key) stays in the cache.
# Its tests under Wine compare with the Linux program of $(BUILD_DIR) and read the
# layout data it writes (make build first: make test does): BROLVENT_NATIVE_BUILD.
windows: windows-deps
	@qt=$$(scripts/windows-qt "$(QT_SOURCES)" "$(WINDOWS_QT_CACHE)") && \
	  fresh=--fresh && \
	  { [ "$$(cat $(WINDOWS_DIR)/qt-prefix 2>/dev/null)" != "$$qt" ] || fresh=; } && \
	  cmake --preset windows $$fresh -DCMAKE_PREFIX_PATH="$$qt" -DCMAKE_FIND_ROOT_PATH="$$qt" \
	    -DBROLVENT_SIGN_PKCS12="$(abspath $(BROLVENT_SIGN_PKCS12))" \
	    -DBROLVENT_SIGN_PASSWORD_FILE="$(abspath $(BROLVENT_SIGN_PASSWORD_FILE))" \
	    -DBROLVENT_NATIVE_BUILD="$(BUILD_DIR)" && \
	  printf '%s\n' "$$qt" >$(WINDOWS_DIR)/qt-prefix
	cmake --build --preset windows

web-deps:
	@scripts/ensure-packages $(WEB_PACKAGES)

# The browser page: a static site in $(WEB_DIR)/site/ that any web server can host.
web: web-deps
	cmake --preset web
	cmake --build --preset web

# The page on this machine only, at http://127.0.0.1:$(WEB_PORT)/ (Ctrl+C stops it).
run-web: web
	@echo "Brolvent in a browser: http://127.0.0.1:$(WEB_PORT)/"
	python3 -m http.server --bind 127.0.0.1 --directory $(WEB_DIR)/site $(WEB_PORT)

# Cached Qt builds for Windows under other keys (older options, compiler or archives).
windows-qt-prune:
	scripts/windows-qt --prune "$(QT_SOURCES)" "$(WINDOWS_QT_CACHE)"

# The catalogue's template extracted again from the English texts in the sources, and each
# language's PO file merged with it: a new text comes in untranslated, a changed one fuzzy, and the
# build refuses both, with file and line, until they are translated (docs/languages.md).
pot: deps
	@scripts/ensure-packages gettext
	cmake -D SOURCE_DIR="$(CURDIR)" -D OUTPUT="$(CURDIR)/design/po/brolvent.pot" -P design/po/write-pot.cmake
	for po in design/po/*.po; do msgmerge --quiet --update --backup=none "$$po" design/po/brolvent.pot || exit 1; done

# Every test: the plain run, the same tests under the sanitizers, then the browser
# edition's beside the bounded fuzz runs (each a CMake workflow: configure, build, test),
# then the Windows program's tests under Wine. The fuzz runs keep one core busy while
# the browser tests mostly wait on the browser, so those two share the machine; each
# one's output is printed whole when it ends.
test: test-deps
	cmake --workflow --preset $(PRESET)
	cmake --workflow --preset asan
	$(MAKE) --no-print-directory --output-sync=target -j2 test-web test-fuzz
	$(MAKE) --no-print-directory windows
	ctest --preset windows

# The browser edition's workflow. Its differential run and its screenshot beside the
# Linux window use the driver, the program and the layout data of the plain run in $(BUILD_DIR).
test-web:
	cmake --preset web -DBROLVENT_NATIVE_BUILD="$(BUILD_DIR)" >/dev/null
	cmake --workflow --preset web

test-fuzz:
	cd fuzz && cmake --workflow --preset fuzz

# The inner loop: the model's and the offscreen windows' tests of $(PRESET), in seconds.
quick-test: build
	ctest --preset quick-$(PRESET)

# Longer fuzz runs (both targets side by side for 5 minutes, random seed); their corpora are
# kept in the fuzz preset's folder.
fuzz: test-deps
	cd fuzz && cmake --preset fuzz && cmake --build --preset fuzz && ctest --preset fuzz-long

# Heap use of the range computation over 100,000 presses (a report, not a test).
bench-model: configure
	cmake --build --preset $(PRESET) --target model_longrun
	$(BUILD_DIR)/bench/model_longrun

# Heap use of the calculator window over 10,000 ticks and 2 x 100,000 presses (a report, not a test).
bench-window: configure
	cmake --build --preset $(PRESET) --target window_longrun
	$(BUILD_DIR)/bench/window_longrun

# The Debian package, $(BUILD_DIR)/brolvent_<version>_<arch>.deb (packaging/CMakeLists.txt).
package: build
	@scripts/ensure-packages $(PACKAGE_PACKAGES)
	cd $(BUILD_DIR) && cpack -G DEB

# Start-up time and memory against a bare Qt window, on its own Xvfb display (a report, not a test).
bench: configure
	@scripts/ensure-packages $(BENCH_PACKAGES)
	cmake --build --preset $(PRESET) --target brolvent brolvent_floor brolvent_floor_text
	bench/startup $(BUILD_DIR)

# The same for the Windows program under Wine: start to the splash's first paint,
# and memory then, against a bare Qt window on the same static Qt (a report, not a test).
bench-windows: windows
	@scripts/ensure-packages $(BENCH_WINDOWS_PACKAGES)
	cmake --build --preset windows --target brolvent_floor brolvent_floor_text
	bench/windows-startup $(WINDOWS_DIR)

# The page's weight on a first visit (gzip and brotli) and its start to the splash's first
# paint and to a ready calculator, against a one-line static page, in Chromium, Firefox and
# WebKit; and on a slow phone, a first visit and a return visit (a report, not a test).
bench-web: web
	@scripts/ensure-packages $(BENCH_WEB_PACKAGES)
	bench/web-startup $(WEB_DIR)/site

# Every preset's folder, the fuzz project's too.
clean:
	rm -rf $(call preset_dirs,CMakePresets.json) $(call preset_dirs,fuzz/CMakePresets.json)
