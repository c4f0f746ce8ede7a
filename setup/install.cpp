#include "setup/install.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "lib/fileutil.h"
#include "lib/generr.h"
#include "lib/genstrin.h"
#include "platform/dirs.h"
#include "platform/file_size.h"
#include "platform/filecopy.h"
#include "platform/filemode.h"
#include "platform/special_dirs.h"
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

void SETUP_TYPE::set_copy_progress(copy_progress progress) {
  copy_progress_ = std::move(progress);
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
  // removes it; folders that were there already are not. One that cannot
  // be logged goes again, and the path stops there.
  auto known = [this](const char* folder) { return folder_known(folder); };
  auto made = [this](const char* folder) {
    if (log_made(LOG_KEY_FOLDER, folder)) {
      known_folders_.insert(folder);
      return true;
    }
    remove_made(folder, true);
    return false;
  };
  if (!make_path(path, known, made)) {
    if (!setup_log_failed()) error_code = SETUP_ERR_MAKE_DIR;
    return false;
  }
  return true;
}

// The test of dir_exists (the folder can be entered) without entering it.
bool SETUP_TYPE::folder_known(const char* folder) {
  if (known_folders_.count(folder) != 0) return true;
  if (!is_enterable_directory(folder)) return false;
  known_folders_.insert(folder);
  return true;
}

bool SETUP_TYPE::start_install() {
  // What an earlier install found may have gone since.
  known_folders_.clear();
  if (!create_path(get_install_path())) return false;
  if (windows_dir == nullptr || !folder_known(windows_dir)) {
    error_code = SETUP_ERR_WINDOWS_PATH;
    return false;
  }
  if (system_dir == nullptr || !folder_known(system_dir)) {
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
  // One look at each side tells whether a file is there and its size.
  std::string source = package_file(native_file_name(file->filename));
  const file_presence from = probe_file(source.c_str());
  // Nothing at the destination can make up for a missing source.
  if (!from.exists) {
    error_code = SETUP_ERR_COPY;
    return false;
  }
  std::string destination = dest_path();
  const file_presence to = probe_file(destination.c_str());
  if (to.exists) {
    // The size alone, in full, tells an installed copy from another version.
    // A symbolic link is never this install's copy, whatever it points at:
    // it is another version, which Overwrite replaces with the link's own
    // name.
    if (to.link || from.size != to.size) {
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
  std::string source = package_file(native_file_name(file->filename));
  if (!copy_file_keeping_mode(source.c_str(), target.c_str(), copy_progress_)) {
    error_code = SETUP_ERR_COPY;
    return false;
  }
  // A copy that cannot be read back, or not be logged, is no part of the
  // install: it goes again, so that the log names all that stays.
  if (!may_read_file(target.c_str())) {
    remove_made(target, false);
    error_code = SETUP_ERR_COPY;
    return false;
  }
  if (!log_made(LOG_KEY_FILE, target.c_str())) {
    remove_made(target, false);
    return false;
  }
  return true;
}

// ---- The run ---------------------------------------------------------------

namespace {

constexpr const char* INSTALL_FAILED_DETAIL = "Error installing application!";

install_result failure(install_outcome outcome, std::string detail) {
  install_result result;
  result.outcome = outcome;
  result.error = error_code;
  result.detail = std::move(detail);
  return result;
}

install_result ended(install_result result, install_outcome outcome) {
  result.outcome = outcome;
  return result;
}

install_result file_failure(install_result result, const SETUP_TYPE& setup) {
  const SETUPFILE_TYPE* file = setup.get_cur_file();
  result.outcome = install_outcome::file_failed;
  result.error = error_code;
  result.detail = std::string("Error installing file '") +
                  (file != nullptr ? file->filename : "") + "'!";
  return result;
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
  // The default Windows, system and Programs folders are made only now that
  // an install needs them; one that cannot be made fails below like a
  // missing one.
  std::string not_made;
  create_default_directories(not_made);
  // Without a log the setup goes on, but nothing can uninstall it: no script
  // is written, and one of an earlier install stays as it is.
  std::string log_name;
  bool logged = setup.open_setup_log(log_name);
  if (!setup.start_install()) {
    install_result result = failure(install_outcome::setup_failed, INSTALL_FAILED_DETAIL);
    // A run that made nothing leaves no log behind, which no script would
    // name and which would take one of the title's log names for good.
    setup.discard_unused_setup_log();
    return result;
  }
  install_result result;
  result.no_setup_log = !logged;
  // The script's own failures do not stop the run; a log that could not
  // name it does, as every entry that cannot be written does.
  if (logged && !setup.write_uninstall(log_name.c_str()) && setup.setup_log_failed()) {
    install_result failed = failure(install_outcome::setup_failed, INSTALL_FAILED_DETAIL);
    failed.no_setup_log = false;
    return failed;
  }

  // The front-end is asked between the pieces of each copy too, so that a
  // large file neither holds its window nor its Cancel up. A Cancel
  // confirmed there ends the run once the copy has stopped, also when it
  // came after the last piece, too late to stop that file.
  bool cancelled_in_copy = false;
  setup.set_copy_progress([&frontend, &cancelled_in_copy](long long done, long long in_all) {
    if (frontend.cancelled_during_copy(done, in_all)) cancelled_in_copy = true;
    return !cancelled_in_copy;
  });
  struct progress_dropped {
    SETUP_TYPE& setup;
    ~progress_dropped() { setup.set_copy_progress(copy_progress()); }
  } dropped{setup};

  while (setup.is_installing()) {
    std::string destination = setup.dest_path();
    frontend.show_progress(position_text(setup).c_str(), destination.c_str());
    if (frontend.cancel_confirmed()) return ended(result, install_outcome::cancelled);
    const bool installed = setup.install_file();
    if (cancelled_in_copy) return ended(result, install_outcome::cancelled);
    if (installed) continue;
    if (error_code != SETUP_ERR_OTHER_VERSION) return file_failure(result, setup);
    switch (frontend.ask_overwrite(destination.c_str())) {
      case overwrite_answer::overwrite: {
        const bool copied = setup.copy_setup_file(nullptr);
        if (cancelled_in_copy) return ended(result, install_outcome::cancelled);
        if (copied) break;
        return file_failure(result, setup);
      }
      case overwrite_answer::skip:
        break;
      case overwrite_answer::abort:
        return ended(result, install_outcome::aborted);
    }
    setup.next_file();
  }
  return result;
}
