#include "setup/engine/setup_log.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "lib/fileutil.h"
#include "lib/generr.h"
#include "lib/genstrin.h"
#include "platform/append_only_file.h"
#include "platform/dirs.h"
#include "platform/entry_removal.h"
#include "platform/file_size.h"
#include "platform/filecopy.h"
#include "platform/filemode.h"
#include "platform/special_dirs.h"
#include "platform/unnamed_file.h"
#include "setup/engine/setup_errors.h"

namespace {

// The bare name and the letters a to y: 26 names for one title.
constexpr int LOG_NAME_LETTERS = 25;

// The folder part of path, up to and including its last separator, ready
// for a file name to be appended; empty for a bare name.
std::string folder_prefix(const std::string& path) {
  std::vector<char> folder(path.size() + 1);
  extract_path(folder.data(), path.c_str(), static_cast<unsigned>(folder.size()));
  return folder.data();
}

// Whether copy is a file of its own (no link) holding the bytes of source.
bool current_copy(const std::string& source, const std::string& copy) {
  const file_presence there = probe_file(copy.c_str());
  return there.exists && !there.link && same_file_content(source.c_str(), copy.c_str());
}

// One line of the log: "key=value".
std::string log_entry(const char* key, const char* value) {
  return std::string(key) + "=" + value + "\n";
}

}  // namespace

setup_log::setup_log(const setup_folders& folders, const setup_config& config)
    : folders_(folders), config_(config) {}

setup_log::~setup_log() = default;

bool setup_log::open_setup_log(std::string& log_name) {
  close_setup_log();
  const std::string& windows_dir = folders_.windows_dir;
  log_name.clear();
  if (windows_dir.empty()) {
    error_code = SETUP_ERR_WINDOWS_PATH;
    return false;
  }

  // A default Windows folder that is not there yet is made for the log,
  // each folder logged, so that the uninstall takes them away again.
  made_above_.clear();
  if (folders_.windows_default && !dir_exists(windows_dir.c_str())) {
    make_path(windows_dir.c_str(), dir_exists, [this](const char* made) {
      made_above_.push_back(made);
      return true;
    });
  }

  std::string relative = std::string(SETUP_LOG_FOLDER) + PATH_SEPARATOR;
  std::string folder = windows_dir + relative;
  bool created_folder = false;
  // The test of dir_exists (the folder can be entered) without entering it.
  if (!is_enterable_directory(folder.c_str())) {
    created_folder = make_directory(folder.c_str()) == 0;
    if (!created_folder) {
      folder = windows_dir;
      relative.clear();
    }
  }
  made_log_folder_ = created_folder;
  if (!relative.empty()) names_.push_back(SETUP_LOG_FOLDER);

  // A name held by anything is taken: opening it would write through a link
  // that stands there, even one that points nowhere yet, or empty another's
  // file. Names seen taken are passed over; the log is then made as a new
  // file, so that an entry that took the name meanwhile is never followed
  // or truncated either, and the next name is tried.
  // A log that cannot say whose it is, or name itself, is of no use to an
  // uninstall: the run then goes on as without a log. The opening entries
  // stand or fall together, and the log gets its name only with them.
  const std::string opening_start = std::string(LOG_HEADER_START) + config_.get_app_title() +
                                    LOG_HEADER_END + "\n" +
                                    log_entry(LOG_KEY_TITLE, config_.get_app_title()) +
                                    log_entry(LOG_KEY_EMAIL, config_.get_app_email());
  std::string folders_made;
  for (const std::string& made : made_above_) folders_made += log_entry(LOG_KEY_FOLDER, made.c_str());
  if (created_folder) folders_made += log_entry(LOG_KEY_FOLDER, folder.c_str());
  const std::string title = config_.title_file_name();
  std::string name;
  const std::int32_t earlier_error = error_code;
  auto log = std::make_unique<append_only_file>();
  for (int letter = -1;; ++letter) {
    if (letter == LOG_NAME_LETTERS) {
      error_code = SETUP_ERR_LOG_NAME;
      discard_log_folder();
      return false;
    }
    name = letter < 0 ? title + ".log" : title + static_cast<char>('a' + letter) + ".log";
    const std::string path = folder + name;
    if (name_taken(path.c_str())) continue;
    bool unwritten = false;
    if (log->create(path.c_str(), opening_start + folders_made + log_entry(LOG_KEY_FILE, path.c_str()),
                    unwritten))
      break;
    if (unwritten) {
      error_code = ERR_WRITE_FILE;
      discard_log_folder();
      return false;
    }
    if (errno == EEXIST) {
      error_code = earlier_error;  // a name taken is no failure yet
      continue;
    }
    // A title too long for a file name makes no log name at all.
    if (errno == ENAMETOOLONG)
      error_code = SETUP_ERR_LOG_NAME;
    else
      error_code = ERR_OPEN_FILE;
    discard_log_folder();
    return false;
  }

  file_ = std::move(log);
  names_.push_back(name);
  path_ = folder + name;
  lists_install_ = false;
  failed_ = false;
  log_name = relative + name;
  return true;
}

bool setup_log::write_log_entry(const char* key, const char* value) {
  if (key == nullptr || value == nullptr || file_ == nullptr) {
    error_code = ERR_NULL_POINTER;
    return false;
  }
  return append_lines(log_entry(key, value));
}

bool setup_log::append_lines(const std::string& lines) {
  // Each entry reaches the file at once, whole or not at all: the log on
  // disk holds every entry even after a fatal error, and never half of one.
  // A file's stamp waiting since its line goes first, in the same write.
  if (!file_->append(pending_stamp_ + lines)) {
    error_code = ERR_WRITE_FILE;
    failed_ = true;
    return false;
  }
  pending_stamp_.clear();
  lists_install_ = true;
  return true;
}

bool setup_log::log_made(const char* key, const char* value) {
  // A name with a line break cannot be logged whole: what was made for it
  // goes again, as for any entry that cannot be logged.
  if (file_ != nullptr && std::strpbrk(value, "\n\r") != nullptr) {
    errno = EINVAL;
    return false;
  }
  return file_ == nullptr || write_log_entry(key, value);
}

bool setup_log::log_file_made(const std::string& path, const std::string& saved) {
  if (file_ == nullptr) return true;
  if (path.find_first_of("\n\r") != std::string::npos ||
      saved.find_first_of("\n\r") != std::string::npos) {
    errno = EINVAL;
    return false;
  }
  std::string lines = log_entry(LOG_KEY_FILE, path.c_str());
  if (!saved.empty()) lines += log_entry(LOG_KEY_SAVED, saved.c_str());
  return append_lines(lines);
}

bool setup_log::log_stamp(const file_identity& installed) {
  if (file_ == nullptr || !installed.known) return true;
  // It goes with the next write, which follows the file's line at once: one
  // write a file, not two. A run killed before then leaves the file without
  // its stamp, which the uninstall removes as it would from an older log.
  pending_stamp_ = log_entry(LOG_KEY_STAMP, (std::to_string(installed.size) + " " +
                                            std::to_string(installed.modified_ns)).c_str());
  return true;
}

std::string setup_log::next_saved_path() {
  if (file_ == nullptr) return std::string();
  std::string path;
  do {
    path = path_ + "." + std::to_string(++saved_count_) + ".saved";
  } while (name_taken(path.c_str()));
  return path;
}

void remove_just_made(const std::string& path, bool folder) {
  std::string::size_type slash = path.find_last_not_of(PATH_SEPARATOR);
  const std::string bare = path.substr(0, slash + 1);
  // Reached from its own folder: it was made there a moment ago.
  remove_entry(containing_folder(bare), {bare.substr(bare.rfind(PATH_SEPARATOR) + 1)}, folder);
}

bool setup_log::write_pending() {
  return file_ != nullptr && (pending_stamp_.empty() || append_lines(std::string()));
}

bool setup_log::sync() { return write_pending() && file_->sync(); }

void setup_log::close_setup_log() {
  if (file_ != nullptr && !pending_stamp_.empty()) file_->append(pending_stamp_);
  pending_stamp_.clear();
  file_.reset();
  names_.clear();
}

bool setup_log::discard_if_unused() {
  if (file_ == nullptr || lists_install_) {
    close_setup_log();
    return false;
  }
  return remove_log();
}

bool setup_log::remove_log() {
  const bool open = file_ != nullptr;
  pending_stamp_.clear();
  file_.reset();
  // Reached through the Windows folder without following a link: whatever
  // took the log folder's place meanwhile is left alone.
  const bool removed =
      open && !folders_.windows_dir.empty() &&
      remove_entry(folders_.windows_dir, names_, false).result == removal_result::removed;
  if (removed) names_.pop_back();
  discard_log_folder();
  return removed;
}

void setup_log::discard_log_folder() {
  // Only the log folder itself is left in the names once its log is gone.
  if (made_log_folder_ && !folders_.windows_dir.empty() && names_.size() == 1)
    remove_entry(folders_.windows_dir, names_, true);
  // The folders made above it go too, innermost first, while they are empty.
  for (auto made = made_above_.rbegin(); made != made_above_.rend(); ++made)
    remove_just_made(*made, true);
  made_log_folder_ = false;
  made_above_.clear();
  names_.clear();
}

bool setup_log::write_uninstall(const char* log_name) {
  if (log_name == nullptr) {
    error_code = ERR_NULL_POINTER;
    return false;
  }
  const std::string& windows_dir = folders_.windows_dir;
  if (windows_dir.empty()) {
    error_code = SETUP_ERR_WINDOWS_PATH;
    return false;
  }
  const std::string log_folder = folder_prefix(windows_dir + std::string(log_name));
  const std::string uninstaller = log_folder + UNINSTALLER;

  const std::string script_path = std::string(config_.get_install_path()) + UNINSTALL_SCRIPT;
  const std::string script =
      uninstall_script(config_.get_app_title(), uninstaller, log_name, NATIVE_SCRIPT_FORM, user_data_directory());
  // The uninstaller first: a script is never there without what it starts.
  // The package's own uninstaller, else the toolset's.
  std::string source = config_.package_file(UNINSTALLER);
  if (!file_exists(source.c_str())) source = toolset_uninstaller();
  if (source.empty()) {
    error_code = SETUP_ERR_NO_UNINSTALLER;
    return false;
  }
  // A copy that an earlier install left there with the same bytes serves
  // every log beside it as it is: it is neither written nor synced again.
  // A link there is replaced, whatever it points at.
  // uninstal.sh runs the copy: a package's file that lost its execute bits
  // on the way (an unpacked archive, a Windows share) would not start.
  if ((!current_copy(source, uninstaller) &&
       !copy_file_keeping_mode(source.c_str(), uninstaller.c_str())) ||
      !make_executable(uninstaller.c_str())) {
    error_code = SETUP_ERR_COPY;
    return false;
  }
  // Its window comes with it (beside it, or installed with the toolset's
  // uninstaller); without one it still asks on the terminal.
  const std::string window = uninstaller_part(source, UNINSTALLER_WINDOW);
  const std::string window_copy = log_folder + UNINSTALLER_WINDOW;
  if (!window.empty() && !current_copy(window, window_copy))
    copy_file_keeping_mode(window.c_str(), window_copy.c_str());

  // The script is logged once written, before it takes its name, so that
  // no crash leaves one that no log names; it takes the place of whatever
  // has its name, a link included.
  bool unlogged = false;
  if (!write_file_replacing(script_path.c_str(), script, [&] {
        unlogged = !log_made(LOG_KEY_FILE, script_path.c_str());
        return !unlogged;
      })) {
    if (!unlogged) error_code = ERR_OPEN_FILE;
    return false;
  }
  if (!make_executable(script_path.c_str())) {
    error_code = ERR_WRITE_FILE;
    return false;
  }
  return true;
}
