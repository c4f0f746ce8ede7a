#!/usr/bin/env bash
# The programs as built, shipped in a setup package or installed find their
# libraries where the system keeps them: none carries a search path of its
# own (RPATH or RUNPATH). An empty entry in one, as the build would give
# them, makes the loader look in the current folder first, so a library
# left there would be loaded in place of the system's.
#   library_path_test.sh PROGRAM...
set -u
if ! command -v readelf >/dev/null; then
  echo "SKIPPED: readelf (binutils) is missing"
  exit 77
fi
failures=0
for program in "$@"; do
  paths=$(readelf -d "$program" | grep -E '\((RPATH|RUNPATH)\)')
  if [[ -n $paths ]]; then
    echo "FAIL: $program has a library search path: $paths" >&2
    failures=$((failures + 1))
  fi
done
[[ $failures -eq 0 ]] && echo "$# programs carry no library search path"
exit $((failures > 0))
