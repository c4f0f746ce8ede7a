#!/usr/bin/env bash
# uninstal_message_box.sh WINE_PREFIX UNINSTAL_EXE ANSWER_SCRIPT: uninstal.exe
# under Wine, on an X server of its own, asks in a message box when no
# console answers: No (typed with xdotool) removes nothing and ends with the
# declined status.
set -euo pipefail
template=$1
uninstal=$2
answer=$3

if [[ -z "${UNINSTAL_E2E_DISPLAY:-}" ]]; then
  exec "$(dirname "$0")/../support/virtual_display.sh" env UNINSTAL_E2E_DISPLAY=1 "$0" "$@"
fi

source "$(dirname "$0")/../../scripts/wine-window-session.sh"
wine_window_session uninstal-e2e "$template"
mkdir -p "$work/windows" "$work/apps/Star Chart"
echo "stars" > "$work/apps/Star Chart/chart.txt"

export SETUP_WINDOWS_DIR=$(windows_path "$work/windows")
folder=$(windows_path "$work/apps/Star Chart")
printf '; Setup log file for Star Chart.  Required for the uninstall.\r\nAppTitle=Star Chart\r\nEMail=none\r\nMkDir=%s\\\r\nMkFile=%s\\chart.txt\r\n' \
  "$folder" "$folder" > "$work/windows/Star Chart.log"

status=0
"$answer" "Uninstall Star Chart" n wine "$uninstal" "Star Chart.log" >"$work/out" 2>&1 || status=$?
cat "$work/out"
# 3: the user said no; without the box asked and answered it would be 1.
[[ $status -eq 3 ]] || { echo "uninstal.exe ended with $status, not 3 (declined)"; exit 1; }
[[ -f "$work/apps/Star Chart/chart.txt" ]] || { echo "the installed file went although No was answered"; exit 1; }
grep -q "Nothing was removed." "$work/out" || { echo "no word that nothing was removed"; exit 1; }
echo "uninstal.exe asked in a message box; No kept everything"
