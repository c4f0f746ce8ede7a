#!/bin/sh
# setup_package_test.sh SETUP_PACK PROGRAMS EXAMPLE: packs a copy of the
# example package (its install folder ~/Apps/Star Chart, below a temporary
# home) with SETUP_PACK and the programs of PROGRAMS, then runs the .run as a
# user would from another folder: an unattended install into the temporary
# home, the uninstall through uninstal.sh --yes that leaves the home as it
# was, arguments and the setup's exit status passed through, relative
# folders (typed, --dir, --dir=) meaning the folder the package was started
# in, --quiet, a folder inside the temporary folder refused, a setup.ini in
# the start folder not taken for the package's; a damaged, cut or grown
# package refused with nothing made, the file overwritten or renamed over
# while it is read, a TERM while it unpacks and while the setup runs, no
# zstd on the machine, a small TMPDIR, a temporary folder that cannot be
# removed; --check, --list, --extract and --help; every folder that
# setup-pack refuses, a row each of one table, and the example packed with
# --installpath.
set -u
setup_pack=$1
programs=$2
example=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/setup-package-test.XXXXXX")
trap 'umount "$work/small" 2>/dev/null; rm -rf "$work"' EXIT
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}
tree() { (cd "$1" && find . | LC_ALL=C sort); }
tree_sums() { (cd "$1" && find . -type f -exec sha256sum {} + | LC_ALL=C sort); }

home=$work/home
mkdir -p "$home/.local/share/applications" "$home/.local/lib" "$work/tmp" "$work/elsewhere" "$work/out"
cp -R "$example" "$work/star-chart"
rm -f "$work/star-chart/uninstal"
# A window part of the package's own uninstaller, which the toolset's replaces.
echo "not the toolset's" >"$work/star-chart/uninstal-window.so"
# The example's install folder is relative to its folder; the package's
# would lie in the temporary folder that the package removes. A leading ~
# is the home folder.
sed -i "s|^installpath = .*|installpath = ~/Apps/Star Chart|" "$work/star-chart/setup.ini"

"$setup_pack" --programs "$programs" --output "$work/out" "$work/star-chart" >"$work/pack.log" 2>&1 || {
  cat "$work/pack.log"
  echo "FAIL: setup-pack"
  exit 1
}
run=$work/out/star-chart.run
[ -f "$work/out/star-chart.tar.zst" ] || fail "no star-chart.tar.zst beside the .run"
[ "$(head -n 1 "$run")" = "#!/bin/sh" ] || fail "the .run does not start with #!/bin/sh"

# Runs the package from another folder, as the user of a temporary home
# with a temporary folder of its own, without a display or a terminal. The
# runtime folder (where a setup keeps the lock file of its title) is another.
mkdir -m 700 "$work/runtime"
as_user() {
  env -i HOME="$home" PATH=/usr/bin:/bin TMPDIR="$work/tmp" XDG_RUNTIME_DIR="$work/runtime" "$@"
}
run_package() {
  (cd "$work/elsewhere" && as_user sh "$run" "$@" </dev/null >"$work/run.out" 2>"$work/run.err")
}
no_temporary_left() {
  [ -z "$(ls -A "$work/tmp")" ] || fail "$1: left in the temporary folder: $(ls -A "$work/tmp")"
}

# ---- A package whole: check, extract, the programs in it ----
run_package --check || fail "--check of a whole package: $(cat "$work/run.err")"
run_package --extract "$work/extracted" || fail "--extract: $(cat "$work/run.err")"
for file in setup.ini readme.txt chart.txt data/stars.txt setup-cli uninstal; do
  [ -f "$work/extracted/$file" ] || fail "--extract: no $file"
done
cmp -s "$work/extracted/data/stars.txt" "$work/star-chart/data/stars.txt" || fail "--extract: data/stars.txt differs"
[ ! -e "$work/extracted/uninstal-window.so" ] || fail "the package's uninstal-window.so came with the toolset's uninstal"
if command -v file >/dev/null 2>&1; then
  for program in setup-cli uninstal; do
    case $(file -b "$work/extracted/$program") in
      *"statically linked"*) ;;
      *) fail "$program in the package is not linked statically: $(file -b "$work/extracted/$program")" ;;
    esac
  done
else
  echo "SKIP: file is not installed: the programs' linking is not checked"
fi
mkdir -p "$work/from-tar" && tar -xf "$work/out/star-chart.tar.zst" -C "$work/from-tar" &&
  cmp -s "$work/from-tar/star-chart/setup-cli" "$work/extracted/setup-cli" ||
  fail "the .tar.zst does not hold the .run's star-chart/setup-cli"
no_temporary_left "--check and --extract"

# ---- Bad arguments reach the setup, and its status comes back ----
run_package --no-such-option
status=$?
[ "$status" = 2 ] || fail "a bad argument: status $status, not setup-cli's 2"
grep -q 'no-such-option' "$work/run.err" || fail "setup-cli did not name the bad argument: $(cat "$work/run.err")"
no_temporary_left "a bad argument"

# ---- The window when a display is named and setup starts, else the terminal ----
# --version answers without a display, so the name that answers tells which
# program the package ran.
which_program() {
  (cd "$work/elsewhere" && as_user "$1" sh "$2" --version </dev/null 2>&1) | head -n 1 | sed 's/ [0-9].*//'
}
if [ -x "$programs/setup" ]; then
  [ "$(which_program DISPLAY=:99 "$run")" = setup ] || fail "with a display named, the package does not run setup"
fi
[ "$(which_program DISPLAY= "$run")" = setup-cli ] || fail "without a display, the package does not run setup-cli"
# A setup that cannot start, as without Qt 6: the terminal then.
mkdir -p "$work/no-qt"
cp "$programs/setup-cli" "$programs/uninstal" "$programs/unzstd" "$work/no-qt/"
printf '#!/bin/sh\necho "setup: error while loading shared libraries: libQt6Widgets.so.6" >&2\nexit 127\n' >"$work/no-qt/setup"
chmod +x "$work/no-qt/setup"
mkdir -p "$work/out-no-qt"
"$setup_pack" --programs "$work/no-qt" --output "$work/out-no-qt" "$work/star-chart" >"$work/pack.log" 2>&1 ||
  fail "setup-pack with a setup that cannot start: $(cat "$work/pack.log")"
[ "$(which_program DISPLAY=:99 "$work/out-no-qt/star-chart.run")" = setup-cli ] ||
  fail "with a display but a setup that cannot start, the package does not run setup-cli"
no_temporary_left "the choice of the program"

# ---- An unattended install, then its uninstall ----
# A setup.ini in the folder the package is started in is not the package's.
printf 'apptitle = Not This\ninstallpath = ~/Not This\n' >"$work/elsewhere/setup.ini"
before=$(tree "$home")
run_package --unattended
status=$?
[ "$status" = 0 ] || fail "unattended install: status $status: $(cat "$work/run.err")"
for file in readme.txt chart.txt data/stars.txt uninstal.sh; do
  [ -f "$home/Apps/Star Chart/$file" ] || fail "not installed into ~/Apps/Star Chart: $file"
done
[ ! -e "$home/Not This" ] || fail "the setup.ini of the folder the package was started in was installed"
log="$home/.local/share/UnInstal/Star Chart.log"
[ -f "$log" ] || fail "no setup log"
cmp -s "$home/.local/share/UnInstal/uninstal" "$work/extracted/uninstal" ||
  fail "the uninstaller beside the log is not the package's"
[ -f "$home/.local/share/applications/Star Chart/Star Chart.desktop" ] || fail "no shortcut: $(ls -R "$home/.local/share/applications")"
no_temporary_left "the install"
# The package's uninstaller has no window: uninstal.sh --yes removes it all.
as_user "$home/Apps/Star Chart/uninstal.sh" --yes </dev/null >"$work/uninstall.log" 2>&1 ||
  fail "uninstal.sh --yes: $(cat "$work/uninstall.log")"
after=$(tree "$home")
[ "$after" = "$before" ] || fail "the home after the uninstall differs:
$(printf '%s\n' "$before" >"$work/before"; printf '%s\n' "$after" | diff "$work/before" -)"

# ---- Folders relative to where the package was started ----
# The Windows folder and the install folder name that folder; the shortcut
# folder stays below the Programs folder.
mkdir -p "$work/elsewhere/windows"
(cd "$work/elsewhere" && as_user SETUP_WINDOWS_DIR=windows sh "$run" --unattended --dir "Apps/Chart" \
  --shortcut-folder "Sky/Chart" </dev/null >"$work/run.out" 2>"$work/run.err") ||
  fail "install with a relative SETUP_WINDOWS_DIR and --dir: $(cat "$work/run.err")"
[ -f "$work/elsewhere/windows/UnInstal/Star Chart.log" ] ||
  fail "a relative SETUP_WINDOWS_DIR does not name the folder the package was started in"
[ -f "$work/elsewhere/Apps/Chart/readme.txt" ] ||
  fail "a relative --dir does not name the folder the package was started in"
[ -f "$home/.local/share/applications/Sky/Chart/Star Chart.desktop" ] ||
  fail "--shortcut-folder Sky/Chart is not below the Programs folder: $(cat "$work/run.err")"
no_temporary_left "the install with relative folders"
rm -rf "$home/Apps" "$home/.local/share/applications/Sky" "$work/elsewhere/Apps" "$work/elsewhere/windows"

# An empty --dir is the setup's: the configured folder, not the folder the
# package was started in.
before_elsewhere=$(tree "$work/elsewhere")
run_package --unattended --no-shortcut --dir '' || fail "install with an empty --dir: $(cat "$work/run.err")"
[ -f "$home/Apps/Star Chart/readme.txt" ] || fail "an empty --dir did not install into the configured folder"
[ "$(tree "$work/elsewhere")" = "$before_elsewhere" ] ||
  fail "an empty --dir installed into the folder the package was started in: $(ls -A "$work/elsewhere")"
as_user "$home/Apps/Star Chart/uninstal.sh" --yes </dev/null >"$work/uninstall.log" 2>&1 ||
  fail "uninstal.sh --yes after an empty --dir: $(cat "$work/uninstall.log")"
no_temporary_left "the install with an empty --dir"

# ---- A damaged package is refused before anything is made ----
size=$(wc -c <"$run")
# In the line with the header's sum, in the header's text, in the decoder,
# in the payload and at its end.
header_bytes=$(sed -n 's/^header_bytes=//p' "$run")
for place in 20 400 $((header_bytes + 10)) $((size / 2)) $((size - 1)); do
  damaged=$work/damaged.run
  cp "$run" "$damaged"
  byte=$(dd if="$run" bs=1 skip="$place" count=1 2>/dev/null | od -An -tu1 | tr -d ' ')
  printf "$(printf '\\%03o' $(((byte + 1) % 256)))" | dd of="$damaged" bs=1 seek="$place" conv=notrunc 2>/dev/null
  cmp -s "$run" "$damaged" && fail "the byte at $place was not changed"
  before=$(tree "$home")
  for arguments in "--unattended" "--check" "--extract $work/not-made"; do
    (cd "$work/elsewhere" && as_user sh "$damaged" $arguments </dev/null >"$work/run.out" 2>"$work/run.err")
    status=$?
    [ "$status" != 0 ] || fail "a byte changed at $place: $arguments ends with status 0"
    grep -q 'damaged' "$work/run.err" || fail "a byte changed at $place: $arguments does not say so: $(cat "$work/run.err")"
  done
  [ ! -e "$work/not-made" ] || fail "a byte changed at $place: --extract made its folder"
  [ "$(tree "$home")" = "$before" ] || fail "a byte changed at $place: the home changed"
  no_temporary_left "a byte changed at $place"
done
head -c $((size - 100)) "$run" >"$work/cut.run"
# Cut, and bytes appended.
{ cat "$run"; printf 'more'; } >"$work/appended.run"
for cut_or_grown in cut appended; do
  (cd "$work/elsewhere" && as_user sh "$work/$cut_or_grown.run" --unattended \
    </dev/null >"$work/run.out" 2>"$work/run.err") && fail "a package $cut_or_grown ends with status 0"
  grep -q 'damaged' "$work/run.err" || fail "a package $cut_or_grown does not say it is damaged"
done
no_temporary_left "a package cut or appended to"

# ---- Folders typed relative, joined to their option, and the quiet run ----
printf '\nTyped/Chart\ns\n\n' >"$work/answers"
(cd "$work/elsewhere" && as_user sh "$run" <"$work/answers" >"$work/run.out" 2>"$work/run.err") ||
  fail "a folder typed on the folder page: $(cat "$work/run.err")"
[ -f "$work/elsewhere/Typed/Chart/readme.txt" ] ||
  fail "a folder typed relative on the folder page does not name the folder the package was started in"
(cd "$work/elsewhere" && as_user sh "$run" --unattended --no-shortcut --quiet --dir=Joined/Chart \
  </dev/null >"$work/run.out" 2>"$work/run.err") || fail "--dir=FOLDER --quiet: $(cat "$work/run.err")"
[ -f "$work/elsewhere/Joined/Chart/readme.txt" ] || fail "--dir=Joined/Chart did not install there"
grep -q 'application has been installed' "$work/run.out" || fail "--quiet does not print the closing text: $(cat "$work/run.out")"
! grep -q '^\[' "$work/run.out" || fail "--quiet printed the pages: $(cat "$work/run.out")"
[ ! -s "$work/run.err" ] || fail "--quiet printed errors of an install that went well: $(cat "$work/run.err")"
for typed in Typed Joined; do
  as_user "$work/elsewhere/$typed/Chart/uninstal.sh" --yes </dev/null >"$work/uninstall.log" 2>&1 ||
    fail "uninstal.sh --yes of $typed/Chart: $(cat "$work/uninstall.log")"
done
no_temporary_left "folders typed relative"

# Waits, a tenth of a second at a time, until the file $1 holds $2 (for at
# most 30 seconds).
wait_for() {
  tries=0
  until grep -q -- "$2" "$1" 2>/dev/null; do
    tries=$((tries + 1))
    [ "$tries" -lt 300 ] || return 1
    sleep 0.1
  done
}

# ---- A folder inside the temporary folder is refused before anything is made ----
before=$(tree "$home")
rm -f "$work/answers" && mkfifo "$work/answers"
env -i -C "$work/elsewhere" HOME="$home" PATH=/usr/bin:/bin TMPDIR="$work/tmp" XDG_RUNTIME_DIR="$work/runtime" \
  sh "$run" <"$work/answers" >"$work/run.out" 2>"$work/run.err" &
package_run=$!
exec 5>"$work/answers"
if wait_for "$work/run.out" 'Welcome'; then
  temporary=$work/tmp/$(ls -A "$work/tmp")
  printf '\n%s/inside\n' "$temporary" >&5
else
  fail "the package never showed its first page: $(cat "$work/run.err")"
fi
exec 5>&-
wait "$package_run"
status=$?
[ "$status" = 1 ] || fail "a folder inside the temporary folder: status $status"
grep -q "lies inside the package's temporary folder" "$work/run.err" ||
  fail "a folder inside the temporary folder is not refused: $(cat "$work/run.err")"
[ "$(tree "$home")" = "$before" ] || fail "a folder inside the temporary folder: the home changed"
no_temporary_left "a folder inside the temporary folder"

# ---- A TERM while the setup runs: the setup ends, then the package, clean ----
rm -f "$work/answers" && mkfifo "$work/answers"
env -i -C "$work/elsewhere" HOME="$home" PATH=/usr/bin:/bin TMPDIR="$work/tmp" XDG_RUNTIME_DIR="$work/runtime" \
  sh "$run" <"$work/answers" >"$work/run.out" 2>"$work/run.err" &
package_run=$!
exec 5>"$work/answers"
wait_for "$work/run.out" 'Welcome' || fail "the package never showed its first page: $(cat "$work/run.err")"
kill -TERM "$package_run"
exec 5>&-
wait "$package_run"
status=$?
[ "$status" = 143 ] || fail "a TERM while the setup runs: status $status, not 143"
no_temporary_left "a TERM while the setup runs"

# ---- The file replaced while it is read: nothing of the other package runs ----
# A zstd that waits, once it is started on the payload, until the file has
# been replaced; the other package has another title and install folder.
mkdir -p "$work/slow-bin" "$work/other-in" "$work/other-out"
cat >"$work/slow-bin/zstd" <<EOF
#!/bin/sh
: >"$work/zstd-started"
while [ ! -e "$work/replaced" ]; do sleep 0.05; done
exec /usr/bin/zstd "\$@"
EOF
chmod +x "$work/slow-bin/zstd"
cp -R "$work/star-chart" "$work/other-in/star-chart"
sed -i -e 's|^apptitle = .*|apptitle = Other Chart|' -e 's|^installpath = .*|installpath = ~/Other Chart|' \
  "$work/other-in/star-chart/setup.ini"
"$setup_pack" --programs "$programs" --output "$work/other-out" "$work/other-in/star-chart" >"$work/pack.log" 2>&1 ||
  fail "setup-pack of the other package: $(cat "$work/pack.log")"
for replace in "cp" "mv"; do
  rm -f "$work/zstd-started" "$work/replaced"
  cp "$run" "$work/replaced.run"
  cp "$work/other-out/star-chart.run" "$work/other.run"
  env -i -C "$work/elsewhere" HOME="$home" PATH="$work/slow-bin:/usr/bin:/bin" TMPDIR="$work/tmp" \
    XDG_RUNTIME_DIR="$work/runtime" sh "$work/replaced.run" --unattended --no-shortcut \
    </dev/null >"$work/run.out" 2>"$work/run.err" &
  package_run=$!
  tries=0
  while [ ! -e "$work/zstd-started" ] && [ "$tries" -lt 300 ]; do tries=$((tries + 1)); sleep 0.1; done
  # cp writes the other package into the same file; mv puts it in its place.
  $replace "$work/other.run" "$work/replaced.run"
  : >"$work/replaced"
  wait "$package_run"
  status=$?
  [ ! -e "$home/Other Chart" ] || fail "replaced with $replace: the other package was installed"
  case $replace in
    cp)
      [ "$status" = 1 ] || fail "overwritten while it is read: status $status"
      grep -q damaged "$work/run.err" || fail "overwritten while it is read: $(cat "$work/run.err")"
      [ ! -e "$home/Apps/Star Chart" ] || fail "overwritten while it is read: the package was installed"
      ;;
    mv)
      [ "$status" = 0 ] || fail "renamed over while it is read: status $status: $(cat "$work/run.err")"
      [ -f "$home/Apps/Star Chart/readme.txt" ] || fail "renamed over while it is read: the package was not installed"
      as_user "$home/Apps/Star Chart/uninstal.sh" --yes </dev/null >"$work/uninstall.log" 2>&1 ||
        fail "uninstal.sh --yes after the rename: $(cat "$work/uninstall.log")"
      ;;
  esac
  no_temporary_left "replaced with $replace while it is read"
done

# A TERM while the payload is unpacked ends the package once the unpacking
# has ended, with nothing installed.
rm -f "$work/zstd-started" "$work/replaced"
env -i -C "$work/elsewhere" HOME="$home" PATH="$work/slow-bin:/usr/bin:/bin" TMPDIR="$work/tmp" \
  XDG_RUNTIME_DIR="$work/runtime" sh "$run" --unattended --no-shortcut </dev/null >"$work/run.out" 2>"$work/run.err" &
package_run=$!
tries=0
while [ ! -e "$work/zstd-started" ] && [ "$tries" -lt 300 ]; do tries=$((tries + 1)); sleep 0.1; done
kill -TERM "$package_run"
: >"$work/replaced"
wait "$package_run"
status=$?
[ "$status" = 143 ] || fail "a TERM while the payload is unpacked: status $status"
[ ! -e "$home/Apps/Star Chart" ] || fail "a TERM while the payload is unpacked: the package was installed"
no_temporary_left "a TERM while the payload is unpacked"

# ---- Without zstd on the machine: the package's own decoder ----
mkdir -p "$work/no-zstd-bin"
for tool in /usr/bin/* /bin/*; do
  case ${tool##*/} in *zstd*) continue ;; esac
  [ -e "$work/no-zstd-bin/${tool##*/}" ] || ln -s "$tool" "$work/no-zstd-bin/${tool##*/}"
done
(cd "$work/elsewhere" && env -i HOME="$home" PATH="$work/no-zstd-bin" TMPDIR="$work/tmp" \
  XDG_RUNTIME_DIR="$work/runtime" sh "$run" --unattended --no-shortcut </dev/null >"$work/run.out" 2>"$work/run.err") ||
  fail "without zstd: $(cat "$work/run.err")"
cmp -s "$home/Apps/Star Chart/data/stars.txt" "$work/star-chart/data/stars.txt" ||
  fail "without zstd, data/stars.txt is not installed as it is"
as_user "$home/Apps/Star Chart/uninstal.sh" --yes </dev/null >"$work/uninstall.log" 2>&1 ||
  fail "uninstal.sh --yes after the install without zstd: $(cat "$work/uninstall.log")"
no_temporary_left "the install without zstd"

# ---- Too little room in the temporary folder: said before anything is unpacked ----
mkdir -p "$work/small"
if mount -t tmpfs -o size=1m tmpfs "$work/small" 2>/dev/null; then
  (cd "$work/elsewhere" && env -i HOME="$home" PATH=/usr/bin:/bin TMPDIR="$work/small" \
    XDG_RUNTIME_DIR="$work/runtime" sh "$run" --unattended </dev/null >"$work/run.out" 2>"$work/run.err")
  status=$?
  [ "$status" = 1 ] || fail "a small TMPDIR: status $status"
  for said in "too little room in $work/small" "MB are free" "TMPDIR"; do
    grep -qF -- "$said" "$work/run.err" || fail "a small TMPDIR does not say '$said': $(cat "$work/run.err")"
  done
  [ "$(wc -l <"$work/run.err")" -le 2 ] || fail "a small TMPDIR: $(cat "$work/run.err")"
  [ -z "$(ls -A "$work/small")" ] || fail "a small TMPDIR: left $(ls -A "$work/small")"
  umount "$work/small"
else
  echo "SKIP: no tmpfs could be mounted: the room check is not tried"
fi

# ---- A temporary folder that cannot be removed: said, and not status 0 ----
if command -v strace >/dev/null 2>&1; then
  (cd "$work/elsewhere" && strace -f -qq -o /dev/null -e trace=unlinkat -e inject=unlinkat:error=EPERM \
    env -i HOME="$home" PATH=/usr/bin:/bin TMPDIR="$work/tmp" sh "$run" --check </dev/null >"$work/run.out" 2>"$work/run.err")
  status=$?
  [ "$status" != 0 ] || fail "a temporary folder that cannot be removed: status 0"
  left=$(ls -A "$work/tmp")
  [ -n "$left" ] && grep -qF "could not remove the temporary folder $work/tmp/$left" "$work/run.err" ||
    fail "a temporary folder that cannot be removed is not named: $(cat "$work/run.err")"
  rm -rf "$work/tmp" && mkdir "$work/tmp"
else
  echo "SKIP: strace is not installed: a temporary folder that cannot be removed is not tried"
fi

# ---- The package's own options ----
run_package --help || fail "--help: status $?"
for option in --check --list --extract --unattended --dir; do
  grep -q -- "$option" "$work/run.out" || fail "--help does not name $option"
done
no_temporary_left "--help"
run_package --list || fail "--list: $(cat "$work/run.err")"
grep -qE "^ +$(wc -c <"$work/star-chart/data/stars.txt")  star-chart/data/stars.txt$" "$work/run.out" ||
  fail "--list does not show data/stars.txt with its size: $(cat "$work/run.out")"
for arguments in "--check x" "--list x" "--extract" "--extract a b"; do
  run_package $arguments
  status=$?
  [ "$status" = 2 ] || fail "$arguments: status $status, not 2"
done
no_temporary_left "the package's own options"


# ---- Folders that setup-pack refuses, making nothing ----
refused() {
  rm -rf "$work/refused-out"
  mkdir -p "$work/refused-out"
  "$setup_pack" --programs "$programs" --output "$work/refused-out" "$@" >"$work/pack.log" 2>&1 &&
    fail "setup-pack $*: status 0"
  [ -z "$(ls -A "$work/refused-out")" ] || fail "setup-pack $*: made $(ls -A "$work/refused-out")"
}
echo "the author's, not in the package" >"$work/outside.txt"
# Each row: the folder's name, what setup-pack says, and what is done in a
# copy of the package before it is packed.
while IFS='|' read -r case_name expected change; do
  case=$work/cases/$case_name
  rm -rf "$work/cases" && mkdir -p "$work/cases"
  cp -R "$work/star-chart" "$case"
  (cd "$case" && eval "$change") || fail "$case_name: the change failed: $change"
  refused "$case"
  grep -qF -- "$expected" "$work/pack.log" || fail "$case_name ($change): $(cat "$work/pack.log")"
done <<'EOF'
relative|is relative|sed -i 's|^installpath = .*|installpath = installed/Star Chart ; a comment|' setup.ini
relative-dot|is relative|sed -i 's|^installpath = .*|installpath = ./here|' setup.ini
relative-up|is relative|sed -i 's|^installpath = .*|installpath = ../up|' setup.ini
relative-fix|or pack with --installpath '~/Star Chart'|sed -i 's|^installpath = .*|installpath = installed/Star Chart|' setup.ini
relative-bom|is relative|{ printf '\357\273\277installpath = installed\r\n'; grep -v '^installpath' setup.ini; } >x && mv x setup.ini
relative-upper|is relative|sed 's|^installpath = .*|installpath = installed|' setup.ini >SETUP.INI && rm setup.ini
no-ini|has no setup.ini|rm setup.ini
too-many|more than 100 file lines|for i in $(seq 101); do echo "file = readme.txt"; done >>setup.ini
missing|file = missing.txt: |echo 'file = missing.txt' >>setup.ini
missing-folder|file = maps\: |echo 'file = maps\' >>setup.ini
absolute|whose name the setup refuses|echo "file = $work/outside.txt" >>setup.ini
climbing|whose name the setup refuses|echo 'file = data\..\..\outside.txt' >>setup.ini
drive|whose name the setup refuses|echo 'file = C:\chart.txt' >>setup.ini
no-name|whose name the setup refuses|echo 'file = ,,' >>setup.ini
dangling|notes.txt cannot be read|ln -s nowhere.txt notes.txt && echo 'file = notes.txt' >>setup.ini
link-out|notes.txt leads out of|ln -s "$work/outside.txt" notes.txt
link-out-relative|notes.txt leads out of|ln -s ../../outside.txt notes.txt
link-out-climbing|notes.txt leads out of|ln -s data/../../../outside.txt notes.txt
bad name|names the package|:
EOF
rm -rf "$work/cases"
refused --installpath "$(printf 'a\nb')" "$work/star-chart"
grep -q "a line break" "$work/pack.log" || fail "--installpath with a line break: $(cat "$work/pack.log")"

# What is taken: a link inside the folder, SETUP.INI, and the example itself
# with an install folder below the home folder, packed without a change to it.
cp -R "$work/star-chart" "$work/linked"
ln -s data/stars.txt "$work/linked/stars.txt"
"$setup_pack" --programs "$programs" --output "$work/linked-out" "$work/linked" >"$work/pack.log" 2>&1 ||
  fail "a link inside the folder is refused: $(cat "$work/pack.log")"
rm -rf "$work/linked" "$work/linked-out"
# A file line that names a folder: packed, its whole tree installed, and
# the uninstall leaves the home as it was.
cp -R "$work/star-chart" "$work/tree"
mkdir -p "$work/tree/data/deep/empty"
echo "Deneb" >"$work/tree/data/deep/more.txt"
sed -i 's|^file = data.*|file = data\\|' "$work/tree/setup.ini"
"$setup_pack" --programs "$programs" --output "$work/tree-out" "$work/tree" >"$work/pack.log" 2>&1 ||
  fail "a folder line is refused: $(cat "$work/pack.log")"
home_before=$(cd "$home" && find . | LC_ALL=C sort)
run=$work/tree-out/tree.run
run_package --unattended --no-shortcut || fail "the package with a folder line: $(cat "$work/run.err")"
for file in data/stars.txt data/deep/more.txt; do
  cmp -s "$home/Apps/Star Chart/$file" "$work/tree/$file" || fail "the folder line did not install $file"
done
[ -d "$home/Apps/Star Chart/data/deep/empty" ] || fail "the folder line did not install the empty folder"
as_user "$home/Apps/Star Chart/uninstal.sh" --yes </dev/null >"$work/uninstall.log" 2>&1 ||
  fail "uninstal.sh --yes after a folder line: $(cat "$work/uninstall.log")"
[ "$(cd "$home" && find . | LC_ALL=C sort)" = "$home_before" ] ||
  fail "the uninstall of a folder line left the home changed: $(cd "$home" && find . | LC_ALL=C sort)"
rm -rf "$work/tree" "$work/tree-out"
cp -R "$work/star-chart" "$work/upper"
mv "$work/upper/setup.ini" "$work/upper/SETUP.INI"
"$setup_pack" --programs "$programs" --output "$work/upper-out" "$work/upper" >"$work/pack.log" 2>&1 ||
  fail "a package folder with SETUP.INI is refused: $(cat "$work/pack.log")"
rm -rf "$work/upper" "$work/upper-out"
mkdir -p "$work/example"
cp -R "$example" "$work/example/star-chart"
before=$(tree_sums "$work/example")
"$setup_pack" --programs "$programs" --output "$work/example-out" --installpath '~/Star Chart' \
  "$work/example/star-chart" >"$work/pack.log" 2>&1 || fail "the example with --installpath: $(cat "$work/pack.log")"
[ "$(tree_sums "$work/example")" = "$before" ] || fail "packing the example with --installpath changed it"
run=$work/example-out/star-chart.run
run_package --unattended --no-shortcut || fail "the example packed with --installpath: $(cat "$work/run.err")"
[ -f "$home/Star Chart/readme.txt" ] || fail "the example packed with --installpath did not install into ~/Star Chart"
as_user "$home/Star Chart/uninstal.sh" --yes </dev/null >"$work/uninstall.log" 2>&1 ||
  fail "uninstal.sh --yes of the example: $(cat "$work/uninstall.log")"

[ "$failed" = 0 ] || exit 1
echo "the setup package installs, uninstalls and refuses a damaged copy"
