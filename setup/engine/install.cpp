#include "setup/engine/install.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "lib/fileutil.h"
#include "lib/generr.h"
#include "platform/dirs.h"
#include "platform/file_system_sync.h"
#include "platform/unnamed_file.h"
#include "platform/utf8_path.h"
#include "setup/engine/earlier_install.h"
#include "setup/engine/rollback.h"
#include "setup/engine/setup_errors.h"
#include "setup/engine/uninstall_entry.h"
#include "setup/engine/windows_names.h"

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
  if (setup.log.failed()) return reason_of(setup.log.path(), error);
  if (error_code == SETUP_ERR_MAKE_DIR)
    return make_folder_reason(setup.config.get_install_path(), error);
  std::string folder = setup.config.get_install_path();
  if (error_code == SETUP_ERR_WINDOWS_PATH) folder = setup.folders.windows_dir;
  if (error_code == SETUP_ERR_SYSTEM_PATH) folder = setup.folders.system_dir;
  if (folder.empty()) return "there is no such folder (no home folder)";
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

// error is the errno of the failure. A missing source, or a folder of the
// package that could not be listed, is named; otherwise the destination is.
install_result file_failure(install_result result, const SETUP_TYPE& setup, int error) {
  const SETUPFILE_TYPE* file = setup.install.get_cur_file();
  result.outcome = install_outcome::file_failed;
  result.error = error_code;
  result.detail = std::string("Error installing file '") +
                  (file != nullptr ? file->filename : std::string()) + "'!";
  if (file != nullptr) {
    const std::string source = setup.config.package_file(native_file_name(file->filename));
    if (setup.install.source_unreadable())
      result.reason = reason_of(absolute_path(source), error);
    else
      result.reason = file_exists(source.c_str()) ? failure_reason(setup, setup.install.dest_path(), error)
                                                  : reason_of(absolute_path(source), ENOENT);
  }
  return result;
}

std::string position_text(SETUP_TYPE& setup) {
  char text[64];
  std::snprintf(text, sizeof text, "File %d of %d (%d%% Complete)",
                static_cast<int>(setup.install.cur_file() + 1),
                static_cast<int>(setup.install.file_count()), setup.install.get_percent_done());
  return text;
}

// The install's entry in the system's list of programs, logged before it is
// written, so that a run killed in between leaves no entry that the
// uninstall does not know (removing one that is not there is no failure).
bool add_listed_program(SETUP_TYPE& setup, const std::string& log_path, std::string& problem) {
  const std::string uninstaller = containing_folder(log_path) + "/" + UNINSTALLER;
  const uninstall_entry entry = uninstall_entry_of(setup.config, uninstaller, log_path);
  if (!setup.log.log_made(LOG_KEY_USER_KEY, (USER_KEY_ROOT + entry.key).c_str())) {
    problem = failure_reason(setup, setup.log.path(), errno);
    return false;
  }
  if (add_uninstall_entry(entry, problem)) return true;
  problem = "The entry in Windows' list of programs cannot be written: " + problem;
  return false;
}

}  // namespace

std::string failure_reason(const SETUP_TYPE& setup, const std::string& path, int error) {
  return reason_of(setup.log.failed() ? setup.log.path() : path, error);
}

bool make_install_durable(SETUP_TYPE& setup) {
  // The log's last line goes first, so that the sync of its file system
  // takes it with the rest. The log's folder comes last: its file system is
  // synced after the others (or with the files it holds), so that every
  // line the log holds then names something on the disk.
  const bool written_out = setup.log.write_pending();
  const std::set<std::string>& written = setup.install.written_folders();
  const std::string log_folder = containing_folder(setup.log.path());
  std::vector<std::string> folders;
  for (const std::string& folder : written)
    if (folder != log_folder) folders.push_back(folder);
  const bool with_log = written_out && written.count(log_folder) != 0;
  if (with_log) folders.push_back(log_folder);
  const bool synced = sync_file_systems(folders);
  // A sync of the log's own file system has made the log durable too; a
  // second sync of it would only wait for the disk again.
  return synced && (with_log || setup.log.sync());
}

install_result run_install(SETUP_TYPE& setup, install_frontend& frontend) {
  // A name Windows refuses fails before anything is made.
  if (WINDOWS_NAMES_REFUSED) {
    const std::string refusal = windows_names_refusal(setup.config);
    if (!refusal.empty()) {
      install_result result = failure(install_outcome::setup_failed, INSTALL_FAILED_DETAIL);
      result.error = SETUP_ERR_APP_PATH;
      result.reason = refusal;
      return result;
    }
  }
  // An earlier install of the title in this folder goes first, through its
  // log: its files are then not another version, and no second log is made.
  const std::string earlier = find_earlier_install(setup.folders, setup.config);
  std::string earlier_kept;
  if (!earlier.empty()) {
    const rollback_result removed = take_back_through_log(earlier, setup.folders.windows_dir);
    if (!removed.complete) earlier_kept = removed.summary;
  }
  // Too little room shows before anything is made, not half-way through.
  std::string no_room;
  if (!setup.install.check_free_space(no_room)) {
    install_result result = failure(install_outcome::setup_failed, INSTALL_FAILED_DETAIL);
    result.reason = no_room;
    result.earlier_log = earlier;
    result.earlier_kept = earlier_kept;
    return result;
  }
  // Without a log the setup goes on, but nothing can uninstall it: no script
  // is written, and one of an earlier install stays as it is.
  std::string log_name;
  bool logged = setup.log.open_setup_log(log_name);
  if (!setup.install.start_install()) {
    const int error = errno;
    install_result result = failure(install_outcome::setup_failed, INSTALL_FAILED_DETAIL);
    result.reason = setup_failure_reason(setup, error);
    // A run that made nothing leaves no log behind, which no script would
    // name and which would take one of the title's log names for good.
    setup.log.discard_if_unused();
    result.earlier_log = earlier;
    result.earlier_kept = earlier_kept;
    return result;
  }
  install_result result;
  result.earlier_log = earlier;
  result.earlier_kept = earlier_kept;
  result.no_setup_log = !logged;
  // The script's own failures do not stop the run (nothing can uninstall
  // it then, which the front-end says); a log that could not name the
  // script does, as every entry that cannot be written does.
  errno = 0;
  const bool script_written = !logged || setup.log.write_uninstall(log_name.c_str());
  if (!script_written && setup.log.failed()) {
    const int error = errno;
    install_result failed = failure(install_outcome::setup_failed, INSTALL_FAILED_DETAIL);
    failed.reason = failure_reason(setup, setup.log.path(), error);
    return failed;
  }
  result.no_uninstaller = !script_written;
  if (logged) setup.install.note_written(containing_folder(setup.log.path()));
  if (script_written && logged) setup.install.note_written(setup.config.get_install_path());
  if (logged && script_written && system_lists_programs()) {
    std::string problem;
    if (!add_listed_program(setup, setup.folders.windows_dir + log_name, problem)) {
      install_result failed = failure(install_outcome::setup_failed, INSTALL_FAILED_DETAIL);
      failed.reason = problem;
      return failed;
    }
  }
  if (logged) result.log = setup.folders.windows_dir + log_name;
  if (logged && !result.no_uninstaller)
    result.script = std::string(setup.config.get_install_path()) + UNINSTALL_SCRIPT;

  // The front-end is asked between the pieces of each copy too, so that a
  // large file neither holds its window nor its Cancel up. A Cancel
  // confirmed there ends the run once the copy has stopped, also when it
  // came after the last piece, too late to stop that file.
  bool cancelled_in_copy = false;
  setup.install.set_copy_progress([&frontend, &cancelled_in_copy](long long done, long long in_all) {
    if (frontend.cancelled_during_copy(done, in_all)) cancelled_in_copy = true;
    return !cancelled_in_copy;
  });
  struct progress_dropped {
    SETUP_TYPE& setup;
    ~progress_dropped() { setup.install.set_copy_progress(copy_progress()); }
  } dropped{setup};

  while (setup.install.is_installing()) {
    const std::string destination = shown_path(setup.install.dest_path());
    frontend.show_progress(position_text(setup).c_str(), destination.c_str());
    if (frontend.cancel_confirmed()) return ended(result, install_outcome::cancelled);
    errno = 0;
    const bool installed = setup.install.install_file();
    const int error = errno;
    if (cancelled_in_copy) return ended(result, install_outcome::cancelled);
    if (installed) continue;
    if (error_code != SETUP_ERR_OTHER_VERSION) return file_failure(result, setup, error);
    switch (frontend.ask_overwrite(destination.c_str())) {
      case overwrite_answer::overwrite: {
        errno = 0;
        const bool copied = setup.install.copy_setup_file(nullptr);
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
    setup.install.next_file();
  }
  return result;
}
