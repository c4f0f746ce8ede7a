// The application's shortcut in a folder below the Programs folder: a
// freedesktop desktop entry "Title.desktop" on Linux (shortcut_linux.cpp),
// a shell link "Title.lnk" on Windows (shortcut_windows.cpp).
#pragma once

#include <string>

#include "platform/filecopy.h"

#include "setup/engine/install_run.h"
#include "setup/engine/setup_config.h"
#include "setup/engine/setup_log.h"

// The file name suffix of a shortcut.
#ifdef _WIN32
constexpr const char* SHORTCUT_SUFFIX = ".lnk";
#else
constexpr const char* SHORTCUT_SUFFIX = ".desktop";
#endif

// What a shortcut says: its name and comment, the program (or folder) it
// opens and the folder it starts in.
struct shortcut_text {
  std::string title;
  std::string comment;
  std::string target;
  std::string working_dir;
  bool target_is_folder = false;
};

// Writes the shortcut link_file in this system's form, taking the place of
// whatever has its name; false when it could not be written, with nothing
// left under the name.
bool write_shortcut(const std::string& link_file, const shortcut_text& shortcut,
                    const before_naming& naming);

// Linux: the desktop entry of a shortcut to target, which starts in
// working_dir; a folder as the target is opened with the desktop's file
// manager.
std::string desktop_entry_text(const std::string& title, const std::string& comment,
                               const std::string& target, const std::string& working_dir,
                               bool target_is_folder);

class shortcut_maker {
 public:
  // The shortcut to the application config describes; its folders are made
  // by install and everything is logged in log. All three must outlive it.
  shortcut_maker(const setup_config& config, install_run& install, setup_log& log);

  // Creates folder (logged) and the application's desktop entry in it;
  // false with 58, 907 or 906.
  bool create_shortcut(const char* folder);
  // Writes the desktop entry link_file and logs it; false when it could not
  // be written.
  bool create_link(const char* link_file);

 private:
  const setup_config& config_;
  install_run& install_;
  setup_log& log_;
};
