# check_installed_setup BINDIR PARTS_DIR GUI(ON|OFF), for the install and
# package tests (sourced; calls their fail): the setup-cli in BINDIR installs
# the Star Chart example, which has no uninstaller of its own, into a
# temporary home; beside the log it puts the uninstaller of BINDIR and, in
# GUI builds, the window part of PARTS_DIR. The uninstaller of BINDIR loads
# that part when a window is to be asked in, and the copied uninstal.sh
# --yes leaves the home as it was.
check_installed_setup() {
  bindir=$1
  parts=$2
  with_window=$3
  example=$(cd "$(dirname "$0")/../../examples/star-chart" && pwd)
  check=$(mktemp -d "${TMPDIR:-/tmp}/installed-setup.XXXXXX")
  # A used home has the default folders, which the setup makes and keeps.
  mkdir -p "$check/home/.local/lib" "$check/home/.local/share/applications" "$check/package"
  cp -R "$example/." "$check/package/"
  rm -f "$check/package/uninstal" "$check/package/uninstal-window.so"
  listing() { (cd "$check/home" && find . | LC_ALL=C sort); }
  before=$(listing)
  as_user() { env -i HOME="$check/home" PATH=/usr/bin:/bin XDG_RUNTIME_DIR="$check" "$@" </dev/null; }
  (cd "$check/package" && as_user "$bindir/setup-cli" --unattended --dir "$check/home/Apps/Star Chart" \
    >"$check/setup.log" 2>&1) || fail "the installed setup-cli --unattended: $(cat "$check/setup.log")"
  log_folder=$check/home/.local/share/UnInstal
  cmp -s "$log_folder/uninstal" "$bindir/uninstal" ||
    fail "the installed setup did not copy the installed uninstal beside the log"
  if [ "$with_window" = ON ]; then
    cmp -s "$log_folder/uninstal-window.so" "$parts/uninstal-window.so" ||
      fail "the installed setup did not copy $parts/uninstal-window.so beside the log"
    # A display that does not answer: the part is loaded to ask in a window,
    # then nobody is asked and nothing is removed.
    as_user DISPLAY=:9999 LD_DEBUG=files "$bindir/uninstal" "UnInstal/Star Chart.log" >"$check/uninstal.log" 2>&1
    loaded=$(grep -o 'file=[^ ]*uninstal-window\.so' "$check/uninstal.log" | head -n 1 | sed 's/^file=//')
    [ -n "$loaded" ] && [ "$(readlink -f "$loaded")" = "$(readlink -f "$parts/uninstal-window.so")" ] ||
      fail "the installed uninstal does not load $parts/uninstal-window.so (loaded: '$loaded'): $(grep -v '^ *[0-9]*:' "$check/uninstal.log")"
  fi
  as_user "$check/home/Apps/Star Chart/uninstal.sh" --yes >"$check/uninstal.log" 2>&1 ||
    fail "uninstal.sh --yes of the installed setup's install: $(cat "$check/uninstal.log")"
  after=$(listing)
  [ "$after" = "$before" ] || fail "the home after the installed setup's install and uninstall: $after"
  rm -rf "$check"
}
