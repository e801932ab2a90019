# make run      : install what building and running need, build the program alone, start it
# make check    : build, then the unit tests and the static checks (the edit-compile-test loop)
# make test     : install the tests' tools too, build everything, run every test
# make package  : build what the package holds, then the Debian package
#                 $(BUILD)/talviren_<version>_<arch>.deb
# make bench    : every benchmark
# make screenshots : the README's and the metainfo's screenshot, from the built program
# make windows  : the Windows installer build-windows/talviren-<version>-win64.exe (README)
# make test-windows : install it under wine and test it there (tests/windows/)
# Each target installs the groups of Debian packages it needs (scripts/packages.txt).
BUILD ?= build
MAKEFLAGS += --no-print-directory
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CONFIGURED := $(BUILD)/.configured
# Debian's python3-pyatspi belongs to the system interpreter.
SYSTEM_PYTHON := $(firstword $(wildcard /usr/bin/python3) python3)
packages = $(foreach group,$(1),$(BUILD)/.packages-$(group))
# $(call prepare,GROUPS): installs the groups' missing packages, then configures the build
# again if a group brought new tools since it was configured (a sub-make, which sees the
# groups' new marks).
prepare = @$(MAKE) $(call packages,$(1)) && $(MAKE) configure

.PHONY: all configure build run check test bench screenshots package clean FORCE windows \
	test-windows

all: build

# A group's packages are checked again only when the package list changes.
$(BUILD)/.packages-%: scripts/packages.txt scripts/install-deps.sh
	@bash scripts/install-deps.sh $*
	@mkdir -p $(BUILD) && touch $@

# Configured by the preset "default" with what the tests need (warnings as errors), and again
# only when the presets change, the cache is gone or a group of packages was installed since;
# a build re-runs CMake by itself when a CMakeLists.txt changes.
$(CONFIGURED): CMakePresets.json $(call packages,build) \
		$(wildcard $(call packages,package test windows)) \
		$(if $(wildcard $(BUILD)/CMakeCache.txt),,FORCE)
	@cmake --preset default -B $(BUILD)
	@touch $@

configure: $(CONFIGURED)

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# The program and its on-demand module alone, without the tests.
run:
	$(call prepare,build)
	@cmake --build $(BUILD) -j $(JOBS) --target talviren talviren_ondemand_module
	./$(BUILD)/talviren

# The unit tests, the layout check and the layering and linkage checks (CTest labels unit
# and static); the end-to-end, package, platform, sanitizer and fuzz runs are left to
# make test.
check:
	$(call prepare,build test)
	@cmake --build $(BUILD) -j $(JOBS)
	@ctest --test-dir $(BUILD) -L '^(unit|static)$$' --output-on-failure -j $(JOBS)

# Every test, then the reliability gates (scripts/run-tests.sh).
test:
	$(call prepare,build package test)
	@bash scripts/run-tests.sh $(BUILD) $(JOBS)

# Every benchmark: the Google Benchmark and print timings (run.sh), the print to a private
# CUPS server, directly and through a slow relay (the longest GUI-thread stall), start-up,
# the About window's CPU use (three phases of 60 s), then the soak.
bench:
	$(call prepare,build test)
	@cmake --build $(BUILD) -j $(JOBS) --target talviren talviren_ondemand_module benchmarks
	@bash bench/run.sh $(BUILD)
	@echo "== bench_print --cups (private CUPS server)" && python3 bench/bench_print.py $(BUILD)
	@echo "== bench_print --cups behind a relay holding each reply 1 s (a slow print server)" && \
		python3 bench/bench_print.py $(BUILD) --relay 1 --runs 3
	@bash bench/bench_startup.sh $(BUILD)
	@bash bench/bench_about_cpu.sh $(BUILD)
	@echo "== soak" && ./$(BUILD)/bench/soak

# packaging/screenshots/*.png, taken from the program on a private X server at the release
# date (packaging/screenshots.py).
screenshots:
	$(call prepare,build test)
	@cmake --build $(BUILD) -j $(JOBS) --target talviren talviren_ondemand_module
	@$(SYSTEM_PYTHON) packaging/screenshots.py --program $(BUILD)/talviren

package:
	$(call prepare,build package)
	@cmake --build $(BUILD) -j $(JOBS) --target package_files
	@cpack -G DEB --config $(BUILD)/CPackConfig.cmake

# Qt for Windows comes from its cache (scripts/windows/build-qt.sh builds it when missing);
# the build machine's picture and icon renderers from $(BUILD).
windows:
	$(call prepare,build windows)
	@cmake --build $(BUILD) -j $(JOBS) --target render_pictures iconrender
	@JOBS=$(JOBS) bash scripts/windows/build.sh $(BUILD) build-windows

test-windows: windows
	@cmake --build $(BUILD) -j $(JOBS) --target talviren
	@bash tests/windows/run.sh build-windows $(BUILD)

clean:
	rm -rf $(BUILD)

FORCE:
