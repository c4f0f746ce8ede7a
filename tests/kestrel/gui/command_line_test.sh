#!/usr/bin/env bash
# The editor's program from outside: --help and --version without a display,
# the one-line message and status 1 when there is no display (none set, or
# one that does not answer), and the library functions it exports by name.
#
#   command_line_test.sh KESTREL VERSION
set -u
kestrel=$1 version=$2
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run() {  # run NAME ENVIRONMENT... -- ARGUMENTS...: status, out and err files
  local name=$1; shift
  local environment=()
  while [[ $1 != -- ]]; do environment+=("$1"); shift; done
  shift
  env -i HOME="$work" PATH="$PATH" "${environment[@]}" "$kestrel" "$@" >"$work/$name.out" 2>"$work/$name.err"
  echo $? >"$work/$name.status"
}
expect_status() { [[ $(cat "$work/$1.status") == "$2" ]] || fail "$1: status $(cat "$work/$1.status"), not $2"; }

run help -- --help
expect_status help 0
grep -q '^Usage: kestrel \[FILE\]$' "$work/help.out" || fail "help: no usage line"
grep -q 'kestrel-cli' "$work/help.out" || fail "help: kestrel-cli not named"

run version -- --version
expect_status version 0
[[ $(cat "$work/version.out") == "kestrel $version" ]] || fail "version: '$(cat "$work/version.out")'"

no_display_line='kestrel: needs a graphical display and found none; kestrel-cli works in a terminal.'
for case in "unset" "DISPLAY=:987" "QT_QPA_PLATFORM=xcb DISPLAY=" "QT_QPA_PLATFORM=wayland"; do
  name=no-display-${case//[^a-z0-9]/-}
  if [[ $case == unset ]]; then run "$name" -- game.sav; else run "$name" $case -- game.sav; fi
  expect_status "$name" 1
  [[ $(cat "$work/$name.err") == "$no_display_line" ]] ||
    fail "$case: stderr was '$(cat "$work/$name.err")'"
done

exports=$(nm -D --defined-only "$kestrel")
grep -qE ' T strnicmp$' <<<"$exports" || fail "strnicmp is not exported"
grep -qE ' T _Z7strncpyPcPKcjj$' <<<"$exports" || fail "strncpy(char*, const char*, unsigned, unsigned) is not exported"

[[ $failures -eq 0 ]] && echo "command line: help, version, no display and exports as expected"
exit $((failures > 0))
