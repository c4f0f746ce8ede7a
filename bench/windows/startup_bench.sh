#!/usr/bin/env bash
# startup_bench.sh BUILD [PAIRS]: the editor's start under Wine,
# from the start of kestrel.exe with the bundled savegame to its window
# shown, against a bare Win32 window's (bench/windows/bare_window.cpp) in
# the same run: in pairs taken in turns, each start timed to the moment its
# window is mapped on the X server. Prints the median ratio and fails above
# the goal of 1.3. Runs on an X server of its own with a window manager.
set -euo pipefail
build=$(cd "${1:?usage: startup_bench.sh BUILD [PAIRS]}" && pwd)
pairs=${2:-11}
here=$(cd "$(dirname "$0")" && pwd)
goal=1.30

if [[ -z "${STARTUP_BENCH_DISPLAY:-}" ]]; then
  exec "$here/../../tests/support/virtual_display.sh" -s "-screen 0 1024x768x24" env STARTUP_BENCH_DISPLAY=1 "$0" "$@"
fi

for program in "$build/kestrel/win32/kestrel.exe" "$build/bench/windows_bare_window.exe"; do
  [[ -f "$program" ]] || { echo "windows_startup_bench: $program is not built" >&2; exit 2; }
done

source "$here/../../scripts/wine-window-session.sh"
wine_window_session windows-startup-bench
cp "$here/../../examples/redguard.sav" "$work/redguard.sav"
savegame=$(windows_path "$work/redguard.sav")
# The server stays up between the starts, as on a desktop where Wine runs.
wineserver -p

# Nanoseconds from the start of the program to its window mapped.
start_time() {
  local title=$1; shift
  local begin end
  begin=$(date +%s%N)
  "$@" >/dev/null 2>&1 &
  local program=$!
  # Looked for every few milliseconds: xdotool's own --sync looks only
  # twice a second, coarser than what is measured.
  local tries=0
  until xdotool search --onlyvisible --name "$title" >/dev/null 2>&1; do
    if ((++tries > 6000)); then
      echo "windows_startup_bench: no window \"$title\" from $*" >&2
      return 1
    fi
    sleep 0.01
  done
  end=$(date +%s%N)
  kill "$program" 2>/dev/null || true
  wait "$program" 2>/dev/null || true
  # Wine's own programs for the window end with it: wait until none is left.
  while xdotool search --onlyvisible --name "$title" >/dev/null 2>&1; do sleep 0.05; done
  echo $((end - begin))
}

ratios=()
for ((i = 0; i < pairs; i++)); do
  if ((i % 2 == 0)); then
    editor=$(start_time 'redguard\.sav - kestrel$' wine "$build/kestrel/win32/kestrel.exe" "$savegame") || exit 1
    bare=$(start_time '^bare window$' wine "$build/bench/windows_bare_window.exe") || exit 1
  else
    bare=$(start_time '^bare window$' wine "$build/bench/windows_bare_window.exe") || exit 1
    editor=$(start_time 'redguard\.sav - kestrel$' wine "$build/kestrel/win32/kestrel.exe" "$savegame") || exit 1
  fi
  ratios+=("$(awk -v e="$editor" -v b="$bare" 'BEGIN { printf "%.4f", e / b }')")
  echo "pair $((i + 1)): editor $((editor / 1000000)) ms, bare window $((bare / 1000000)) ms"
done
# The median and the middle half of the pairs' ratios, as the other
# benchmarks give them (docs/benchmarks.md).
read -r median low high < <(printf '%s\n' "${ratios[@]}" | sort -n | awk '
  { a[NR] = $1 }
  END { print a[int((NR + 1) / 2)], a[int((NR + 3) / 4)], a[NR + 1 - int((NR + 3) / 4)] }')
echo "kestrel.exe start / bare Win32 window start under Wine: ${median} (middle half ${low} to ${high} over ${pairs} pairs; goal: at most ${goal})"
awk -v m="$median" -v g="$goal" 'BEGIN { exit !(m <= g) }'
