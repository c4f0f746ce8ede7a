#!/usr/bin/env bash
# The uninstaller on a machine without Qt: it is linked to no Qt library,
# and with every Qt library hidden (a mount namespace with /dev/null bound
# over each) the uninstall script removes an install with --yes, and the
# uninstaller asked with nobody to answer says so instead of failing to
# start. Skipped (77) where no mount namespace can be made.
#
#   uninstal_without_qt.sh PACKAGE SETUP_CLI
set -u
package=$1 setup_cli=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

if ldd "$package/uninstal" | grep -q 'libQt'; then fail "uninstal is linked to Qt: $(ldd "$package/uninstal" | grep libQt)"; fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$package" "$work/package"
mkdir -p "$work/home/.local/share/applications" "$work/home/.local/lib"
before=$(cd "$work/home" && find . | LC_ALL=C sort)
(cd "$work/package" && env -i HOME="$work/home" PATH="$PATH" "$setup_cli" --unattended >/dev/null) ||
  fail "the install failed"
script="$work/package/installed/Star Chart/uninstal.sh"
[[ -x $script ]] || fail "no uninstall script"

qt_libraries=$(ldconfig -p | awk '/libQt6/ {print $NF}' | sort -u)
hide_qt=""
for library in $qt_libraries; do hide_qt+="mount --bind /dev/null '$library' && "; done
if ! unshare --mount true 2>/dev/null; then
  echo "skipped: no mount namespace can be made here to hide Qt" >&2
  exit 77
fi

# Nobody to ask (no terminal, a display named): the window part cannot load,
# which is said, and nothing is removed.
unshare --mount sh -c "${hide_qt}env -i HOME='$work/home' PATH='$PATH' DISPLAY=:0 '$script' </dev/null" \
  >"$work/asked.out" 2>"$work/asked.err"
status=$?
[[ $status -eq 1 ]] || fail "asked with nobody to answer: status $status: $(cat "$work/asked.err")"
# A build with windows has the part, which cannot load here.
if [[ -f "$package/uninstal-window.so" ]]; then
  grep -q "^uninstal: no window (" "$work/asked.err" || fail "asked: the window part loaded: $(cat "$work/asked.err")"
fi
grep -q "^uninstal: nothing was removed" "$work/asked.err" || fail "asked: $(cat "$work/asked.err")"

unshare --mount sh -c "${hide_qt}env -i HOME='$work/home' PATH='$PATH' '$script' --yes" \
  >"$work/removed.out" 2>&1 || fail "the uninstall with Qt hidden: $(cat "$work/removed.out")"
[[ $before == "$(cd "$work/home" && find . | LC_ALL=C sort)" ]] || fail "the uninstall left the home folder changed"
[[ ! -e "$work/package/installed/Star Chart" ]] || fail "the uninstall left the install folder"
echo "uninstal removed an install with every Qt library hidden"
