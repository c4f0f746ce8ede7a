// The savegame type registered with the desktop, so that a file manager
// names ".sav" files "Redguard Savegame" and opens them with the editor: a
// shared-mime-info package and the editor's desktop entry below the user's
// data folder ($XDG_DATA_HOME, or ~/.local/share). The editor refreshes the
// registration at every start. On Windows (shell_registration_windows.cpp)
// the same two calls register ".sav" as "Kestrel.Document" below
// HKEY_CURRENT_USER\Software\Classes instead, per user, and the files and
// folders below are Linux's alone.
#pragma once

#include <string>
#include <vector>

#include "platform/process.h"

constexpr char SAVEGAME_MIME_TYPE[] = "application/x-kestrel-document";
constexpr char SAVEGAME_TYPE_NAME[] = "Redguard Savegame";
constexpr char SAVEGAME_GLOB[] = "*.sav";
constexpr char EDITOR_ICON_NAME[] = "kestrel";
// The most seconds one cache updater may run before it is ended.
constexpr int CACHE_REFRESH_SECONDS = 10;

// The sizes in pixels of the editor's icon in the user's icon theme.
constexpr int EDITOR_ICON_SIZES[] = {48, 128};

// One picture of the editor's icon, which the editor draws and writes.
struct editor_icon_file {
  int size;          // width and height in pixels
  std::string path;  // <data>/icons/hicolor/<size>x<size>/apps/kestrel.png
};

// The files of the registration and the folders whose caches list them.
struct shell_registration_files {
  std::string mime_folder;          // <data>/mime
  std::string mime_package;         // <data>/mime/packages/kestrel.xml
  std::string applications_folder;  // <data>/applications
  std::string desktop_entry;        // <data>/applications/kestrel.desktop
  std::vector<editor_icon_file> icons;  // one per EDITOR_ICON_SIZES
};

// Below the user's data folder; every text empty when there is none.
shell_registration_files shell_registration_paths();

// The shared-mime-info package of the savegame type.
std::string savegame_mime_package();

// The editor's desktop entry; Exec starts editor_path with the file.
std::string editor_desktop_entry(const std::string& editor_path);

struct shell_registration_result {
  bool ok = false;
  bool changed = false;  // a file was written or removed
  std::string problem;   // what failed, for a message
};

// The system's data folder ($XDG_DATA_DIRS, else /usr/local/share and
// /usr/share) whose desktop entry and savegame type already register
// editor_path, as a package installs them; empty when none does. A copy in
// the user's data folder would only hide the system's, so the editor's
// start writes none then.
std::string system_registration_folder(const std::string& editor_path);

// Writes both files, each only when its content differs (through a
// temporary file renamed into place), then refreshes the desktop's caches
// with update-mime-database and update-desktop-database where those
// programs and folders exist, each for at most time_limit seconds. The
// updaters' failures are ignored; with run_mode::background nothing waits
// for them, so a program's start is not held up.
shell_registration_result register_shell_type(const std::string& editor_path, run_mode refresh,
                                              int time_limit = CACHE_REFRESH_SECONDS);

// Where the registration is kept, for people: the two files on Linux, the
// two keys on Windows.
std::string shell_registration_place();

// Removes the two files and the editor's icons (where they are) and
// refreshes the caches.
shell_registration_result unregister_shell_type(run_mode refresh,
                                                int time_limit = CACHE_REFRESH_SECONDS);
