# The entry point for people: `make run` and `make test` install what is missing, build and go.
BUILD_DIR    := build
SANITIZE_DIR := build-sanitize
FUZZ_DIR     := build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?=
JOBS         := $(shell nproc 2>/dev/null || echo 2)
PREFIX       := /usr/local

.PHONY: all deps build test test-cluster run samples screenshots sanitize fuzz install package clean

all: build

deps:
	@scripts/install-deps

build: deps
	@[ -f $(BUILD_DIR)/build.ninja ] || cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD_DIR)

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# orvex-cli split into shards on real engines: a one-node Slurm cluster started on this machine (munged,
# slurmctld, slurmd, stopped again whatever happens) and GNU parallel, each merge compared byte for
# byte with one process. The time limit stops a run that hangs; the test then stops its daemons.
test-cluster: build
	timeout --kill-after=30 900 tests/cli/test-cluster $(BUILD_DIR)

# The interactive program; it needs a display (X11 or Wayland).
run: build
	$(BUILD_DIR)/app/orvex

# The three console programs that call the prediction library.
samples: build
	cd $(BUILD_DIR)/samples && ./sample1 && ./sample2 && ./sample3

# PNG pictures of the program's windows, drawn without a display.
screenshots: build
	QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/app/orvex_screenshots $(BUILD_DIR)/screenshots samples/xor.csv

# Everything, the Qt parts and every Qt test included (offscreen), built and tested under
# AddressSanitizer and UBSan. Qt's own libraries are not instrumented; none of their reports needs
# a suppression today.
sanitize: deps
	cmake -S . -B $(SANITIZE_DIR) -G Ninja \
		-DCMAKE_BUILD_TYPE=Debug -DORVEX_SANITIZE=ON -DORVEX_GUI=ON -DORVEX_BENCH=OFF
	cmake --build $(SANITIZE_DIR)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --test-dir $(SANITIZE_DIR) --output-on-failure -j $(JOBS)

# The programs, the library with its header, pkg-config and CMake files, desktop integration, manual
# pages, help and examples, under PREFIX (`sudo make install`; DESTDIR stages the tree elsewhere).
# Installed as root into the system, the library joins the loader's cache.
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) --prefix "$(PREFIX)"
	@if [ -z "$(DESTDIR)" ] && [ "$$(id -u)" -eq 0 ]; then ldconfig; fi

# The same tree as a Debian package under /usr: $(BUILD_DIR)/orvex_<version>_<architecture>.deb.
package: build
	cmake --build $(BUILD_DIR) --target package

# Every fuzz target (or those named in FUZZ_TARGETS) for FUZZ_SECONDS each, built with clang's
# libFuzzer under AddressSanitizer and UBSan; reports executions and findings per target.
fuzz: deps
	@[ -f $(FUZZ_DIR)/build.ninja ] || CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -G Ninja \
		-DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVEX_FUZZ=ON -DORVEX_GUI=OFF -DORVEX_BENCH=OFF
	cmake --build $(FUZZ_DIR) --target fuzzers
	scripts/run-fuzzers $(FUZZ_DIR) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(FUZZ_DIR)
