#!/bin/sh
# compile_resource_scripts.sh WINDRES FOLDER PROGRAM...: compiles each
# PROGRAM.rc of FOLDER with windres, as the Windows build does, and checks
# that each program's manifest is well-formed XML and that the compiled
# resources hold what the script names (menu, accelerators, icons, version).
set -eu
windres=$1
folder=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for program in "$@"; do
  "$windres" -O res -i "$folder/$program.rc" -o "$work/$program.res"
  python3 -c 'import sys, xml.dom.minidom; xml.dom.minidom.parse(sys.argv[1])' "$folder/$program.exe.manifest"
  # windres reads its own output back as a script: the resource types it holds.
  "$windres" -i "$work/$program.res" -o "$work/$program.back.rc"
  for kind in MANIFEST ICON; do
    grep -q "$kind" "$work/$program.back.rc" || { echo "$program.rc: no $kind resource"; exit 1; }
  done
done
grep -q "MENUEX\|MENU" "$work/kestrel.back.rc" || { echo "kestrel.rc: no menu"; exit 1; }
grep -q "ACCELERATORS" "$work/kestrel.back.rc" || { echo "kestrel.rc: no accelerators"; exit 1; }
grep -q "VERSIONINFO" "$work/setup.back.rc" || { echo "setup.rc: no version block"; exit 1; }
echo "resource scripts compiled: $*"
