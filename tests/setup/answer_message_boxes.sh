#!/bin/sh
# answer_message_boxes.sh CAPTION KEY PROGRAM [ARGUMENT...]
# Runs PROGRAM on the X display, types KEY into the first message box whose
# caption is CAPTION and Return into every later one, and exits with the
# program's status. Run it on a display (tests/support/virtual_display.sh).
#
# A box can be found (mapped, named) before it takes keys, most of all under
# Wine on a busy machine: a box that is still there half a second after its
# key is typed gets the key again. After ANSWER_TIMEOUT seconds (120 unless
# set) the program is stopped and the script fails, so a box nobody can
# answer never hangs the suite.
caption=$1
key=$2
shift 2
"$@" </dev/null &
program=$!

timeout=${ANSWER_TIMEOUT:-120}
started=$(date +%s)
first=
answered_first=
while kill -0 "$program" 2>/dev/null; do
  if [ $(( $(date +%s) - started )) -ge "$timeout" ]; then
    echo "answer_message_boxes: no answer taken by \"$caption\" within $timeout s" >&2
    kill "$program" 2>/dev/null
    wait "$program"
    exit 124
  fi
  for box in $(xdotool search --name "^$caption\$" 2>/dev/null); do
    [ -n "$first" ] || first=$box
    if [ "$box" = "$first" ]; then
      # The first box keeps its own key; once it was typed, a retry waits
      # for the half second below.
      [ -n "$answered_first" ] && [ $(( $(date +%s%N) - answered_first )) -lt 500000000 ] && continue
      xdotool windowfocus --sync "$box" 2>/dev/null && xdotool key "$key" && answered_first=$(date +%s%N)
    else
      xdotool windowfocus --sync "$box" 2>/dev/null && xdotool key Return
    fi
  done
  sleep 0.1
done
wait "$program"
