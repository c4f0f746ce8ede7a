#!/usr/bin/env bash
# The built setup wizard under Xvfb, answered with xdotool as a user would,
# copied into the package and started from another folder: Enter through
# Welcome, a folder typed on the directory page, the install,
# Enter on the shortcut page and on Complete. Then the files, the setup log,
# the uninstall script and the shortcut are there, the program ended with
# status 0, and the uninstall script's command (with --yes) leaves the
# folders exactly as they were before the install. A second run, cancelled
# on Welcome (Escape, then Yes), ends with status 3 and makes nothing; a
# third, with no setup.ini to be found, shows the error box and ends with 1.
#
#   install_e2e.sh SETUP PACKAGE
set -euo pipefail
setup=$1 package=$2
virtual_display=$(cd "$(dirname "$0")/../../support" && pwd)/virtual_display.sh
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/bootstrap installs it)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$package" "$work/package"
cp "$setup" "$work/package/setup"
setup=$work/package/setup
mkdir -p "$work/elsewhere"
mkdir -p "$work/home/windows" "$work/home/system" "$work/home/programs"
export HOME=$work/home XDG_CONFIG_HOME=$work/home/config XDG_DATA_HOME=$work/home/data
export SETUP_WINDOWS_DIR=$work/home/windows SETUP_SYSTEM_DIR=$work/home/system
export SETUP_PROGRAMS_DIR=$work/home/programs
unset QT_QPA_PLATFORM
tree() { (cd "$work/home" && find . -printf '%y %p\n' | LC_ALL=C sort); }
before=$(tree)
target="$work/home/Apps/Star Chart"

cat >"$work/session" <<'SESSION'
#!/usr/bin/env bash
set -u
setup=$1 target=$2
"$setup" &
wizard=$!
fail() { echo "$*" >&2; kill "$wizard" 2>/dev/null; exit 1; }
# Waits for the page with this caption and gives it the keyboard. A search
# can fail with an X error when a window it looks at (the install page, say)
# goes away meanwhile: it is tried again.
page() {
  local window=""
  for _ in $(seq 200); do
    window=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
    [[ -n "$window" ]] && break
    sleep 0.1
  done
  [[ -n "$window" ]] || fail "the page '$1' did not appear"
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window" ||
    fail "the page '$1' could not be given the keyboard"
  sleep 0.4
}
page 'Setup - Welcome'
xdotool key Return
page 'Setup - Select Directory'
xdotool type --delay 20 "$target"
xdotool key Return
page 'Setup - Create Shortcut'
xdotool key Return
page 'Setup - Complete'
xdotool key Return
for _ in $(seq 100); do
  kill -0 "$wizard" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$wizard" 2>/dev/null && fail "the wizard is still running (a box may be open)"
wait "$wizard"
SESSION
chmod +x "$work/session"

status=0
(cd "$work/elsewhere" && "$virtual_display" -s "-screen 0 1024x768x24" "$work/session" "$setup" "$target") || status=$?
if [[ $status -ne 0 ]]; then
  echo "FAIL: the wizard's session ended with status $status" >&2
  exit 1
fi

fail() { echo "FAIL: $*" >&2; exit 1; }
for file in readme.txt chart.txt data/stars.txt; do
  cmp -s "$work/package/$file" "$target/$file" || fail "$file was not installed whole into $target"
done
[[ -f "$work/home/windows/UnInstal/Star Chart.log" ]] || fail "no setup log"
[[ -x "$target/uninstal.sh" ]] || fail "no uninstall script"
[[ -f "$work/home/programs/Star Chart/Star Chart.desktop" ]] || fail "no shortcut"

# The script passes --yes on to the uninstaller.
"$target/uninstal.sh" --yes >/dev/null || fail "the uninstall ended with status $?"
after=$(tree)
[[ "$before" == "$after" ]] || fail "the uninstall left the folders other than before: $(diff <(echo "$before") <(echo "$after"))"

# Cancelled on the Welcome page: Escape asks, Enter answers Yes.
cat >"$work/cancel-session" <<'SESSION'
#!/usr/bin/env bash
set -u
setup=$1
"$setup" &
wizard=$!
fail() { echo "$*" >&2; kill "$wizard" 2>/dev/null; exit 1; }
window() {
  local found=""
  for _ in $(seq 200); do
    found=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
    [[ -n "$found" ]] && break
    sleep 0.1
  done
  [[ -n "$found" ]] || fail "the window '$1' did not appear"
  xdotool windowactivate --sync "$found" 2>/dev/null || xdotool windowfocus --sync "$found" ||
    fail "the window '$1' could not be given the keyboard"
  sleep 0.4
}
window 'Setup - Welcome'
xdotool key Escape
window 'Cancel Setup'
xdotool key Return
for _ in $(seq 100); do
  kill -0 "$wizard" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$wizard" 2>/dev/null && fail "the wizard is still running after Yes"
wait "$wizard"
SESSION
chmod +x "$work/cancel-session"
before_cancel=$(tree)
status=0
(cd "$work/elsewhere" && "$virtual_display" -s "-screen 0 1024x768x24" "$work/cancel-session" "$setup") || status=$?
[[ $status -eq 3 ]] || fail "the cancelled wizard ended with status $status, not 3"
[[ "$before_cancel" == "$(tree)" ]] || fail "the cancelled wizard made: $(diff <(echo "$before_cancel") <(tree))"

# No setup.ini beside the program nor in the current folder: the error box
# alone, OK, status 1.
mkdir -p "$work/bin"
cp "$setup" "$work/bin/setup"
cat >"$work/error-session" <<'SESSION'
#!/usr/bin/env bash
set -u
"$1" &
wizard=$!
fail() { echo "$*" >&2; kill "$wizard" 2>/dev/null; exit 1; }
found=""
for _ in $(seq 200); do
  found=$(xdotool search --onlyvisible --name '^Setup Error$' 2>/dev/null | head -n 1)
  [[ -n "$found" ]] && break
  sleep 0.1
done
[[ -n "$found" ]] || fail "the error box did not appear"
xdotool windowactivate --sync "$found" 2>/dev/null || xdotool windowfocus --sync "$found"
sleep 0.4
xdotool key Return
for _ in $(seq 100); do
  kill -0 "$wizard" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$wizard" 2>/dev/null && fail "the wizard is still running after OK"
wait "$wizard"
SESSION
chmod +x "$work/error-session"
status=0
(cd "$work/elsewhere" && "$virtual_display" -s "-screen 0 1024x768x24" "$work/error-session" "$work/bin/setup") || status=$?
[[ $status -eq 1 ]] || fail "the wizard without setup.ini ended with status $status, not 1"
echo "installed Star Chart through the window, removed it again, cancelled a second run (3) and failed a third (1)"
