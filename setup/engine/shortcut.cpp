#include "setup/engine/shortcut.h"

#include "lib/fileutil.h"
#include "lib/generr.h"
#include "platform/dirs.h"
#include "platform/filecopy.h"
#include "platform/unnamed_file.h"
#include "setup/engine/setup_errors.h"

shortcut_maker::shortcut_maker(const setup_config& config, install_run& install, setup_log& log)
    : config_(config), install_(install), log_(log) {}

bool shortcut_maker::create_shortcut(const char* folder) {
  if (!install_.create_path(folder)) return false;
  std::string link_file = terminated_path(folder) + config_.title_file_name() + SHORTCUT_SUFFIX;
  if (!create_link(link_file.c_str())) {
    // A log that could not name the shortcut keeps its write error.
    if (!log_.failed()) error_code = SETUP_ERR_SHORTCUT;
    return false;
  }
  return true;
}

bool shortcut_maker::create_link(const char* link_file) {
  if (link_file == nullptr) {
    error_code = ERR_NULL_POINTER;
    return false;
  }
  // With no program named, the shortcut opens the install folder.
  const std::string install = config_.get_install_path();
  const bool opens_folder = *config_.get_exe_name() == '\0';
  // A Comment that repeats the Name tells a launcher nothing: the
  // package's description says what the application does.
  const bool described = config_.app_desc && !config_.app_desc->empty();
  const shortcut_text shortcut{config_.get_app_title(),
                               described ? *config_.app_desc : config_.get_app_title(),
                               install + config_.get_exe_name(), install, opens_folder};
  // Logged once written, before it takes its name, so that no crash leaves
  // an entry that no log names; it takes the place of whatever has its name,
  // a link included, but never a folder's, and a save that failed leaves
  // nothing.
  if (is_directory(link_file)) return false;
  if (!write_shortcut(link_file, shortcut, [&] { return log_.log_made(LOG_KEY_FILE, link_file); }))
    return false;
  install_.note_written(containing_folder(link_file));
  return true;
}
