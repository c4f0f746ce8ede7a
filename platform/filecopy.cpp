#include "platform/filecopy.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/unnamed_file.h"

namespace {

// Bytes read per call where the kernel cannot copy between the files.
constexpr std::size_t COPY_CHUNK = std::size_t{1} << 20;

// Bytes the kernel is asked to copy per call: a file of up to 1 GiB in one
// call, which keeps the calls per file few for large files too.
constexpr std::size_t SEND_CHUNK = std::size_t{1} << 30;

// The new content of a destination, removed unless it was put in place. It
// is an unnamed file in the destination's folder where the file system has
// them, so that it appears under a name only once complete; otherwise a
// temporary file named after the destination, so that one left by a crash
// can be told.
class new_content {
 public:
  // fd() is -1 when nothing could be created beside destination.
  explicit new_content(const std::string& destination) : destination_(destination) {
    fd_ = open_file_beside(destination, temporary_);
    named_ = !temporary_.empty();
  }
  ~new_content() {
    if (fd_ >= 0) close(fd_);
    if (!temporary_.empty()) unlink(temporary_.c_str());
  }
  new_content(const new_content&) = delete;
  new_content& operator=(const new_content&) = delete;

  int fd() const { return fd_; }

  // Gives the content the destination's name, replacing whatever entry is
  // there (a link is replaced, never followed), and closes it; false when
  // that failed, which leaves the destination as it was.
  bool put_in_place() {
    if (!named_) {
      bool linked = false;
      temporary_ = name_unnamed_file_for(fd_, destination_, true, linked);
      if (linked) return close_linked();
      if (temporary_.empty()) return false;
    }
    int fd = fd_;
    fd_ = -1;
    if (close(fd) != 0 || std::rename(temporary_.c_str(), destination_.c_str()) != 0) return false;
    temporary_.clear();
    return true;
  }

 private:
  // A close that reports an error of the writes takes the file out again.
  bool close_linked() {
    int fd = fd_;
    fd_ = -1;
    if (close(fd) == 0) return true;
    unlink(destination_.c_str());
    return false;
  }

  std::string destination_;
  std::string temporary_;  // the content's name until it is renamed
  bool named_ = false;     // a temporary file, not an unnamed one
  int fd_ = -1;
};

bool write_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t written = write(fd, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// The rest of in, copied by reading and writing.
bool copy_by_reading(int in, int out) {
  std::vector<char> buffer(COPY_CHUNK);
  for (;;) {
    ssize_t got = read(in, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    if (!write_all(out, buffer.data(), static_cast<std::size_t>(got))) return false;
  }
}

// All of in, whose size was size when it was opened, into out; the kernel
// copies it where it can. The copy ends at the end of in, also when it has
// grown or shrunk since it was opened. A call that returns fewer bytes than
// it was asked for, once size bytes are there, has met the end: no further
// call is needed to find it.
bool copy_contents(int in, int out, long long size) {
  long long sent_in_all = 0;
  for (bool first = true;; first = false) {
    ssize_t sent = sendfile(out, in, nullptr, SEND_CHUNK);
    if (sent < 0 && errno == EINTR) continue;
    // A file system that cannot send between these files is read instead.
    if (sent < 0 && first && (errno == EINVAL || errno == ENOSYS)) return copy_by_reading(in, out);
    if (sent < 0) return false;
    if (sent == 0) return true;
    sent_in_all += sent;
    if (static_cast<std::size_t>(sent) < SEND_CHUNK && sent_in_all >= size) return true;
  }
}

// The folder's entries made durable; a folder that cannot be synced (some
// file systems refuse) leaves the copy as it is.
void sync_folder_of(const std::string& path) {
  int fd = open(containing_folder(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

bool copy_file(const char* source, const char* destination, bool synced) {
  if (source == nullptr || destination == nullptr) {
    errno = EINVAL;
    return false;
  }
  int in = open(source, O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  struct stat info {};
  bool copied = false;
  int cause = 0;
  if (fstat(in, &info) == 0 && S_ISREG(info.st_mode)) {
    new_content copy(destination);
    copied = copy.fd() >= 0 && copy_contents(in, copy.fd(), info.st_size) &&
             fchmod(copy.fd(), info.st_mode & 07777) == 0 && (!synced || fsync(copy.fd()) == 0) &&
             copy.put_in_place();
    cause = errno;
  } else {
    cause = S_ISREG(info.st_mode) ? errno : EINVAL;  // a folder or a device is not copied
  }
  close(in);
  if (copied && synced) sync_folder_of(destination);
  errno = cause;
  return copied;
}

}  // namespace

bool copy_file_keeping_mode(const char* source, const char* destination) {
  return copy_file(source, destination, false);
}

bool copy_file_synced(const char* source, const char* destination) {
  return copy_file(source, destination, true);
}

bool write_file_replacing(const char* destination, const std::string& text) {
  if (destination == nullptr) return false;
  new_content file(destination);
  return file.fd() >= 0 && write_all(file.fd(), text.data(), text.size()) &&
         fchmod(file.fd(), static_cast<mode_t>(new_file_mode())) == 0 && file.put_in_place();
}
