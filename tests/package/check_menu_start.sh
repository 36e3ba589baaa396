#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the script that the menu entry starts Tunovo through, with a stand-in
# for Tunovo that notes the folder it was started in and its arguments, and
# checks that the folder is the user's state folder for Tunovo, created when
# missing and never the home folder, and that a melody file named relative
# to where the script started still names that file.
# usage: check_menu_start.sh START_FROM_MENU.in
set -uo pipefail
template=$1
source "$(dirname "$0")/common.sh"

start=$work/start-from-menu
sed "s|@TUNOVO_PROGRAM@|$work/tunovo|" "$template" >"$start"
chmod +x "$start"
cat >"$work/tunovo" <<'STUB'
#!/bin/sh
pwd >"$STARTED_IN"
printf '%s\n' "$@" >"$STARTED_IN.arguments"
STUB
chmod +x "$work/tunovo"

# start_case NAME XDG_STATE_HOME(or "unset") [ARGUMENT...]: leaves the exit
# code, the folder the stand-in started in and the arguments it was given.
start_case() {
    current=$1
    local state=$2
    shift 2
    rm -rf "$work/home" "$work/log" "$work/log.arguments"
    mkdir "$work/home"
    if [ "$state" = unset ]; then
        (cd "$work/home" && env -u XDG_STATE_HOME HOME="$work/home" STARTED_IN="$work/log" "$start" "$@")
    else
        (cd "$work/home" && env XDG_STATE_HOME="$state" HOME="$work/home" STARTED_IN="$work/log" "$start" "$@")
    fi
    code=$?
    started_in=$(cat "$work/log" 2>/dev/null)
    arguments=$(cat "$work/log.arguments" 2>/dev/null)
}

expect_arguments() {
    [ "$arguments" = "$1" ] || fail "$current: Tunovo was given '$arguments', expected '$1'"
}

expect_started_in() {
    [ "$code" -eq 0 ] || fail "$current: exit code $code"
    [ "$started_in" = "$1" ] || fail "$current: started in '$started_in', expected '$1'"
    [ "$(stat -c %a "$1" 2>/dev/null)" = 700 ] || fail "$current: $1 is not a folder of the user's alone"
}

start_case "no XDG_STATE_HOME" unset
expect_started_in "$work/home/.local/state/tunovo"

start_case "an empty XDG_STATE_HOME" ""
expect_started_in "$work/home/.local/state/tunovo"

start_case "XDG_STATE_HOME set" "$work/state"
expect_started_in "$work/state/tunovo"

start_case "a relative XDG_STATE_HOME is ignored" "state"
expect_started_in "$work/home/.local/state/tunovo"

mkdir -p "$work/state/tunovo"
chmod 755 "$work/state/tunovo"
start_case "an existing folder is used as it is" "$work/state"
[ "$code" -eq 0 ] && [ "$started_in" = "$work/state/tunovo" ] || fail "$current: started in '$started_in'"

start_case "a melody file named in full" unset "/music/song.tnf"
expect_started_in "$work/home/.local/state/tunovo"
expect_arguments "/music/song.tnf"

start_case "a melody file named relative to the start" unset "songs/song.tnf"
expect_started_in "$work/home/.local/state/tunovo"
expect_arguments "$work/home/songs/song.tnf"

start_case "an option goes as it is" unset "--version"
expect_arguments "--version"

start_case "no arguments" unset
expect_arguments ""

# A file where the folder should be: Tunovo must not start in the home
# folder instead.
touch "$work/blocked"
start_case "the folder cannot be made" "$work/blocked"
[ "$code" -ne 0 ] || fail "$current: exit code 0"
[ -z "$started_in" ] || fail "$current: Tunovo started in $started_in"

finish "The menu starts Tunovo in its own state folder"
