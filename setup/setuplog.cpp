#include "setup/setuplog.h"

#include <cstdio>
#include <string>
#include <vector>

#include "lib/fileutil.h"
#include "lib/generr.h"
#include "lib/genstrin.h"
#include "platform/dirs.h"
#include "platform/filecopy.h"
#include "platform/filemode.h"
#include "setup/setupconfig.h"
#include "setup/setuperr.h"

namespace {

// The bare name and the letters a to y: 26 names for one title.
constexpr int LOG_NAME_LETTERS = 25;

// A word for the shell that stands for text exactly, whatever it holds.
std::string shell_quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

// The folder part of path, up to and including its last separator.
std::string folder_of(const std::string& path) {
  std::vector<char> folder(path.size() + 1);
  extract_path(folder.data(), path.c_str(), static_cast<unsigned>(folder.size()));
  return folder.data();
}

}  // namespace

bool SETUP_TYPE::open_setup_log(char* log_name, unsigned size) {
  close_setup_log();
  if (log_name == nullptr || size == 0) {
    error_code = ERR_NULL_POINTER;
    return false;
  }
  *log_name = '\0';
  if (windows_dir == nullptr) {
    error_code = SETUP_ERR_WINDOWS_PATH;
    return false;
  }

  std::string relative = std::string(SETUP_LOG_FOLDER) + PATH_SEPARATOR;
  std::string folder = windows_dir + relative;
  bool created_folder = false;
  if (!dir_exists(folder.c_str())) {
    created_folder = make_directory(folder.c_str()) == 0;
    if (!created_folder) {
      folder = windows_dir;
      relative.clear();
    }
  }
  // Until a name is found, the caller holds the folder part alone.
  safe_strncpy(log_name, relative.c_str(), size - 1);

  const std::string title = get_app_title();
  std::string name = title + ".log";
  for (int letter = 0; file_exists((folder + name).c_str()); ++letter) {
    if (letter == LOG_NAME_LETTERS) {
      error_code = SETUP_ERR_LOG_NAME;
      return false;
    }
    name = title + static_cast<char>('a' + letter) + ".log";
  }
  relative += name;
  safe_strncpy(log_name, relative.c_str(), size - 1);

  const std::string log_path = folder + name;
  setup_log = openfile(log_path.c_str(), "wt", false);
  if (setup_log == nullptr) return false;
  std::fprintf(setup_log, "; Setup log file for %s.  Required for the uninstall.\n", title.c_str());
  write_log_entry("AppTitle", title.c_str());
  write_log_entry("EMail", get_app_email());
  if (created_folder) write_log_entry("MkDir", folder.c_str());
  write_log_entry("MkFile", log_path.c_str());
  return true;
}

bool SETUP_TYPE::write_log_entry(const char* key, const char* value) {
  if (key == nullptr || value == nullptr || setup_log == nullptr) {
    error_code = ERR_NULL_POINTER;
    return false;
  }
  // Flushed at once: the log on disk holds every entry even after a fatal
  // error.
  if (std::fprintf(setup_log, "%s=%s\n", key, value) < 0 || std::fflush(setup_log) != 0) {
    error_code = ERR_WRITE_FILE;
    return false;
  }
  return true;
}

void SETUP_TYPE::close_setup_log() {
  if (setup_log != nullptr) std::fclose(setup_log);
  setup_log = nullptr;
}

bool SETUP_TYPE::write_uninstall(const char* log_name) {
  if (log_name == nullptr) {
    error_code = ERR_NULL_POINTER;
    return false;
  }
  if (windows_dir == nullptr) {
    error_code = SETUP_ERR_WINDOWS_PATH;
    return false;
  }
  const std::string log_folder = folder_of(windows_dir + std::string(log_name));
  const std::string uninstaller = log_folder + UNINSTALLER;

  const std::string script_path = std::string(get_install_path()) + UNINSTALL_SCRIPT;
  const std::string script = std::string("#!/bin/sh\n") + "# This file uninstalls the " +
                             get_app_title() +
                             " application.  The uninstallation\n"
                             "# may fail if the setup log has been moved or deleted since the "
                             "setup.\n" +
                             shell_quoted(uninstaller) + " " + shell_quoted(log_name) + "\n";
  // write_textfile fails also when the script came out short; what is there
  // of it is logged all the same, so that the uninstaller removes it.
  bool written = write_textfile(script_path.c_str(), script.c_str());
  if (written || file_exists(script_path.c_str()))
    write_log_entry("MkFile", script_path.c_str());
  if (!written) return false;
  if (!make_executable(script_path.c_str())) {
    error_code = ERR_WRITE_FILE;
    return false;
  }

  if (!file_exists(UNINSTALLER)) return true;
  if (!copy_file_keeping_mode(UNINSTALLER, uninstaller.c_str())) {
    error_code = SETUP_ERR_COPY;
    return false;
  }
  return true;
}
