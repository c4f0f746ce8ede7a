#!/bin/sh
# man_page_test.sh PROGRAM PAGE: every option (--name) and every command
# word of the usage lines that PROGRAM --help shows has an entry of its own
# in the manual page PAGE (an indented line that starts with it, as a
# tagged paragraph renders), and man renders the page without a warning.
# A new option in --help fails this until the page describes it.
set -u
program=$1
page=$2
name=$(basename "$program")
if ! command -v man >/dev/null 2>&1; then
  echo "SKIP: man is not installed (scripts/bootstrap installs man-db)"
  exit 77
fi

help=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen "$program" --help) || {
  echo "$name --help failed"
  exit 1
}
warnings=$(LC_ALL=C MANWIDTH=250 man --warnings -l "$page" 2>&1 >/dev/null)
if [ -n "$warnings" ]; then
  echo "man warns about $page:"
  echo "$warnings"
  exit 1
fi
rendered=$(LC_ALL=C MANWIDTH=250 man -l "$page") || {
  echo "man cannot render $page"
  exit 1
}

options=$(printf '%s\n' "$help" | grep -oE -- '--[A-Za-z0-9][A-Za-z0-9-]*' | sort -u)
# The usage lines run from "Usage:" to the first blank line. A command is a
# word in lower case right after the program's name or after a free-standing
# "|" ("kestrel-cli where | saves"); FILE, [total=N] and an option's values
# ("[--overwrite skip|overwrite]") are no commands.
commands=$(printf '%s\n' "$help" | sed -n '/^Usage:/,/^$/p' | sed 's/^Usage://' |
  awk -v program="$name" '{
    for (i = 2; i <= NF; i++)
      if (($(i - 1) == program || $(i - 1) == "|") && $i ~ /^[a-z][a-z-]*$/) print $i
  }' | sort -u)
if [ -z "$options" ]; then
  echo "$name --help shows no option; is this its help?"
  printf '%s\n' "$help"
  exit 1
fi

missing=""
for word in $options $commands; do
  if ! printf '%s\n' "$rendered" | grep -qE -- "^[[:space:]]+${word}([[:space:]]|$)"; then
    missing="$missing $word"
  fi
done
if [ -n "$missing" ]; then
  echo "$(basename "$page") has no entry for:$missing"
  echo "($name --help shows them; add a .TP paragraph for each to man/$(basename "$page").in)"
  exit 1
fi
echo "$(basename "$page"): an entry for each of" $options $commands
