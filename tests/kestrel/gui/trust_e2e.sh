#!/usr/bin/env bash
# The built editor under Xvfb with a window manager (openbox), driven with
# xdotool as a user would:
#  1. the toolbar dragged off by its handle floats; dragged back onto the
#     top of the window it docks again;
#  2. kestrel-cli changes the savegame while the editor is elsewhere (its
#     About box open); back in the window, the unmodified document is loaded
#     again, so that a value typed then and saved lands beside the change,
#     with no question;
#  3. File > Restore Backup, Enter on the newest backup, Ctrl+S: the file is
#     as it was before the last save.
# The editor ends through File > Exit without any question left open.
#
#   trust_e2e.sh KESTREL KESTREL_CLI SAVEGAME
set -euo pipefail
kestrel=$1 cli=$2 example=$3
virtual_display=$(cd "$(dirname "$0")/../../support" && pwd)/virtual_display.sh
for tool in Xvfb xdotool openbox; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/bootstrap installs it)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$example" "$work/savegame.sav"
export HOME=$work XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache
unset QT_QPA_PLATFORM

cat >"$work/session" <<'SESSION'
#!/usr/bin/env bash
set -u
kestrel=$1 cli=$2 file=$3 work=$4
openbox --sm-disable >/dev/null 2>&1 &
for _ in $(seq 50); do xdotool search --class openbox >/dev/null 2>&1 && break; sleep 0.1; done
sleep 0.5
"$kestrel" "$file" &
editor=$!
fail() { echo "FAIL: $*" >&2; kill "$editor" 2>/dev/null; exit 1; }
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^savegame\.sav - Kestrel$' | head -n 1) ||
  fail "the editor's window did not appear"
xdotool windowactivate --sync "$window"
sleep 0.5
floating() { xdotool search --onlyvisible --name '^Toolbar$' 2>/dev/null | head -n 1; }
# Presses at X Y inside window $1, moves by DX DY in steps, lets go.
drag() {
  xdotool mousemove --window "$1" "$2" "$3"; sleep 0.3
  eval "$(xdotool getmouselocation --shell)"
  local from_x=$X from_y=$Y
  xdotool mousedown 1; sleep 0.3
  for i in $(seq 12); do xdotool mousemove $((from_x + $4 * i / 12)) $((from_y + $5 * i / 12)); sleep 0.08; done
  sleep 0.3; xdotool mouseup 1; sleep 0.6
}

# 1. The toolbar's handle is at its left end, below the menu bar.
drag "$window" 6 35 120 250
toolbar=$(floating)
[[ -n $toolbar ]] || fail "the toolbar did not float"
xdotool mousemove --window "$toolbar" 6 14; eval "$(xdotool getmouselocation --shell)"; handle_x=$X handle_y=$Y
xdotool mousemove --window "$window" 20 30; eval "$(xdotool getmouselocation --shell)"; top_x=$X top_y=$Y
drag "$toolbar" 6 14 $((top_x - handle_x)) $((top_y - handle_y))
[[ -z $(floating) ]] || fail "the floated toolbar dragged onto the window's top did not dock again"

# 2. Elsewhere (the About box) while kestrel-cli changes the file.
xdotool windowactivate --sync "$window"; sleep 0.3
xdotool key --delay 150 alt+h; sleep 0.3; xdotool key a
about=$(timeout 10 xdotool search --sync --onlyvisible --name '^About Kestrel$' | head -n 1) || fail "no About box"
"$cli" set "$file" 5 count=77 >/dev/null || fail "kestrel-cli set failed"
xdotool windowactivate --sync "$about" 2>/dev/null; xdotool key Return; sleep 0.8
xdotool windowactivate --sync "$window"; sleep 0.5
# The list has the focus at start; Previous and Next come before Total.
xdotool key --delay 100 Tab Tab Tab
xdotool type --delay 60 4242
xdotool key --delay 100 ctrl+s
sleep 0.8
xdotool search --onlyvisible --name '^Kestrel$' >/dev/null 2>&1 && fail "a question is open after the save"

# 3. Restore the newest backup (the file as it was before that save).
cp "$file" "$work/after-save.sav"
xdotool key --delay 200 alt+f; sleep 0.3; xdotool key b
restore=$(timeout 10 xdotool search --sync --onlyvisible --name '^Restore Backup$' | head -n 1) ||
  fail "no Restore Backup dialog"
xdotool windowactivate --sync "$restore" 2>/dev/null; xdotool key Return; sleep 0.5
xdotool windowactivate --sync "$window"; sleep 0.3
xdotool key --delay 100 ctrl+s; sleep 0.8
xdotool key --delay 200 alt+f; sleep 0.3; xdotool key x
for _ in $(seq 100); do
  kill -0 "$editor" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$editor" 2>/dev/null && fail "the editor is still running (a question may be open)"
wait "$editor"
SESSION
chmod +x "$work/session"

cp "$example" "$work/original.sav"
status=0
"$virtual_display" -s "-screen 0 1024x768x24" "$work/session" "$kestrel" "$cli" "$work/savegame.sav" "$work" || status=$?
if [[ $status -ne 0 ]]; then
  echo "FAIL: the editor's session ended with status $status" >&2
  exit 1
fi

field() { "$cli" list "$1" | awk -v index_="$2" -v column="$3" '$1 == index_ { print $(NF - 4 + column) }'; }
# After step 2: the typed total beside kestrel-cli's count.
[[ $(field "$work/after-save.sav" 0 1) == 4242 ]] || { echo "FAIL: item 0's total after the save is not 4242" >&2; exit 1; }
[[ $(field "$work/after-save.sav" 5 3) == 77 ]] ||
  { echo "FAIL: kestrel-cli's change was lost: the document was not loaded again on activation" >&2; exit 1; }
# After step 3: the file as kestrel-cli left it, before the editor's save.
"$cli" set --no-backup "$work/original.sav" 5 count=77 >/dev/null
if ! cmp -s "$work/original.sav" "$work/savegame.sav"; then
  echo "FAIL: the restored backup is not the file from before the last save" >&2
  exit 1
fi
echo "toolbar docked again; reloaded on activation; backup restored"
