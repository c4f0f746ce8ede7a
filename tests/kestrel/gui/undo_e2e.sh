#!/usr/bin/env bash
# The built editor under Xvfb, typed into with xdotool: type a value into
# item 0's Total, Next, Ctrl+Z (the edit is undone and the form goes back to
# item 0), Ctrl+S, quit through the File menu. The file is then byte for
# byte as before, and no question kept the editor running.
#
#   undo_e2e.sh KESTREL SAVEGAME
set -euo pipefail
kestrel=$1 example=$2
for tool in xvfb-run xdotool; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/bootstrap installs it)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$example" "$work/savegame.sav"
export HOME=$work XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
unset QT_QPA_PLATFORM

cat >"$work/session" <<'SESSION'
#!/usr/bin/env bash
set -u
kestrel=$1 file=$2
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
xdotool key --delay 100 alt+n
xdotool key --delay 100 ctrl+z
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

status=0
xvfb-run -a -s "-screen 0 1024x768x24" "$work/session" "$kestrel" "$work/savegame.sav" || status=$?
if [[ $status -ne 0 ]]; then
  echo "FAIL: the editor's session ended with status $status" >&2
  exit 1
fi
if ! cmp -s "$example" "$work/savegame.sav"; then
  echo "FAIL: the savegame changed although the edit was undone" >&2
  exit 1
fi
echo "typed, Next, Ctrl+Z, saved: the file is as before"
