#!/usr/bin/env bash
# The wizard programs as a package author ships them and a script runs
# them: the program copied into the package (whose setup.ini is named
# SETUP.INI, as packages made on Windows have it), started from another
# folder, in a home folder of its own with no folder overrides.
#   - --help, --version and bad arguments make nothing in a fresh home;
#   - --unattended installs below ~ and exits 0, a drive installpath lies
#     below the home folder;
#   - no setup.ini where it is looked for: 1, naming the folders;
#   - bad arguments: 2;
#   - the terminal pages from a pipe: Enter on each page installs (0), Cancel
#     answered Yes ends with 3 and makes nothing;
#   - the Windows folder on a full disk (a small tmpfs, as root): the install
#     completes with the warning that it cannot be uninstalled, and leaves
#     no empty setup log behind.
#
#   wizard_programs_e2e.sh PACKAGE PROGRAM [TEXT_OPTION]
# TEXT_OPTION is what makes PROGRAM show the terminal's pages (--text for
# setup, nothing for setup-cli).
set -u
package=$1 program=$2 text_option=${3:-}
name=$(basename "$program")
failures=0
fail() { echo "FAIL: $name: $*" >&2; failures=$((failures + 1)); }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/elsewhere" "$work/bin"

# A fresh package and home for each run; the program runs from elsewhere.
fresh() {
  rm -rf "$work/package" "$work/home"
  cp -r "$package" "$work/package"
  mv "$work/package/setup.ini" "$work/package/SETUP.INI"
  cp "$program" "$work/package/$name"
  mkdir -p "$work/home"
}
# run NAME PROGRAM_PATH INPUT ARGUMENTS...: status, out and err in files
run() {
  local run_name=$1 path=$2 input=$3; shift 3
  (cd "$work/elsewhere" && printf '%b' "$input" |
     env -i HOME="$work/home" PATH="$PATH" "$path" "$@" >"$work/$run_name.out" 2>"$work/$run_name.err")
  echo $? >"$work/$run_name.status"
}
expect_status() {
  [[ $(cat "$work/$1.status") == "$2" ]] ||
    fail "$1: status $(cat "$work/$1.status"), not $2: $(cat "$work/$1.err")"
}

# ---- Answers without a run make nothing ----------------------------------------
fresh
for arguments in --help --version --bogus "--dir x"; do
  case_name=nothing-${arguments//[^a-z]/-}
  # shellcheck disable=SC2086
  run "$case_name" "$work/package/$name" "" $arguments
done
expect_status nothing---help 0
expect_status nothing---version 0
expect_status nothing---bogus 2
expect_status nothing---dir-x 2
left=$(find "$work/home" -mindepth 1)
[[ -z $left ]] || fail "--help, --version or bad arguments made: $left"

# ---- Unattended, below ~, from another folder ----------------------------------
fresh
run unattended "$work/package/$name" "" --unattended --dir '~/Apps/Chart' --no-shortcut
expect_status unattended 0
for file in readme.txt chart.txt data/stars.txt; do
  cmp -s "$package/$file" "$work/home/Apps/Chart/$file" || fail "unattended: $file not installed below ~"
done
[[ -f "$work/home/.local/share/UnInstal/Star Chart.log" ]] || fail "unattended: no setup log"
[[ -x "$work/home/.local/share/UnInstal/uninstal" ]] || fail "unattended: no uninstaller beside the log"
[[ ! -e "$work/elsewhere/~" ]] || fail "unattended: a folder named ~ was made"
[[ ! -e "$work/home/.local/share/applications/Star Chart" ]] || fail "unattended: --no-shortcut made one"
grep -q '^\[Setup - Complete\]$' "$work/unattended.out" || fail "unattended: no Complete page on standard output"
[[ ! -s "$work/unattended.err" ]] || fail "unattended: standard error: $(cat "$work/unattended.err")"

# ---- A drive in installpath ------------------------------------------------------
fresh
sed -i 's|^installpath.*|installpath = C:\\Program Files\\Star Chart|' "$work/package/SETUP.INI"
run drive "$work/package/$name" "" --unattended
expect_status drive 0
[[ -f "$work/home/Program Files/Star Chart/readme.txt" ]] || fail "drive: not installed below the home folder"
[[ -f "$work/home/.local/share/applications/Star Chart/Star Chart.desktop" ]] || fail "drive: no shortcut"

# ---- No setup.ini beside the program or in the current folder: 1 ---------------
fresh
cp "$program" "$work/bin/$name"
run missing "$work/bin/$name" "" --unattended
expect_status missing 1
grep -qF "$work/elsewhere/ and $work/bin/." "$work/missing.err" ||
  fail "missing: the folders looked in are not named: $(cat "$work/missing.err")"
[[ -z $(find "$work/home" -mindepth 1) ]] || fail "missing: something was made"

# ---- The terminal's pages from a pipe --------------------------------------------
fresh
# shellcheck disable=SC2086
run piped "$work/package/$name" '\n\n\n\n' $text_option
expect_status piped 0
# The example's relative installpath is taken against the current folder.
cmp -s "$package/readme.txt" "$work/elsewhere/installed/Star Chart/readme.txt" ||
  fail "piped: not installed"
grep -q '^\[Setup - Welcome\]$' "$work/piped.out" || fail "piped: no Welcome page"

fresh
# shellcheck disable=SC2086
run cancelled "$work/package/$name" 'c\ny\n' $text_option
expect_status cancelled 3
grep -qF '[Cancel Setup]' "$work/cancelled.out" || fail "cancelled: no cancel question"
[[ -z $(find "$work/home" -mindepth 1) ]] || fail "cancelled: something was made: $(find "$work/home" -mindepth 1)"

# ---- A package without an uninstaller ---------------------------------------------
# The toolset's own beside the program is copied; the script removes the
# install with the arguments it is given.
fresh
rm "$work/package/uninstal"
cp "$program" "$work/bin/$name"
cp "$package/uninstal" "$work/bin/uninstal"
# The default folders are the user's, made once and left by an uninstall.
mkdir -p "$work/home/.local/share/applications" "$work/home/.local/lib"
before=$(cd "$work/home" && find . | LC_ALL=C sort)
(cd "$work/package" && env -i HOME="$work/home" PATH="$PATH" "$work/bin/$name" --unattended \
   >"$work/toolset.out" 2>"$work/toolset.err")
status=$?
[[ $status -eq 0 ]] || fail "toolset's uninstaller: status $status: $(cat "$work/toolset.err")"
[[ ! -s "$work/toolset.err" ]] || fail "toolset's uninstaller: standard error: $(cat "$work/toolset.err")"
env -i HOME="$work/home" PATH="$PATH" "$work/package/installed/Star Chart/uninstal.sh" --yes \
  >"$work/removed.out" 2>&1 || fail "the script with --yes: $(cat "$work/removed.out")"
[[ $before == "$(cd "$work/home" && find . | LC_ALL=C sort)" ]] || fail "the uninstall left the home folder changed"
[[ ! -e "$work/package/installed/Star Chart" ]] || fail "the uninstall left the install folder"

# With no uninstaller anywhere the setup completes and warns.
fresh
rm "$work/package/uninstal" "$work/bin/uninstal"
(cd "$work/package" && env -i HOME="$work/home" PATH="$PATH" SETUP_UNINSTALLER="$work/none" \
   "$work/bin/$name" --unattended >"$work/none.out" 2>"$work/none.err")
status=$?
[[ $status -eq 0 ]] || fail "no uninstaller: status $status"
grep -qF "it cannot be uninstalled by the uninstall program" "$work/none.err" ||
  fail "no uninstaller: no warning: $(cat "$work/none.err")"

# ---- The Windows folder on a full disk ----------------------------------------------
# The setup log's first line cannot be written: the run goes on as without a
# log, says so, and leaves neither an empty log nor its folder.
full=$work/full
mkdir -p "$full"
if [[ $(id -u) -eq 0 ]] && mount -t tmpfs -o size=64k tmpfs "$full" 2>/dev/null; then
  trap 'umount "$full" 2>/dev/null; rm -rf "$work"' EXIT
  mkdir -p "$full/windows"
  head -c 1M /dev/zero >"$full/filler" 2>/dev/null
  fresh
  (cd "$work/elsewhere" && env -i HOME="$work/home" PATH="$PATH" SETUP_WINDOWS_DIR="$full/windows" \
     "$work/package/$name" --unattended --dir '~/Apps/Chart' --no-shortcut \
     </dev/null >"$work/full-disk.out" 2>"$work/full-disk.err")
  echo $? >"$work/full-disk.status"
  expect_status full-disk 0
  [[ -f "$work/home/Apps/Chart/readme.txt" ]] || fail "full disk: the files were not installed"
  grep -qF "Could not create the setup log." "$work/full-disk.err" ||
    fail "full disk: no warning that there is no setup log: $(cat "$work/full-disk.err")"
  [[ -z $(find "$full/windows" -mindepth 1) ]] ||
    fail "full disk: left in the Windows folder: $(find "$full/windows" -mindepth 1 -printf '%p (%s bytes) ')"
  [[ ! -e "$work/home/Apps/Chart/uninstal.sh" ]] || fail "full disk: a script names a log that is not there"
  umount "$full"
else
  echo "$name: the full-disk case is skipped: mounting a small file system needs the superuser"
fi

[[ $failures -eq 0 ]] && echo "$name: unattended, piped, cancelled and failed runs end as expected"
exit $((failures > 0))
