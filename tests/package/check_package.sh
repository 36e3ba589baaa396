#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian source package and the binary packages from it as make
# deb does, twice, in two folders, without the package's own test run (the
# suite has just run), and checks that both builds are the same byte for
# byte, what the source package and the package hold (programs, desktop
# entries, melody file type, every icon, the licence), its Depends and
# Recommends, its hardening, and that lintian --pedantic finds nothing in
# the source package and the upload that is not overridden with a reason.
# usage: check_package.sh SOURCE_DIR
set -uo pipefail
source_dir=$1
source "$(dirname "$0")/common.sh"

arch=$(dpkg --print-architecture)
version=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)
upstream=${version%-*}

# build_in FOLDER: the package, built from a copy of the source in FOLDER.
# No compiler cache: a cached object would hide a build that depends on its
# folder.
build_in() {
    mkdir -p "$1"
    if ! env -u CMAKE_CXX_COMPILER_LAUNCHER -u CMAKE_C_COMPILER_LAUNCHER \
        DEB_BUILD_OPTIONS="nocheck parallel=$(nproc)" DEB_BUILD_PROFILES=nocheck \
        "$source_dir/packaging/build-deb" "$1" >"$1.log" 2>&1; then
        tail -n 40 "$1.log"
        echo "FAIL: the package build in $1 failed"
        exit 1
    fi
}
first=$work/first
second=$work/second/in/a/deeper/folder
build_in "$first"
build_in "$second"

deb=$first/tunovo_${version}_$arch.deb
dbgsym=$first/tunovo-dbgsym_${version}_$arch.deb
orig=$first/tunovo_$upstream.orig.tar.xz
dsc=$first/tunovo_$version.dsc
debian_tar=$first/tunovo_$version.debian.tar.xz
changes=$first/tunovo_${version}_$arch.changes
[ -f "$deb" ] || { echo "FAIL: no $(basename "$deb"); the build made: $(ls "$first")"; exit 1; }
for made in "$dbgsym" "$orig" "$dsc" "$debian_tar" "$changes"; do
    [ -f "$made" ] || fail "no $(basename "$made"); the build made: $(ls "$first")"
done

# The source package: upstream's tree as git has it, debian/ apart, and the
# upload carries it.
tar -tf "$orig" >"$work/orig" 2>/dev/null || fail "$(basename "$orig") cannot be read"
for path in CMakeLists.txt LICENSE ui/main_window.cpp tests/data/musicxml-4.0/musicxml.xsd; do
    grep -qxF "tunovo-$upstream/$path" "$work/orig" || fail "the orig tarball lacks $path"
done
if grep -E "^tunovo-$upstream/(build[^/]*|obj-[^/]*|\.git|debian)/" "$work/orig" >"$work/unwanted"; then
    head -n 5 "$work/unwanted"
    fail "the orig tarball holds build output, git's own files or debian/ (above)"
fi
# Listed into a file first: under pipefail, grep -q leaving early would
# fail the listing with SIGPIPE.
tar -tf "$debian_tar" >"$work/debian" 2>/dev/null || fail "$(basename "$debian_tar") cannot be read"
grep -qxF debian/copyright "$work/debian" || fail "$(basename "$debian_tar") lacks debian/copyright"
for file in "$orig" "$debian_tar"; do
    grep -qF " $(basename "$file")" "$dsc" || fail "$(basename "$dsc") does not name $(basename "$file")"
done
grep -qF " $(basename "$dsc")" "$changes" || fail "the upload does not carry the source package"

# Reproducible: the same source gives the same bytes, wherever it is built.
for package in "$deb" "$dbgsym" "$orig" "$debian_tar" "$dsc"; do
    name=$(basename "$package")
    if ! cmp -s "$package" "$second/$name"; then
        fail "$name differs between two builds of the same source"
        diff <(dpkg-deb -c "$package") <(dpkg-deb -c "$second/$name") | head -n 20
        if command -v diffoscope >/dev/null; then
            diffoscope "$package" "$second/$name" | head -n 60
        fi
    fi
done

# What it holds.
dpkg-deb -c "$deb" | awk '{ print $6 }' >"$work/contents"
share=./usr/share
expected=(
    ./usr/bin/tunovo ./usr/bin/tunovo-export ./usr/libexec/tunovo/start-from-menu
    "$share/man/man1/tunovo.1.gz" "$share/man/man1/tunovo-export.1.gz"
    ./usr/bin/tunovo-compose "$share/man/man1/tunovo-compose.1.gz"
    "$share/applications/io.github.tunovo.tunovo.desktop"
    "$share/applications/io.github.tunovo.tunovo.play.desktop"
    "$share/metainfo/io.github.tunovo.tunovo.metainfo.xml"
    "$share/mime/packages/tunovo.xml"
    "$share/icons/hicolor/scalable/apps/tunovo.svg"
    "$share/doc/tunovo/copyright" "$share/doc/tunovo/changelog.Debian.gz"
)
sizes=(16 22 24 32 48 64 128 256)
for size in "${sizes[@]}"; do
    expected+=("$share/icons/hicolor/${size}x$size/apps/tunovo.png")
done
for path in "${expected[@]}"; do
    grep -qxF "$path" "$work/contents" || fail "the package lacks $path"
done
if grep -v -e '^\./usr/' -e '^\./$' "$work/contents"; then
    fail "the package installs outside /usr (above)"
fi

root=$work/root
dpkg-deb -x "$deb" "$root"
for program in tunovo tunovo-export tunovo-compose; do
    binary=$root/usr/bin/$program
    grep -qE '\.debug_|\.symtab' <<<"$(readelf -S "$binary")" && fail "usr/bin/$program is not stripped"
    grep -q 'FLAGS.*BIND_NOW' <<<"$(readelf -d "$binary")" || fail "usr/bin/$program is not linked with bindnow"
    grep -q 'DYN' <<<"$(readelf -h "$binary")" || fail "usr/bin/$program is not position independent"
done
# The sound libraries are opened only for audio: a link to them would make
# them a hard dependency.
if readelf -d "$root/usr/bin/tunovo-export" | grep -E 'NEEDED.*(fluidsynth|sndfile)'; then
    fail "tunovo-export links the sound libraries (above)"
fi
# The console programs load no window system library.
for program in tunovo-export tunovo-compose; do
    if readelf -d "$root/usr/bin/$program" | grep -E 'NEEDED.*libQt6(Gui|Widgets)'; then
        fail "$program links a GUI library (above)"
    fi
done

# Each icon has its size: a PNG gives its width and height in bytes 16 to 23.
for size in "${sizes[@]}"; do
    png=$root/usr/share/icons/hicolor/${size}x$size/apps/tunovo.png
    [ -f "$png" ] || continue
    read -r width height < <(od -An -tu1 -j16 -N8 "$png" \
        | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4, $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }')
    [ "$width x $height" = "$size x $size" ] || fail "the $size pixel icon is $width x $height"
done
grep -q '<svg' "$root/usr/share/icons/hicolor/scalable/apps/tunovo.svg" 2>/dev/null \
    || fail "the scalable icon is no SVG picture"

# desktop_key FILE KEY: the key's value in the file's main group.
desktop_key() {
    sed -n '/^\[Desktop Entry\]/,/^\[/p' "$root/usr/share/applications/$1" | sed -n "s/^$2=//p"
}
main=io.github.tunovo.tunovo.desktop
play=io.github.tunovo.tunovo.play.desktop
[ "$(desktop_key $main Exec)" = "/usr/libexec/tunovo/start-from-menu %f" ] \
    || fail "$main starts '$(desktop_key $main Exec)', not the start script with the file"
[ "$(desktop_key $main MimeType)" = "application/x-tunovo-melody;" ] || fail "$main opens '$(desktop_key $main MimeType)'"
[ "$(desktop_key $play Exec)" = "tunovo-export --play %f" ] || fail "$play runs '$(desktop_key $play Exec)'"
[ "$(desktop_key $play Terminal)" = true ] || fail "$play does not play in a terminal"
[ "$(desktop_key $play NoDisplay)" = true ] || fail "$play is shown in the menu"
[ "$(desktop_key $play MimeType)" = "application/x-tunovo-melody;" ] || fail "$play opens '$(desktop_key $play MimeType)'"
grep -q "<launchable type=\"desktop-id\">$main</launchable>" \
    "$root/usr/share/metainfo/io.github.tunovo.tunovo.metainfo.xml" || fail "the metainfo does not launch $main"
grep -q '^exec "/usr/bin/tunovo"' "$root/usr/libexec/tunovo/start-from-menu" \
    || fail "the start script does not start /usr/bin/tunovo"

# The melody file type, compiled as shared-mime-info does on installation:
# named *.tnf, found by the first bytes of every melody file, with our icon.
mime=$work/mime
mkdir -p "$mime/packages"
cp "$root/usr/share/mime/packages/tunovo.xml" "$mime/packages/"
if update-mime-database "$mime" >"$work/mime.log" 2>&1; then
    grep -qxF '60:application/x-tunovo-melody:*.tnf' "$mime/globs2" || fail "no glob *.tnf: $(cat "$mime/globs2")"
    grep -qxF 'application/x-tunovo-melody:tunovo' "$mime/icons" || fail "the melody type has not the program's icon"
    # The magic's value, as the compiled file holds it after its length.
    start=$(head -c 20 "$source_dir/tests/data/melody_example.tnf" | od -An -tx1 | tr -d ' \n')
    magic=$(od -An -tx1 "$mime/magic" | tr -d ' \n')
    [[ $magic == *"0014$start"* ]] || fail "the magic does not match a melody file's first 20 bytes ($start)"
else
    cat "$work/mime.log"
    fail "update-mime-database rejects the melody file type"
fi

grep -qxF 'License: GPL-3.0-or-later' "$root/usr/share/doc/tunovo/copyright" \
    || fail "the copyright file gives no GPL-3.0-or-later licence"
grep -q 'tests/data/musicxml-4.0/musicxml.xsd' "$root/usr/share/doc/tunovo/copyright" \
    || fail "the copyright file does not name the MusicXML schema's licence"

depends=$(dpkg-deb -f "$deb" Depends)
recommends=$(dpkg-deb -f "$deb" Recommends)
for library in libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 fonts-liberation; do
    grep -q "\b$library\b" <<<"$depends" || fail "Depends lacks $library: $depends"
done
for sound in libfluidsynth3 libsndfile1 soundfont; do
    grep -q "$sound" <<<"$depends" && fail "Depends holds $sound, which only audio needs: $depends"
done
# Sound, sheets and the terminal that "Play melody" opens.
for recommended in libfluidsynth3 libsndfile1 'timgm6mb-soundfont | sf2-soundfont-gm' lilypond \
    'xterm | x-terminal-emulator'; do
    grep -qF "$recommended" <<<"$recommends" || fail "Recommends lacks $recommended: $recommends"
done

# lintian, on the source package alone and on the upload of source and
# binaries: every tag is fixed or overridden with its reason.
for judged in "$dsc" "$changes"; do
    # Its standard error only warns when run as root.
    if ! lintian --pedantic "$judged" >"$work/lintian.log" 2>"$work/lintian.err"; then
        cat "$work/lintian.err"
        fail "lintian failed on $(basename "$judged")"
    fi
    if [ -s "$work/lintian.log" ]; then
        cat "$work/lintian.log"
        fail "lintian --pedantic reports the tags above for $(basename "$judged")"
    fi
done

finish "The source package $(basename "$dsc") and the package $(basename "$deb") are reproducible,
hold what they should and pass lintian;
Depends: $depends
Recommends: $recommends"
