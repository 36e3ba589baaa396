# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the package checks: a scratch folder removed on exit, and a
# count of failures that each check reports through fail and ends with finish.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Prints what passed when nothing failed; the exit status says which.
finish() {
    [ "$failures" -eq 0 ] && echo "$1"
    [ "$failures" -eq 0 ]
}
