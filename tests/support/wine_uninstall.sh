# Sourced by the end-to-end scripts that uninstall under Wine
# (scripts/wine-test). Wine's cmd holds a running batch file open to its
# end (Windows' cmd reads it line by line), and no running program's file
# can be removed: the uninstaller leaves a helper that removes uninstal.bat,
# its own copy and the folders that held them once both have ended.
#
#   run_uninstal_bat FOLDER OUTPUT   FOLDER's uninstal.bat (FOLDER a Linux
#       path) run by Wine's cmd, answering yes; its output into OUTPUT;
#       returns the uninstaller's status when the helper has ended too
#   finish_uninstall FOLDER TITLE OUTPUT   where FOLDER stayed, the
#       uninstaller beside the logs run again on TITLE's log, its output
#       added to OUTPUT

run_uninstal_bat() {
  local status=0
  wine cmd /c "$(winepath -w "$1/uninstal.bat")" --yes >"$2" 2>&1 || status=$?
  wineserver -w
  return "$status"
}

finish_uninstall() {
  [[ -e $1 ]] || return 0
  local uninstaller
  uninstaller=$(winepath -u "$(wine cmd /c 'echo %LOCALAPPDATA%' 2>/dev/null | tr -d '\r')")/UnInstal/uninstal.exe
  wine "$(winepath -w "$uninstaller")" --yes -- "UnInstal\\$2.log" >>"$3" 2>&1
}
