// The application's shortcut: a freedesktop desktop entry "Title.desktop"
// in a folder below the Programs folder.
#pragma once

#include <string>

#include "setup/engine/install_run.h"
#include "setup/engine/setup_config.h"
#include "setup/engine/setup_log.h"

// The file name suffix of a shortcut.
constexpr const char* SHORTCUT_SUFFIX = ".desktop";

// The desktop entry of a shortcut to target, which starts in working_dir;
// a folder as the target is opened with the desktop's file manager.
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
