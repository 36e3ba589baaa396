# SPDX-License-Identifier: GPL-3.0-or-later
# Entry points of the Tunovo build. See README.md.
BUILD ?= build
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
FUZZ_SECONDS ?= 60
MAKEFLAGS += --no-print-directory

.PHONY: all configure programs installation build run test sanitize check-package bench fuzz install install-built uninstall deb clean

all: build

# The prefix is known at configure time because the menu entry names the
# script that starts Tunovo by its full path.
configure:
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=$(PREFIX) >/dev/null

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

# The Debian package built twice, from its source package, in two folders:
# the same bytes both times, what it holds, its hardening, and lintian on
# the source package and on the upload. Minutes on two cores, so not part of
# make test.
check-package:
	@scripts/install-deps test deb
	@tests/package/check_package.sh $(CURDIR)

bench:
	@scripts/install-deps bench
	@cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTUNOVO_BUILD_BENCH=ON -DTUNOVO_BUILD_TESTS=OFF >/dev/null
	@cmake --build build-bench -j $(JOBS)
	@for b in build-bench/bench/bench_*; do if [ -f "$$b" ] && [ -x "$$b" ]; then "$$b" || exit 1; fi; done

# What make install puts on disk: the programs, icons, manual pages, the
# desktop entries and the melody file type.
installation:
	@scripts/install-deps run
	@$(MAKE) configure
	@cmake --build $(BUILD) -j $(JOBS) --target installation

# Installs the programs (stripped), the desktop entries, icons, file type,
# metadata and manual pages under PREFIX. make uninstall removes exactly those
# files, and the folders make install created once they are empty (run it
# with the same BUILD). The lists of both are kept in INSTALL_NOTES.
INSTALL_NOTES ?= $(BUILD)
install: installation
	@$(MAKE) install-built

# make install without building first: installs what BUILD holds. A trial
# installation into a scratch folder shows which folders are new.
install-built:
	@rm -rf $(INSTALL_NOTES)/install-trial
	@mkdir -p $(INSTALL_NOTES)
	@DESTDIR=$(abspath $(INSTALL_NOTES))/install-trial cmake --install $(BUILD) --prefix $(PREFIX) >/dev/null
	@cd $(INSTALL_NOTES)/install-trial && find . -mindepth 1 -type d | sed 's/^\.//' \
		| while IFS= read -r folder; do [ -d "$$folder" ] || echo "$$folder"; done >../new_folders.txt
	@rm -rf $(INSTALL_NOTES)/install-trial
	cmake --install $(BUILD) --prefix $(PREFIX) --strip
	@cp $(BUILD)/install_manifest.txt $(INSTALL_NOTES)/installed_files.txt
	@# A second make install finds the folders there already: keep the first list.
	@cat $(INSTALL_NOTES)/new_folders.txt $(wildcard $(INSTALL_NOTES)/installed_folders.txt) | sort -u \
		>$(INSTALL_NOTES)/folders.tmp
	@mv $(INSTALL_NOTES)/folders.tmp $(INSTALL_NOTES)/installed_folders.txt
	@rm -f $(INSTALL_NOTES)/new_folders.txt

uninstall:
	@if [ ! -f $(INSTALL_NOTES)/installed_files.txt ]; then \
		echo "Nothing to uninstall: $(INSTALL_NOTES)/installed_files.txt, written by make install, is missing."; \
		exit 1; \
	fi
	@while IFS= read -r file || [ -n "$$file" ]; do rm -fv "$$file"; done <$(INSTALL_NOTES)/installed_files.txt
	@# Deepest first, and only those that are empty now.
	@if [ -f $(INSTALL_NOTES)/installed_folders.txt ]; then \
		sort -r $(INSTALL_NOTES)/installed_folders.txt | while IFS= read -r folder; do \
			[ -d "$$folder" ] && rmdir -v --ignore-fail-on-non-empty "$$folder"; true; \
		done; \
	fi
	@rm -f $(INSTALL_NOTES)/installed_files.txt $(INSTALL_NOTES)/installed_folders.txt

# The Debian source package (tunovo_<version>.dsc, the orig tarball made from
# the git tree, the .debian.tar.xz) in BUILD/deb, then the binary package
# tunovo_<version>_<arch>.deb built from it by dpkg-buildpackage with its
# tests (make deb DEB_BUILD_OPTIONS=nocheck leaves them out), copied here.
deb:
	@scripts/install-deps deb
	@mkdir -p $(BUILD)
	@echo "Building the Debian package; the log is $(BUILD)/deb.log"
	@DEB_BUILD_OPTIONS="parallel=$(JOBS) $(DEB_BUILD_OPTIONS)" packaging/build-deb $(BUILD)/deb >$(BUILD)/deb.log 2>&1 \
		|| { tail -n 30 $(BUILD)/deb.log; echo "The package build failed; the whole log is $(BUILD)/deb.log"; exit 1; }
	@cp $(BUILD)/deb/tunovo_*.deb .
	@ls $(BUILD)/deb/tunovo_*.dsc tunovo_*.deb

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
