#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the script that the menu entry starts Tunovo through, with a stand-in
# for Tunovo that notes the folder it was started in and its arguments, and
# checks that the folder is the user's state folder for Tunovo, created when
# missing and never the home folder (where no such folder can be used, a
# private temporary one), and that a melody file named relative to where the
# script started still names that file.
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
stat -c '%a %u' . >>"$STARTED_IN"
STUB
chmod +x "$work/tunovo"

# start_case NAME XDG_STATE_HOME(or "unset") [ARGUMENT...]: leaves the exit
# code, the folder the stand-in started in, that folder's mode and owner as
# they were then, and the arguments it was given. HOME is $work/home unless
# case_home names another (or "unset") for this one case. Temporary folders
# are made under $work/tmp.
case_home=
start_case() {
    current=$1
    local state=$2
    shift 2
    rm -rf "$work/home" "$work/log" "$work/log.arguments" "$work/tmp"
    mkdir "$work/home" "$work/tmp"
    local home=${case_home:-$work/home}
    case_home=
    local -a unset=()
    [ "$state" = unset ] && unset+=(-u XDG_STATE_HOME)
    [ "$home" = unset ] && unset+=(-u HOME)
    local -a set=(STARTED_IN="$work/log" TMPDIR="$work/tmp")
    [ "$state" = unset ] || set+=(XDG_STATE_HOME="$state")
    [ "$home" = unset ] || set+=(HOME="$home")
    (cd "$work/home" && env "${unset[@]}" "${set[@]}" "$start" "$@")
    code=$?
    started_in=$(sed -n 1p "$work/log" 2>/dev/null)
    mode_then=$(sed -n 2p "$work/log" 2>/dev/null)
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


# Where no state folder can be used, Tunovo starts all the same, never in
# the home folder: in a new folder of the user's alone under TMPDIR.
expect_started_in_temporary() {
    [ "$code" -eq 0 ] || fail "$current: exit code $code"
    case $started_in in
        "$work/tmp/"?*) ;;
        *) fail "$current: started in '$started_in', not in a temporary folder" ;;
    esac
    [ "$mode_then" = "700 $(id -u)" ] || fail "$current: the folder (mode and owner $mode_then) is not the user's alone"
}

touch "$work/blocked"
start_case "a file where the state folder should be" "$work/blocked"
expect_started_in_temporary

mkdir -p "$work/dangling"
ln -sfn "$work/nowhere" "$work/dangling/tunovo"
start_case "a dangling link where the state folder should be" "$work/dangling"
expect_started_in_temporary

case_home=unset
start_case "no HOME and no XDG_STATE_HOME" unset
expect_started_in_temporary

case_home=home
start_case "a relative HOME" unset
expect_started_in_temporary

for mode in 770 707; do
    mkdir -p "$work/shared$mode/tunovo"
    chmod "$mode" "$work/shared$mode/tunovo"
    start_case "a state folder that others can write to ($mode)" "$work/shared$mode"
    expect_started_in_temporary
done

# Another user's folder: one the test gives away, or, without the right to,
# a link to the root folder.
mkdir -p "$work/others"
if [ "$(id -u)" -eq 0 ]; then
    mkdir "$work/others/tunovo"
    chmod 700 "$work/others/tunovo"
    chown 65534 "$work/others/tunovo"
else
    ln -s / "$work/others/tunovo"
fi
start_case "another user's state folder" "$work/others"
expect_started_in_temporary

finish "The menu starts Tunovo in its own state folder"
