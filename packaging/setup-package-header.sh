#!/bin/sh
# @NAME@: a setup package. Its lines up to the payload are this script; the
# rest is a gzip-compressed tar of the package folder (setup.ini, its files,
# setup-cli, uninstal and, where it was made with windows, setup).
#
#   sh @NAME@.run [ARGUMENT...]  checks the payload, unpacks it into a
#                                temporary folder and runs the setup there,
#                                in a window when a display and Qt 6 are
#                                there, else in the terminal, with the
#                                ARGUMENTs; ends with the setup's status
#   sh @NAME@.run --check        only checks the payload
#   sh @NAME@.run --extract DIR  only checks it and unpacks it into DIR
#
# A payload whose size or SHA-256 differs from the ones below is refused
# before anything is made, with status 1.
set -u
name='@NAME@'
payload_sha256='@SHA256@'
payload_bytes=@PAYLOAD_BYTES@
header_lines=@HEADER_LINES@
package=$0

say() { printf '%s: %s\n' "$name" "$*" >&2; }
done_saying() { printf '%s: %s\n' "$name" "$*"; }

payload() { tail -n +"$((header_lines + 1))" "$package"; }

check_payload() {
  if ! command -v sha256sum >/dev/null 2>&1; then
    say "sha256sum is needed to check the package (GNU coreutils)"
    return 1
  fi
  if [ ! -r "$package" ]; then
    say "cannot read the package $package"
    return 1
  fi
  bytes=$(payload | wc -c | tr -d ' ')
  if [ "$bytes" != "$payload_bytes" ]; then
    say "the package is damaged: its payload has $bytes bytes instead of $payload_bytes"
    return 1
  fi
  sum=$(payload | sha256sum | cut -d ' ' -f 1)
  if [ "$sum" != "$payload_sha256" ]; then
    say "the package is damaged: its payload's SHA-256 is $sum instead of $payload_sha256"
    return 1
  fi
}

unpack_into() {
  mkdir -p -- "$1" || return 1
  payload | gzip -dc | tar -xf - -C "$1" || {
    say "cannot unpack the package into $1"
    return 1
  }
}

case ${1-} in
  --check)
    check_payload || exit 1
    done_saying "the package is whole"
    exit 0
    ;;
  --extract)
    if [ $# -ne 2 ]; then
      say "--extract needs one folder: sh $package --extract DIR"
      exit 2
    fi
    check_payload || exit 1
    unpack_into "$2" || exit 1
    done_saying "unpacked into $2"
    exit 0
    ;;
esac

check_payload || exit 1

here=$(pwd)
# The setup runs in the package's folder: it looks for setup.ini in the
# current folder before its own, so a setup.ini in the folder the package
# was started in would otherwise be taken instead of the package's. Folders
# given relative to that folder are made absolute first, so that they keep
# meaning the same place; a leading ~ (and, for the install folder, a drive
# such as C:) the setup itself puts below the home folder, and an empty one
# is the setup's to read (for --dir: the configured folder). The shortcut
# folder is below the Programs folder and is passed on as it is.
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
takes_folder=
for argument do
  shift
  case $takes_folder:$argument in
    dir:[A-Za-z]:*) ;;
    config:* | dir:*) argument=$(absolute "$argument") ;;
  esac
  case $argument in
    --config) takes_folder=config ;;
    --dir) takes_folder=dir ;;
    *) takes_folder= ;;
  esac
  set -- "$@" "$argument"
done

folder=$(mktemp -d "${TMPDIR:-/tmp}/$name.XXXXXX") || {
  say "cannot make a temporary folder in ${TMPDIR:-/tmp}"
  exit 1
}
trap 'rm -rf "$folder"' EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
unpack_into "$folder" || exit 1

program=setup-cli
if [ -n "${DISPLAY-}${WAYLAND_DISPLAY-}" ] && [ -x "$folder/setup" ] &&
  "$folder/setup" --version >/dev/null 2>&1 </dev/null; then
  program=setup
fi
cd "$folder" || exit 1
# The setup answers Ctrl-C itself; this script only waits for its end.
trap ':' HUP INT TERM
"./$program" "$@"
status=$?
cd "$here" 2>/dev/null || cd /
exit "$status"
