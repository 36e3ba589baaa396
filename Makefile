# SPDX-License-Identifier: GPL-3.0-or-later
# Entry points of the Tunovo build. See README.md.
BUILD ?= build
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
FUZZ_SECONDS ?= 60
MAKEFLAGS += --no-print-directory

.PHONY: all configure programs installation build run test sanitize bench fuzz install uninstall deb clean

all: build

configure:
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

# The programs alone, with what building and running them needs: no tests.
programs:
	@scripts/install-deps run
	@$(MAKE) configure
	@cmake --build $(BUILD) -j $(JOBS) --target programs

# Everything, tests included.
build:
	@scripts/install-deps test
	@$(MAKE) configure
	@cmake --build $(BUILD) -j $(JOBS)

run: programs
	$(BUILD)/app/tunovo

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The test suite under AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize:
	@scripts/install-deps test
	@cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DTUNOVO_SANITIZE=ON >/dev/null
	@cmake --build build-asan -j $(JOBS)
	@cd build-asan && ctest --output-on-failure -j $(JOBS)

bench:
	@scripts/install-deps bench
	@cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTUNOVO_BUILD_BENCH=ON -DTUNOVO_BUILD_TESTS=OFF >/dev/null
	@cmake --build build-bench -j $(JOBS)
	@for b in build-bench/bench/bench_*; do if [ -f "$$b" ] && [ -x "$$b" ]; then "$$b" || exit 1; fi; done

# What make install and make deb put on disk: the programs, icons, manual
# pages and Debian documents.
installation:
	@scripts/install-deps run
	@$(MAKE) configure
	@cmake --build $(BUILD) -j $(JOBS) --target installation

# Installs the programs (stripped), the desktop entry, icons, metadata and
# manual pages under PREFIX; make uninstall removes exactly those files
# (run it with the same BUILD).
install: installation
	cmake --install $(BUILD) --prefix $(PREFIX) --strip
	@cp $(BUILD)/install_manifest.txt $(BUILD)/installed_files.txt

uninstall:
	@if [ ! -f $(BUILD)/installed_files.txt ]; then \
		echo "Nothing to uninstall: $(BUILD)/installed_files.txt, written by make install, is missing."; \
		exit 1; \
	fi
	@while IFS= read -r file || [ -n "$$file" ]; do rm -fv "$$file"; done < $(BUILD)/installed_files.txt
	@# Of the folders, only share/doc/tunovo is ours alone.
	@sed -n 's#/doc/tunovo/[^/]*$$#/doc/tunovo#p' $(BUILD)/installed_files.txt | sort -u \
		| xargs -r rmdir -v --ignore-fail-on-non-empty
	@rm -f $(BUILD)/installed_files.txt

# The Debian package tunovo_<version>_<arch>.deb, in this folder.
deb: installation
	@scripts/install-deps deb
	@rm -rf $(BUILD)/package
	@cd $(BUILD) && cpack -G DEB -B package >/dev/null
	@cp $(BUILD)/package/tunovo_*.deb .
	@ls tunovo_*.deb

# Each fuzz target runs FUZZ_SECONDS. New inputs go to build-fuzz/corpus/<target>
# (the seeds in fuzz/corpus/<target> are only read), findings to
# build-fuzz/findings/<target>/. An input that takes over 2 seconds is a
# finding: the program must not freeze. See docs/fuzzing.md.
FUZZ_TARGETS = open line_reader open_window export
fuzz:
	@scripts/install-deps fuzz
	@cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTUNOVO_BUILD_FUZZ=ON -DTUNOVO_BUILD_TESTS=OFF >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))
	@for t in $(FUZZ_TARGETS); do \
		case $$t in line_reader) len=65536;; export) len=262144;; *) len=2097152;; esac; \
		mkdir -p build-fuzz/corpus/$$t build-fuzz/findings/$$t && \
		build-fuzz/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -max_len=$$len -timeout=2 \
			-dict=fuzz/$$t.dict -artifact_prefix=build-fuzz/findings/$$t/ \
			build-fuzz/corpus/$$t fuzz/corpus/$$t || exit 1; \
	done

clean:
	rm -rf $(BUILD) build-asan build-bench build-fuzz tunovo_*.deb
