#!/usr/bin/env bash
# kestrel_all_items.sh WINE_PREFIX KESTREL_EXE KESTREL_CLI_EXE SAVEGAME:
# kestrel.exe's View > All Items under Wine, on an X server of its own with
# a window manager, driven with xdotool as a user would: the table shown
# (Alt+V, A), "Not zero" checked and sorted by index, largest first (a
# click on its heading); the first row's Max double-clicked and typed over,
# Tab to its Count, typed over, Enter; then the table filtered to "gold",
# the first row chosen from the keyboard, its Total edited in place (F2) to
# a number beyond 32 bits and undone (Ctrl+Z takes back that cell alone);
# Ctrl+S; All Items hidden again. The file it saves must be byte for byte
# the one kestrel-cli.exe makes with the same change; the window stays
# within the screen and comes back to the form's size. Each step waits on
# a state (the window's size, its caption, the file), never on a fixed time.
set -euo pipefail
template=$1
kestrel=$2
cli=$3
savegame=$4

source "$(dirname "$0")/../../scripts/wine-window-session.sh"
own_display "$0" "$@"
wine_window_session kestrel-all-items "$template"

cp "$savegame" "$work/table.sav"
cp "$savegame" "$work/expected.sav"
wine "$cli" set --no-backup "$(windows_path "$work/expected.sav")" 45 max=-12 count=7 >/dev/null

wine "$kestrel" "$(windows_path "$work/table.sav")" &
window=$(timeout 30 xdotool search --sync --onlyvisible --name 'table\.sav - kestrel$' | head -n 1)
xdotool windowactivate --sync "$window"
form_only=$(xdotool getwindowgeometry "$window" | grep Geometry)
xdotool key --delay 50 alt+v a
wait_for "the window to grow around All Items" sh -c "[ \"\$(xdotool getwindowgeometry $window | grep Geometry)\" != '$form_only' ]"
# The table asks for more width than this screen has: the window keeps
# within it.
eval "$(xdotool getwindowgeometry --shell "$window")"
if ((X < 0 || Y < 0 || X + WIDTH > 1024 || Y + HEIGHT > 768)); then
  echo "kestrel.exe with All Items stands at $X,$Y, $WIDTH x $HEIGHT: beyond the 1024 x 768 screen" >&2
  exit 1
fi

# Where the controls stand on this screen (in pixels of Wine's fonts,
# below the menu and the toolbar): Wine takes only real input events, never
# ones sent to a window.
click() { xdotool mousemove --window "$window" "$1" "$2" click "${@:3}" 1; }
# Not zero (the filter box, then Tab, Space) leaves 0, 1, 2, 4 and 45;
# sorted by index from 45 down, the first row's Max and Count.
click 650 59
xdotool key --delay 50 Tab space
click 356 85
click 790 103 --repeat 2 --delay 80
xdotool key --delay 30 ctrl+a minus 1 2 Tab ctrl+a 7 Return
wait_for "the modified caption" sh -c "xdotool getwindowname $window | grep -q '\\*'"
# The filter box, given "gold", leaves "2 - gold" (not "9 - gold Key", all
# 0); two Tabs reach the list, Down chooses its first row, F2 edits its
# Total: a number beyond 32 bits (kept as 2147483647), entered, undone.
click 650 59
xdotool key --delay 50 g o l d Tab Tab Down F2
xdotool key --delay 30 ctrl+a 9 9 9 9 9 9 9 9 9 9 9 Return ctrl+z ctrl+s
wait_for "the save" sh -c "! cmp -s '$savegame' '$work/table.sav'"
wait_for "the saved caption" sh -c "xdotool getwindowname $window | grep -q '^[^*]*table\\.sav - kestrel\$'"
if ! cmp "$work/expected.sav" "$work/table.sav"; then
  echo "kestrel.exe saved other bytes than kestrel-cli.exe's set 45 max=-12 count=7" >&2
  wine "$cli" diff "$(windows_path "$work/expected.sav")" "$(windows_path "$work/table.sav")" >&2 || true
  exit 1
fi
# Hidden again, the window is the form's size once more.
xdotool key --delay 50 alt+v a
wait_for "the form's size again" sh -c "[ \"\$(xdotool getwindowgeometry $window | grep Geometry)\" = '$form_only' ]"
echo "kestrel.exe: All Items sorted, two cells edited in place, a third edited and undone: the same bytes as kestrel-cli.exe"
