#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from a built tree, as make deb does, and checks
# what it holds: the programs stripped, the desktop entry, icons, metainfo,
# manual pages and Debian documents, and dependencies on Qt 6.
# usage: check_deb.sh BUILD_DIR VERSION PROGRAM...
set -uo pipefail
build=$1
version=$2
shift 2
programs=("$@")
source "$(dirname "$0")/common.sh"

if ! cpack --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log"
    echo "FAIL: cpack could not build the package"
    exit 1
fi

deb=$work/tunovo_${version}_$(dpkg --print-architecture).deb
if [ ! -f "$deb" ]; then
    echo "FAIL: no $(basename "$deb"); cpack made: $(ls "$work")"
    exit 1
fi

dpkg-deb -c "$deb" | awk '{ print $6 }' >"$work/contents"
expected=(
    ./usr/share/applications/tunovo.desktop
    ./usr/share/icons/hicolor/48x48/apps/tunovo.png
    ./usr/share/icons/hicolor/128x128/apps/tunovo.png
    ./usr/share/icons/hicolor/256x256/apps/tunovo.png
    ./usr/share/metainfo/io.github.tunovo.tunovo.metainfo.xml
    ./usr/share/doc/tunovo/copyright
    ./usr/share/doc/tunovo/changelog.gz
)
for program in "${programs[@]}"; do
    expected+=("./usr/bin/$program" "./usr/share/man/man1/$program.1.gz")
done
for path in "${expected[@]}"; do
    grep -qxF "$path" "$work/contents" || fail "the package lacks $path"
done
if grep -v -e '^\./usr/' -e '^\./$' "$work/contents"; then
    fail "the package installs outside /usr (above)"
fi

dpkg-deb -x "$deb" "$work/root"
for program in "${programs[@]}"; do
    binary=$work/root/usr/bin/$program
    [ -f "$binary" ] || continue
    if readelf -S "$binary" | grep -qE '\.debug_|\.symtab'; then
        fail "usr/bin/$program is not stripped"
    fi
done

depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6; do
    grep -q "\b$library\b" <<<"$depends" || fail "Depends lacks $library: $depends"
done
grep -q 'fonts-liberation' <<<"$depends" || fail "Depends lacks fonts-liberation: $depends"
if [[ " ${programs[*]} " == *" tunovo-export "* ]]; then
    grep -qF 'timgm6mb-soundfont | fluid-soundfont-gm' <<<"$depends" \
        || fail "Depends lacks the sound font: $depends"
    # Opened at run time for audio, so no library scan finds them.
    for library in libfluidsynth3 libsndfile1; do
        grep -q "\b$library\b" <<<"$depends" || fail "Depends lacks $library: $depends"
    done
fi

finish "The package $(basename "$deb") holds what it should; Depends: $depends"
