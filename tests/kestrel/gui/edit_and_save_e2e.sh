#!/usr/bin/env bash
# The built editor under Xvfb, typed into with xdotool as a user would: open
# a copy of a savegame, Tab to the Total box, type a number, Ctrl+S, quit
# through the File menu. Then the file holds the number in item 0's total,
# every other byte is as it was, and the program ended with status 0
# without asking anything (a question box would keep it running). Then the
# same with Next and Ctrl+Z before Ctrl+S (the edit undone, the form back at
# item 0): the file is byte for byte as before.
#
#   edit_and_save_e2e.sh KESTREL KESTREL_CLI SAVEGAME
set -euo pipefail
kestrel=$1 cli=$2 example=$3
virtual_display=$(cd "$(dirname "$0")/../../support" && pwd)/virtual_display.sh
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/bootstrap installs it)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$example" "$work/savegame.sav"
cp "$example" "$work/original.sav"
export HOME=$work XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache
unset QT_QPA_PLATFORM

cat >"$work/session" <<'SESSION'
#!/usr/bin/env bash
set -u
kestrel=$1 file=$2 before_save=${3:-}
"$kestrel" "$file" &
editor=$!
fail() { echo "$*" >&2; kill "$editor" 2>/dev/null; exit 1; }
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^savegame\.sav - Kestrel$' | head -n 1) ||
  fail "the editor's window did not appear"
xdotool windowfocus --sync "$window"
sleep 0.5
# The list has the focus at start; Previous and Next come before Total.
xdotool key --delay 100 Tab Tab Tab
xdotool type --delay 60 12345
# shellcheck disable=SC2086
[[ -n $before_save ]] && xdotool key --delay 100 $before_save
xdotool key --delay 100 ctrl+s
sleep 0.5
xdotool key --delay 200 alt+f
sleep 0.3
xdotool key x
for _ in $(seq 100); do
  kill -0 "$editor" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$editor" 2>/dev/null && fail "the editor is still running (a question may be open)"
wait "$editor"
SESSION
chmod +x "$work/session"

# session [KEYS]: the editor on savegame.sav under Xvfb, KEYS pressed
# between typing and saving.
session() {
  local status=0
  "$virtual_display" -s "-screen 0 1024x768x24" "$work/session" "$kestrel" "$work/savegame.sav" "$@" || status=$?
  if [[ $status -ne 0 ]]; then
    echo "FAIL: the editor's session ended with status $status" >&2
    exit 1
  fi
}

session

total=$("$cli" list "$work/savegame.sav" | awk '$1 == "0" { print $(NF - 3) }')
if [[ "$total" != "12345" ]]; then
  echo "FAIL: item 0's total is '$total', not 12345" >&2
  exit 1
fi
if [[ $(stat -c %s "$work/original.sav") -ne $(stat -c %s "$work/savegame.sav") ]]; then
  echo "FAIL: the savegame changed its size" >&2
  exit 1
fi
# Item 0's total lies 8 + 2 bytes into the item record: its tag and length,
# then the record's 16-bit header. Only those four bytes may differ (cmp
# counts bytes from 1).
start=$("$cli" records "$work/original.sav" |
  awk 'NR > 1 { if ($1 == "\"SVIT\"") { print at + 10; exit } at += 8 + $2 }')
changed=$(cmp -l "$work/original.sav" "$work/savegame.sav" | awk '{ print $1 - 1 }' | tr '\n' ' ' || true)
for position in $changed; do
  if (( position < start || position > start + 3 )); then
    echo "FAIL: byte $position changed, outside item 0's total at $start (changed: $changed)" >&2
    exit 1
  fi
done
echo "edited and saved: item 0 total 12345, bytes changed at $changed"

cp "$work/original.sav" "$work/savegame.sav"
session "alt+n ctrl+z"
if ! cmp -s "$work/original.sav" "$work/savegame.sav"; then
  echo "FAIL: the savegame changed although the edit was undone" >&2
  exit 1
fi
echo "typed, Next, Ctrl+Z, saved: the file is as before"
