# Lumiscript: `make run` builds and starts the program on the sample data folder,
# `make test` builds and runs every test headless, `make test-sanitize` runs them
# again built with AddressSanitizer and UndefinedBehaviorSanitizer (`make
# test-sanitize-readers` those of the readers of outside files and the fuzz
# targets), `make fuzz` runs every fuzz target for FUZZ_SECONDS, `make monkey`
# runs the randomized operator check of the live window for STEPS actions.
BUILD_DIR ?= build
SANITIZE_DIR ?= build-sanitize
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
# Fuzz targets run at once by `make fuzz`.
FUZZ_JOBS ?= 1
JOBS ?= $(shell nproc)
# PCH=ON precompiles the headers nearly every source includes (see
# cmake/PrecompiledHeaders.cmake): CI's cold builds take it, developers' builds
# leave it off so that a forgotten include fails there.
PCH ?= OFF
# UNITY=ON compiles the sources of each library and test program in batches
# (see cmake/Unity.cmake): CI's cold builds take it, developers' builds leave
# it off for the same reason.
UNITY ?= OFF
RUN_DIR := $(BUILD_DIR)/sample-run

# ccache: paths are made relative to the checkout so that a fresh clone in another
# folder hits the same cache entries.
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := true
export CCACHE_SLOPPINESS := pch_defines,time_macros,include_file_mtime,include_file_ctime

.PHONY: all deps configure build test test-sanitize test-sanitize-readers fuzz fuzz-seeds run sample-modules bench monkey clean

all: build

deps:
	@scripts/install-deps.sh

# This build (the one CI runs through `make test`) turns warnings into errors;
# a folder configured before that learns of it here.
$(BUILD_DIR)/CMakeCache.txt:
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DLUMI_WERROR=ON \
		-DLUMI_PCH=$(PCH) -DLUMI_UNITY=$(UNITY)

configure: deps $(BUILD_DIR)/CMakeCache.txt
	@grep -q '^LUMI_WERROR:BOOL=ON$$' $(BUILD_DIR)/CMakeCache.txt || cmake -DLUMI_WERROR=ON $(BUILD_DIR) > /dev/null
	@grep -q '^LUMI_PCH:BOOL=$(PCH)$$' $(BUILD_DIR)/CMakeCache.txt || cmake -DLUMI_PCH=$(PCH) $(BUILD_DIR) > /dev/null
	@grep -q '^LUMI_UNITY:BOOL=$(UNITY)$$' $(BUILD_DIR)/CMakeCache.txt || cmake -DLUMI_UNITY=$(UNITY) $(BUILD_DIR) > /dev/null

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The whole suite under AddressSanitizer (leaks included) and
# UndefinedBehaviorSanitizer, in its own folder; any report fails its test.
# Reports from libraries that are not ours are suppressed in tests/sanitizers/,
# each line with its reason.
SANITIZER_FILES := $(CURDIR)/tests/sanitizers
SANITIZE_ENV := \
	ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:check_initialization_order=1:fast_unwind_on_malloc=0:malloc_context_size=20 \
	LSAN_OPTIONS=suppressions=$(SANITIZER_FILES)/lsan.supp:print_suppressions=0 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:suppressions=$(SANITIZER_FILES)/ubsan.supp

$(SANITIZE_DIR)/CMakeCache.txt:
	cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=Release -DLUMI_SANITIZE=ON -DLUMI_BUILD_BENCH=OFF \
		-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DLUMI_PCH=$(PCH) -DLUMI_UNITY=$(UNITY)

test-sanitize: deps $(SANITIZE_DIR)/CMakeCache.txt
	@grep -q '^LUMI_PCH:BOOL=$(PCH)$$' $(SANITIZE_DIR)/CMakeCache.txt || cmake -DLUMI_PCH=$(PCH) $(SANITIZE_DIR) > /dev/null
	@grep -q '^LUMI_UNITY:BOOL=$(UNITY)$$' $(SANITIZE_DIR)/CMakeCache.txt || cmake -DLUMI_UNITY=$(UNITY) $(SANITIZE_DIR) > /dev/null
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	cd $(SANITIZE_DIR) && env QT_QPA_PLATFORM=offscreen $(SANITIZE_ENV) ctest --output-on-failure -j $(JOBS)

# A quicker part of it for work on a reader (CI runs the whole of it after
# `make test`, .ci/run): the tests labelled
# "readers" (the suites of the layers below the windows and the window layers'
# tests of the files they read, see tests/CMakeLists.txt) and every fuzz
# target's regression driver; only what they need is built.
# (A folder configured before the target existed learns of it first.)
test-sanitize-readers: deps $(SANITIZE_DIR)/CMakeCache.txt
	@cmake -DLUMI_PCH=$(PCH) -DLUMI_UNITY=$(UNITY) $(SANITIZE_DIR) > /dev/null
	cmake --build $(SANITIZE_DIR) -j $(JOBS) --target reader_tests
	cd $(SANITIZE_DIR) && env QT_QPA_PLATFORM=offscreen $(SANITIZE_ENV) ctest --output-on-failure -j $(JOBS) -L readers

# libFuzzer needs clang, which scripts/install-deps.sh --fuzz installs. Each
# target starts from its checked-in corpus (copied, so the run's finds stay in
# $(FUZZ_DIR)); crashes land in $(FUZZ_DIR)/crashes/<target>/ and, once mended,
# belong in fuzz/crashes/<target>/ as regression inputs.
$(FUZZ_DIR)/CMakeCache.txt:
	cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=Release -DLUMI_FUZZ=ON -DLUMI_BUILD_TESTS=OFF \
		-DLUMI_BUILD_BENCH=OFF -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_COMPILER_LAUNCHER=ccache

fuzz:
	@scripts/install-deps.sh && scripts/install-deps.sh --fuzz
	@$(MAKE) --no-print-directory $(FUZZ_DIR)/CMakeCache.txt
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzz_targets
	FUZZ_JOBS=$(FUZZ_JOBS) scripts/run-fuzz.sh $(FUZZ_DIR) $(FUZZ_SECONDS)

# The seed corpora are written by the program's own writers (fuzz/MakeSeeds.cpp).
fuzz-seeds: build
	$(BUILD_DIR)/fuzz/fuzz_make_seeds fuzz/corpus

# The sample data folder is copied next to a copy of the program and the files
# it finds beside itself; it then runs in portable mode (its settings file
# lies beside it); the checked-in sample stays untouched by the run. Only the
# program and the sample songbook are built: the tests, benchmarks and fuzz
# drivers wait for `make build` or `make test`.
RUN_TARGETS := lumiscript sample_songbook

run: configure sample-modules
	cmake --build $(BUILD_DIR) -j $(JOBS) --target $(RUN_TARGETS)
	@mkdir -p $(RUN_DIR)
	@cp -rn sample/. $(RUN_DIR)/
	@cp -f $(BUILD_DIR)/lumiscript $(RUN_DIR)/lumiscript
	@cp -f $(BUILD_DIR)/sample-songbook/Songs.lmm $(RUN_DIR)/Modules/Songs.lmm
	@cp -rf bundle/. $(RUN_DIR)/
	cd $(RUN_DIR) && ./lumiscript

# The Bible modules of the sample data folder are made from Debian's
# public-domain texts, once; without them the program starts with the small
# Russian module of sample/ alone.
sample-modules:
	@mkdir -p $(RUN_DIR)/Modules
	@{ scripts/install-deps.sh --sample && scripts/make-sample-modules.sh $(RUN_DIR)/Modules; } || \
		echo "warning: the sample Bible modules could not be made"

# The randomized operator check of the live window as long as asked: SEED and
# STEPS for a run from a seed (SEED="7 8 9": one run each), or REPLAY=<file>
# for exactly the actions a run wrote, or SHORTEN=<file> for the fewest of its
# actions that still bring its finding (FINDING=<text>: a finding with a line
# holding that text). It runs on the sample Bibles of `make run` when they
# could be made, and exits non-zero on a finding.
SEED ?= 1
STEPS ?= 1000
MONKEY_DIR := $(BUILD_DIR)/monkey
MONKEY_ARGS = $(if $(SHORTEN),--shorten $(abspath $(SHORTEN)) $(if $(FINDING),--finding "$(FINDING)"), \
	$(if $(REPLAY),--replay $(abspath $(REPLAY)),$(foreach s,$(SEED),--seed $(s)) --steps $(STEPS))) \
	--sample-modules $(abspath $(RUN_DIR)/Modules)

monkey: configure sample-modules
	cmake --build $(BUILD_DIR) -j $(JOBS) --target operator_check_harness
	xvfb-run -a -s "-screen 0 2400x1200x24" env QT_QPA_PLATFORM=xcb \
		$(BUILD_DIR)/tests/operator_check_harness $(MONKEY_ARGS) $(MONKEY_DIR)

bench: build
	@for b in $(BUILD_DIR)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(FUZZ_DIR)
