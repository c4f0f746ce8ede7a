#include "platform/file_copy.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/posix/descriptor.h"
#include "platform/posix/journal_order.h"
#include "platform/posix/posix_calls.h"
#include "platform/posix/status_identity.h"
#include "platform/unnamed_file.h"

namespace {

// The source's device on which the file system has refused to share
// extents (FICLONE): every later copy from it starts with the kernel's copy.
// Learnt from one table of system calls.
bool clone_refused = false;
unsigned long long clone_refused_device = 0;
unsigned clone_learnt_in = 0;

// The folders in which a new file was seen to get exactly the bits it was
// made with less the umask (no default access list decides them instead),
// so that a copy made there with the source's bits needs no change of its
// bits afterwards. Learnt from one table of system calls.
std::set<std::string> folders_giving_asked_bits;
unsigned bits_learnt_in = 0;

// The new content of a destination, removed unless it was put in place. It
// is an unnamed file in the destination's folder where the file system has
// them, so that it appears under a name only once complete; otherwise a
// temporary file named after the destination, so that one left by a crash
// can be told.
class new_content {
 public:
  // fd() is -1 when nothing could be created beside destination. An
  // unnamed file is made with the bits unnamed_mode (less the umask).
  explicit new_content(const std::string& destination, unsigned unnamed_mode = 0600)
      : destination_(destination) {
    fd_ = descriptor_of(open_file_beside(destination, temporary_, unnamed_mode));
    named_ = !temporary_.empty();
  }
  ~new_content() {
    if (fd_ >= 0) posix_calls.close(fd_);
    if (!temporary_.empty()) posix_calls.unlink(temporary_.c_str());
  }
  new_content(const new_content&) = delete;
  new_content& operator=(const new_content&) = delete;

  int fd() const { return fd_; }
  bool unnamed() const { return !named_; }

  // Gives the content the destination's name and closes it: with replace,
  // whatever entry is there is replaced (a link is replaced, never
  // followed); without, an entry there fails it with errno EEXIST. False
  // when that failed, which leaves the destination as it was.
  bool put_in_place(bool replace = true) {
    if (!named_ && !replace) {
      if (link_unnamed_file(handle_of(fd_), destination_)) return close_linked();
      return false;
    }
    if (named_ && !replace) {
      // A temporary can only be renamed, which replaces: the name is looked
      // at first.
      struct stat there {};
      if (posix_calls.lstat(destination_.c_str(), &there) == 0) errno = EEXIST;
      if (errno != ENOENT) return false;
    }
    if (!named_) {
      bool linked = false;
      temporary_ = name_unnamed_file_for(handle_of(fd_), destination_, true, linked);
      if (linked) return close_linked();
      if (temporary_.empty()) return false;
    }
    int fd = fd_;
    fd_ = -1;
    if (posix_calls.close(fd) != 0 ||
        posix_calls.rename(temporary_.c_str(), destination_.c_str()) != 0)
      return false;
    temporary_.clear();
    return true;
  }

 private:
  // A close that reports an error of the writes takes the file out again.
  bool close_linked() {
    int fd = fd_;
    fd_ = -1;
    if (posix_calls.close(fd) == 0) return true;
    posix_calls.unlink(destination_.c_str());
    return false;
  }

  std::string destination_;
  std::string temporary_;  // the content's name until it is renamed
  bool named_ = false;     // a temporary file, not an unnamed one
  int fd_ = -1;
};


// The ways of copying, each tried only where the one before is not
// supported: the file system shares the extents (copy-on-write), the kernel
// copies between the files (and shares extents where it can), the kernel
// sends one file into the other, or the bytes are read and written.
enum class copy_way { kernel_range, kernel_send, reading };

bool clone_unsupported(int error) {
  return error == EOPNOTSUPP || error == ENOTTY || error == EINVAL || error == EXDEV ||
         error == ENOSYS || error == EPERM || error == EBADF;
}

// The answer of a way that the kernel or the file system does not offer for
// these files, at its first call.
bool way_unsupported(copy_way way, int error) {
  if (way == copy_way::kernel_range)
    return error == EXDEV || error == ENOSYS || error == EOPNOTSUPP || error == EINVAL ||
           error == EBADF || error == EPERM;
  return error == EINVAL || error == ENOSYS;
}

// One piece of in copied into out the given way: the bytes copied, 0 at the
// end of in, -1 with errno on failure.
ssize_t copy_piece(copy_way way, int in, int out, std::vector<char>& buffer) {
  switch (way) {
    case copy_way::kernel_range:
      return posix_calls.copy_file_range(in, nullptr, out, nullptr, COPY_PIECE_SIZE, 0);
    case copy_way::kernel_send:
      return posix_calls.sendfile(out, in, nullptr, COPY_PIECE_SIZE);
    case copy_way::reading: {
      buffer.resize(COPY_PIECE_SIZE);
      ssize_t got = posix_calls.read(in, buffer.data(), buffer.size());
      if (got > 0 && write_fully(out, buffer.data(), static_cast<std::size_t>(got)) != static_cast<std::size_t>(got))
        return -1;
      return got;
    }
  }
  return -1;
}

// All of in, whose size was size when it was opened, into out, a piece at
// a time, with progress asked between the pieces. The copy ends at the end
// of in, also when it has grown or shrunk since it was opened. A piece
// shorter than asked for, once size bytes are there, has met the end: no
// further call is needed to find it.
bool copy_contents(int in, int out, long long size, unsigned long long device,
                   const copy_progress& progress) {
  if (clone_learnt_in != posix_calls_generation()) {
    clone_learnt_in = posix_calls_generation();
    clone_refused = false;
  }
  if (size > 0 && !(clone_refused && clone_refused_device == device)) {
    if (posix_calls.ficlone(out, in) == 0) {
      if (progress) progress(size, size);
      return true;
    }
    if (!clone_unsupported(errno)) return false;
    clone_refused = true;
    clone_refused_device = device;
  }
  std::vector<char> buffer;
  copy_way way = copy_way::kernel_range;
  long long done = 0;
  for (;;) {
    ssize_t copied = copy_piece(way, in, out, buffer);
    if (copied < 0 && errno == EINTR) continue;
    const bool first = done == 0;
    // Some file systems copy nothing between files they cannot copy
    // between, and say so with 0 at once.
    const bool nothing = copied == 0 && first && size > 0 && way == copy_way::kernel_range;
    if (first && way != copy_way::reading &&
        (nothing || (copied < 0 && way_unsupported(way, errno)))) {
      way = way == copy_way::kernel_range ? copy_way::kernel_send : copy_way::reading;
      continue;
    }
    if (copied < 0) return false;
    if (copied == 0) return true;
    done += copied;
    const bool end = static_cast<std::size_t>(copied) < COPY_PIECE_SIZE && done >= size;
    const long long in_all = std::max(size, done);
    // The answer after the last piece comes too late to stop anything.
    if (progress && !progress(done, in_all) && !end) {
      errno = ECANCELED;
      return false;
    }
    if (end) return true;
  }
}

// The folder's entries made durable; a folder that cannot be synced (some
// file systems refuse) leaves the copy as it is.
void sync_folder_of(const std::string& path) {
  int fd = posix_calls.open(containing_folder(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) return;
  posix_calls.fsync(fd);
  posix_calls.close(fd);
}

// Whether fd, just made in folder with the bits wanted less the umask, has
// exactly wanted. One look per folder: after it, the folder is known.
bool made_with_bits(int fd, unsigned wanted, const std::string& folder) {
  if (bits_learnt_in != posix_calls_generation()) {
    bits_learnt_in = posix_calls_generation();
    folders_giving_asked_bits.clear();
  }
  if (folders_giving_asked_bits.count(folder) != 0) return true;
  struct stat made {};
  if (posix_calls.fstat(fd, &made) != 0 || (made.st_mode & 07777) != wanted) return false;
  folders_giving_asked_bits.insert(folder);
  return true;
}

// The copy gets the bits wanted. An unnamed file was made with them already
// where the umask takes none of them and the folder does not decide them
// otherwise; else, and for a temporary (always 0600), they are set. made is
// what a look at the copy found, when one was taken: then it decides, and
// the folder need not be learnt.
bool give_bits(const new_content& copy, unsigned wanted, const char* destination,
               const struct stat* made = nullptr) {
  if (copy.unnamed() && (wanted & ~0777u) == 0 && (wanted & process_umask()) == 0 &&
      (made != nullptr ? (made->st_mode & 07777) == wanted
                       : made_with_bits(copy.fd(), wanted, containing_folder(destination))))
    return true;
  return posix_calls.fchmod(copy.fd(), static_cast<mode_t>(wanted)) == 0;
}

// What the copy tells of itself, from the look at it before it was given
// the bits wanted: the owner's read bit, both as the copy was made and as it
// was then given, on a file of this process's own user proves that it can
// be read back (a file system that shows bits of its own, as one of another
// system mounted, is believed only where they say so too).
made_copy made_copy_of(const struct stat& status, unsigned wanted) {
  made_copy made;
  made.identity = identity_of_status(status);
  // The programs never change their user once started.
  static const uid_t user = geteuid();
  made.readable = status.st_uid == user && (status.st_mode & S_IRUSR) != 0 && (wanted & S_IRUSR) != 0;
  return made;
}

}  // namespace

bool copy_file(const char* source, const char* destination, bool synced,
               const copy_progress& progress, on_taken_name taken, const before_naming& naming,
               made_copy* made) {
  if (made != nullptr) *made = made_copy();
  if (source == nullptr || destination == nullptr) {
    errno = EINVAL;
    return false;
  }
  int in = posix_calls.open(source, O_RDONLY | O_CLOEXEC, 0);
  if (in < 0) return false;
  struct stat info {};
  bool copied = false;
  int cause = 0;
  if (posix_calls.fstat(in, &info) == 0 && S_ISREG(info.st_mode)) {
    const unsigned bits = static_cast<unsigned>(info.st_mode & 07777);
    new_content copy(destination, bits & 0777);
    // One look at the complete copy serves both its bits and what the
    // caller asked to know of it; the time it shows stays, since neither
    // a change of bits nor the naming writes to the file.
    struct stat status {};
    copied = copy.fd() >= 0 &&
             copy_contents(in, copy.fd(), info.st_size,
                           static_cast<unsigned long long>(info.st_dev), progress) &&
             (made == nullptr || posix_calls.fstat(copy.fd(), &status) == 0) &&
             give_bits(copy, bits, destination, made != nullptr ? &status : nullptr) &&
             (!synced || posix_calls.fsync(copy.fd()) == 0) && (!naming || naming()) &&
             copy.put_in_place(taken == on_taken_name::replace);
    cause = errno;
    if (copied && made != nullptr) *made = made_copy_of(status, bits);
  } else {
    cause = S_ISREG(info.st_mode) ? errno : EINVAL;  // a folder or a device is not copied
  }
  posix_calls.close(in);
  if (copied && synced) sync_folder_of(destination);
  errno = cause;
  return copied;
}

bool link_file_in_place(const char* source, const char* destination, on_taken_name taken,
                        const before_naming& naming) {
  struct stat info {};
  if (posix_calls.lstat(source, &info) != 0) return false;
  if (!S_ISREG(info.st_mode) || info.st_nlink != 1) {
    errno = EMLINK;
    return false;
  }
  if (taken == on_taken_name::fail) {
    // Another file system is told before naming is asked.
    struct stat folder {};
    if (posix_calls.stat(containing_folder(destination).c_str(), &folder) != 0) return false;
    if (folder.st_dev != info.st_dev) {
      errno = EXDEV;
      return false;
    }
    if (naming && !naming()) return false;
    return posix_calls.linkat(AT_FDCWD, source, AT_FDCWD, destination, 0) == 0;
  }
  const std::string temporary = link_file_beside(source, destination);
  if (temporary.empty()) return false;
  if ((!naming || naming()) && posix_calls.rename(temporary.c_str(), destination) == 0) return true;
  const int cause = errno;
  posix_calls.unlink(temporary.c_str());
  errno = cause;
  return false;
}

bool link_file_content_synced(const char* source, const char* destination) {
  const int fd = posix_calls.open(source, O_RDONLY | O_CLOEXEC, 0);
  if (fd < 0) return false;
  struct stat info {};
  bool linked = posix_calls.fstat(fd, &info) == 0;
  if (linked && (!S_ISREG(info.st_mode) || info.st_nlink != 1)) {
    errno = EMLINK;
    linked = false;
  }
  // Its content may not be on disk yet (the game need not sync its saves).
  // Only the content and what reading it back needs: the access time that
  // the load just set would otherwise cost a journal commit of its own,
  // and the link's own change to the file goes with its folder's sync. A
  // content already written back, on a file system that commits in order,
  // is made durable by the new file's sync that comes before the rename.
  const bool written_back = linked && names_committed_in_order(fd) && content_written_back(fd);
  linked = linked && (written_back || posix_calls.fdatasync(fd) == 0);
  linked = linked && posix_calls.linkat(AT_FDCWD, source, AT_FDCWD, destination, AT_SYMLINK_FOLLOW) == 0;
  // The name may have been given to another file between the open and the
  // link: only the file looked at may be the backup.
  struct stat named {};
  if (linked && (posix_calls.stat(destination, &named) != 0 || named.st_dev != info.st_dev ||
                 named.st_ino != info.st_ino)) {
    posix_calls.unlink(destination);
    errno = ESTALE;
    linked = false;
  }
  const int cause = errno;
  posix_calls.close(fd);
  errno = cause;
  return linked;
}

bool write_file_replacing(const char* destination, const std::string& text,
                          const before_naming& naming) {
  if (destination == nullptr) return false;
  // Made with 0666, an unnamed file has a new file's bits at once.
  new_content file(destination, 0666);
  return file.fd() >= 0 && write_fully(file.fd(), text.data(), text.size()) == text.size() &&
         give_bits(file, 0666u & ~process_umask(), destination) && (!naming || naming()) &&
         file.put_in_place();
}
