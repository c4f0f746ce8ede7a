#!/usr/bin/env bash
# The editor's program from outside: --help and --version without a display,
# the one-line message and status 1 when there is no display (none set, or
# one that does not answer), and the library functions it exports by name.
#
#   command_line_test.sh KESTREL VERSION
set -u
program=$1 version=$2
source "$(dirname "$0")/../../support/window_program.sh"

expect_help_version_and_no_display kestrel kestrel-cli 'Usage: kestrel [FILE]' game.sav

exports=$(nm -D --defined-only "$program")
grep -qE ' T strnicmp$' <<<"$exports" || fail "strnicmp is not exported"
grep -qE ' T _Z7strncpyPcPKcjj$' <<<"$exports" || fail "strncpy(char*, const char*, unsigned, unsigned) is not exported"

[[ $failures -eq 0 ]] && echo "command line: help, version, no display and exports as expected"
exit $((failures > 0))
