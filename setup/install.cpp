#include "setup/install.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "lib/fileutil.h"
#include "lib/generr.h"
#include "lib/genstrin.h"
#include "platform/dirs.h"
#include "platform/filecopy.h"
#include "setup/setuperr.h"
#include "setup/setuplog.h"

namespace {

// A configuration written on Windows separates folders with '\'.
std::string native_file_name(const char* filename) {
  std::string name = filename != nullptr ? filename : "";
  std::replace(name.begin(), name.end(), '\\', PATH_SEPARATOR);
  return name;
}

}  // namespace

// ---- Install state ---------------------------------------------------------

SETUPFILE_TYPE* SETUP_TYPE::get_cur_file() const {
  if (cur_file < 0 || cur_file >= num_files) return nullptr;
  return files[cur_file];
}

bool SETUP_TYPE::is_installing() const { return cur_file != -1; }

int SETUP_TYPE::get_percent_done() const {
  if (cur_file == -1 || num_files <= 0) return 0;
  return (cur_file + 1) * 100 / num_files;
}

std::string SETUP_TYPE::dest_path() const {
  const SETUPFILE_TYPE* file = get_cur_file();
  if (file == nullptr) return std::string();
  // The install folder as configured: no "c:\" stands in for a missing one.
  const char* base = install_path;
  if (file->path_type == PATH_WINDOWS) base = windows_dir;
  if (file->path_type == PATH_WINSYS) base = system_dir;
  if (base == nullptr) return std::string();
  return base + native_file_name(file->filename);
}

void SETUP_TYPE::get_dest_path(char* buffer, unsigned size) const {
  if (buffer == nullptr || size == 0) return;
  safe_strncpy(buffer, dest_path().c_str(), size - 1);
}

bool SETUP_TYPE::next_file() {
  if (cur_file == -1) return false;
  ++cur_file;
  if (cur_file < num_files) return true;
  cur_file = -1;
  return false;
}

// ---- Folders ---------------------------------------------------------------

bool SETUP_TYPE::create_path(const char* path) {
  if (path == nullptr || *path == '\0') {
    error_code = ERR_NULL_POINTER;
    return false;
  }
  // Each folder made along the way is logged, so that the uninstaller
  // removes it; folders that were there already are not.
  if (!make_path(path, [this](const char* folder) { write_log_entry("MkDir", folder); })) {
    error_code = SETUP_ERR_MAKE_DIR;
    return false;
  }
  return true;
}

bool SETUP_TYPE::start_install() {
  if (!create_path(get_install_path())) return false;
  if (windows_dir == nullptr || !dir_exists(windows_dir)) {
    error_code = SETUP_ERR_WINDOWS_PATH;
    return false;
  }
  if (system_dir == nullptr || !dir_exists(system_dir)) {
    error_code = SETUP_ERR_SYSTEM_PATH;
    return false;
  }
  // With no file to install there is no first file, and no run.
  cur_file = num_files > 0 ? 0 : -1;
  return true;
}

// ---- Files -----------------------------------------------------------------

bool SETUP_TYPE::install_file() {
  const SETUPFILE_TYPE* file = get_cur_file();
  if (file == nullptr) return true;
  std::string destination = dest_path();
  if (file_exists(destination.c_str())) {
    // The size alone tells an installed copy from another version.
    std::string source = native_file_name(file->filename);
    if (get_filesize(source.c_str()) != get_filesize(destination.c_str())) {
      error_code = SETUP_ERR_OTHER_VERSION;
      return false;
    }
  } else if (!copy_setup_file(destination.c_str())) {
    return false;
  }
  next_file();
  return true;
}

bool SETUP_TYPE::copy_setup_file(const char* destination) {
  const SETUPFILE_TYPE* file = get_cur_file();
  if (file == nullptr) {
    error_code = ERR_NULL_POINTER;
    return false;
  }
  std::string target = destination != nullptr ? destination : dest_path();
  // A file name with folders in it ("data\stars.dat") needs them below its
  // destination folder.
  std::string folder = target.substr(0, target.rfind(PATH_SEPARATOR) + 1);
  if (!folder.empty() && !create_path(folder.c_str())) return false;
  std::string source = native_file_name(file->filename);
  if (!copy_file_keeping_mode(source.c_str(), target.c_str()) ||
      !file_exists(target.c_str())) {
    error_code = SETUP_ERR_COPY;
    return false;
  }
  write_log_entry("MkFile", target.c_str());
  return true;
}

// ---- The run ---------------------------------------------------------------

namespace {

install_result failure(install_outcome outcome, std::string detail) {
  return {outcome, error_code, std::move(detail)};
}

install_result file_failure(const SETUP_TYPE& setup) {
  const SETUPFILE_TYPE* file = setup.get_cur_file();
  return failure(install_outcome::file_failed,
                 std::string("Error installing file '") +
                     (file != nullptr ? file->filename : "") + "'!");
}

std::string position_text(const SETUP_TYPE& setup) {
  char text[64];
  std::snprintf(text, sizeof text, "File %d of %d (%d%% Complete)",
                static_cast<int>(setup.cur_file + 1), static_cast<int>(setup.num_files),
                setup.get_percent_done());
  return text;
}

}  // namespace

install_result run_install(SETUP_TYPE& setup, install_frontend& frontend) {
  // Without a log the setup goes on; the script then names the log that is
  // missing.
  char log_name[SETUP_LOG_NAME_SIZE] = "";
  setup.open_setup_log(log_name, sizeof log_name);
  if (!setup.start_install())
    return failure(install_outcome::setup_failed, "Error installing application!");
  setup.write_uninstall(log_name);

  while (setup.is_installing()) {
    std::string destination = setup.dest_path();
    frontend.show_progress(position_text(setup).c_str(), destination.c_str());
    if (frontend.cancel_confirmed()) return {install_outcome::cancelled, 0, {}};
    if (setup.install_file()) continue;
    if (error_code != SETUP_ERR_OTHER_VERSION) return file_failure(setup);
    switch (frontend.ask_overwrite(destination.c_str())) {
      case overwrite_answer::overwrite:
        if (!setup.copy_setup_file(nullptr)) return file_failure(setup);
        break;
      case overwrite_answer::skip:
        break;
      case overwrite_answer::abort:
        return {install_outcome::aborted, 0, {}};
    }
    setup.next_file();
  }
  return {};
}
