# make run  : install what is missing, build, start the program
# make test : install what is missing, build, run every test
# make package : build, then the Debian package $(BUILD)/talviren_<version>_<arch>.deb
# make windows : the Windows installer build-windows/talviren-<version>-win64.exe (README)
# make test-windows : install it under wine and test it there (tests/windows/)
BUILD ?= build
MAKEFLAGS += --no-print-directory
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
DEPS_STAMP := $(BUILD)/.packages-checked

.PHONY: all configure build run test bench package clean windows test-windows

all: build

# The package check runs again only when the package list changes.
$(DEPS_STAMP): scripts/packages.txt scripts/install-deps.sh
	@bash scripts/install-deps.sh
	@mkdir -p $(BUILD) && touch $@

configure: $(DEPS_STAMP)
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/talviren

# Tests build with warnings as errors, then run with the reliability gates.
test: configure
	@cmake -S . -B $(BUILD) -DTALVIREN_WERROR=ON >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)
	@bash scripts/run-tests.sh $(BUILD)
	@if bash scripts/windows/build-qt.sh --print-prefix >/dev/null; then $(MAKE) test-windows; \
	else echo "test-windows SKIPPED: no Qt for Windows in the cache (make windows builds it)"; fi

# Every benchmark: the Google Benchmark and print timings (run.sh), the print to a private
# CUPS server, start-up, the About window's CPU use (three phases of 60 s), then the soak.
bench: build
	@cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	@bash bench/run.sh $(BUILD)
	@echo "== bench_print --cups (private CUPS server)" && python3 bench/bench_print.py $(BUILD)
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
