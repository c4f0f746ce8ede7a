#!/usr/bin/env bash
# The setup program from outside: --help and --version without a display,
# the one-line message and status 1 when there is no display (none set, or
# one that does not answer) and nobody at a terminal, status 2 for
# arguments that make no run; none of these makes a folder.
#
#   command_line_test.sh SETUP VERSION
set -u
program=$1 version=$2
source "$(dirname "$0")/../../support/window_program.sh"

expect_help_version_and_no_display setup setup-cli \
  'Usage: setup [--config FILE] [--text | --unattended [--dir FOLDER]' --config setup.ini
[[ ! -e $work/UnInstal ]] || fail "no display: a setup log was made"

# The version block's values follow the version line.
for value in "FileVersion: 1, 0, 0, 1" "ProductVersion: 1, 0, 0, 1" "CompanyName: TAVON Inc." \
  "FileDescription: setup" "InternalName: setup" "ProductName: TAVON Inc. setup"; do
  grep -qxF "$value" "$work/version.out" || fail "version: no line '$value'"
done
grep -qF "Exit status: 0 installed, 1 a fatal error, 2 bad arguments, 3 cancelled" "$work/help.out" ||
  fail "help: the exit statuses are not named"

for arguments in "--bogus" "--config" "--config a --config b" "--dir x" "--no-shortcut" \
  "--unattended --overwrite maybe" "--unattended --no-shortcut --shortcut-folder x" \
  "--unattended --dir"; do
  name=usage-${arguments//[^a-z]/-}
  # shellcheck disable=SC2086
  run "$name" -- $arguments
  expect_status "$name" 2
  grep -q '^Usage: setup ' "$work/$name.err" || fail "$arguments: no usage on standard error"
done

# Nothing of the above made a folder in the (empty) home folder.
left=$(cd "$work" && find . -mindepth 1 ! -name '*.out' ! -name '*.err' ! -name '*.status')
[[ -z $left ]] || fail "answers without a run made: $left"

[[ $failures -eq 0 ]] && echo "command line: help, version, no display and usage errors as expected"
exit $((failures > 0))
