#!/usr/bin/env bash
# kestrel-cli.exe under Wine, in a prefix of its own (scripts/wine-test):
#   - `where` finds an install made through each of Windows' sources: the
#     game's key (32-bit view), GOG's key, Steam's key with its app
#     manifest, Heroic's installed.json below %APPDATA%, and
#     KESTREL_SAVEGAME_DIR;
#   - set, backups and restore on a savegame of such an install;
#   - the folders shown in Windows' separators;
#   - register and unregister of ".sav" in the user's file classes;
#   - set, backups and restore on savegames whose folder and file names go
#     beyond ASCII, checked by those names on the disk.
#
#   windows_e2e.sh KESTREL_CLI_EXE SAVEGAME
set -u
cli=$1 example=$2
# Wine reads the names on its command line in the locale's encoding.
export LC_ALL=C.UTF-8
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
# The program's lines without the carriage returns of Windows' text mode.
run() { wine "$cli" "$@" | tr -d '\r'; }
reg_add() { wine reg add "$@" /f >/dev/null 2>&1 || fail "reg add $*"; }

drive_c=$WINEPREFIX/drive_c
# An install's savegame folder with one slot, below drive C:.
make_install() {
  mkdir -p "$drive_c/$1/SAVEGAME/SAVEGAME.000"
  cp "$example" "$drive_c/$1/SAVEGAME/SAVEGAME.000/SAVEGAME.SAV"
}

# Wine lets any user write HKLM, which Windows refuses without an
# administrator's rights: these keys are only the fixture, as the game's own
# installer and GOG's would have written them.
make_install "Games/Redguard"
reg_add 'HKLM\SOFTWARE\Bethesda\Redguard\1.00.000' /v 'Installed Path' /t REG_SZ \
  /d 'C:\Games\Redguard' /reg:32

make_install "GOG Games/Redguard"
reg_add 'HKLM\SOFTWARE\GOG.com\Games\1435829617' /v gameName /t REG_SZ /d 'Redguard' /reg:32
reg_add 'HKLM\SOFTWARE\GOG.com\Games\1435829617' /v path /t REG_SZ /d 'C:\GOG Games\Redguard' /reg:32

# Steam writes its own folder with forward slashes.
make_install "Steam/steamapps/common/Redguard"
printf '"AppState"\n{\n\t"appid"\t\t"1812410"\n\t"installdir"\t\t"Redguard"\n}\n' \
  >"$drive_c/Steam/steamapps/appmanifest_1812410.acf"
reg_add 'HKCU\Software\Valve\Steam' /v SteamPath /t REG_SZ /d 'c:/steam'

appdata=$(wine cmd /c 'echo %APPDATA%' 2>/dev/null | tr -d '\r')
heroic=$(winepath -u "$appdata" 2>/dev/null)/heroic
make_install "Heroic/Redguard"
mkdir -p "$heroic/gog_store"
printf '{"installed": [{"appName": "1435829617", "install_path": "C:\\\\Heroic\\\\Redguard"}]}\n' \
  >"$heroic/gog_store/installed.json"

named=$(mktemp -d)
trap 'rm -rf "$named"' EXIT
mkdir -p "$named/SAVEGAME/SAVEGAME.000"
cp "$example" "$named/SAVEGAME/SAVEGAME.000/SAVEGAME.SAV"
export KESTREL_SAVEGAME_DIR
KESTREL_SAVEGAME_DIR=$(winepath -w "$named" 2>/dev/null)

where=$(run where --verbose)
echo "$where"
for source in 'Redguard key HKEY_LOCAL_MACHINE' 'GOG key HKEY_LOCAL_MACHINE' 'Steam library' \
              'Heroic GOG game 1435829617' 'KESTREL_SAVEGAME_DIR'; do
  grep -q "$source" <<<"$where" || fail "where names no install found by \"$source\""
done
# The folders are shown in Windows' separators, whichever the sources wrote.
mixed=$(grep -E '[A-Za-z]:\\.*/' <<<"$where") && fail "where shows paths with both separators: $mixed"

# set, backups and restore on the savegame of the game's own key, checked
# byte for byte: the set changes the item's total alone (one 32-bit field),
# the backup is the savegame as it was, and the restore brings it back.
save='C:\Games\Redguard\SAVEGAME\SAVEGAME.000\SAVEGAME.SAV'
saved=$drive_c/Games/Redguard/SAVEGAME/SAVEGAME.000/SAVEGAME.SAV
before=$(run list "$save" | sed -n 3p)
none=$(run backups "$save" | tr -d '\r')
grep -q '^No backups of .* yet; a save keeps them in [A-Za-z]:\\' <<<"$none" ||
  fail "backups before a save names no backup folder: $none"
mixed=$(grep -E '[A-Za-z]:\\.*/' <<<"$none") && fail "backups shows the folder with both separators: $mixed"
run set "$save" 1 total=7 >/dev/null || fail "set failed"
[[ $(run list "$save" | sed -n 3p) != "$before" ]] || fail "set changed nothing"
[[ $(stat -c %s "$saved") == $(stat -c %s "$example") ]] || fail "set changed the savegame's size"
changed=$(cmp -l "$example" "$saved" | wc -l)
((changed >= 1 && changed <= 4)) || fail "set changed $changed bytes, not the total's alone"
backups=$(run backups "$save")
[[ -n $backups ]] || fail "backups lists no backup after a set"
local_data=$(winepath -u "$(wine cmd /c 'echo %LOCALAPPDATA%' 2>/dev/null | tr -d '\r')" 2>/dev/null)
mapfile -t kept < <(find "$local_data/kestrel/backups" -type f)
((${#kept[@]} == 1)) || fail "not one backup below $local_data/kestrel/backups: ${kept[*]}"
((${#kept[@]} == 0)) || cmp -s "$example" "${kept[0]}" || fail "the backup is not the savegame as it was"
run restore "$save" 1 >/dev/null || fail "restore failed"
cmp -s "$example" "$saved" || fail "restore did not bring the savegame back byte for byte"

# Names beyond ASCII, in the savegame's folder and file name alike: the
# program takes them from its command line, the disk keeps them (Wine
# writes a Windows name to Linux as UTF-8), and the backup's folder is named
# after them.
for name in 'café' 'Ωmega' '日本' '🐉 dragon'; do
  folder=$drive_c/Saves/$name
  mkdir -p "$folder"
  cp "$example" "$folder/$name.SAV"
  save="C:\\Saves\\$name\\$name.SAV"
  run set "$save" 1 total=7 >/dev/null || fail "set failed on $name.SAV"
  cmp -s "$example" "$folder/$name.SAV" && fail "set did not change $name.SAV"
  [[ $(ls "$folder") == "$name.SAV" ]] || fail "the folder $name holds $(ls "$folder"), not $name.SAV alone"
  mapfile -t kept < <(find "$local_data/kestrel/backups" -type f -path "*/$name-$name.SAV-*")
  ((${#kept[@]} == 1)) || fail "no backup in a folder named after $name: $(ls "$local_data/kestrel/backups")"
  ((${#kept[@]} == 0)) || cmp -s "$example" "${kept[0]}" || fail "the backup of $name.SAV is not as it was"
  run backups "$save" | grep -q . || fail "backups lists none of $name.SAV"
  run restore "$save" 1 >/dev/null || fail "restore failed on $name.SAV"
  cmp -s "$example" "$folder/$name.SAV" || fail "restore did not bring $name.SAV back"
done
# register and unregister the savegame type in the user's file classes.
editor=$(winepath -w "$cli" 2>/dev/null)
run register "$editor" | grep -q '^registered: HKEY_CURRENT_USER' || fail "register wrote nothing"
classes=$(wine reg query 'HKCU\Software\Classes\.sav' 2>/dev/null | tr -d '\r')
grep -q 'Kestrel.Document' <<<"$classes" || fail ".sav does not name Kestrel.Document: $classes"
command=$(wine reg query 'HKCU\Software\Classes\Kestrel.Document\shell\open\command' 2>/dev/null | tr -d '\r')
grep -qF '" "%1"' <<<"$command" || fail "the open command does not take the file: $command"
[[ $(run register "$editor") == already\ registered:* ]] || fail "a second register wrote again"
[[ $(run unregister) == unregistered ]] || fail "unregister removed nothing"
wine reg query 'HKCU\Software\Classes\Kestrel.Document' >/dev/null 2>&1 && fail "the class stayed"
wine reg query 'HKCU\Software\Classes\.sav' >/dev/null 2>&1 && fail ".sav stayed registered"

if [[ $failures -ne 0 ]]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "kestrel-cli.exe: every Windows source found; set, backups, restore, register and unregister work"
