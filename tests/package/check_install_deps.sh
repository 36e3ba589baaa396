#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs scripts/install-deps against stand-ins for id, sudo, dpkg-query and
# apt-get, and checks what it would install, how, and what it says.
# usage: check_install_deps.sh SCRIPT
set -uo pipefail
script=$(realpath "$1")
source "$(dirname "$0")/common.sh"

# A PATH of the stand-ins and the few real tools the script uses, so that
# no real sudo or apt-get is ever reached.
bin=$work/bin
mkdir "$bin"
for tool in bash env grep basename; do
    ln -s "$(command -v "$tool")" "$bin/$tool"
done
cat >"$bin/id" <<'STUB'
#!/usr/bin/env bash
echo "$FAKE_UID"
STUB
cat >"$bin/dpkg-query" <<'STUB'
#!/usr/bin/env bash
package=${!#}
for missing in $FAKE_MISSING; do
    [ "$missing" = "$package" ] && exit 1
done
echo 'install ok installed'
STUB
# sudo drops the caller's environment, as the real one does by default.
cat >"$bin/sudo" <<'STUB'
#!/usr/bin/env bash
echo "sudo" >>"$FAKE_LOG"
exec env -i PATH="$PATH" FAKE_LOG="$FAKE_LOG" "$@"
STUB
cat >"$bin/apt-get" <<'STUB'
#!/usr/bin/env bash
echo "apt-get ${DEBIAN_FRONTEND:-unset} $*" >>"$FAKE_LOG"
STUB
chmod +x "$bin"/id "$bin"/dpkg-query "$bin"/sudo "$bin"/apt-get

# run_case NAME UID SUDO(yes|no) MISSING MODE...: leaves exit code, output and log.
run_case() {
    local name=$1 uid=$2 with_sudo=$3 missing=$4
    shift 4
    [ "$with_sudo" = yes ] || mv "$bin/sudo" "$bin/sudo.off"
    : >"$work/log"
    PATH=$bin FAKE_UID=$uid FAKE_MISSING=$missing FAKE_LOG=$work/log DEBIAN_FRONTEND= \
        "$script" "$@" >"$work/out" 2>&1
    code=$?
    [ "$with_sudo" = yes ] || mv "$bin/sudo.off" "$bin/sudo"
    log=$(cat "$work/log")
    out=$(cat "$work/out")
    current=$name
}

expect_code() { [ "$code" -eq "$1" ] || fail "$current: exit code $code, expected $1 ($out)"; }
expect_log() { [ "$log" = "$1" ] || fail "$current: ran '$log', expected '$1'"; }
expect_out() { grep -q -- "$1" <<<"$out" || fail "$current: output lacks '$1': $out"; }

run_case "everything there" 1000 yes "" test
expect_code 0
expect_log ""

run_case "user with sudo" 1000 yes "cmake appstream" test
expect_code 0
expect_log "sudo
apt-get noninteractive update
sudo
apt-get noninteractive install -y --no-install-recommends cmake appstream"

run_case "root" 0 yes "qt6-base-dev" run
expect_code 0
expect_log "apt-get noninteractive update
apt-get noninteractive install -y --no-install-recommends qt6-base-dev"

run_case "user without sudo" 1000 no "cmake fonts-liberation" run
expect_code 1
expect_log ""
expect_out "cmake fonts-liberation"
expect_out "As root"

run_case "run leaves out what the tests need" 0 yes "appstream libbenchmark-dev clang" run
expect_code 0
expect_log ""

run_case "modes add their packages" 0 yes "appstream libbenchmark-dev clang" bench fuzz
expect_code 0
expect_log "apt-get noninteractive update
apt-get noninteractive install -y --no-install-recommends libbenchmark-dev clang"

run_case "the package needs debhelper and its test tools, not lintian" 0 yes "lintian appstream debhelper" deb
expect_code 0
expect_log "apt-get noninteractive update
apt-get noninteractive install -y --no-install-recommends debhelper appstream"

run_case "the tests judge the package" 0 yes "shared-mime-info lintian libbenchmark-dev" test
expect_code 0
expect_log "apt-get noninteractive update
apt-get noninteractive install -y --no-install-recommends lintian shared-mime-info"

run_case "the icon needs Qt SVG to build" 0 yes "qt6-svg-dev lintian" run
expect_code 0
expect_log "apt-get noninteractive update
apt-get noninteractive install -y --no-install-recommends qt6-svg-dev"

run_case "unknown mode" 0 yes "cmake" tests
expect_code 2
expect_log ""
expect_out "usage"

run_case "no mode" 0 yes "cmake"
expect_code 2
expect_log ""

finish "All cases passed"
