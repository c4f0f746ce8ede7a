#!/bin/sh
# answer_message_boxes.sh CAPTION KEY PROGRAM [ARGUMENT...]
# Runs PROGRAM on the X display, types KEY into the first message box whose
# caption is CAPTION and Return into every later one, and exits with the
# program's status. Run it under xvfb-run.
caption=$1
key=$2
shift 2
"$@" </dev/null &
program=$!

first=
while [ -z "$first" ]; do
  kill -0 "$program" 2>/dev/null || break
  first=$(xdotool search --name "^$caption\$" 2>/dev/null | head -n 1)
  [ -n "$first" ] || sleep 0.1
done
if [ -n "$first" ]; then
  xdotool windowfocus --sync "$first" && xdotool key "$key"
fi
while kill -0 "$program" 2>/dev/null; do
  for box in $(xdotool search --name "^$caption\$" 2>/dev/null); do
    [ "$box" = "$first" ] && continue
    xdotool windowfocus --sync "$box" 2>/dev/null && xdotool key Return
  done
  sleep 0.1
done
wait "$program"
