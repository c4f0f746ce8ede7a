#!/usr/bin/env bash
# kestrel_file_dialogs.sh WINE_PREFIX KESTREL_EXE KESTREL_CLI_EXE SAVEGAME:
# kestrel.exe under Wine, on an X server of its own with a window manager,
# driven with xdotool as a user would, each step waiting on a state (a
# window, a file), never on a fixed time:
#  - a backup restored through File > Restore Backup (the older of two) and
#    saved: the file is byte for byte the one first opened;
#  - the file changed on disk by a stand-in for the game (kestrel-cli.exe
#    on another item) while the player edits, then Ctrl+S with the
#    question's default answer: both changes in the file;
#  - the file renamed away, then Ctrl+S with the default answer: written
#    anew at its path with the player's edit;
#  - back from another program after the game saved: an unmodified file
#    loaded again at once, a modified one asked about (the edits kept by
#    default, and merged by the save);
#  - File > Open Savegame: the last slot listed, of a folder that the
#    editor's settings name, chosen, edited and saved, and that slot's file
#    is the one changed;
#  - Add Folder... in Open Savegame through the system's folder dialog: the
#    folder kept in the settings and its slot listed and opened;
#  - a recent file that is a folder, from the editor's settings: said at
#    once, and gone from the list in the settings.
set -euo pipefail
template=$1
kestrel=$2
cli=$3
savegame=$4

source "$(dirname "$0")/../../scripts/wine-window-session.sh"
own_display "$0" "$@"
wine_window_session kestrel_file_dialogs "$template"

# What kestrel-cli.exe makes of the savegame with these changes.
expected() {
  local name=$1; shift
  cp "$savegame" "$work/$name"
  for change in "$@"; do
    # shellcheck disable=SC2086
    wine "$cli" set --no-backup "$(windows_path "$work/$name")" $change >/dev/null
  done
}

# Starts the editor on a fresh copy of the savegame at $work/edit.sav.
start_editor() {
  cp "$savegame" "$work/edit.sav"
  KESTREL_SAVEGAME_DIR=$(windows_path "$work/game") wine "$kestrel" "$(windows_path "$work/edit.sav")" &
  program=$!
  window=$(timeout 30 xdotool search --sync --onlyvisible --name 'edit\.sav - kestrel$' | head -n 1)
  xdotool windowactivate --sync "$window"
}

stop_editor() {
  kill "$program" 2>/dev/null || true
  wineserver -k >/dev/null 2>&1 || true
  wait "$program" 2>/dev/null || true
}

# Clicks where the form's controls stand in the window (in pixels of
# Wine's dialog font, below the menu and the toolbar). Wine takes only real
# input events, never ones sent to a window.
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
# Types text over the Total box of the item shown.
type_total() {
  click 102 104
  xdotool key --delay 30 End shift+Home $(echo "$1" | sed 's/./& /g')
}

# Item 1's Total made 42, as the caption's modified mark shows.
edit_item1() {
  click 278 67
  type_total 42
  wait_for "the edit" sh -c "xdotool getwindowname $window | grep -q '\\*'"
}

# Shows one of the editor's dialogs, by title, from the keys that open it.
open_dialog() {
  local title=$1; shift
  xdotool key --delay 60 "$@"
  dialog=$(timeout 30 xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1)
  xdotool windowactivate --sync "$dialog" 2>/dev/null || true
}

# Waits for the editor's box titled "Kestrel" and presses its default
# button. A box can be found before it takes keys (Wine on a busy
# machine): one still there half a second after Return gets it again.
answer_default() {
  local box
  box=$(timeout 30 xdotool search --sync --onlyvisible --name '^Kestrel$' | head -n 1)
  for _ in $(seq 1 60); do
    xdotool windowfocus --sync "$box" 2>/dev/null && xdotool key Return
    for _ in 1 2 3 4 5; do
      xdotool search --onlyvisible --name '^Kestrel$' >/dev/null || return 0
      sleep 0.1
    done
  done
  echo "kestrel_file_dialogs: the box took no answer" >&2
  exit 1
}

fail() {
  echo "kestrel_file_dialogs: $1" >&2
  wine "$cli" diff "$(windows_path "$2")" "$(windows_path "$work/edit.sav")" >&2 || true
  exit 1
}

expected item1-42.sav "1 total=42"
# An install of two slots, where the look-up finds it, and one of a third
# in a folder that the editor's settings add, listed after it.
mkdir -p "$work/game/SAVEGAME.001" "$work/game/SAVEGAME.002" "$work/added/SAVEGAME.003"
for slot in game/SAVEGAME.001 game/SAVEGAME.002 added/SAVEGAME.003; do cp "$savegame" "$work/$slot/SAVEGAME.SAV"; done
wine reg add 'HKCU\Software\Tavon\Kestrel\Savegames' /v Folders /d "$(windows_path "$work/added")" /f >/dev/null 2>&1
expected merged.sav "1 total=42" "5 total=7"

# Restore: two saves (two backups: the file as opened, the first, and the
# first save's), then the older one restored and saved.
start_editor
edit_item1
xdotool key ctrl+s
wait_for "the first save" cmp -s "$work/item1-42.sav" "$work/edit.sav"
type_total 43
xdotool key ctrl+s
wait_for "the second save" sh -c "! cmp -s '$work/item1-42.sav' '$work/edit.sav'"
open_dialog "Restore Backup" alt+f b
xdotool key --delay 60 Down Return
wait_for "the restored caption" sh -c "xdotool getwindowname $window | grep -q 'edit\\.sav\\*'"
xdotool key ctrl+s
wait_for "the restore's save" cmp -s "$savegame" "$work/edit.sav"
stop_editor
echo "kestrel.exe: the older of two backups restored through its dialog and saved is the file as first opened"

# The game saves meanwhile: the player's item 1 and the game's item 5.
start_editor
edit_item1
wine "$cli" set --no-backup "$(windows_path "$work/edit.sav")" 5 total=7 >/dev/null
cp "$work/edit.sav" "$work/game.sav"
xdotool windowactivate --sync "$window" key ctrl+s
answer_default
wait_for "the save over the game's" sh -c "! cmp -s '$work/game.sav' '$work/edit.sav'"
cmp "$work/merged.sav" "$work/edit.sav" || fail "the save over the game's change lost one of them" "$work/merged.sav"
stop_editor
echo "kestrel.exe: a save over the game's change with the default answer keeps both"

# The file renamed away: Save with the default answer writes it anew.
start_editor
edit_item1
mv "$work/edit.sav" "$work/moved.sav"
xdotool windowactivate --sync "$window" key ctrl+s
answer_default
wait_for "the save anew" test -e "$work/edit.sav"
wait_for "the whole file" cmp -s "$work/item1-42.sav" "$work/edit.sav"
stop_editor
echo "kestrel.exe: a save of a file moved away with the default answer writes it anew with the edit"

# Another program's window (xlogo) made active, then the editor's again.
away_and_back() {
  xlogo -title away &
  local other=$! away
  away=$(timeout 30 xdotool search --sync --onlyvisible --name '^away$' | head -n 1)
  xdotool windowactivate --sync "$away"
  xdotool windowactivate --sync "$window"
  kill "$other" 2>/dev/null || true
}

# Back from another program after the game saved item 1: the unmodified
# file is loaded again at once, so the edit of item 1 that follows is saved
# without a question.
start_editor
wine "$cli" set --no-backup "$(windows_path "$work/edit.sav")" 1 total=41 >/dev/null
away_and_back
edit_item1
xdotool key ctrl+s
wait_for "the save of the reloaded file" cmp -s "$work/item1-42.sav" "$work/edit.sav"
stop_editor
echo "kestrel.exe: back from another program, a file the game saved is loaded again at once"

# The same with the player's edit made first: the editor asks, Keep Edits
# is the default, and the save merges them into the game's file.
start_editor
edit_item1
wine "$cli" set --no-backup "$(windows_path "$work/edit.sav")" 5 total=7 >/dev/null
cp "$work/edit.sav" "$work/game.sav"
away_and_back
answer_default
xdotool key ctrl+s
answer_default
wait_for "the save over the game's" sh -c "! cmp -s '$work/game.sav' '$work/edit.sav'"
cmp "$work/merged.sav" "$work/edit.sav" || fail "the edits kept on coming back were not merged" "$work/merged.sav"
stop_editor
echo "kestrel.exe: back from another program, kept edits are merged into the game's file by the save"

# Open Savegame once the look-up has ended (it keeps what it found in its
# cache file then): the last slot, edited and saved.
start_editor
wait_for "the look-up's end" sh -c "find '$WINEPREFIX/drive_c/users' -name installs.json | grep -q ."
open_dialog "Open Savegame" alt+f v
xdotool key --delay 60 End Return
wait_for "the slot opened" sh -c "xdotool getwindowname $window | grep -q '^SAVEGAME\.SAV - kestrel\$'"
edit_item1
xdotool key ctrl+s
wait_for "the slot's save" cmp -s "$work/item1-42.sav" "$work/added/SAVEGAME.003/SAVEGAME.SAV"
for slot in game/SAVEGAME.001 game/SAVEGAME.002; do
  cmp -s "$savegame" "$work/$slot/SAVEGAME.SAV" || fail "another slot changed too: $slot" "$savegame"
done
stop_editor
echo "kestrel.exe: Open Savegame listed the folder of its settings and opened the slot chosen"

# Add Folder...: the system's folder dialog names a folder of one slot;
# once the look-up begun again has it (its cache file names the folder),
# that slot, the last row, is opened, edited and saved.
mkdir -p "$work/byhand/SAVEGAME.004"
cp "$savegame" "$work/byhand/SAVEGAME.004/SAVEGAME.SAV"
start_editor
wait_for "the look-up's end" sh -c "find '$WINEPREFIX/drive_c/users' -name installs.json | grep -q ."
open_dialog "Open Savegame" alt+f v
xdotool key alt+a
# Searched for again while Wine makes and drops its windows (a search can
# meet one that is gone).
wait_for "the folder dialog" sh -c "xdotool search --onlyvisible --name '^Add Folder\$' >/dev/null 2>&1"
folder_box=$(xdotool search --onlyvisible --name '^Add Folder$' 2>/dev/null | head -n 1)
xdotool windowfocus --sync "$folder_box" 2>/dev/null || true
xdotool type --delay 20 "$(windows_path "$work/byhand")"
xdotool key Return
wait_for "the folder dialog to close" sh -c "! xdotool search --onlyvisible --name '^Add Folder\$' >/dev/null"
wait_for "the look-up with the folder" sh -c "find '$WINEPREFIX/drive_c/users' -name installs.json -exec grep -q byhand {} +"
wine reg query 'HKCU\Software\Tavon\Kestrel\Savegames' /v Folders 2>/dev/null | grep -q byhand ||
  fail "the folder added is not in the settings" "$savegame"
xdotool windowfocus --sync "$dialog" 2>/dev/null || true
xdotool key --delay 60 End Return
wait_for "the slot opened" sh -c "xdotool getwindowname $window | grep -q '^SAVEGAME\.SAV - kestrel\$'"
edit_item1
xdotool key ctrl+s
wait_for "the added slot's save" cmp -s "$work/item1-42.sav" "$work/byhand/SAVEGAME.004/SAVEGAME.SAV"
stop_editor
echo "kestrel.exe: Add Folder kept the folder and Open Savegame opened its slot"

# A recent file that is a folder: the editor's own file goes first in the
# list, the folder second; choosing the folder says why at once, and the
# list in the settings keeps only the editor's file.
mkdir -p "$work/afolder"
recent='HKCU\Software\Tavon\Kestrel\Recent File List'
# The list the runs above left is put aside.
wine reg delete "$recent" /f >/dev/null 2>&1 || true
wine reg add "$recent" /v File1 /d "$(windows_path "$work/afolder")" /f >/dev/null 2>&1
start_editor
xdotool key --delay 60 alt+f 2
answer_default
wait_for "the list written" sh -c "! wine reg query '$recent' /v File2 >/dev/null 2>&1"
wine reg query "$recent" /v File1 2>/dev/null | grep -qi 'edit\.sav' || fail "the editor's file left the recent list" "$savegame"
stop_editor
echo "kestrel.exe: a recent folder is refused at once and leaves the list"
