# Sourced by the scripts that show Windows programs' windows under Wine
# (tests, pictures, benchmarks), already on an X server of their own:
#   wine_window_session NAME [PREFIX]
# makes a temporary folder ($work, removed on exit), a Wine prefix there
# (a copy of PREFIX, or a fresh one), a temporary HOME, no Linux menu
# entries, and starts openbox as the window manager ($manager); on exit the
# Wine server and openbox are stopped. windows_path PATH gives PATH as
# Wine's drive Z: names it. wait_for WHAT COMMAND... waits at most 30 s for
# COMMAND to succeed, else says what it waited for and ends the script.
# own_display "$0" "$@" starts the script again on an X server of its own
# (1024 x 768), unless it runs on one already.
wine_window_session() {
  local name=$1 template=${2:-}
  session_name=$name
  local scripts
  scripts=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
  work=$(mktemp -d "${TMPDIR:-/tmp}/$name.XXXXXX")
  manager=
  trap 'wineserver -k >/dev/null 2>&1 || true; [[ -n "$manager" ]] && kill "$manager" 2>/dev/null; rm -rf "$work"' EXIT
  export WINEPREFIX=$work/prefix WINEDEBUG=-all HOME=$work/home
  export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
  if [[ -n "$template" ]]; then
    cp -a "$template" "$WINEPREFIX"
  else
    "$scripts/wine-prefix" "$WINEPREFIX" >/dev/null 2>&1
  fi
  mkdir -p "$HOME"
  openbox >/dev/null 2>&1 &
  manager=$!
}

windows_path() { printf 'Z:%s' "${1//\//\\}"; }

wait_for() {
  local what=$1
  shift
  for _ in $(seq 1 300); do
    if "$@"; then return 0; fi
    sleep 0.1
  done
  echo "$session_name: timed out waiting for $what" >&2
  exit 1
}

own_display() {
  if [[ -z "${WINE_WINDOW_DISPLAY:-}" ]]; then
    exec "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/../tests/support/virtual_display.sh" -s "-screen 0 1024x768x24" env WINE_WINDOW_DISPLAY=1 "$@"
  fi
}
