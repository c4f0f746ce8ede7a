#!/usr/bin/env bash
# setup-cli.exe and uninstal.exe under Wine, in a prefix of its own
# (scripts/wine-test), with the setup's folders the user's own (no
# SETUP_* overrides):
#   - an install folder that Windows refuses (aux) fails before anything is
#     made, saying why;
#   - setup-cli.exe --unattended installs the example package: its files,
#     uninstal.bat, the shortcut (.lnk) in the Start menu's Programs folder,
#     the setup log and uninstal.exe in the local application data's
#     UnInstal folder, and the install's entry in the user's list of
#     programs;
#   - uninstal.bat run by Wine's cmd removes all of it, the entry included.
#
#   windows_e2e.sh PACKAGE SETUP_CLI_EXE UNINSTAL_EXE
set -u
package=$1 setup_cli=$2 uninstal=$3
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
source "$(dirname "$0")/../support/wine_uninstall.sh"
unset SETUP_WINDOWS_DIR SETUP_SYSTEM_DIR SETUP_PROGRAMS_DIR SETUP_UNINSTALLER
unix_of() { winepath -u "$(wine cmd /c "echo $1" 2>/dev/null | tr -d '\r')" 2>/dev/null; }

drive_c=$WINEPREFIX/drive_c
cp -r "$package" "$drive_c/Package"
cp "$setup_cli" "$uninstal" "$drive_c/Package/"
local_data=$(unix_of '%LOCALAPPDATA%')
menu=$(unix_of '%APPDATA%')/Microsoft/Windows/Start\ Menu/Programs
entry='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Star Chart'

# A name Windows refuses fails before anything is made (Wine itself would
# take it).
(cd "$drive_c/Package" && wine setup-cli.exe --unattended --dir 'C:\Apps\aux' \
   >"$drive_c/refused.out" 2>&1) && fail "an install folder named aux was taken"
grep -q '"aux" is a device name of Windows' "$drive_c/refused.out" ||
  fail "the refusal does not say why: $(tr -d '\r' <"$drive_c/refused.out")"
[[ ! -e $drive_c/Apps && ! -e $local_data/UnInstal ]] || fail "the refused install made something"

(cd "$drive_c/Package" && wine setup-cli.exe --unattended --dir 'C:\Apps\Star Chart' \
   >"$drive_c/setup.out" 2>&1) || fail "setup-cli.exe --unattended: $(tr -d '\r' <"$drive_c/setup.out")"
installed=$drive_c/Apps/Star\ Chart
for file in readme.txt chart.txt data/stars.txt; do
  cmp -s "$package/$file" "$installed/$file" || fail "$file is not installed"
done
[[ -f $installed/uninstal.bat ]] || fail "no uninstal.bat in the install folder"
grep -q '^rem This file uninstalls the Star Chart application' "$installed/uninstal.bat" ||
  fail "uninstal.bat lacks its rem line: $(cat "$installed/uninstal.bat")"
[[ -f $menu/Star\ Chart/Star\ Chart.lnk ]] || fail "no Star Chart.lnk in $menu/Star Chart"
[[ -f $local_data/UnInstal/Star\ Chart.log ]] || fail "no setup log in $local_data/UnInstal"
[[ -f $local_data/UnInstal/uninstal.exe ]] || fail "no uninstal.exe beside the setup log"
grep -q '^RegKey=HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Star Chart' \
  "$local_data/UnInstal/Star Chart.log" || fail "the setup log names no entry in the list of programs"
listed=$(wine reg query "$entry" 2>/dev/null | tr -d '\r')
grep -q 'DisplayName.*Star Chart' <<<"$listed" || fail "no DisplayName in $entry: $listed"
grep -q 'UninstallString.*uninstal.exe" -- ".*Star Chart.log"' <<<"$listed" ||
  fail "no UninstallString with the log in $entry: $listed"
grep -q 'HelpLink.*mailto:starchart@example.org' <<<"$listed" || fail "no HelpLink in $entry: $listed"

run_uninstal_bat "$installed" "$drive_c/uninstall.out"
for file in readme.txt chart.txt data/stars.txt uninstal.bat; do
  [[ ! -e $installed/$file ]] || fail "uninstal.bat left $file"
done
[[ ! -e $menu/Star\ Chart ]] || fail "the shortcut's folder stayed"
wine reg query "$entry" >/dev/null 2>&1 && fail "the entry in the list of programs stayed"
finish_uninstall "$installed" 'Star Chart' "$drive_c/uninstall.out"
[[ ! -e $drive_c/Apps ]] || fail "the install folder stayed: $(tr -d '\r' <"$drive_c/uninstall.out")"
[[ ! -e $local_data/UnInstal/Star\ Chart.log ]] || fail "the setup log stayed"
# Windows removes no file of a running program: the uninstaller's own copy
# beside the logs stays (as does its folder) until something removes it
# after it ended, which the toolset does not do yet.

if [[ $failures -ne 0 ]]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "setup-cli.exe installed and uninstal.bat removed the example, its shortcut and its entry"
