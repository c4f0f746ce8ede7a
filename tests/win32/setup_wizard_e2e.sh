#!/usr/bin/env bash
# setup_wizard_e2e.sh WINE_PREFIX SETUP_EXE UNINSTAL_EXE PACKAGE ANSWER_SCRIPT:
# setup.exe and uninstal.exe under Wine, on an X server of their own with a
# window manager, answered with xdotool as a user would; each step waits on
# a state (a window's caption, a file), never on a fixed time.
#   - the pages through to Complete: a folder typed on the directory page,
#     Continue on the shortcut page, Finish; then the files, uninstal.bat,
#     the setup log and uninstal.exe beside it, the .lnk in the Programs
#     group and the entry in the list of programs are there, status 0;
#   - uninstal.bat run by Wine's cmd, with uninstal.exe's message box
#     answered Yes, removes them again;
#   - Cancel pressed while a large file (sparse, 500 MB) is copied is asked
#     about during that copy, and the rollback question answered Yes leaves
#     nothing of the file and the folders as they were, status 3;
#   - other versions of two files in the install folder: the overwrite
#     question, answered Skip for the first and Overwrite (Tab, Space) for
#     the second; a package without uninstal.exe: the warning box that the
#     install cannot be uninstalled;
#   - Browse on the directory page (the system's folder dialog) chooses the
#     install folder; Browse on the shortcut page with a folder outside the
#     Programs group warns and keeps the shortcut's folder;
#   - --unattended installs without a window and says so on the console;
#   - with no setup.ini to be found, the "Setup Error" box, OK, status 1;
#   - on a window station that is not the visible one: from a pipe it says
#     that it needs a display and makes nothing (1); from a terminal it shows
#     the terminal's pages, and Enter on each installs (0).
#
#   setup_wizard_e2e.sh WINE_PREFIX SETUP_EXE UNINSTAL_EXE PACKAGE ANSWER_SCRIPT OTHER_WINDOW_STATION_EXE
set -euo pipefail
template=$1
setup=$2
uninstal=$3
package=$4
answer=$5
other_station=$6

if [[ -z "${SETUP_E2E_DISPLAY:-}" ]]; then
  exec "$(dirname "$0")/../support/virtual_display.sh" -s "-screen 0 1024x768x24" env SETUP_E2E_DISPLAY=1 "$0" "$@"
fi

source "$(dirname "$0")/../../scripts/wine-window-session.sh"
source "$(dirname "$0")/../support/wine_uninstall.sh"
wine_window_session setup-e2e "$template"
unset SETUP_WINDOWS_DIR SETUP_SYSTEM_DIR SETUP_PROGRAMS_DIR SETUP_UNINSTALLER

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

drive_c=$WINEPREFIX/drive_c
unix_of() { winepath -u "$(wine cmd /c "echo $1" 2>/dev/null | tr -d '\r')" 2>/dev/null; }
local_data=$(unix_of '%LOCALAPPDATA%')
menu=$(unix_of '%APPDATA%')/Microsoft/Windows/Start\ Menu/Programs
entry='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Star Chart'
installed=$drive_c/Apps/Star\ Chart

cp -r "$package" "$drive_c/Package"
cp "$setup" "$uninstal" "$drive_c/Package/"
# What the install folders and the Programs group hold before any install:
# an uninstall leaves them so.
user_tree() { (find "$drive_c/Apps" "$menu" -printf '%y %p\n' 2>/dev/null || true) | LC_ALL=C sort; }
before=$(user_tree)

# window CAPTION: the id of the visible window of that caption, waited for
# at most 30 s; the test fails when it never comes. A search can fail with
# an X error when a window it looks at goes away meanwhile: it is tried again.
window() {
  local found=""
  for _ in $(seq 1 300); do
    found=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1) || true
    [[ -n "$found" ]] && break
    sleep 0.1
  done
  [[ -n "$found" ]] || { echo "timed out waiting for the window '$1'" >&2; return 1; }
  echo "$found"
}
# press CAPTION [KEY...]: the window of that caption gets the keyboard and KEYs.
# Wine takes only real input events, never ones sent to a window.
press() {
  local caption=$1 id; shift
  id=$(window "$caption") || return 1
  xdotool windowactivate --sync "$id" 2>/dev/null || xdotool windowfocus --sync "$id"
  if (($# > 0)); then xdotool key --delay 30 "$@"; fi
}
# gone CAPTION: waits (at most 30 s) until no visible window has the caption.
gone() {
  for _ in $(seq 1 300); do
    [[ -z $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null) ]] && return 0
    sleep 0.1
  done
  echo "the window '$1' stayed" >&2
  return 1
}
# ended PID: waits (at most 30 s) for the program; its status.
ended() {
  for _ in $(seq 1 300); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$1" 2>/dev/null; then
    echo "the program is still running (a box may be open)" >&2
    kill "$1" 2>/dev/null || true
  fi
  local status=0
  wait "$1" || status=$?
  return "$status"
}
# expect_end PID STATUS WHAT: the program ends with STATUS.
expect_end() {
  local status=0
  ended "$1" || status=$?
  [[ $status -eq $2 ]] || fail "$3 ended with $status, not $2"
}

# ---- The pages through to Complete ----------------------------------------------
(cd "$drive_c/Package" && exec wine setup.exe) >"$work/pages.out" 2>&1 &
wizard=$!
drive_pages() {
  window setup >/dev/null || return 1
  press 'Setup - Welcome' Return || return 1
  # The folder typed over the one the package proposes.
  press 'Setup - Select Directory' End shift+Home || return 1
  xdotool type --delay 20 'C:\Apps\Star Chart'
  xdotool key Return
  press 'Setup - Create Shortcut' Return || return 1
  press 'Setup - Complete' Return
}
drive_pages || fail "the pages: $(tr -d '\r' <"$work/pages.out")"
expect_end "$wizard" 0 "setup.exe through the pages"
for file in readme.txt chart.txt data/stars.txt; do
  cmp -s "$package/$file" "$installed/$file" || fail "$file is not installed whole"
done
grep -q '^rem This file uninstalls the Star Chart application' "$installed/uninstal.bat" 2>/dev/null ||
  fail "no uninstal.bat with its rem line in the install folder"
[[ -f $menu/Star\ Chart/Star\ Chart.lnk ]] || fail "no Star Chart.lnk in the Programs group"
grep -q '^MkFile=C:\\Apps\\Star Chart[\\/]chart.txt' "$local_data/UnInstal/Star Chart.log" 2>/dev/null ||
  fail "the setup log names not the files installed: $(cat "$local_data/UnInstal/Star Chart.log" 2>&1)"
[[ -f $local_data/UnInstal/uninstal.exe ]] || fail "no uninstal.exe beside the setup log"
listed=$(wine reg query "$entry" 2>/dev/null | tr -d '\r') || true
grep -q 'UninstallString.*uninstal.exe" -- ".*Star Chart.log"' <<<"$listed" ||
  fail "no entry with the uninstall's command in the list of programs: $listed"

# ---- uninstal.bat, answered in uninstal.exe's box ---------------------------------
# Its standard input is no console, so uninstal.exe asks in a message box:
# Yes, then Return on the box that says what was removed. uninstal.bat, the
# uninstaller's copy and their folders go once both have ended (wineserver
# -w waits for the helper that removes them).
status=0
"$answer" "Uninstall Star Chart" y wine cmd /c 'C:\Apps\Star Chart\uninstal.bat' >"$work/uninstall.out" 2>&1 || status=$?
wineserver -w
[[ $status -eq 0 ]] || fail "uninstal.bat with the box ended with $status: $(tr -d '\r' <"$work/uninstall.out")"
for file in readme.txt chart.txt data/stars.txt uninstal.bat; do
  [[ ! -e $installed/$file ]] || fail "the uninstall left $file"
done
[[ ! -e $menu/Star\ Chart ]] || fail "the uninstall left the shortcut's folder"
wine reg query "$entry" >/dev/null 2>&1 && fail "the uninstall left the entry in the list of programs"
[[ ! -e $installed ]] || fail "the uninstall left the install folder: $(ls -A "$installed")"
[[ ! -e $local_data/UnInstal ]] || fail "the uninstall left the setup log folder: $(ls -A "$local_data/UnInstal")"
after=$(user_tree)
[[ $after == "$before" ]] ||
  fail "the uninstall left the folders other than before: $(diff <(echo "$before") <(echo "$after"))"

# ---- Cancel during a large file's copy ----------------------------------------------
big_package=$drive_c/BigPackage
big=$drive_c/Apps/Big\ Chart
cp -r "$package" "$big_package"
cp "$setup" "$uninstal" "$big_package/"
truncate -s 500M "$big_package/big.dat"
sed -i 's|^file = readme.txt|file = big.dat\nfile = readme.txt|; s|^installpath.*|installpath = C:\\Apps\\Big Chart|' \
  "$big_package/setup.ini"
log_folder() { (find "$local_data/UnInstal" -name '*.log' 2>/dev/null || true) | LC_ALL=C sort; }
before=$(user_tree; log_folder)
# The copy's temporary file beside big.dat: it stands there only while the
# copy runs.
partial() { compgen -G "$big/.big.dat.*" | head -n 1; }
(cd "$big_package" && exec wine setup.exe) >"$work/cancel.out" 2>&1 &
wizard=$!
cancel_during_copy() {
  press 'Setup - Welcome' Return || return 1
  press 'Setup - Select Directory' Return || return 1
  window 'Setup - Installing' >/dev/null || return 1
  for _ in $(seq 1 300); do
    [[ -n $(partial) ]] && break
    sleep 0.1
  done
  [[ -n $(partial) ]] || { echo "the copy of big.dat never began" >&2; return 1; }
  press 'Setup - Installing' Escape || return 1
  window 'Cancel Setup' >/dev/null || return 1
  # The question came while the copy ran: its file is there and not whole.
  local copy
  copy=$(partial)
  [[ -n $copy && ! -e $big/big.dat ]] || { echo "Cancel was not answered during the copy of big.dat" >&2; return 1; }
  (( $(stat -c %s "$copy") < 500 * 1024 * 1024 )) || { echo "the copy was whole when Cancel was answered" >&2; return 1; }
  press 'Cancel Setup' Return || return 1
  gone 'Cancel Setup' || return 1
  # The rollback question, then the closing text, both captioned Setup.
  local question
  question=$(window Setup) || return 1
  xdotool windowactivate --sync "$question" 2>/dev/null || xdotool windowfocus --sync "$question"
  xdotool key Return
  for _ in $(seq 1 300); do
    xdotool getwindowname "$question" >/dev/null 2>&1 || break
    sleep 0.1
  done
  press Setup Return
}
cancel_during_copy || fail "the cancelled copy: $(tr -d '\r' <"$work/cancel.out")"
expect_end "$wizard" 3 "setup.exe cancelled during a copy"
[[ ! -e $big/big.dat && -z $(partial) ]] || fail "something of big.dat stayed after the rollback"
after=$(user_tree; log_folder)
[[ $after == "$before" ]] ||
  fail "the rollback left the folders other than before: $(diff <(echo "$before") <(echo "$after"))"

# ---- The overwrite question and a warning ----------------------------------------
over_package=$drive_c/OverPackage
over=$drive_c/Apps/Over\ Chart
cp -r "$package" "$over_package"
cp "$setup" "$over_package/"
sed -i 's|^apptitle.*|apptitle = Over Chart|; s|^installpath.*|installpath = C:\\Apps\\Over Chart|' \
  "$over_package/setup.ini"
mkdir -p "$over"
echo "an older readme" >"$over/readme.txt"
echo "an older chart" >"$over/chart.txt"
(cd "$over_package" && exec wine setup.exe) >"$work/over.out" 2>&1 &
wizard=$!
answer_overwrites() {
  press 'Setup - Welcome' Return || return 1
  press 'Setup - Select Directory' Return || return 1
  # readme.txt comes first: Skip has the keyboard.
  local question
  question=$(window 'Setup - Warning') || return 1
  press 'Setup - Warning' space || return 1
  for _ in $(seq 1 300); do
    xdotool getwindowname "$question" >/dev/null 2>&1 || break
    sleep 0.1
  done
  press 'Setup - Warning' Tab space || return 1
  press 'Setup Warning' Return || return 1
  press 'Setup - Create Shortcut' Return || return 1
  press 'Setup - Complete' Return
}
answer_overwrites || fail "the overwrite questions: $(tr -d '\r' <"$work/over.out")"
expect_end "$wizard" 0 "setup.exe with the overwrite questions"
[[ $(cat "$over/readme.txt" 2>&1) == "an older readme" ]] || fail "Skip did not keep the other readme.txt"
cmp -s "$package/chart.txt" "$over/chart.txt" || fail "Overwrite did not install chart.txt"
[[ ! -e $over/uninstal.bat ]] || fail "an uninstal.bat names an uninstaller that is not there"
rm -rf "$over" "$menu/Over Chart" "$local_data/UnInstal/Over Chart.log"

# ---- Folder browsing ----------------------------------------------------------------
picked=$drive_c/Picked
mkdir -p "$picked"
(cd "$drive_c/Package" && exec wine setup.exe) >"$work/browse.out" 2>&1 &
wizard=$!
browse() {
  press 'Setup - Welcome' Return || return 1
  # Browse stands before the folder's box, which has the keyboard.
  press 'Setup - Select Directory' shift+Tab space || return 1
  press 'Choose Install Path' || return 1
  xdotool type --delay 20 'C:\Picked'
  xdotool key Return
  gone 'Choose Install Path' || return 1
  # Back on Browse: Tab to the folder's box, Enter for Install.
  press 'Setup - Select Directory' Tab Return || return 1
  press 'Setup - Create Shortcut' shift+Tab space || return 1
  press 'Select Shortcut Folder' || return 1
  xdotool type --delay 20 'C:\Picked'
  xdotool key Return
  press 'Setup Warning' Return || return 1
  gone 'Setup Warning' || return 1
  press 'Setup - Create Shortcut' Tab Return || return 1
  press 'Setup - Complete' Return
}
browse || fail "the folder dialogs: $(tr -d '\r' <"$work/browse.out")"
expect_end "$wizard" 0 "setup.exe with the folder dialogs"
cmp -s "$package/chart.txt" "$picked/chart.txt" || fail "the install did not go to the folder browsed to"
[[ -f $menu/Star\ Chart/Star\ Chart.lnk ]] || fail "the shortcut's folder did not stay after the refused one"
finish_uninstall "$picked" "Star Chart" "$work/browse.out" || true

# ---- --unattended ---------------------------------------------------------------------
status=0
(cd "$drive_c/Package" && wine setup.exe --unattended --dir 'C:\Apps\Star Chart' </dev/null) \
  >"$work/unattended.out" 2>&1 || status=$?
[[ $status -eq 0 ]] || fail "setup.exe --unattended ended with $status: $(tr -d '\r' <"$work/unattended.out")"
grep -q '^\[Setup - Complete\]' "$work/unattended.out" || fail "--unattended showed no Complete page on the console"
for file in readme.txt chart.txt data/stars.txt; do
  cmp -s "$package/$file" "$installed/$file" || fail "--unattended: $file is not installed"
done
finish_uninstall "$installed" "Star Chart" "$work/unattended.out" || true

# ---- No setup.ini: the error box ----------------------------------------------------
mkdir -p "$drive_c/Elsewhere"
cp "$setup" "$drive_c/Elsewhere/"
(cd "$drive_c/Elsewhere" && exec wine setup.exe) >"$work/error.out" 2>&1 &
wizard=$!
press 'Setup Error' Return || fail "no Setup Error box without a setup.ini"
expect_end "$wizard" 1 "setup.exe without a setup.ini"

# ---- Without the visible window station --------------------------------------------
station=$drive_c/Station
cp -r "$package" "$station"
cp "$setup" "$uninstal" "$other_station" "$station/"
status=0
(cd "$station" && wine other_window_station.exe setup.exe </dev/null) >"$work/station.out" 2>&1 || status=$?
[[ $status -eq 1 ]] || fail "setup.exe on a hidden window station from a pipe ended with $status, not 1"
grep -q "needs a graphical display and found none" "$work/station.out" ||
  fail "setup.exe on a hidden window station does not say why: $(tr -d '\r' <"$work/station.out")"
[[ ! -e $station/installed ]] || fail "setup.exe on a hidden window station from a pipe installed"

# From a terminal: script(1) makes one. Wine's console draws a space as a
# move of the cursor, so the texts are compared without their spaces. Each
# Enter goes once the page it answers is shown; the terminal is raw from the
# start, so that an Enter that comes before Wine's console has set it up is
# not turned into a line feed.
mkfifo "$work/keys"
(cd "$station" && exec script -qefc "stty raw && exec wine other_window_station.exe setup.exe" "$work/typescript" \
   <"$work/keys" >/dev/null 2>&1) &
terminal=$!
exec 7>"$work/keys"
shown() { sed 's/\x1b\[[0-9;?]*[a-zA-Z]//g' "$work/typescript" 2>/dev/null | tr -d ' \r' | grep -qF "$1"; }
terminal_pages() {
  local page
  for page in '[Setup-Welcome]' '[Setup-SelectDirectory]' '[Setup-CreateShortcut]' '[Setup-Complete]'; do
    for _ in $(seq 1 300); do
      shown "$page" && break
      sleep 0.1
    done
    shown "$page" || { echo "the terminal never showed $page" >&2; return 1; }
    printf '\r' >&7
  done
}
terminal_pages || fail "the terminal's pages: $(sed 's/\x1b\[[0-9;?]*[a-zA-Z]//g' "$work/typescript" | tr -d '\r')"
expect_end "$terminal" 0 "setup.exe's terminal pages on a hidden window station"
exec 7>&-
shown "nographicaldisplayfound;showingthesetup'spagesintheterminal." ||
  fail "setup.exe did not say that it shows its pages in the terminal"
cmp -s "$package/chart.txt" "$station/installed/Star Chart/chart.txt" ||
  fail "the terminal's pages did not install"

if [[ $failures -ne 0 ]]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "setup.exe: the pages to Complete, the uninstall from uninstal.bat, --unattended and the error box"
