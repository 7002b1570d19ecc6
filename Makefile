# Lumiscript: `make run` builds and starts the program on the sample data folder,
# `make test` builds and runs every test headless.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
RUN_DIR := $(BUILD_DIR)/sample-run

# ccache: paths are made relative to the checkout so that a fresh clone in another
# folder hits the same cache entries.
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := true
export CCACHE_SLOPPINESS := pch_defines,time_macros,include_file_mtime,include_file_ctime

.PHONY: all deps configure build test run sample-modules bench clean

all: build

deps:
	@scripts/install-deps.sh

$(BUILD_DIR)/CMakeCache.txt:
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER_LAUNCHER=ccache

configure: deps $(BUILD_DIR)/CMakeCache.txt

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The sample data folder is copied next to a copy of the program and the files
# it finds beside itself; it then runs in portable mode (its settings file
# lies beside it); the checked-in sample stays untouched by the run.
run: build sample-modules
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

bench: build
	@for b in $(BUILD_DIR)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

clean:
	rm -rf $(BUILD_DIR)
