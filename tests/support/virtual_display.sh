#!/usr/bin/env bash
# virtual_display.sh [-s SERVER_ARGUMENTS] COMMAND [ARGUMENT...]
# Runs COMMAND with DISPLAY set to an Xvfb server of its own and exits with
# COMMAND's status (1 if no server could be started).
#
# Xvfb picks the display number itself (-displayfd) and takes it by creating
# its lock file, so two runs started at the same instant, from any worktree,
# never share a display; xvfb-run -a picks the number by looking for lock
# files first and starting the server after, which two runs can both pass.
#
# -noreset: an X server resets when its last client goes, and a program that
# connects meanwhile is refused. A program that first checks that the display
# answers (connects and disconnects) and then opens its window, or xdotool
# polling between two windows, would otherwise lose its connection now and
# then on a busy machine; a desktop's server, with its other clients, never
# resets.
set -u
server_arguments="-screen 0 1280x1024x24"
if [[ ${1-} == -s ]]; then
  server_arguments=$2
  shift 2
fi
[[ $# -gt 0 ]] || { echo "usage: virtual_display.sh [-s SERVER_ARGUMENTS] COMMAND..." >&2; exit 2; }

dir=$(mktemp -d)
server=
stop() {
  if [[ -n $server ]]; then
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
  fi
  rm -rf "$dir"
}
trap stop EXIT
mkfifo "$dir/display"
# shellcheck disable=SC2086
Xvfb -displayfd 3 -nolisten tcp -noreset $server_arguments 3>"$dir/display" 2>"$dir/server.err" &
server=$!
# Xvfb writes the number once it accepts connections; it closes the pipe
# unwritten if it fails.
display=
read -r -t 60 display <"$dir/display"
if [[ ! $display =~ ^[0-9]+$ ]]; then
  echo "virtual_display.sh: Xvfb did not start: $(cat "$dir/server.err")" >&2
  exit 1
fi
status=0
DISPLAY=:$display "$@" || status=$?
exit "$status"
