# A thin front over CMake: `make run` and `make test` set up a fresh Debian 12
# machine, configure, build, and start the program or run every test.

PRESET ?= default
BUILD_DIR := build
# The test suite again under ASan and UBSan, and the model's fuzz target (its own clang project).
ASAN_DIR := build-asan
FUZZ_DIR := build-fuzz

# What building and running need.
BUILD_PACKAGES := cmake make g++ pkg-config qt6-base-dev qt6-svg-dev fonts-liberation2
# What the tests need besides, one group a line.
TEST_PACKAGES :=
# The Windows shell launcher, cross-compiled and run under Wine (tests/wine/).
TEST_PACKAGES += g++-mingw-w64-x86-64 wine wine64
# The model's fuzz target: clang and its fuzzer and sanitizer runtimes (fuzz/).
TEST_PACKAGES += clang-14 libclang-rt-14-dev
# The desktop entry and AppStream validators, and the Windows resource compiler (packaging/).
TEST_PACKAGES += desktop-file-utils appstream binutils-mingw-w64-x86-64 gcc-mingw-w64-x86-64
# The accessibility test: its own X display, session and AT-SPI buses, and the AT-SPI client (tests/atspi/).
TEST_PACKAGES += xvfb dbus-daemon dbus-bin at-spi2-core python3-pyatspi
# What bench/startup needs: its own X server, map and key events, key presses.
BENCH_PACKAGES := xvfb x11-utils xinput xdotool perl

.PHONY: all deps test-deps configure build run test fuzz bench-model bench-window package bench clean

all: build

deps:
	@scripts/ensure-packages $(BUILD_PACKAGES)

test-deps: deps
	@scripts/ensure-packages $(BUILD_PACKAGES) $(TEST_PACKAGES)

$(BUILD_DIR)/CMakeCache.txt:
	cmake --preset $(PRESET)

configure: deps $(BUILD_DIR)/CMakeCache.txt

build: configure
	cmake --build --preset $(PRESET)

run: build
	./$(BUILD_DIR)/brolvent

# Reconfigured when its presets change, so a new sanitizer flag takes effect.
$(ASAN_DIR)/CMakeCache.txt: CMakePresets.json | test-deps
	cmake --preset asan

$(FUZZ_DIR)/CMakeCache.txt: fuzz/CMakePresets.json | test-deps
	cd fuzz && cmake --preset fuzz

# The plain run, then the same tests under the sanitizers, then a bounded fuzz run.
test: test-deps configure $(ASAN_DIR)/CMakeCache.txt $(FUZZ_DIR)/CMakeCache.txt
	cmake --build --preset $(PRESET)
	ctest --preset $(PRESET)
	cmake --build --preset asan
	ctest --preset asan
	cd fuzz && cmake --build --preset fuzz && ctest --preset fuzz

# A longer fuzz run (5 minutes, random seed); its corpus is kept in $(FUZZ_DIR).
fuzz: test-deps $(FUZZ_DIR)/CMakeCache.txt
	cd fuzz && cmake --build --preset fuzz && ctest --preset fuzz-long

# Heap use of the range computation over 100,000 presses (a report, not a test).
bench-model: configure
	cmake --build --preset $(PRESET) --target model_longrun
	./$(BUILD_DIR)/bench/model_longrun

# Heap use of the calculator window over 10,000 ticks and 2 x 100,000 presses (a report, not a test).
bench-window: configure
	cmake --build --preset $(PRESET) --target window_longrun
	./$(BUILD_DIR)/bench/window_longrun

# The Debian package, $(BUILD_DIR)/brolvent_<version>_<arch>.deb (packaging/CMakeLists.txt).
package: build
	cd $(BUILD_DIR) && cpack -G DEB

# Start-up time and memory against a bare Qt window, on its own Xvfb display (a report, not a test).
bench: configure
	@scripts/ensure-packages $(BENCH_PACKAGES)
	cmake --build --preset $(PRESET) --target brolvent brolvent_floor brolvent_floor_text
	bench/startup $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) $(FUZZ_DIR)
