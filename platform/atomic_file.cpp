#include "platform/atomic_file.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Linux gives up on a chain of links at the same depth.
constexpr int MAX_LINK_DEPTH = 40;

// File names have at most 255 bytes; the temporary's dot and suffix need 8.
constexpr std::size_t MAX_NAME_IN_TEMPORARY = 200;

std::string folder_of(const std::string& path) {
  std::string::size_type slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string name_of(const std::string& path) {
  std::string::size_type slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file that path names once every symbolic link on its last component
// is followed; a dangling link gives the name of the file it would create.
// Errors are left for the calls that use the result to report.
std::string resolve_links(std::string path) {
  for (int depth = 0; depth < MAX_LINK_DEPTH; ++depth) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    std::vector<char> link(PATH_MAX + 1);
    ssize_t size = readlink(path.c_str(), link.data(), PATH_MAX);
    if (size < 0) return path;
    std::string target(link.data(), static_cast<std::size_t>(size));
    path = !target.empty() && target.front() == '/' ? target : folder_of(path) + "/" + target;
  }
  return path;
}

// The bits that a newly created file gets: 0666 trimmed by the umask. The
// umask can only be read by setting it, so it is put back at once.
unsigned new_file_mode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666u & ~static_cast<unsigned>(mask);
}

// Makes a rename in folder durable; a folder that cannot be synced (some
// file systems refuse) changes nothing about the rename that was done.
void sync_folder(const std::string& folder) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

file_replacement::~file_replacement() { remove_temporary(); }

bool file_replacement::prepare(const char* target) {
  remove_temporary();
  target_ = resolve_links(target);
  in_place_ = false;
  keep_owner_ = false;

  struct stat info {};
  if (stat(target_.c_str(), &info) == 0) {
    if (!S_ISREG(info.st_mode)) {
      // Renaming over a device or a pipe would replace the node itself.
      in_place_ = true;
      write_path_ = target_;
      return true;
    }
    // Opening without truncation tells whether the file may be written
    // and changes nothing in it.
    int probe = open(target_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (probe < 0) return false;
    close(probe);
    mode_ = static_cast<unsigned>(info.st_mode) & 07777u;
    keep_owner_ = true;
    owner_ = info.st_uid;
    group_ = info.st_gid;
  } else if (errno == ENOENT) {
    mode_ = new_file_mode();
  } else {
    return false;
  }

  // The temporary file is named after the target, so that one left by a
  // crash can be told; a long name is cut to leave room for the suffix.
  std::string name = folder_of(target_) + "/." +
                     name_of(target_).substr(0, MAX_NAME_IN_TEMPORARY) + ".XXXXXX";
  std::vector<char> temporary(name.begin(), name.end());
  temporary.push_back('\0');
  int fd = mkstemp(temporary.data());
  if (fd < 0) return false;
  close(fd);
  write_path_ = temporary.data();
  pending_ = true;
  return true;
}

bool file_replacement::commit(std::FILE* stream) {
  bool written = std::fflush(stream) == 0;
  if (written && !in_place_) {
    int fd = fileno(stream);
    // Owner and bits are carried over where the file system allows it; one
    // that keeps neither (FAT, say) still gets the content. Only the
    // superuser may hand a file to another owner; anyone else keeps the new
    // file, as after any save. The owner goes first: a change of owner
    // clears the set-user and set-group bits.
    if (keep_owner_ && fchown(fd, static_cast<uid_t>(owner_), static_cast<gid_t>(group_)) != 0)
      errno = 0;
    fchmod(fd, static_cast<mode_t>(mode_));
    written = fsync(fd) == 0;
  }
  if (std::fclose(stream) != 0) written = false;
  if (in_place_) return written;
  if (!written || std::rename(write_path_.c_str(), target_.c_str()) != 0) {
    int cause = errno;
    remove_temporary();
    errno = cause;
    return false;
  }
  pending_ = false;
  sync_folder(folder_of(target_));
  return true;
}

void file_replacement::discard(std::FILE* stream) {
  if (stream != nullptr) std::fclose(stream);
  remove_temporary();
}

void file_replacement::remove_temporary() {
  if (!pending_) return;
  unlink(write_path_.c_str());
  pending_ = false;
}
