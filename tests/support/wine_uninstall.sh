# Sourced by the end-to-end scripts that uninstall under Wine
# (scripts/wine-test). Wine's cmd holds a running batch file open to its
# end (Windows' cmd reads it line by line), so the install folder that
# holds uninstal.bat stays in the batch file's run, with the setup log
# kept; the uninstaller's line that the summary gives then removes it, as
# a second run on Windows would.
#
#   run_uninstal_bat FOLDER OUTPUT   FOLDER's uninstal.bat (FOLDER a Linux
#       path) run by Wine's cmd, answering yes; its output into OUTPUT
#   finish_uninstall FOLDER TITLE OUTPUT   where FOLDER stayed, the
#       uninstaller beside the logs run again on TITLE's log, its output
#       added to OUTPUT

run_uninstal_bat() {
  wine cmd /c "$(winepath -w "$1/uninstal.bat")" --yes >"$2" 2>&1
}

finish_uninstall() {
  [[ -e $1 ]] || return 0
  local uninstaller
  uninstaller=$(winepath -u "$(wine cmd /c 'echo %LOCALAPPDATA%' 2>/dev/null | tr -d '\r')")/UnInstal/uninstal.exe
  wine "$(winepath -w "$uninstaller")" --yes -- "UnInstal\\$2.log" >>"$3" 2>&1
}
