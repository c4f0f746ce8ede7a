#!/usr/bin/env bash
# The Windows packages, made by scripts/windows-package as make
# windows-package makes them, under Wine in a prefix of its own
# (scripts/wine-test), with the setup's folders the user's own:
#   - the toolset's zip and the setup package's zip hold exactly the files
#     they should, every picture the README shows among them, the programs being
#     the built ones without their
#     debugging information, the others the source tree's, and the
#     same bytes when they are made again;
#   - the setup package, unpacked as a user would, installs the toolset
#     with setup-cli.exe --unattended, then again with setup.exe
#     --unattended, below the user's programs folder:
#     every file, uninstal.bat, the editor's shortcut (.lnk) in the Start
#     menu and the entry in the user's list of programs;
#   - the installed kestrel-cli.exe lists the installed example savegame;
#   - the installed uninstal.bat, run by Wine's cmd, removes all of it,
#     the entry included.
#
#   windows_package_test.sh SOURCE_ROOT --checker PROGRAM VERSION SETUP_INI PROGRAM.exe...
set -u
root=$1
shift
arguments=("$@")
checker=$2 version=$3 setup_ini=$4
shift 4
programs=("$@")
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
source "$root/tests/support/wine_uninstall.sh"
unset SETUP_WINDOWS_DIR SETUP_SYSTEM_DIR SETUP_PROGRAMS_DIR SETUP_UNINSTALLER
unix_of() { winepath -u "$(wine cmd /c "echo $1" 2>/dev/null | tr -d '\r')" 2>/dev/null; }
drive_c=$WINEPREFIX/drive_c
work=$drive_c/work
mkdir -p "$work/out" "$work/expected"

"$root/scripts/windows-package" --output "$work/out" "${arguments[@]}" >"$work/pack.log" 2>&1 || {
  cat "$work/pack.log" >&2
  echo "FAIL: scripts/windows-package (checked with $checker)" >&2
  exit 1
}
name=kestrel-toolset-$version-windows
[[ -d $work/out/$name-setup ]] || fail "no setup package folder $name-setup"
# Made again (seconds later, as a run takes them), the same bytes: no time
# of the run gets into a zip.
"$root/scripts/windows-package" --output "$work/again" "${arguments[@]}" >"$work/pack.log" 2>&1 ||
  fail "scripts/windows-package a second time: $(cat "$work/pack.log")"
for zip in "$name.zip" "$name-setup.zip"; do
  cmp -s "$work/out/$zip" "$work/again/$zip" || fail "$zip made again differs"
done

# ---- The zips: their names, and each file the one it should be ----
# The built programs as the packages should hold them, without their
# debugging information.
for program in "${programs[@]}"; do
  "$root/scripts/strip-windows-program" "$program" "$work/expected/$(basename "$program")"
done
toolset_files="README.md docs/images/linux-kestrel.png docs/images/linux-setup-directory.png \
docs/images/windows-kestrel.png docs/images/windows-setup-directory.png examples/redguard.sav examples/star-chart/chart.txt examples/star-chart/data/stars.txt \
examples/star-chart/readme.txt examples/star-chart/setup.ini kestrel-cli.exe kestrel.exe setup-cli.exe setup.exe \
uninstal.exe"
# zip | the folder it unpacks to | the files in it
packages=(
  "$name.zip|$name|$toolset_files"
  "$name-setup.zip|$name-setup|$toolset_files setup.ini"
)
for row in "${packages[@]}"; do
  IFS='|' read -r zip folder files <<<"$row"
  [[ -f $work/out/$zip ]] || { fail "no $zip"; continue; }
  # Each file, and each folder above it as an entry of its own.
  expected=$(
    echo "$folder/"
    for file in $files; do
      echo "$folder/$file"
      dir=$(dirname "$file")
      while [[ $dir != . ]]; do echo "$folder/$dir/"; dir=$(dirname "$dir"); done
    done | LC_ALL=C sort -u
  )
  listed=$(unzip -Z1 "$work/out/$zip" | LC_ALL=C sort)
  [[ $listed == "$expected" ]] || fail "$zip holds other names:
$(diff <(echo "$expected") <(echo "$listed"))"
  rm -rf "$work/unpacked" && mkdir "$work/unpacked"
  unzip -q "$work/out/$zip" -d "$work/unpacked" || fail "$zip does not unpack"
  # Each picture the README shows is in the package beside it.
  for picture in $(grep -oE '!\[[^]]*\]\([^)]+\)' "$work/unpacked/$folder/README.md" | sed 's/^.*](//; s/)$//'); do
    [[ -f $work/unpacked/$folder/$picture ]] || fail "$zip: README.md shows $picture, which it does not hold"
  done
  for file in $files; do
    case $file in
      setup.ini) want=$setup_ini ;;
      *.exe) want=$work/expected/$file ;;
      README.md) want=$root/README.md ;;
      *) want=$root/$file ;;
    esac
    cmp -s "$want" "$work/unpacked/$folder/$file" || fail "$zip: $file is not $want"
  done
done
# The folder beside the setup package's zip is the same package.
diff -r "$work/unpacked/$name-setup" "$work/out/$name-setup" >/dev/null ||
  fail "the setup package's folder and its zip differ"

# ---- The setup package, unpacked, installs the toolset for the user ----
rm -rf "$work/unpacked" && mkdir "$drive_c/Downloads"
unzip -q "$work/out/$name-setup.zip" -d "$drive_c/Downloads"
installed=$(unix_of '%USERPROFILE%')/AppData/Local/Programs/Kestrel\ Toolset
local_data=$(unix_of '%LOCALAPPDATA%')
menu=$(unix_of '%APPDATA%')/Microsoft/Windows/Start\ Menu/Programs
entry='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kestrel Toolset'
[[ $installed == "$local_data/Programs/Kestrel Toolset" ]] ||
  fail "the install folder $installed is not below $local_data/Programs"
# Installs with INSTALLER of the unpacked setup package, unattended, checks
# what it made, runs the installed kestrel-cli.exe, and uninstalls with the
# installed uninstal.bat.
install_and_remove() {
  local installer=$1
  (cd "$drive_c/Downloads/$name-setup" && wine "$installer" --unattended >"$work/setup.out" 2>&1) ||
    fail "$installer: --unattended: $(tr -d '\r' <"$work/setup.out")"
  for file in $toolset_files; do
    cmp -s "$drive_c/Downloads/$name-setup/$file" "$installed/$file" || fail "$installer: $file is not installed"
  done
  [[ -f $installed/uninstal.bat ]] || fail "$installer: no uninstal.bat in $installed"
  link=$menu/Kestrel\ Toolset/Kestrel\ Toolset.lnk
  if [[ -f $link ]]; then
    # A shell link holds its target's path as text of the code page.
    strings -a "$link" | grep -qF 'Kestrel Toolset\kestrel.exe' ||
      fail "$installer: the shortcut does not start the installed kestrel.exe: $(strings -a "$link")"
  else
    fail "$installer: no Kestrel Toolset.lnk in $menu/Kestrel Toolset"
  fi
  listed=$(wine reg query "$entry" 2>/dev/null | tr -d '\r')
  grep -q 'DisplayName.*Kestrel Toolset' <<<"$listed" || fail "$installer: no DisplayName in $entry: $listed"
  grep -q 'UninstallString.*uninstal.exe" -- ".*Kestrel Toolset.log"' <<<"$listed" ||
    fail "$installer: no UninstallString with the log in $entry: $listed"

  # The installed editor's terminal program reads the installed savegame.
  wine "$(winepath -w "$installed/kestrel-cli.exe")" list "$(winepath -w "$installed/examples/redguard.sav")" \
    >"$work/list.out" 2>"$work/list.err" || fail "$installer: kestrel-cli.exe list: $(tr -d '\r' <"$work/list.err")"
  items=$(tr -d '\r' <"$work/list.out" | grep -c '^ *[0-9]')
  [[ $items == 86 ]] || fail "$installer: kestrel-cli.exe listed $items items, not 86: $(tr -d '\r' <"$work/list.out" | head -n 3)"

  # uninstal.bat removes it all.
  run_uninstal_bat "$installed" "$work/uninstall.out"
  for file in $toolset_files uninstal.bat; do
    [[ ! -e $installed/$file ]] || fail "$installer: uninstal.bat left $file"
  done
  [[ ! -e $menu/Kestrel\ Toolset ]] || fail "$installer: the shortcut's folder stayed"
  wine reg query "$entry" >/dev/null 2>&1 && fail "$installer: the entry in the list of programs stayed"
  finish_uninstall "$installed" 'Kestrel Toolset' "$work/uninstall.out"
  [[ ! -e $installed ]] || fail "$installer: the install folder stayed: $(tr -d '\r' <"$work/uninstall.out")"
  [[ ! -e $local_data/UnInstal/Kestrel\ Toolset.log ]] || fail "$installer: the setup log stayed"
}
# setup.exe shows the same pages in the terminal when it has no display.
for installer in setup-cli.exe setup.exe; do
  install_and_remove "$installer"
done

if [[ $failures -ne 0 ]]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "the Windows packages hold the built toolset; its setup installed it and uninstal.bat removed it"
