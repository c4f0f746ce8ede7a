# Sourced by the tests of a windowed program from outside: runs the program
# in a clean environment and checks what every such program must do without
# a display. The caller sets program (its path) and version first.
#
#   run NAME ENVIRONMENT... -- ARGUMENTS...   status, out and err files
#   expect_status NAME STATUS
#   expect_help_version_and_no_display NAME TERMINAL_TOOL USAGE ARGUMENTS...
#       --help (USAGE is its first line; it names TERMINAL_TOOL) and
#       --version answer with status 0; with no display (none set, or one
#       that does not answer) the program started with ARGUMENTS says so in
#       one line naming TERMINAL_TOOL and exits 1.
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run() {
  local name=$1; shift
  local environment=()
  while [[ $1 != -- ]]; do environment+=("$1"); shift; done
  shift
  (cd "$work" && env -i HOME="$work" PATH="$PATH" "${environment[@]}" "$program" "$@" \
     >"$work/$name.out" 2>"$work/$name.err")
  echo $? >"$work/$name.status"
}
expect_status() { [[ $(cat "$work/$1.status") == "$2" ]] || fail "$1: status $(cat "$work/$1.status"), not $2"; }

expect_help_version_and_no_display() {
  local name=$1 terminal_tool=$2 usage=$3; shift 3
  run help -- --help
  expect_status help 0
  [[ $(head -n 1 "$work/help.out") == "$usage" ]] || fail "help: the first line is not '$usage'"
  grep -q "$terminal_tool" "$work/help.out" || fail "help: $terminal_tool not named"

  run version -- --version
  expect_status version 0
  [[ $(head -n 1 "$work/version.out") == "$name $version" ]] || fail "version: '$(cat "$work/version.out")'"

  local no_display_line="$name: needs a graphical display and found none; $terminal_tool works in a terminal."
  local case case_name
  for case in "unset" "DISPLAY=:987" "QT_QPA_PLATFORM=xcb DISPLAY=" "QT_QPA_PLATFORM=wayland"; do
    case_name=no-display-${case//[^a-z0-9]/-}
    # shellcheck disable=SC2086
    if [[ $case == unset ]]; then run "$case_name" -- "$@"; else run "$case_name" $case -- "$@"; fi
    expect_status "$case_name" 1
    [[ $(cat "$work/$case_name.err") == "$no_display_line" ]] ||
      fail "$case: stderr was '$(cat "$work/$case_name.err")'"
  done
}
