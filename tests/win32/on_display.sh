#!/bin/sh
# on_display.sh COMMAND...: runs COMMAND (scripts/wine-test and its
# arguments) with the X display that virtual_display.sh made, which wine-test
# otherwise leaves unset.
WINE_TEST_DISPLAY=$DISPLAY exec "$@"
