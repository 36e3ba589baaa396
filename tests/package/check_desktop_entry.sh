#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the desktop entries: both pass desktop-file-validate without a
# word; Tunovo's entry opens melody files, named by %f, and is the melody
# type's default once installed, as xdg-open finds it; "Play melody" stays
# a second handler and an action of Tunovo's entry, and plays in a terminal.
# usage: check_desktop_entry.sh TUNOVO_ENTRY PLAY_ENTRY
set -uo pipefail
main=$1
play=$2
source "$(dirname "$0")/common.sh"

melody=application/x-tunovo-melody
for entry in "$main" "$play"; do
    if ! validation=$(desktop-file-validate "$entry" 2>&1) || [ -n "$validation" ]; then
        fail "desktop-file-validate $(basename "$entry"): $validation"
    fi
done

# key FILE GROUP KEY: the key's value in that group of the file.
key() {
    awk -v group="[$2]" -v key="$3" '
        /^\[/ { inside = ($0 == group); next }
        inside && index($0, key "=") == 1 { print substr($0, length(key) + 2) }' "$1"
}
expect() {
    [ "$(key "$1" "$2" "$3")" = "$4" ] \
        || fail "$(basename "$1") [$2] $3 is '$(key "$1" "$2" "$3")', expected '$4'"
}

expect "$main" "Desktop Entry" MimeType "$melody;"
exec_line=$(key "$main" "Desktop Entry" Exec)
[[ $exec_line == *" %f" ]] || fail "Tunovo's entry does not pass the file: Exec=$exec_line"
expect "$main" "Desktop Entry" Actions "play;"
expect "$main" "Desktop Action play" Name "Play melody"
[[ $(key "$main" "Desktop Action play" Exec) == *" -e tunovo-export --play %f" ]] \
    || fail "the action Play melody runs '$(key "$main" "Desktop Action play" Exec)'"
expect "$play" "Desktop Entry" Name "Play melody"
expect "$play" "Desktop Entry" Exec "tunovo-export --play %f"
expect "$play" "Desktop Entry" Terminal true
expect "$play" "Desktop Entry" MimeType "$melody;"

# Installed as a package installs them, with the cache that its trigger
# builds, and no choice of the user's in the way.
data=$work/data
mkdir -p "$data/applications" "$work/home" "$work/config"
cp "$main" "$data/applications/io.github.tunovo.tunovo.desktop"
cp "$play" "$data/applications/io.github.tunovo.tunovo.play.desktop"
update-desktop-database "$data/applications" || fail "update-desktop-database failed"
default=$(env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION -u KDE_FULL_SESSION -u GNOME_DESKTOP_SESSION_ID \
    HOME="$work/home" XDG_DATA_HOME="$work/home/data" XDG_CONFIG_HOME="$work/config" \
    XDG_CONFIG_DIRS="$work/config" XDG_DATA_DIRS="$data" xdg-mime query default "$melody")
[ "$default" = io.github.tunovo.tunovo.desktop ] \
    || fail "the melody type opens with '$default' by default, not with Tunovo"
grep -qxF "$melody=io.github.tunovo.tunovo.desktop;io.github.tunovo.tunovo.play.desktop;" \
    "$data/applications/mimeinfo.cache" || fail "the handlers are not Tunovo, then Play melody:
$(cat "$data/applications/mimeinfo.cache")"

finish "The desktop entries are valid; melody files open in Tunovo and play in a terminal"
