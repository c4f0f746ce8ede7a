#!/bin/sh
header_sha256=@HEADER_SHA256@
# @NAME@: a setup package. This script is followed by the package's own
# zstd decoder (gzip-compressed, for a machine without zstd) and the payload,
# a zstd-compressed tar of the folder @NAME@/ (setup.ini, its files,
# setup-cli, uninstal and, where it was made with windows, setup).
#
# The file is read once, through one open descriptor: the header, the
# decoder and the payload are checked against the SHA-256 sums here while
# the payload is unpacked into a private temporary folder, and nothing in it
# starts unless every sum and the size match. The line above, the sum of
# this header without that line, covers every other line here.
#
# The whole script is one function, read by sh before any of it runs, so
# that a file put in this one's place cannot change what runs.
main() {
set -u
name='@NAME@'
header_bytes=@HEADER_BYTES@
decoder_bytes=@DECODER_BYTES@
decoder_sha256=@DECODER_SHA256@
payload_bytes=@PAYLOAD_BYTES@
payload_sha256=@PAYLOAD_SHA256@
unpacked_bytes=@UNPACKED_BYTES@
package=$0
# Opened first of all: all that is read from here on comes from the file sh
# is reading this script from, or the sums fail. (sh ends at once when exec
# cannot open a file, so that is asked first.)
readable=
if [ -f "$package" ] && [ -r "$package" ]; then
  exec 3<"$package"
  readable=yes
fi

say() { printf '%s: %s\n' "$name" "$*" >&2; }

usage() {
  cat <<'EOF_PACKAGE_HELP'
Usage: sh @NAME@.run [SETUP ARGUMENT...]
       sh @NAME@.run --check | --list | --extract DIR | --help

Installs @NAME@: checks the file, unpacks it into a temporary folder and runs
the setup there, in a window when a display and Qt 6 are there, else in the
terminal, with the SETUP ARGUMENTs; ends with the setup's exit status.

  --check          only checks the file
  --list           checks the file and lists the files in it with their sizes
  --extract DIR    checks the file and unpacks it into DIR (new, or empty)
  --help           this text, without unpacking anything

Folders the setup is given relative (--dir, --config, the folder page) are
taken in the folder the file is started in. The temporary folder lies in
$TMPDIR, else /tmp; it is removed at the end, whatever ends the setup.

The setup's own arguments:

EOF_PACKAGE_HELP
  cat <<'EOF_SETUP_HELP'
@SETUP_HELP@
EOF_SETUP_HELP
}

# The hash of standard input, in hex: of a large input through openssl
# where it is there (several times as fast as sha256sum on most processors),
# of a small one through sha256sum, which starts faster.
sha256_of() {
  if [ "$1" = large ] && command -v openssl >/dev/null 2>&1; then
    set -- $(openssl dgst -sha256 -r)
  else
    set -- $(sha256sum)
  fi
  printf '%s\n' "${1-}"
}

# ---- The private temporary folder, gone at every ending ---------------------
work=
cleanup() {
  status=$?
  trap '' HUP INT TERM
  if [ -n "$work" ]; then
    exec 3<&- 4>&-
    rm -rf -- "$work" 2>/dev/null
    if [ -e "$work" ]; then
      say "could not remove the temporary folder $work: remove it yourself"
      [ "$status" != 0 ] || status=1
    fi
  fi
  exit "$status"
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

make_work_folder() {
  work=$(mktemp -d "$1/.$name.XXXXXX" 2>/dev/null) || {
    work=
    say "cannot make a temporary folder in $1${2:+ ($2)}"
    exit 1
  }
}

# Before anything is unpacked: the room the unpacked package needs in the
# work folder, with a megabyte to spare.
# The KiB free in folder $1: the fourth field of df's second line, after
# the seven words of its first.
free_kib_in() {
  set -- $(df -Pk -- "$1" 2>/dev/null)
  printf '%s' "${11-}"
}

check_room() {
  free_kib=$(free_kib_in "$work")
  case $free_kib in '' | *[!0-9]*) return 0 ;; esac
  needed_kib=$(((unpacked_bytes + decoder_bytes) / 1024 + 1024))
  if [ "$free_kib" -lt "$needed_kib" ]; then
    say "too little room in $1: unpacking needs $((needed_kib / 1024 + 1)) MB there, and $((free_kib / 1024)) MB are free.${2:+ $2}"
    exit 1
  fi
}

damaged() {
  say "the package is damaged: $*"
  exit 1
}

# Reads the file once: the header and the decoder, checked, then the payload
# through tee, into the hash and into $1 (unpack: the tar unpacked into the
# work folder; list: the names and sizes in $work/list). Ends the script
# unless every sum matches.
read_checked() {
  [ -n "$readable" ] || {
    say "cannot read the package $package"
    exit 1
  }
  bytes=$(stat -L -c %s /dev/fd/3 2>/dev/null) || bytes=
  expected=$((header_bytes + decoder_bytes + payload_bytes))
  [ "$bytes" = "$expected" ] || damaged "it has ${bytes:-an unknown number of} bytes instead of $expected"

  head -c "$header_bytes" <&3 >"$work/header" || damaged "its header cannot be read"
  sum=$(sed 2d "$work/header" | sha256_of small)
  [ "$sum" = "$header_sha256" ] || damaged "its header's SHA-256 is $sum instead of $header_sha256"
  head -c "$decoder_bytes" <&3 >"$work/decoder.gz" || damaged "its decoder cannot be read"
  sum=$(sha256_of small <"$work/decoder.gz")
  [ "$sum" = "$decoder_sha256" ] || damaged "its decoder's SHA-256 is $sum instead of $decoder_sha256"
  if command -v zstd >/dev/null 2>&1; then
    decode='zstd -dcq'
  else
    gzip -dc <"$work/decoder.gz" >"$work/unzstd" && chmod 700 "$work/unzstd" || {
      say "cannot unpack the package's zstd decoder into $work"
      exit 1
    }
    decode=$work/unzstd
  fi

  mkfifo "$work/hashed" || {
    say "cannot make a pipe in $work"
    exit 1
  }
  sha256_of large <"$work/hashed" >"$work/payload.sha256" &
  hasher=$!
  exec 4>"$work/hashed"
  case $1 in
    unpack) tee -p /dev/fd/4 <&3 | $decode | tar -xf - -C "$work" 2>"$work/tar.errors" ;;
    list)
      tee -p /dev/fd/4 <&3 | $decode |
        tar -xf - --to-command='printf "%12s  %s\n" "$TAR_SIZE" "$TAR_FILENAME"' \
          >"$work/list" 2>"$work/tar.errors"
      ;;
  esac
  unpacked=$?
  exec 3<&- 4>&-
  wait "$hasher"
  sum=$(cat "$work/payload.sha256")
  [ "$sum" = "$payload_sha256" ] || damaged "its payload's SHA-256 is ${sum:-unknown} instead of $payload_sha256"
  if [ "$unpacked" != 0 ]; then
    say "cannot unpack the package into $work:"
    head -n 3 "$work/tar.errors" >&2
    exit 1
  fi
}

# ---- The package's own options ------------------------------------------------
temporary=${TMPDIR:-/tmp}
for argument do
  [ "$argument" != --help ] || {
    usage
    exit 0
  }
done
case ${1-} in
  --check | --list)
    if [ $# -ne 1 ]; then
      say "$1 takes no other arguments: sh $package $1"
      exit 2
    fi
    make_work_folder "$temporary" "set TMPDIR to a folder you can write"
    read_checked list
    if [ "$1" = --list ]; then
      cat "$work/list"
    else
      printf '%s: %s\n' "$name" "the package is whole"
    fi
    exit 0
    ;;
  --extract | --extract=*)
    case $1 in
      --extract=*) target=${1#--extract=} ;;
      *) target=${2-} ;;
    esac
    if [ -z "$target" ] || { [ "$1" = --extract ] && [ $# -ne 2 ]; } ||
      { [ "$1" != --extract ] && [ $# -ne 1 ]; }; then
      say "--extract needs one folder: sh $package --extract DIR"
      exit 2
    fi
    if [ -e "$target" ] && [ -n "$(ls -A -- "$target" 2>/dev/null)" ]; then
      say "$target is there and not empty: give a new or an empty folder"
      exit 1
    fi
    # Unpacked beside the folder, so that it can be renamed into place once
    # the sums match, and never shows half a package.
    parent=$(dirname -- "$target")
    make_work_folder "$parent"
    check_room "$parent"
    read_checked unpack
    { rmdir -- "$target" 2>/dev/null || [ ! -e "$target" ]; } && mv -- "$work/$name" "$target" || {
      say "cannot move the package into $target"
      exit 1
    }
    printf '%s: %s\n' "$name" "unpacked into $target"
    exit 0
    ;;
esac

make_work_folder "$temporary" "set TMPDIR to a folder you can write"
check_room "$temporary" "Set TMPDIR to a folder with more room: TMPDIR=/var/tmp sh $package"
read_checked unpack
folder=$work/$name

here=$(pwd)
# The setup runs in the package's folder: it looks for setup.ini in the
# current folder before its own, so a setup.ini in the folder the package
# was started in would otherwise be taken instead of the package's. It is
# told that folder, against which it takes the install folder typed or
# given with --dir, and the temporary folder, which it must not install
# into. The other folders given relative are made absolute here; a leading
# ~ is the setup's, and so is an empty one.
SETUP_START_DIR=$here
SETUP_PACKAGE_TEMP_DIR=$work
export SETUP_START_DIR SETUP_PACKAGE_TEMP_DIR
absolute() {
  case $1 in
    '' | /* | '~' | '~/'*) printf '%s' "$1" ;;
    *) printf '%s/%s' "$here" "$1" ;;
  esac
}
for variable in SETUP_WINDOWS_DIR SETUP_SYSTEM_DIR SETUP_PROGRAMS_DIR; do
  eval "value=\${$variable-}"
  if [ -n "$value" ]; then
    value=$(absolute "$value")
    eval "$variable=\$value"
    export "$variable"
  fi
done
config_follows=
for argument do
  shift
  if [ -n "$config_follows" ]; then
    argument=$(absolute "$argument")
  else
    case $argument in
      --config=*) argument=--config=$(absolute "${argument#--config=}") ;;
    esac
  fi
  config_follows=
  [ "$argument" != --config ] || config_follows=yes
  set -- "$@" "$argument"
done

program=setup-cli
if [ -n "${DISPLAY-}${WAYLAND_DISPLAY-}" ] && [ -x "$folder/setup" ] &&
  "$folder/setup" --version >/dev/null 2>&1 </dev/null; then
  program=setup
fi
cd "$folder" || exit 1
# The setup answers Ctrl-C itself. A hang-up or a TERM ends this script
# once the setup has ended (sh waits for it before its traps run), with the
# temporary folder removed.
trap ':' INT
"./$program" "$@"
status=$?
cd / || :
exit "$status"
}
main "$@"; exit $?
