#include "setup/engine/install_run.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <utility>

#include "lib/fileutil.h"
#include "lib/generr.h"
#include "lib/genstrin.h"
#include "platform/dirs.h"
#include "platform/dirsearch.h"
#include "platform/file_identity.h"
#include "platform/file_size.h"
#include "platform/filemode.h"
#include "platform/free_space.h"
#include "platform/unnamed_file.h"
#include "setup/engine/package_folders.h"
#include "setup/engine/setup_errors.h"

namespace {

// A file of the package's temporary folder, which goes when the setup ends,
// gets its installed name as a second one where it can: its bytes are then
// not written again. Once naming has been asked, there is no copy after.
bool put_file(const std::string& source, const std::string& target, const copy_progress& progress,
              on_taken_name taken, const before_naming& naming, made_copy& made) {
  made = made_copy();
  if (inside_package_temporary(source)) {
    bool asked = false;
    const before_naming asking = [&] {
      asked = true;
      return naming();
    };
    if (link_file_in_place(source.c_str(), target.c_str(), taken, asking)) return true;
    if (asked) return false;
  }
  return copy_file_keeping_mode(source.c_str(), target.c_str(), progress, taken, naming, &made);
}

}  // namespace

std::string native_file_name(const std::string& filename) {
  std::string name = filename;
  std::replace(name.begin(), name.end(), '\\', PATH_SEPARATOR);
  return name;
}

std::string destination_of(const setup_folders& folders, const setup_config& config,
                           const SETUPFILE_TYPE* file) {
  if (file == nullptr) return std::string();
  // The install folder as configured: no default stands in for a missing
  // one.
  const std::string* base = config.install_path ? &*config.install_path : nullptr;
  if (file->path_type == PATH_WINDOWS) base = &folders.windows_dir;
  if (file->path_type == PATH_WINSYS) base = &folders.system_dir;
  if (base == nullptr || base->empty()) return std::string();
  return *base + native_file_name(file->filename);
}

install_run::install_run(const setup_folders& folders, const setup_config& config, setup_log& log)
    : folders_(folders), config_(config), log_(log) {}

void install_run::reset() {
  cur_file_ = -1;
  entries_.clear();
  expanded_ = false;
  known_folders_.clear();
  made_folders_.clear();
  written_folders_.clear();
  free_at_check_.clear();
}

// ---- Install state ---------------------------------------------------------

const SETUPFILE_TYPE* install_run::get_cur_file() const {
  if (cur_file_ < 0 || cur_file_ >= entry_count()) return nullptr;
  return &entries_[static_cast<std::size_t>(cur_file_)];
}

bool install_run::is_installing() const { return cur_file_ != -1; }

bool install_run::source_unreadable() const {
  return get_cur_file() != nullptr && entries_[static_cast<std::size_t>(cur_file_)].unlisted != 0;
}

int install_run::get_percent_done() const {
  if (cur_file_ == -1 || entry_count() <= 0) return 0;
  return (cur_file_ + 1) * 100 / entry_count();
}

namespace {

// Bytes as the user reads them: KB, rounded up.
std::string kilobytes(std::uint64_t bytes) { return std::to_string((bytes + 1023) / 1024) + " KB"; }

}  // namespace

std::int32_t install_run::file_count() {
  expand_entries();
  return entry_count();
}

void install_run::expand_entries() {
  if (expanded_) return;
  expanded_ = true;
  entries_.clear();
  for (const SETUPFILE_TYPE& file : config_.files) {
    install_entry entry;
    static_cast<SETUPFILE_TYPE&>(entry) = file;
    std::string name = native_file_name(file.filename);
    const std::string source = config_.package_file(name);
    // A folder of the package stands for its whole tree ("file = data").
    entry.source = probe_file(source.c_str());
    entry.source_probed = true;
    if (!entry.source.folder) {
      entries_.push_back(entry);
      continue;
    }
    entry.source_probed = false;
    while (name.size() > 1 && name.back() == PATH_SEPARATOR) name.pop_back();
    entry.filename = name;
    entry.folder = true;
    entries_.push_back(entry);
    add_tree(source, name, file.path_type);
  }
}

void install_run::add_tree(const std::string& source, const std::string& name,
                           std::int32_t path_type) {
  // The folder's own entry is the last one added: a folder that cannot be
  // listed fails the install there, never installs as an empty one.
  std::vector<folder_entry> listed;
  if (!list_folder(source, listed)) {
    entries_.back().unlisted = errno != 0 ? errno : EIO;
    return;
  }
  std::vector<std::pair<std::string, bool>> found;  // name, and whether a folder
  // A link to a folder is not followed: the tree stays the package's own.
  for (const folder_entry& entry : listed) found.emplace_back(entry.name, entry.folder);
  std::sort(found.begin(), found.end());
  for (const auto& [child, folder] : found) {
    install_entry entry;
    entry.filename = name + PATH_SEPARATOR + child;
    entry.path_type = path_type;
    entry.folder = folder;
    entries_.push_back(entry);
    if (folder) add_tree(source + PATH_SEPARATOR + child, entry.filename, path_type);
  }
}

std::string install_run::dest_path() const {
  return destination_of(folders_, config_, get_cur_file());
}

bool install_run::check_free_space(std::string& reason) {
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
  // A folder that is not there lies on the file system of the nearest one
  // above it that is: its room is that folder's, looked at once for all the
  // missing folders below it, so a fresh install costs one look, not one a
  // folder. The folders above one that is there are never looked at.
  std::function<const destination_folder&(const std::string&)> folder_of =
      [&](const std::string& folder) -> const destination_folder& {
    auto known = folders.find(folder);
    if (known != folders.end()) return known->second;
    destination_folder found;
    const std::size_t end = folder.find_last_not_of(PATH_SEPARATOR);
    const std::size_t slash = end == std::string::npos ? end : folder.rfind(PATH_SEPARATOR, end);
    // Below a folder found missing, none is there either.
    const auto above = slash == std::string::npos || slash == 0
                           ? folders.end()
                           : folders.find(folder.substr(0, slash + 1));
    if (above != folders.end() && above->second.absent) {
      found = above->second;
      return folders.emplace(folder, found).first->second;
    }
    errno = 0;
    found.absent = !name_taken(folder.c_str()) && errno == ENOENT;
    if (found.absent && slash != std::string::npos && slash > 0)
      found.room = folder_of(folder.substr(0, slash + 1)).room;
    else
      found.room = room_for(folder);
    return folders.emplace(folder, found).first->second;
  };
  expand_entries();
  free_at_check_.assign(entries_.size(), false);
  for (std::size_t index = 0; index < entries_.size(); ++index) {
    if (entries_[index].folder) continue;
    const file_presence from =
        entries_[index].source_probed
            ? entries_[index].source
            : probe_file(config_.package_file(native_file_name(entries_[index].filename)).c_str());
    if (!from.exists || from.size <= 0) continue;
    const std::string destination = destination_of(folders_, config_, &entries_[index]);
    if (destination.empty()) continue;
    const std::string folder = destination.substr(0, destination.rfind(PATH_SEPARATOR) + 1);
    const destination_folder& known = folder_of(folder);
    const file_presence there = known.absent ? file_presence() : probe_file(destination.c_str());
    if (there.exists && !there.link && there.size == from.size) continue;
    free_at_check_[index] = !there.exists && !there.link;
    const file_system_room& room = known.room;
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

void install_run::get_dest_path(char* buffer, unsigned size) const {
  if (buffer == nullptr || size == 0) return;
  safe_strncpy(buffer, dest_path().c_str(), size - 1);
}

void install_run::set_copy_progress(copy_progress progress) {
  copy_progress_ = std::move(progress);
}

bool install_run::next_file() {
  if (cur_file_ == -1) return false;
  ++cur_file_;
  if (cur_file_ < entry_count()) return true;
  cur_file_ = -1;
  return false;
}

// ---- Folders ---------------------------------------------------------------

bool install_run::create_path(const char* path) {
  if (path == nullptr || *path == '\0') {
    error_code = ERR_NULL_POINTER;
    return false;
  }
  // Each folder made along the way is logged, so that the uninstaller
  // removes it; folders that were there already are not. The line comes
  // before the folder: a run killed in between leaves a line that the
  // uninstall passes over, never a folder that no log names. A folder that
  // cannot be logged is not made, and the path stops there.
  const std::string text = path;
  // The folders from the nearest one on the way that is there: those above
  // it are there too and need no look, so that a fresh install looks at
  // two folders, not at each one from the root.
  // Those below it were looked at on the way and found missing.
  std::size_t first = text.size(), known_end = 0;
  for (std::size_t end = text.size(); end > 1;) {
    while (end > 1 && is_path_separator(text[end - 1])) --end;
    // In a folder this run made, a new name is looked at once, by the test
    // that it is free.
    const std::string folder = text.substr(0, end);
    if (known_folders_.count(folder) != 0 ||
        (made_folders_.count(containing_folder(folder) + PATH_SEPARATOR) == 0 && folder_known(folder))) {
      known_end = end;
      break;
    }
    while (end > 0 && !is_path_separator(text[end - 1])) --end;
    // None is there up to the first: the path is made from its start.
    first = end <= 1 ? 1 : end - 1;
  }
  for (std::size_t end = first; end <= text.size(); ++end) {
    const bool component_ends = end == text.size() || is_path_separator(text[end]);
    if (!component_ends || is_path_separator(text[end - 1]) || end <= known_end) continue;
    const std::string folder = text.substr(0, end);
    // Something else in the way is never logged as the install's; a folder
    // that another made there since is used as it is.
    errno = 0;
    const bool free_name = !name_taken(folder.c_str()) && errno == ENOENT;
    if (!free_name && errno == 0) {
      if (folder_known(folder)) continue;
      errno = EEXIST;
    }
    if (!free_name || !log_.log_made(LOG_KEY_FOLDER, folder.c_str()) ||
        (make_directory(folder.c_str()) != 0 && !folder_known(folder))) {
      if (!log_.failed()) error_code = SETUP_ERR_MAKE_DIR;
      return false;
    }
    known_folders_.insert(folder);
    made_folders_.insert(folder + PATH_SEPARATOR);
    written_folders_.insert(containing_folder(folder));
  }
  return true;
}

// The test of dir_exists (the folder can be entered) without entering it.
bool install_run::folder_known(const std::string& folder) {
  if (known_folders_.count(folder) != 0) return true;
  if (!is_enterable_directory(folder.c_str())) return false;
  known_folders_.insert(folder);
  return true;
}

bool install_run::usable(const std::string& folder, bool may_be_made) {
  if (folder.empty()) return false;
  if (folder_known(folder)) return true;
  if (!may_be_made) return false;
  // Made later below the nearest folder that is there, which must be one.
  std::string above = folder;
  errno = 0;
  while (!name_taken(above.c_str()) && errno == ENOENT) {
    const std::size_t slash = above.find_last_not_of(PATH_SEPARATOR);
    above = above.substr(0, above.rfind(PATH_SEPARATOR, slash) + 1);
    if (above.empty()) return false;
    errno = 0;
  }
  return is_enterable_directory(above.c_str());
}

bool install_run::start_install() {
  // What an earlier install found may have gone since.
  known_folders_.clear();
  made_folders_.clear();
  written_folders_.clear();
  // The Windows and system folders first: a run that cannot use them makes
  // no install folder that no log would name. A default one that is not
  // there yet is made when something goes into it.
  if (!usable(folders_.windows_dir, folders_.windows_default)) {
    error_code = SETUP_ERR_WINDOWS_PATH;
    return false;
  }
  if (!usable(folders_.system_dir, folders_.system_default)) {
    error_code = SETUP_ERR_SYSTEM_PATH;
    return false;
  }
  // The setup log holds a name a line: a folder with a line break in its
  // name would be logged as lines that name something else.
  if (std::strpbrk(config_.get_install_path(), "\n\r") != nullptr) {
    error_code = SETUP_ERR_APP_PATH;
    errno = EINVAL;
    return false;
  }
  if (!create_path(config_.get_install_path())) return false;
  // With no file to install there is no first file, and no run.
  expand_entries();
  cur_file_ = entry_count() > 0 ? 0 : -1;
  return true;
}

// ---- Files -----------------------------------------------------------------

bool install_run::install_file() {
  const SETUPFILE_TYPE* file = get_cur_file();
  if (file == nullptr) return true;
  // A folder of a folder line's tree is made (and logged) as it comes,
  // unless its tree could not be listed.
  const install_entry& entry = entries_[static_cast<std::size_t>(cur_file_)];
  if (entry.unlisted != 0) {
    error_code = SETUP_ERR_COPY;
    errno = entry.unlisted;
    return false;
  }
  if (entry.folder) {
    if (!create_path(dest_path().c_str())) return false;
    next_file();
    return true;
  }
  // A destination that the check of the room found free (and its source
  // there) is copied at once, by a copy that takes no name held by an entry
  // that came meanwhile; such an entry is looked at as any other.
  const std::size_t index = static_cast<std::size_t>(cur_file_);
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
  std::string source = config_.package_file(native_file_name(file->filename));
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

bool install_run::copy_setup_file(const char* destination) {
  return copy_setup_file_to(destination != nullptr ? destination : dest_path(),
                            on_taken_name::replace);
}

bool install_run::copy_setup_file_to(const std::string& target, on_taken_name taken) {
  const SETUPFILE_TYPE* file = get_cur_file();
  if (file == nullptr) {
    error_code = ERR_NULL_POINTER;
    return false;
  }
  // A file name with folders in it ("data\stars.dat") needs them below its
  // destination folder.
  std::string folder = target.substr(0, target.rfind(PATH_SEPARATOR) + 1);
  if (!folder.empty() && !create_path(folder.c_str())) return false;
  std::string source = config_.package_file(native_file_name(file->filename));
  // A file of the user's that the copy replaces is first kept beside the
  // log, on the disk before it is replaced, so that the uninstall can put
  // it back.
  std::string saved;
  if (taken == on_taken_name::replace && log_.is_open()) {
    const file_presence there = probe_file(target.c_str());
    if (there.exists && !there.link) {
      saved = log_.next_saved_path();
      if (!copy_file_synced(target.c_str(), saved.c_str())) {
        error_code = SETUP_ERR_COPY;
        return false;
      }
    }
  }
  // The copy is logged once it is complete, before it takes its name: a
  // copy that cannot be logged never stands under it.
  bool unlogged = false;
  const auto log_first = [&] {
    // A name that must stay free is looked at once more, so that an entry
    // that took it since the check of the room is never logged as the
    // install's; in a folder this run made since, none stood there then.
    if (taken == on_taken_name::fail && made_folders_.count(folder) == 0 &&
        name_taken(target.c_str())) {
      errno = EEXIST;
      return false;
    }
    unlogged = !log_.log_file_made(target, saved);
    return !unlogged;
  };
  made_copy made;
  if (!put_file(source, target, copy_progress_, taken, log_first, made)) {
    const int cause = errno;
    if (!saved.empty()) remove_just_made(saved, false);
    if (!unlogged) error_code = SETUP_ERR_COPY;
    errno = cause;
    return false;
  }
  written_folders_.insert(containing_folder(target));
  // A copy that cannot be read back is no part of the install: it goes
  // again (its line then names nothing, which the uninstall passes over).
  // Its owner and bits, where the copy told them, prove it readable.
  if (!made.readable && !may_read_file(target.c_str())) {
    remove_just_made(target, false);
    error_code = SETUP_ERR_COPY;
    return false;
  }
  // Its size and time as installed, so that the uninstall can tell a file
  // the user changed since; a run killed before this line leaves a file
  // that the uninstall removes as it would from an older log.
  return log_.log_stamp(made.identity.known ? made.identity : identity_of_path(target.c_str()));
}

