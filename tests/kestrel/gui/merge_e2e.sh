#!/usr/bin/env bash
# The built editor under Xvfb with a window manager (openbox), driven with
# xdotool as a player would, while a stand-in for the game saves the same
# file; each Save takes the default answer of the changed-on-disk question:
#  1. the game rewrites a record other than the items in place, then Save;
#  2. the game renames a new save into place, then Save;
#  3. the game saves while the editor is elsewhere, Keep Edits on coming
#     back, then Save;
#  4. a second editor on the same file saves after the first (Keep Edits
#     when it comes back to its window);
#  5. the file moved away, then Save (it is written anew).
# After each, the file holds the game's records and every edit typed.
#
#   merge_e2e.sh KESTREL KESTREL_CLI SAVEGAME
set -euo pipefail
kestrel=$1 cli=$2 example=$3
virtual_display=$(cd "$(dirname "$0")/../../support" && pwd)/virtual_display.sh
for tool in Xvfb xdotool openbox python3; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/bootstrap installs it)" >&2; exit 1; }
done

work=$(mktemp -d)
[[ -n ${E2E_TRACE:-} ]] && echo "work: $work" >&2 || trap 'rm -rf "$work"' EXIT
cp "$example" "$work/savegame.sav"
export HOME=$work XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
unset QT_QPA_PLATFORM

# The game's stand-in: sets the first payload byte of record TAG to VALUE,
# in place or through a new file renamed over the old one.
cat >"$work/game" <<'GAME'
#!/usr/bin/env python3
import os, sys
path, tag, value, how = sys.argv[1], sys.argv[2].encode(), int(sys.argv[3]), sys.argv[4]
data = bytearray(open(path, "rb").read())
at = data.index(tag) + 8
data[at] = value
if how == "in-place":
    with open(path, "r+b") as f:
        f.write(data)
else:
    with open(path + ".new", "wb") as f:
        f.write(data)
    os.rename(path + ".new", path)
GAME
chmod +x "$work/game"

cat >"$work/session" <<'SESSION'
#!/usr/bin/env bash
set -uo pipefail
kestrel=$1 file=$2 work=$3
[[ -n ${E2E_TRACE:-} ]] && set -x
openbox --sm-disable >/dev/null 2>&1 &
for _ in $(seq 50); do xdotool search --class openbox >/dev/null 2>&1 && break; sleep 0.1; done
sleep 0.5
editors=()
fail() {
  echo "FAIL: $*" >&2
  [[ -n ${E2E_TRACE:-} ]] && for w in $(xdotool search --onlyvisible --name .); do xdotool getwindowname "$w"; done >&2
  [[ -n ${E2E_TRACE:-} ]] && ls "$work" >&2
  kill "${editors[@]}" 2>/dev/null; exit 1
}
# Starts an editor on the file; its window in started.
start_editor() {
  local before after
  started=
  before=$(xdotool search --onlyvisible --name '^savegame\.sav - Kestrel$' 2>/dev/null | sort)
  "$kestrel" "$file" >/dev/null 2>&1 &
  editors+=($!)
  for _ in $(seq 100); do
    after=$(xdotool search --onlyvisible --name '^savegame\.sav - Kestrel$' 2>/dev/null | sort)
    started=$(comm -13 <(echo "$before") <(echo "$after") | head -n 1)
    [[ -n $started ]] && return
    sleep 0.2
  done
}
# Moves the focus in window $1 with the keys $2 (none: it stays), then
# types $3 over the box's text.
type_into() {
  xdotool windowactivate --sync "$1"; sleep 0.4
  # shellcheck disable=SC2086
  [[ -n $2 ]] && xdotool key --delay 100 $2
  xdotool key ctrl+a; xdotool type --delay 60 "$3"; sleep 0.2
}
question() { timeout 10 xdotool search --sync --onlyvisible --name '^Kestrel$' | head -n 1; }
# Save, and Enter on the question that must come: its default answer.
save_answering() {
  xdotool windowactivate --sync "$1"; sleep 0.3
  xdotool key --delay 100 ctrl+s
  local box
  box=$(question) || fail "$2: no question before the save"
  xdotool windowactivate --sync "$box" 2>/dev/null; xdotool key Return; sleep 0.8
  xdotool search --onlyvisible --name '^Kestrel$' >/dev/null 2>&1 && fail "$2: a question is still open"
  cp "$file" "$work/after-$2.sav"
}

start_editor
window=$started
[[ -n $window ]] || fail "the editor's window did not appear"
# The list has the focus at start, on item 0; Previous and Next come before
# Total, then Max.

# 1. In place.
type_into "$window" "Tab Tab Tab" 4242
"$work/game" "$file" STAT 101 in-place
save_answering "$window" in-place

# 2. By rename.
type_into "$window" Tab 4343
"$work/game" "$file" FLAG 102 rename
save_answering "$window" rename

# 3. Elsewhere (the About box) while the game saves; Keep Edits on coming back.
type_into "$window" shift+Tab 4444
xdotool key --delay 150 alt+h; sleep 0.3; xdotool key a
about=$(timeout 10 xdotool search --sync --onlyvisible --name '^About Kestrel$' | head -n 1) || fail "no About box"
"$work/game" "$file" OBJS 103 rename
xdotool windowactivate --sync "$about" 2>/dev/null; xdotool key Return; sleep 0.8
xdotool windowactivate --sync "$window"; sleep 0.5
box=$(question) || fail "no Reload or Keep Edits question on coming back"
xdotool windowactivate --sync "$box" 2>/dev/null; xdotool key Return; sleep 0.8
save_answering "$window" keep-edits

# 4. A second editor: its Max, then the first one's Total, saved in turn.
start_editor
second=$started
[[ -n $second ]] || fail "the second editor's window did not appear"
type_into "$second" "Tab Tab Tab Tab" 5555
type_into "$window" "" 5656
xdotool windowactivate --sync "$window"; sleep 0.3; xdotool key ctrl+s; sleep 0.8
question >/dev/null 2>&1 && fail "the first editor asked before its save"
# Back in the second, modified one: Keep Edits, then Save.
xdotool windowactivate --sync "$second"; sleep 0.5
box=$(question) || fail "no Reload or Keep Edits question in the second editor"
xdotool windowactivate --sync "$box" 2>/dev/null; xdotool key Return; sleep 0.8
save_answering "$second" two-editors

# 5. The file moved away, then Save in the first: the default answer
# writes it anew at its path.
# Back in the first, unmodified one, the second one's save is loaded again.
type_into "$window" "" 6060
mv "$file" "$work/moved.sav"
save_answering "$window" moved-away

for editor in "$window" "$second"; do
  xdotool windowactivate --sync "$editor"; sleep 0.3
  xdotool key --delay 200 alt+f; sleep 0.3; xdotool key x; sleep 0.5
done
for _ in $(seq 100); do
  kill -0 "${editors[@]}" 2>/dev/null || break
  sleep 0.1
done
for editor in "${editors[@]}"; do
  kill -0 "$editor" 2>/dev/null && fail "an editor is still running (a question may be open)"
done
exit 0
SESSION
chmod +x "$work/session"

status=0
"$virtual_display" -s "-screen 0 1024x768x24" "$work/session" "$kestrel" "$work/savegame.sav" "$work" || status=$?
[[ $status -eq 0 ]] || { echo "FAIL: the editor's session ended with status $status" >&2; exit 1; }

failures=0
check() { "$@" || { echo "FAIL: $*" >&2; failures=$((failures + 1)); }; }
# The first payload byte of record TAG in FILE.
game_byte() { python3 -c "import sys; d=open(sys.argv[1],'rb').read(); print(d[d.index(sys.argv[2].encode())+8])" "$1" "$2"; }
field() { "$cli" list "$1" | awk -v index_="$2" -v column="$3" '$1 == index_ { print $(NF - 4 + column) }'; }
is() { [[ $1 == "$2" ]]; }
check is "$(game_byte "$work/after-in-place.sav" STAT)" 101
check is "$(field "$work/after-in-place.sav" 0 1)" 4242
check is "$(game_byte "$work/after-rename.sav" FLAG)" 102
check is "$(game_byte "$work/after-rename.sav" STAT)" 101
check is "$(field "$work/after-rename.sav" 0 2)" 4343
check is "$(game_byte "$work/after-keep-edits.sav" OBJS)" 103
check is "$(field "$work/after-keep-edits.sav" 0 1)" 4444
check is "$(field "$work/after-two-editors.sav" 0 1)" 5656
check is "$(field "$work/after-two-editors.sav" 0 2)" 5555
check is "$(game_byte "$work/after-two-editors.sav" OBJS)" 103
check is "$(field "$work/after-moved-away.sav" 0 1)" 6060
check is "$(field "$work/after-moved-away.sav" 0 2)" 5555
[[ $failures -eq 0 ]] || exit 1
echo "the game's records and the player's edits kept: in place, by rename, after Keep Edits, with two editors; a file moved away written anew"
