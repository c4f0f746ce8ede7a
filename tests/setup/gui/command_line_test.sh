#!/usr/bin/env bash
# The setup program from outside: --help and --version without a display,
# the one-line message and status 1 when there is no display (none set, or
# one that does not answer), status 2 for arguments that make no run.
#
#   command_line_test.sh SETUP VERSION
set -u
setup=$1 version=$2
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run() {  # run NAME ENVIRONMENT... -- ARGUMENTS...: status, out and err files
  local name=$1; shift
  local environment=()
  while [[ $1 != -- ]]; do environment+=("$1"); shift; done
  shift
  (cd "$work" && env -i HOME="$work" PATH="$PATH" "${environment[@]}" "$setup" "$@" \
     >"$work/$name.out" 2>"$work/$name.err")
  echo $? >"$work/$name.status"
}
expect_status() { [[ $(cat "$work/$1.status") == "$2" ]] || fail "$1: status $(cat "$work/$1.status"), not $2"; }

run help -- --help
expect_status help 0
grep -q '^Usage: setup \[--config FILE\] \[--help\] \[--version\]$' "$work/help.out" || fail "help: no usage line"
grep -q 'setup-cli' "$work/help.out" || fail "help: setup-cli not named"

run version -- --version
expect_status version 0
[[ $(cat "$work/version.out") == "setup $version" ]] || fail "version: '$(cat "$work/version.out")'"

no_display_line='setup: needs a graphical display and found none; setup-cli works in a terminal.'
for case in "unset" "DISPLAY=:987" "QT_QPA_PLATFORM=xcb DISPLAY=" "QT_QPA_PLATFORM=wayland"; do
  name=no-display-${case//[^a-z0-9]/-}
  if [[ $case == unset ]]; then run "$name" -- --config setup.ini; else run "$name" $case -- --config setup.ini; fi
  expect_status "$name" 1
  [[ $(cat "$work/$name.err") == "$no_display_line" ]] ||
    fail "$case: stderr was '$(cat "$work/$name.err")'"
done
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
