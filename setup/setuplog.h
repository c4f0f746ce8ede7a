// The setup log, which lists every folder and file the setup created, and
// the uninstall script that starts the uninstaller with it. The operations
// are members of SETUP_TYPE (setup/setupconfig.h).
#pragma once

// The folder below the Windows folder that holds the setup logs.
constexpr const char* SETUP_LOG_FOLDER = "UnInstal";
// The script written into the install folder.
constexpr const char* UNINSTALL_SCRIPT = "uninstal.sh";
// The uninstaller, taken from the package (or the toolset) and copied next
// to the log.
constexpr const char* UNINSTALLER = "uninstal";
// The uninstaller's window, a part it loads only when it shows one; copied
// with it when it lies beside it.
constexpr const char* UNINSTALLER_WINDOW = "uninstal-window.so";

// The log's lines, which the uninstaller reads back: the comment line
// LOG_HEADER_START <title> LOG_HEADER_END, then "key=value" entries.
constexpr const char* LOG_HEADER_START = "; Setup log file for ";
constexpr const char* LOG_HEADER_END = ".  Required for the uninstall.";
constexpr const char* LOG_KEY_TITLE = "AppTitle";
constexpr const char* LOG_KEY_EMAIL = "EMail";
constexpr const char* LOG_KEY_FOLDER = "MkDir";  // a folder the setup created
constexpr const char* LOG_KEY_FILE = "MkFile";   // a file the setup created
