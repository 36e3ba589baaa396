# Entry points of the Tunovo build. See README.md.
BUILD ?= build
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
FUZZ_SECONDS ?= 60
MAKEFLAGS += --no-print-directory

.PHONY: all deps configure build run test sanitize bench fuzz install clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/app/tunovo

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The test suite under AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize: deps
	@cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DTUNOVO_SANITIZE=ON >/dev/null
	@cmake --build build-asan -j $(JOBS)
	@cd build-asan && ctest --output-on-failure -j $(JOBS)

bench: deps
	@cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTUNOVO_BUILD_BENCH=ON -DTUNOVO_BUILD_TESTS=OFF >/dev/null
	@cmake --build build-bench -j $(JOBS)
	@for b in build-bench/bench/bench_*; do if [ -f "$$b" ] && [ -x "$$b" ]; then "$$b" || exit 1; fi; done

# Installs the program, its desktop entry and its icon under PREFIX.
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)
	-@command -v update-desktop-database >/dev/null && update-desktop-database -q $(PREFIX)/share/applications || true
	-@command -v gtk-update-icon-cache >/dev/null && gtk-update-icon-cache -q -t $(PREFIX)/share/icons/hicolor || true

# Each fuzz target runs FUZZ_SECONDS. New inputs go to build-fuzz/corpus/<target>
# (the seeds in fuzz/corpus/<target> are only read), findings to
# build-fuzz/findings/<target>/. An input that takes over 2 seconds is a
# finding: the program must not freeze. See docs/fuzzing.md.
FUZZ_TARGETS = open line_reader open_window
fuzz: deps
	@cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTUNOVO_BUILD_FUZZ=ON -DTUNOVO_BUILD_TESTS=OFF >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))
	@for t in $(FUZZ_TARGETS); do \
		case $$t in line_reader) len=65536;; *) len=2097152;; esac; \
		mkdir -p build-fuzz/corpus/$$t build-fuzz/findings/$$t && \
		build-fuzz/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -max_len=$$len -timeout=2 \
			-dict=fuzz/$$t.dict -artifact_prefix=build-fuzz/findings/$$t/ \
			build-fuzz/corpus/$$t fuzz/corpus/$$t || exit 1; \
	done

clean:
	rm -rf $(BUILD) build-asan build-bench build-fuzz
