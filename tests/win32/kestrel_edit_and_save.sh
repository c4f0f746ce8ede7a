#!/usr/bin/env bash
# kestrel_edit_and_save.sh WINE_PREFIX KESTREL_EXE KESTREL_CLI_EXE SAVEGAME:
# kestrel.exe under Wine, on an X server of its own with a window manager,
# driven with xdotool as a user would: Next, a number typed into Total,
# one beyond 32 bits into Count (the box then shows the number kept, whose
# first digit is deleted), another into Max and undone (Ctrl+Z), Ctrl+S. The file it saves must be byte for
# byte the one kestrel-cli.exe makes with the same change. Each step waits
# on a state (the window, the file), never on a fixed time.
set -euo pipefail
template=$1
kestrel=$2
cli=$3
savegame=$4

source "$(dirname "$0")/../../scripts/wine-window-session.sh"
own_display "$0" "$@"
wine_window_session kestrel-e2e "$template"

# In a folder with a blank, under a name with a blank and letters beyond
# ASCII: the editor opens what its command line names, as one argument.
edited="$work/my saves/Ærø edit.sav"
mkdir -p "$work/my saves"
cp "$savegame" "$edited"
cp "$savegame" "$work/expected.sav"
wine "$cli" set --no-backup "$(windows_path "$work/expected.sav")" 1 total=42 count=147483647 >/dev/null

wine "$kestrel" "$(windows_path "$edited")" &
window=$(timeout 30 xdotool search --sync --onlyvisible --name 'edit\.sav - kestrel$' | head -n 1)
xdotool windowactivate --sync "$window"
# Clicks where the form's controls stand in the window (in pixels of Wine's
# dialog font, below the menu and the toolbar): Next, then the Total box,
# its text selected and typed over ("4x2": the box takes no letter); then Max, typed over and undone; then
# Ctrl+S. Wine takes only real input events, never ones sent to a window.
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
click 278 67
click 102 104
xdotool key --delay 30 End shift+Home 4 x 2
click 270 104
xdotool key --delay 30 End shift+Home 9 9 9 9 9 9 9 9 9 9 9 Home Delete
click 102 133
xdotool key --delay 30 End shift+Home 9 9 ctrl+z ctrl+s
wait_for "the save" sh -c "! cmp -s '$savegame' '$edited'"
wait_for "the saved caption" sh -c "xdotool getwindowname $window | grep -q '^[^*]*edit\\.sav - kestrel\$'"
if ! cmp "$work/expected.sav" "$edited"; then
  echo "kestrel.exe saved other bytes than kestrel-cli.exe's set 1 total=42 count=147483647" >&2
  wine "$cli" diff "$(windows_path "$work/expected.sav")" "$(windows_path "$edited")" >&2 || true
  exit 1
fi
echo "kestrel.exe: Next, typed Total, clamped Count, undone Max and Ctrl+S saved the same bytes as kestrel-cli.exe"
