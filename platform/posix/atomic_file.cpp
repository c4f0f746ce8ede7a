#include "platform/atomic_file.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/posix/descriptor.h"
#include "platform/posix/journal_order.h"
#include "platform/posix/posix_calls.h"
#include "platform/system_stream.h"
#include "platform/unnamed_file.h"

namespace {

// Linux gives up on a chain of links at the same depth.
constexpr int MAX_LINK_DEPTH = 40;

// The file that path names once every symbolic link on its last component
// is followed; a dangling link gives the name of the file it would create.
// Errors are left for the calls that use the result to report.
std::string resolve_links(std::string path) {
  for (int depth = 0; depth < MAX_LINK_DEPTH; ++depth) {
    struct stat info {};
    if (posix_calls.lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    std::vector<char> link(PATH_MAX + 1);
    ssize_t size = posix_calls.readlink(path.c_str(), link.data(), PATH_MAX);
    if (size < 0) return path;
    std::string target(link.data(), static_cast<std::size_t>(size));
    path = !target.empty() && target.front() == '/' ? target : containing_folder(path) + "/" + target;
  }
  return path;
}

// Makes the entries of folder durable. False when it could not be opened
// or its sync failed; a file system that cannot sync a folder at all
// (EINVAL) counts as done, as it keeps its entries some other way.
bool sync_folder(const std::string& folder) {
  int fd = posix_calls.open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool synced = posix_calls.fsync(fd) == 0 || errno == EINVAL;
  const int cause = errno;
  posix_calls.close(fd);
  errno = cause;
  return synced;
}

}  // namespace

file_replacement::~file_replacement() { discard(); }

std::FILE* file_replacement::open(const char* target) {
  discard();
  target_ = resolve_links(target);
  in_place_ = false;
  unnamed_ = false;
  linked_ = false;
  keep_owner_ = false;

  struct stat info {};
  if (posix_calls.stat(target_.c_str(), &info) == 0) {
    if (!S_ISREG(info.st_mode)) {
      // Renaming over a device or a pipe would replace the node itself.
      in_place_ = true;
      return open_stream(handle_of(
          posix_calls.open(target_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666)));
    }
    // Opening without truncation tells whether the file may be written
    // and changes nothing in it.
    int probe = posix_calls.open(target_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC, 0);
    if (probe < 0) return nullptr;
    posix_calls.close(probe);
    mode_ = static_cast<unsigned>(info.st_mode) & 07777u;
    keep_owner_ = true;
    owner_ = info.st_uid;
    group_ = info.st_gid;
  } else if (errno == ENOENT) {
    mode_ = new_file_mode();
  } else {
    return nullptr;
  }

  native_file file = open_file_beside(target_, temporary_);
  if (!file.valid()) return nullptr;
  unnamed_ = temporary_.empty();
  if (open_stream(file) == nullptr) remove_temporary();
  return stream_;
}

bool file_replacement::commit() {
  bool written = false;
  std::FILE* stream = take_flushed_stream(written);
  if (stream == nullptr) return false;
  const native_file file = file_;
  const int fd = descriptor_of(file);
  file_ = native_file();
  if (written && !in_place_) {
    // Owner and bits are carried over where the file system allows it; one
    // that keeps neither (FAT, say) still gets the content. Only the
    // superuser may hand a file to another owner; anyone else keeps the new
    // file, as after any save. The owner goes first: a change of owner
    // clears the set-user and set-group bits.
    if (keep_owner_ &&
        posix_calls.fchown(fd, static_cast<uid_t>(owner_), static_cast<gid_t>(group_)) != 0)
      errno = 0;
    posix_calls.fchmod(fd, static_cast<mode_t>(mode_));
    written = posix_calls.fsync(fd) == 0;
    // On a file system that commits in order, the sync just made has
    // carried the earlier link into that folder with it.
    if (written && !folder_first_.empty() && !names_committed_in_order(fd)) written = sync_folder(folder_first_);
  }
  if (written) committed_ = identity_of_handle(file);
  // The name comes last, once the content is on disk: either the target's
  // own, where there was none, or a temporary one just ahead of the rename,
  // so that the moment in which a killed process would leave it behind is
  // as short as can be.
  if (written && unnamed_) written = name_unnamed_file(file);
  int cause = errno;
  if (std::fclose(stream) != 0 && written) {
    written = false;
    cause = errno;
  }
  if (in_place_) {
    errno = cause;
    return written;
  }
  if (linked_) {
    // Linked under the target's own name: only a failed close undoes it.
    if (!written) posix_calls.unlink(target_.c_str());
    linked_ = false;
  } else if (written && !take_target_name()) {
    written = false;
    cause = errno;
  }
  if (!end_commit(written, cause)) return false;
  // The rename is done: a folder that cannot be synced changes nothing
  // about it.
  sync_folder(containing_folder(target_));
  return true;
}

const int file_replacement::REPLACED_MEANWHILE = ESTALE;

bool file_replacement::take_target_name() {
  if (!expected_.known) return posix_calls.rename(temporary_.c_str(), target_.c_str()) == 0;
  if (identity_of_path(target_.c_str()) != expected_) {
    errno = REPLACED_MEANWHILE;
    return false;
  }
  // A file renamed in after that look is caught by swapping the names: what
  // comes out is looked at, and swapped back when it is not the one loaded.
  if (posix_calls.exchange(temporary_.c_str(), target_.c_str()) == 0) {
    if (identity_of_path(temporary_.c_str()) != expected_) {
      posix_calls.exchange(temporary_.c_str(), target_.c_str());
      errno = REPLACED_MEANWHILE;
      return false;
    }
    // The old file only has to lose its name now; a failure that passes is
    // tried once more, so that no copy of it stays beside the target.
    if (posix_calls.unlink(temporary_.c_str()) != 0) posix_calls.unlink(temporary_.c_str());
    temporary_.clear();
    return true;
  }
  if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return false;
  return posix_calls.rename(temporary_.c_str(), target_.c_str()) == 0;
}

bool file_replacement::name_unnamed_file(native_file file) {
  // A target that was not there (so no owner to keep) takes its name at
  // once, in one step; one that has come since is replaced like any other.
  temporary_ = name_unnamed_file_for(file, target_, !keep_owner_, linked_);
  return linked_ || !temporary_.empty();
}

void file_replacement::remove_temporary() {
  if (temporary_.empty()) return;
  posix_calls.unlink(temporary_.c_str());
  temporary_.clear();
}
