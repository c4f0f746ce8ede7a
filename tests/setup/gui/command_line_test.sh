#!/usr/bin/env bash
# The setup program from outside: --help and --version without a display,
# the one-line message and status 1 when there is no display (none set, or
# one that does not answer), status 2 for arguments that make no run.
#
#   command_line_test.sh SETUP VERSION
set -u
program=$1 version=$2
source "$(dirname "$0")/../../support/window_program.sh"

expect_help_version_and_no_display setup setup-cli \
  'Usage: setup [--config FILE] [--help] [--version]' --config setup.ini
[[ ! -e $work/UnInstal ]] || fail "no display: a setup log was made"

for arguments in "--bogus" "--config" "--config a --config b" "--yes"; do
  name=usage-${arguments//[^a-z]/-}
  # shellcheck disable=SC2086
  run "$name" -- $arguments
  expect_status "$name" 2
  grep -q '^Usage: setup ' "$work/$name.err" || fail "$arguments: no usage on standard error"
done

[[ $failures -eq 0 ]] && echo "command line: help, version, no display and usage errors as expected"
exit $((failures > 0))
