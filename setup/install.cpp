#include "setup/install.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <utility>

#include "lib/fileutil.h"
#include "lib/generr.h"
#include "lib/genstrin.h"
#include "platform/dirs.h"
#include "platform/file_size.h"
#include "platform/filecopy.h"
#include "platform/filemode.h"
#include "platform/free_space.h"
#include "platform/special_dirs.h"
#include "setup/package_folders.h"
#include "setup/setuperr.h"
#include "setup/setuplog.h"

namespace {

// A file of the package's temporary folder, which goes when the setup ends,
// gets its installed name as a second one where it can: its bytes are then
// not written again.
bool put_file(const std::string& source, const std::string& target, const copy_progress& progress,
              on_taken_name taken) {
  if (inside_package_temporary(source)) {
    if (link_file_in_place(source.c_str(), target.c_str(), taken)) return true;
    if (errno == EEXIST && taken == on_taken_name::fail) return false;
  }
  return copy_file_keeping_mode(source.c_str(), target.c_str(), progress, taken);
}

}  // namespace

std::string native_file_name(const char* filename) {
  std::string name = filename != nullptr ? filename : "";
  std::replace(name.begin(), name.end(), '\\', PATH_SEPARATOR);
  return name;
}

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

namespace {

// Where file goes; empty when its folder is not known.
std::string destination_of(const SETUP_TYPE& setup, const SETUPFILE_TYPE* file) {
  if (file == nullptr) return std::string();
  // The install folder as configured: no "c:\" stands in for a missing one.
  const char* base = setup.install_path;
  if (file->path_type == PATH_WINDOWS) base = setup.windows_dir;
  if (file->path_type == PATH_WINSYS) base = setup.system_dir;
  if (base == nullptr) return std::string();
  return base + native_file_name(file->filename);
}

// Bytes as the user reads them: KB, rounded up.
std::string kilobytes(std::uint64_t bytes) { return std::to_string((bytes + 1023) / 1024) + " KB"; }

}  // namespace

std::string SETUP_TYPE::dest_path() const { return destination_of(*this, get_cur_file()); }

bool SETUP_TYPE::check_free_space(std::string& reason) {
  struct need {
    file_system_room room;
    std::string folder;  // the first destination folder on it, as the user knows it
    std::uint64_t bytes = 0;
  };
  std::map<std::uint64_t, need> needs;
  // The files of one folder share its file system, and a folder that is not
  // there yet (a fresh install's) holds none of them: each folder is looked
  // at once.
  struct destination_folder {
    bool absent = false;
    file_system_room room;
  };
  std::map<std::string, destination_folder> folders;
  free_at_check_.assign(static_cast<std::size_t>(num_files), false);
  for (int index = 0; index < num_files; ++index) {
    const file_presence from =
        probe_file(package_file(native_file_name(files[index]->filename)).c_str());
    if (!from.exists || from.size <= 0) continue;
    const std::string destination = destination_of(*this, files[index]);
    if (destination.empty()) continue;
    const std::string folder = destination.substr(0, destination.rfind('/') + 1);
    auto known = folders.find(folder);
    if (known == folders.end()) {
      destination_folder found;
      errno = 0;
      found.absent = !name_taken(folder.c_str()) && errno == ENOENT;
      found.room = room_for(folder);
      known = folders.emplace(folder, found).first;
    }
    const file_presence there =
        known->second.absent ? file_presence() : probe_file(destination.c_str());
    if (there.exists && !there.link && there.size == from.size) continue;
    free_at_check_[static_cast<std::size_t>(index)] = !there.exists && !there.link;
    const file_system_room& room = known->second.room;
    if (!room.known) continue;
    need& on_it = needs[room.device];
    if (on_it.folder.empty()) {
      on_it.room = room;
      on_it.folder = folder;
    }
    on_it.bytes += static_cast<std::uint64_t>(from.size);
  }
  for (const auto& [device, on_it] : needs) {
    if (on_it.bytes <= on_it.room.available) continue;
    error_code = SETUP_ERR_NO_SPACE;
    reason = on_it.folder + ": " + kilobytes(on_it.bytes) + " needed, " +
             kilobytes(on_it.room.available) + " free";
    return false;
  }
  return true;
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
  // The Windows and system folders first: a run that cannot use them makes
  // no install folder that no log would name.
  if (windows_dir == nullptr || !folder_known(windows_dir)) {
    error_code = SETUP_ERR_WINDOWS_PATH;
    return false;
  }
  if (system_dir == nullptr || !folder_known(system_dir)) {
    error_code = SETUP_ERR_SYSTEM_PATH;
    return false;
  }
  // The setup log holds a name a line: a folder with a line break in its
  // name would be logged as lines that name something else.
  if (std::strpbrk(get_install_path(), "\n\r") != nullptr) {
    error_code = SETUP_ERR_APP_PATH;
    errno = EINVAL;
    return false;
  }
  if (!create_path(get_install_path())) return false;
  // With no file to install there is no first file, and no run.
  cur_file = num_files > 0 ? 0 : -1;
  return true;
}

// ---- Files -----------------------------------------------------------------

bool SETUP_TYPE::install_file() {
  const SETUPFILE_TYPE* file = get_cur_file();
  if (file == nullptr) return true;
  // A destination that the check of the room found free (and its source
  // there) is copied at once, by a copy that takes no name held by an entry
  // that came meanwhile; such an entry is looked at as any other.
  const std::size_t index = static_cast<std::size_t>(cur_file);
  if (index < free_at_check_.size() && free_at_check_[index]) {
    free_at_check_[index] = false;
    errno = 0;
    if (copy_setup_file_to(dest_path(), on_taken_name::fail)) {
      next_file();
      return true;
    }
    if (errno != EEXIST) return false;
    error_code = ERR_NONE;
  }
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
  return copy_setup_file_to(destination != nullptr ? destination : dest_path(),
                            on_taken_name::replace);
}

bool SETUP_TYPE::copy_setup_file_to(const std::string& target, on_taken_name taken) {
  const SETUPFILE_TYPE* file = get_cur_file();
  if (file == nullptr) {
    error_code = ERR_NULL_POINTER;
    return false;
  }
  // A file name with folders in it ("data\stars.dat") needs them below its
  // destination folder.
  std::string folder = target.substr(0, target.rfind(PATH_SEPARATOR) + 1);
  if (!folder.empty() && !create_path(folder.c_str())) return false;
  std::string source = package_file(native_file_name(file->filename));
  if (!put_file(source, target, copy_progress_, taken)) {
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

std::string reason_of(const std::string& path, int error) {
  return path + ": " + std::strerror(error != 0 ? error : EIO);
}

// A folder that could not be made: the first part of its path that is
// something other than a folder is what stands in the way.
std::string make_folder_reason(const std::string& folder, int error) {
  for (std::size_t slash = folder.find('/', 1); slash != std::string::npos;
       slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (name_taken(part.c_str()) && !is_directory(part.c_str())) return reason_of(part, ENOTDIR);
  }
  return reason_of(folder, error);
}

// The folder that start_install could not use, with the system's reason.
std::string setup_failure_reason(const SETUP_TYPE& setup, int error) {
  if (setup.setup_log_failed()) return reason_of(setup.setup_log_path(), error);
  if (error_code == SETUP_ERR_MAKE_DIR) return make_folder_reason(setup.get_install_path(), error);
  const char* folder = setup.get_install_path();
  if (error_code == SETUP_ERR_WINDOWS_PATH) folder = setup.windows_dir;
  if (error_code == SETUP_ERR_SYSTEM_PATH) folder = setup.system_dir;
  if (folder == nullptr) return "there is no such folder (no home folder)";
  return reason_of(folder, error);
}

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

// error is the errno of the failure. A missing source is named; otherwise
// the destination is.
install_result file_failure(install_result result, const SETUP_TYPE& setup, int error) {
  const SETUPFILE_TYPE* file = setup.get_cur_file();
  result.outcome = install_outcome::file_failed;
  result.error = error_code;
  result.detail = std::string("Error installing file '") +
                  (file != nullptr ? file->filename : "") + "'!";
  if (file != nullptr) {
    const std::string source = setup.package_file(native_file_name(file->filename));
    result.reason = file_exists(source.c_str()) ? failure_reason(setup, setup.dest_path(), error)
                                                : reason_of(absolute_path(source), ENOENT);
  }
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

std::string failure_reason(const SETUP_TYPE& setup, const std::string& path, int error) {
  return reason_of(setup.setup_log_failed() ? setup.setup_log_path() : path, error);
}

install_result run_install(SETUP_TYPE& setup, install_frontend& frontend) {
  // Too little room shows before anything is made, not half-way through.
  std::string no_room;
  if (!setup.check_free_space(no_room)) {
    install_result result = failure(install_outcome::setup_failed, INSTALL_FAILED_DETAIL);
    result.reason = no_room;
    return result;
  }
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
    const int error = errno;
    install_result result = failure(install_outcome::setup_failed, INSTALL_FAILED_DETAIL);
    result.reason = setup_failure_reason(setup, error);
    // A run that made nothing leaves no log behind, which no script would
    // name and which would take one of the title's log names for good.
    setup.discard_unused_setup_log();
    return result;
  }
  install_result result;
  result.no_setup_log = !logged;
  // The script's own failures do not stop the run (nothing can uninstall
  // it then, which the front-end says); a log that could not name the
  // script does, as every entry that cannot be written does.
  errno = 0;
  const bool script_written = !logged || setup.write_uninstall(log_name.c_str());
  if (!script_written && setup.setup_log_failed()) {
    const int error = errno;
    install_result failed = failure(install_outcome::setup_failed, INSTALL_FAILED_DETAIL);
    failed.reason = failure_reason(setup, setup.setup_log_path(), error);
    return failed;
  }
  result.no_uninstaller = !script_written;
  if (logged) result.log = setup.windows_dir + log_name;
  if (logged && !result.no_uninstaller)
    result.script = std::string(setup.get_install_path()) + UNINSTALL_SCRIPT;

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
    errno = 0;
    const bool installed = setup.install_file();
    const int error = errno;
    if (cancelled_in_copy) return ended(result, install_outcome::cancelled);
    if (installed) continue;
    if (error_code != SETUP_ERR_OTHER_VERSION) return file_failure(result, setup, error);
    switch (frontend.ask_overwrite(destination.c_str())) {
      case overwrite_answer::overwrite: {
        errno = 0;
        const bool copied = setup.copy_setup_file(nullptr);
        const int copy_error = errno;
        if (cancelled_in_copy) return ended(result, install_outcome::cancelled);
        if (copied) break;
        return file_failure(result, setup, copy_error);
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
