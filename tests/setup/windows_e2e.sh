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
#     programs, its pages showing the folders in Windows' separators;
#   - uninstal.bat run by Wine's cmd removes all of it, the entry, the
#     uninstaller's copy and its folder included;
#   - the same for packages whose title, install folder and files go beyond
#     ASCII, checked by those names on the disk.
#
#   windows_e2e.sh PACKAGE SETUP_CLI_EXE UNINSTAL_EXE
set -u
package=$1 setup_cli=$2 uninstal=$3
# Wine reads the names on its command line in the locale's encoding.
export LC_ALL=C.UTF-8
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
# The pages show the folders in Windows' separators.
mixed=$(tr -d '\r' <"$drive_c/setup.out" | grep -E '[A-Za-z]:\\.*/') &&
  fail "setup-cli.exe shows paths with both separators: $mixed"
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

status=0
run_uninstal_bat "$installed" "$drive_c/uninstall.out" || status=$?
[[ $status -eq 0 ]] || fail "uninstal.bat ended with $status: $(tr -d '\r' <"$drive_c/uninstall.out")"
grep -q '^Star Chart has been removed\.' "$drive_c/uninstall.out" ||
  fail "uninstal.bat did not say that Star Chart was removed: $(tr -d '\r' <"$drive_c/uninstall.out")"
for file in readme.txt chart.txt data/stars.txt uninstal.bat; do
  [[ ! -e $installed/$file ]] || fail "uninstal.bat left $file"
done
[[ ! -e $menu/Star\ Chart ]] || fail "the shortcut's folder stayed"
wine reg query "$entry" >/dev/null 2>&1 && fail "the entry in the list of programs stayed"
[[ ! -e $drive_c/Apps ]] || fail "the install folder stayed: $(tr -d '\r' <"$drive_c/uninstall.out")"
[[ ! -e $local_data/UnInstal ]] || fail "the setup log folder stayed: $(ls "$local_data/UnInstal")"

# Names beyond ASCII in the title (and so the shortcut's, the log's and the
# entry's names), the install folder and a file of the package. Wine writes
# a Windows name to Linux as UTF-8, so the names are checked as such here.
for name in 'café' 'Ωmega' '日本' '🐉 dragon'; do
  title="$name Chart"
  rm -rf "$drive_c/Package"
  cp -r "$package" "$drive_c/Package"
  cp "$setup_cli" "$uninstal" "$drive_c/Package/"
  cp "$package/readme.txt" "$drive_c/Package/$name.txt"
  sed -i "s/^apptitle = .*/apptitle = $title/; s/^file = readme.txt/file = readme.txt\nfile = $name.txt/" \
    "$drive_c/Package/setup.ini"
  (cd "$drive_c/Package" && wine setup-cli.exe --unattended --dir "C:\\Apps\\$name" \
     >"$drive_c/setup.out" 2>&1) || fail "setup-cli.exe for $title: $(tr -d '\r' <"$drive_c/setup.out")"
  installed=$drive_c/Apps/$name
  for file in readme.txt "$name.txt" data/stars.txt uninstal.bat; do
    [[ -f $installed/$file ]] || fail "$file is not installed in $installed: $(ls "$drive_c/Apps")"
  done
  [[ -f $menu/$title/$title.lnk ]] || fail "no $title.lnk in $menu: $(ls "$menu")"
  [[ -f $local_data/UnInstal/$title.log ]] || fail "no $title.log in $local_data/UnInstal: $(ls "$local_data/UnInstal")"
  wine reg query "${entry%\\*}\\$title" >/dev/null 2>&1 || fail "no entry for $title in the list of programs"
  status=0
  run_uninstal_bat "$installed" "$drive_c/uninstall.out" || status=$?
  [[ $status -eq 0 ]] || fail "uninstal.bat of $title ended with $status: $(tr -d '\r' <"$drive_c/uninstall.out")"
  [[ ! -e $drive_c/Apps ]] || fail "the install folder of $title stayed: $(tr -d '\r' <"$drive_c/uninstall.out")"
  [[ ! -e $menu/$title ]] || fail "the shortcut's folder of $title stayed"
  [[ ! -e $local_data/UnInstal ]] || fail "the setup log folder stayed after $title: $(ls "$local_data/UnInstal")"
  wine reg query "${entry%\\*}\\$title" >/dev/null 2>&1 && fail "the entry for $title stayed"
done

if [[ $failures -ne 0 ]]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "setup-cli.exe installed and uninstal.bat removed the example, its shortcut and its entry"
