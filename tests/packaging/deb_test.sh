#!/bin/sh
# deb_test.sh BUILD_DIR GUI(ON|OFF) PARTS_DIR: makes the Debian package of the build
# with CPack into a temporary folder, then checks it: its file list, the
# dependencies that dpkg-shlibdeps found, lintian's verdict (no error, no
# warning), and
# an install into a throw-away root with dpkg --root, where the installed
# programs start and the installed setup gives a package without an
# uninstaller the installed one with its window part (from PARTS_DIR below
# /usr), followed by a removal that leaves nothing of the package.
# Without dpkg-deb or dpkg-shlibdeps the test is skipped; without lintian
# that check alone is.
set -u
build=$1
gui=$2
parts_dir=$3
for tool in dpkg dpkg-deb dpkg-shlibdeps; do
  if ! command -v $tool >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed (scripts/bootstrap installs dpkg-dev)"
    exit 77
  fi
done
work=$(mktemp -d "${TMPDIR:-/tmp}/deb-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

(cd "$build" && cpack -G DEB -B "$work/out") >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log"
  echo "FAIL: cpack -G DEB"
  exit 1
}
deb=$(ls "$work"/out/kestrel-toolset_*_amd64.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || {
  cat "$work/cpack.log"
  echo "FAIL: no kestrel-toolset_*_amd64.deb made"
  exit 1
}

programs="kestrel-cli setup-cli uninstal"
[ "$gui" = ON ] && programs="$programs kestrel setup"
contents=$(dpkg-deb -c "$deb" | awk '{print $NF}')
expected="./usr/share/doc/kestrel-toolset/copyright ./usr/share/doc/kestrel-toolset/changelog.gz"
for program in $programs; do
  expected="$expected ./usr/bin/$program ./usr/share/man/man1/$program.1.gz"
done
[ "$gui" = ON ] && expected="$expected ./usr/$parts_dir/uninstal-window.so ./usr/share/applications/kestrel.desktop ./usr/share/mime/packages/kestrel.xml ./usr/share/metainfo/com.tavon.kestrel.metainfo.xml ./usr/share/icons/hicolor/48x48/apps/kestrel.png"
for file in $expected; do
  printf '%s\n' "$contents" | grep -qxF "$file" || fail "not in the package: $file"
done

depends=$(dpkg-deb -f "$deb" Depends)
case $depends in *libc6*) ;; *) fail "Depends names no libc6: '$depends'" ;; esac
if [ "$gui" = ON ]; then
  case $depends in *libqt6widgets6*) ;; *) fail "Depends names no Qt 6 Widgets: '$depends'" ;; esac
fi
for field in Maintainer Section Description; do
  [ -n "$(dpkg-deb -f "$deb" $field)" ] || fail "no $field field"
done

if command -v lintian >/dev/null 2>&1; then
  # Neither an error nor a warning: a part in a library folder, say, makes
  # CPack add ldconfig calls, which lintian warns about.
  lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 || {
    cat "$work/lintian.log"
    fail "lintian reports an error or a warning"
  }
else
  echo "SKIP: lintian is not installed (scripts/bootstrap installs it): no lintian check"
fi

# An empty dpkg database in a folder of its own takes the install; the
# dependencies are on the machine, not in that root, so they are not asked for.
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
: >"$root/var/lib/dpkg/status"
dpkg_root() {
  dpkg --root="$root" --log=/dev/null --force-not-root --force-depends --force-script-chrootless "$@"
}
installed=0
if dpkg_root -i "$deb" >"$work/dpkg.log" 2>&1; then
  installed=1
else
  cat "$work/dpkg.log"
  echo "dpkg --root cannot install here; unpacking with dpkg-deb -x instead"
  dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x"
fi
for program in $programs; do
  version=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen "$root/usr/bin/$program" --version 2>&1 </dev/null)
  case $version in
    "$program "[0-9]*) ;;
    *) fail "$program --version from the installed package: $version" ;;
  esac
done
. "$(dirname "$0")/installed_setup.sh"
check_installed_setup "$root/usr/bin" "$root/usr/$parts_dir" "$gui"
if [ "$installed" = 1 ]; then
  dpkg_root -r kestrel-toolset >"$work/dpkg.log" 2>&1 || {
    cat "$work/dpkg.log"
    fail "dpkg --root -r"
  }
  left=$(cd "$root" && find usr -type f 2>/dev/null)
  [ -z "$left" ] || fail "left after the removal: $left"
fi
[ "$failed" = 0 ] || exit 1
echo "package $(basename "$deb") checked"
