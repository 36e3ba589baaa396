#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs a built tree into a scratch prefix as make install does, checks
# the programs are stripped, then runs make uninstall and checks that no file
# is left behind, that the folders make install created are gone, and that
# the folders that were there before stay.
# usage: check_install.sh SOURCE_DIR BUILD_DIR PROGRAM...
set -uo pipefail
source_dir=$1
build=$2
shift 2
source "$(dirname "$0")/common.sh"

# A prefix that already holds a folder of ours with someone else's file in
# it, and an empty one: make uninstall must leave both.
prefix=$work/prefix
mkdir -p "$prefix/share/applications" "$prefix/share/man"
touch "$prefix/share/applications/other.desktop"
(cd "$prefix" && find . | sort) >"$work/before"

# The lists of what was installed go beside the test, not into the build.
notes=(BUILD="$build" PREFIX="$prefix" INSTALL_NOTES="$work/notes")
if ! make -C "$source_dir" install-built "${notes[@]}" >"$work/install.log" 2>&1; then
    cat "$work/install.log"
    echo "FAIL: make install-built failed"
    exit 1
fi
for program in "$@"; do
    binary=$prefix/bin/$program
    if [ ! -x "$binary" ]; then
        fail "bin/$program was not installed"
    elif grep -qE '\.debug_|\.symtab' <<<"$(readelf -S "$binary")"; then
        fail "bin/$program is not stripped"
    fi
done
[ -x "$prefix/libexec/tunovo/start-from-menu" ] || fail "libexec/tunovo/start-from-menu was not installed"

if ! make -C "$source_dir" uninstall "${notes[@]}" >"$work/uninstall.log" 2>&1; then
    cat "$work/uninstall.log"
    fail "make uninstall failed"
fi
(cd "$prefix" && find . | sort) >"$work/after"
if ! diff -u "$work/before" "$work/after" >"$work/left"; then
    fail "make uninstall did not leave the prefix as it found it:"
    cat "$work/left"
fi

finish "make install and make uninstall left nothing behind"
