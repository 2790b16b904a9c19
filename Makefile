# A thin front over CMake: `make run` and `make test` set up a fresh Debian 12
# machine, configure, build, and start the program or run every test.

PRESET ?= default
BUILD_DIR := build

# What building and running need.
BUILD_PACKAGES := cmake make g++ pkg-config qt6-base-dev qt6-svg-dev fonts-liberation2
# What the tests need besides, one group a line.
TEST_PACKAGES :=
# The Windows shell launcher, cross-compiled and run under Wine (tests/wine/).
TEST_PACKAGES += g++-mingw-w64-x86-64 wine wine64

.PHONY: all deps test-deps configure build run test clean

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

test: test-deps configure
	cmake --build --preset $(PRESET)
	ctest --preset $(PRESET)

clean:
	rm -rf $(BUILD_DIR)
