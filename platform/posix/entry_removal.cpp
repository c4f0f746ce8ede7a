#include "platform/entry_removal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/posix_calls.h"

namespace {

// A folder descriptor that closes itself.
class folder_fd {
 public:
  explicit folder_fd(int fd) : fd_(fd) {}
  ~folder_fd() {
    if (fd_ >= 0) posix_calls.close(fd_);
  }
  folder_fd(const folder_fd&) = delete;
  folder_fd& operator=(const folder_fd&) = delete;
  void reset(int fd) {
    if (fd_ >= 0) posix_calls.close(fd_);
    fd_ = fd;
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

removal with(removal_result result, int error = 0) { return removal{result, error}; }

// What a failed open of a folder on the way means for the entry below it.
removal failed_open(int error) {
  if (error == ENOENT) return with(removal_result::missing);
  // O_NOFOLLOW on a link gives ELOOP; a file where a folder was, ENOTDIR.
  if (error == ELOOP || error == ENOTDIR) return with(removal_result::not_entered);
  return with(removal_result::failed, error);
}

}  // namespace

removal remove_entry(const std::string& base, const std::vector<std::string>& names, bool folder) {
  if (names.empty()) return with(removal_result::failed, EINVAL);
  folder_fd current(posix_calls.open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
  if (current.get() < 0) return failed_open(errno);

  for (std::size_t i = 0; i + 1 < names.size(); ++i) {
    int next = posix_calls.openat(current.get(), names[i].c_str(),
                                   O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC, 0);
    if (next < 0) return failed_open(errno);
    current.reset(next);
  }

  const char* name = names.back().c_str();
  int flags = 0;
  if (folder) {
    struct stat info {};
    if (posix_calls.fstatat(current.get(), name, &info, AT_SYMLINK_NOFOLLOW) != 0)
      return errno == ENOENT ? with(removal_result::missing) : with(removal_result::failed, errno);
    // A folder replaced by a link loses the link; what it points at stays.
    if (!S_ISLNK(info.st_mode)) flags = AT_REMOVEDIR;
  }
  if (posix_calls.unlinkat(current.get(), name, flags) != 0)
    return errno == ENOENT ? with(removal_result::missing) : with(removal_result::failed, errno);
  return with(removal_result::removed);
}
