#!/bin/sh
# install_test.sh BUILD_DIR GUI(ON|OFF): installs the build into a temporary
# prefix and checks what lies there: the programs, the uninstaller beside
# the setup programs and its window part (GUI builds) where the installed
# uninstaller finds it, the editor's desktop files and icons (GUI builds), the
# manual pages; the desktop entry with desktop-file-validate, the AppStream
# file with appstreamcli, each page with man, and kestrel-cli started from
# the prefix. A check whose tool is missing is skipped with a message (and
# the test reported as skipped when every other check passed).
set -u
build=$1
gui=$2
parts_dir=$3
prefix=$(mktemp -d "${TMPDIR:-/tmp}/install-test.XXXXXX")
trap 'rm -rf "$prefix"' EXIT
failed=0
skipped=""

fail() {
  echo "FAIL: $*"
  failed=1
}
have() {
  if command -v "$1" >/dev/null 2>&1; then return 0; fi
  echo "SKIP: $1 is not installed (scripts/bootstrap installs it): $2"
  skipped="$skipped $1"
  return 1
}

cmake --install "$build" --prefix "$prefix" >"$prefix.log" 2>&1 || {
  cat "$prefix.log"
  rm -f "$prefix.log"
  echo "FAIL: cmake --install"
  exit 1
}
rm -f "$prefix.log"

programs="kestrel-cli setup-cli uninstal"
[ "$gui" = ON ] && programs="$programs kestrel setup"
expected=""
for program in $programs; do
  expected="$expected bin/$program share/man/man1/$program.1.gz"
done
expected="$expected share/doc/kestrel-toolset/copyright share/doc/kestrel-toolset/changelog.gz"
if [ "$gui" = ON ]; then
  expected="$expected $parts_dir/uninstal-window.so"
  expected="$expected share/applications/kestrel.desktop share/mime/packages/kestrel.xml"
  expected="$expected share/metainfo/com.tavon.kestrel.metainfo.xml"
  for size in 16 24 32 48 64 128 256; do
    expected="$expected share/icons/hicolor/${size}x${size}/apps/kestrel.png"
  done
fi
for file in $expected; do
  [ -f "$prefix/$file" ] || fail "not installed: $file"
done
for program in $programs; do
  [ -x "$prefix/bin/$program" ] || fail "not executable: bin/$program"
done
# Nothing else: a file that lands here unplanned is a file that no package
# list names.
actual=$(cd "$prefix" && find . -type f | sed 's|^\./||' | sort)
planned=$(printf '%s\n' $expected | sort)
unplanned=$(printf '%s\n' "$actual" | grep -vxF "$planned")
[ -z "$unplanned" ] || fail "installed but not planned: $unplanned"

# The installed setup gives a package without an uninstaller the installed
# one and its window part, which the installed uninstaller loads.
. "$(dirname "$0")/installed_setup.sh"
check_installed_setup "$prefix/bin" "$prefix/$parts_dir" "$gui"

version=$(env -i PATH="$prefix/bin:/usr/bin:/bin" kestrel-cli --version 2>&1)
case $version in
  "kestrel-cli "[0-9]*) ;;
  *) fail "kestrel-cli --version from the prefix: $version" ;;
esac

if [ "$gui" = ON ]; then
  entry=$prefix/share/applications/kestrel.desktop
  # The editor is started from $PATH, so the entry holds no folder.
  exec_line=$(grep '^Exec=' "$entry")
  case $exec_line in
    */*) fail "the desktop entry names a folder: $exec_line" ;;
    'Exec="kestrel" %f' | 'Exec=kestrel %f') ;;
    *) fail "the desktop entry does not start kestrel with the file: $exec_line" ;;
  esac
  if have desktop-file-validate "the desktop entry"; then
    desktop-file-validate "$entry" || fail "desktop-file-validate $entry"
  fi
  if have appstreamcli "the AppStream file"; then
    appstreamcli validate --no-net --explain "$prefix/share/metainfo/com.tavon.kestrel.metainfo.xml" ||
      fail "appstreamcli validate"
  fi
  if have file "the icons' size"; then
    for size in 16 48 256; do
      description=$(file -b "$prefix/share/icons/hicolor/${size}x${size}/apps/kestrel.png")
      case $description in
        "PNG image data, $size x $size,"*) ;;
        *) fail "icon ${size}x${size}: $description" ;;
      esac
    done
  fi
fi

if have man "the manual pages"; then
  for program in $programs; do
    page=$prefix/share/man/man1/$program.1.gz
    warnings=$(LC_ALL=C MANWIDTH=100 man --warnings -l "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man -l $program.1.gz warns: $warnings"
    LC_ALL=C MANWIDTH=100 man -l "$page" | grep -q "^NAME" || fail "man -l $program.1.gz shows no NAME"
  done
fi

[ "$failed" = 0 ] || exit 1
if [ -n "$skipped" ]; then
  echo "every other check passed; skipped for want of:$skipped"
  exit 77
fi
echo "installed layout checked below a temporary prefix"
