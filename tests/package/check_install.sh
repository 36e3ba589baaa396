#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs a built tree into a scratch prefix as make install does, checks
# the programs are stripped, then runs make uninstall and checks that no file
# is left behind.
# usage: check_install.sh SOURCE_DIR BUILD_DIR PROGRAM...
set -uo pipefail
source_dir=$1
build=$2
shift 2
source "$(dirname "$0")/common.sh"

prefix=$work/prefix
if ! cmake --install "$build" --prefix "$prefix" --strip >"$work/install.log" 2>&1; then
    cat "$work/install.log"
    echo "FAIL: cmake --install failed"
    exit 1
fi
for program in "$@"; do
    binary=$prefix/bin/$program
    if [ ! -x "$binary" ]; then
        fail "bin/$program was not installed"
    elif readelf -S "$binary" | grep -qE '\.debug_|\.symtab'; then
        fail "bin/$program is not stripped"
    fi
done

# make uninstall reads the list that make install keeps beside the build.
mkdir "$work/build"
cp "$build/install_manifest.txt" "$work/build/installed_files.txt"
if ! make -C "$source_dir" uninstall BUILD="$work/build" >"$work/uninstall.log" 2>&1; then
    cat "$work/uninstall.log"
    fail "make uninstall failed"
fi
left=$(find "$prefix" ! -type d)
[ -z "$left" ] || fail "make uninstall left: $left"
[ ! -e "$prefix/share/doc/tunovo" ] || fail "make uninstall left share/doc/tunovo"

finish "make install and make uninstall left nothing behind"
