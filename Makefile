# make run     : install what is missing, build, start the program
# make check   : build, then the unit tests and the static checks (the edit-compile-test loop)
# make test    : install what is missing, build, run every test
# make package : build, then the Debian package $(BUILD)/talviren_<version>_<arch>.deb
# make windows : the Windows installer build-windows/talviren-<version>-win64.exe (README)
# make test-windows : install it under wine and test it there (tests/windows/)
BUILD ?= build
MAKEFLAGS += --no-print-directory
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
DEPS_STAMP := $(BUILD)/.packages-checked
CONFIGURED := $(BUILD)/.configured

.PHONY: all configure build run check test bench package clean FORCE windows test-windows

all: build

# The package check runs again only when the package list changes.
$(DEPS_STAMP): scripts/packages.txt scripts/install-deps.sh
	@bash scripts/install-deps.sh
	@mkdir -p $(BUILD) && touch $@

# Configured once by the preset "default" with what the tests need (warnings as errors),
# and again only when the presets change or the cache is gone; a build re-runs CMake by
# itself when a CMakeLists.txt changes.
$(CONFIGURED): CMakePresets.json $(DEPS_STAMP) $(if $(wildcard $(BUILD)/CMakeCache.txt),,FORCE)
	@cmake --preset default -B $(BUILD)
	@touch $@

configure: $(CONFIGURED)

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/talviren

# The unit tests, the layout check and the layering and linkage checks (CTest labels unit
# and static); the end-to-end, package, platform, sanitizer and fuzz runs are left to
# make test.
check: build
	@ctest --test-dir $(BUILD) -L '^(unit|static)$$' --output-on-failure -j $(JOBS)

# Every test, then the reliability gates (scripts/run-tests.sh).
test: configure
	@bash scripts/run-tests.sh $(BUILD) $(JOBS)

# Every benchmark: the Google Benchmark and print timings (run.sh), the print to a private
# CUPS server, directly and through a slow relay (the longest GUI-thread stall), start-up,
# the About window's CPU use (three phases of 60 s), then the soak.
bench: build
	@cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	@bash bench/run.sh $(BUILD)
	@echo "== bench_print --cups (private CUPS server)" && python3 bench/bench_print.py $(BUILD)
	@echo "== bench_print --cups behind a relay holding each reply 1 s (a slow print server)" && \
		python3 bench/bench_print.py $(BUILD) --relay 1 --runs 3
	@bash bench/bench_startup.sh $(BUILD)
	@bash bench/bench_about_cpu.sh $(BUILD)
	@echo "== soak" && ./$(BUILD)/bench/soak

# Qt for Windows comes from its cache (scripts/windows/build-qt.sh builds it when missing);
# the build machine's picture and icon renderers from $(BUILD).
windows: configure
	@cmake --build $(BUILD) -j $(JOBS) --target render_pictures iconrender
	@JOBS=$(JOBS) bash scripts/windows/build.sh $(BUILD) build-windows

test-windows: windows
	@cmake --build $(BUILD) -j $(JOBS) --target talviren
	@bash tests/windows/run.sh build-windows $(BUILD)

package: build
	@cmake --build $(BUILD) --target package

clean:
	rm -rf $(BUILD)

FORCE:
