#include "platform/posix/journal_order.h"

#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>

#include "platform/posix/posix_calls.h"

namespace {

// The kinds (statfs f_type) of file systems whose journal commits in order.
// XFS always has its log; ext4 (whose driver mounts ext2 and ext3 too, with
// the same mark) can be without a journal.
constexpr unsigned long EXT4_KIND = 0xEF53;
constexpr unsigned long XFS_KIND = 0x58465342;
// What ext4 tells of a mount without a journal in its journal_task.
constexpr char NO_JOURNAL[] = "<none>";

// Whether the ext4 mount of the block device device has a journal: its
// folder below /sys/fs/ext4 is named after the device, which
// /sys/dev/block/MAJOR:MINOR links to.
bool ext4_journal_on(unsigned long long device) {
  char link[64];
  std::snprintf(link, sizeof link, "/sys/dev/block/%u:%u", major(device), minor(device));
  char target[512];
  const ssize_t size = posix_calls.readlink(link, target, sizeof target - 1);
  if (size <= 0) return false;
  std::string name(target, static_cast<std::size_t>(size));
  name = name.substr(name.rfind('/') + 1);
  const int fd = posix_calls.open(("/sys/fs/ext4/" + name + "/journal_task").c_str(), O_RDONLY | O_CLOEXEC, 0);
  if (fd < 0) return false;
  char text[32];
  const ssize_t got = posix_calls.read(fd, text, sizeof text);
  posix_calls.close(fd);
  return got > 0 && std::string(text, static_cast<std::size_t>(got)).compare(0, sizeof NO_JOURNAL - 1, NO_JOURNAL) != 0;
}

}  // namespace

bool names_committed_in_order(int fd) {
  struct statfs info {};
  if (posix_calls.fstatfs(fd, &info) != 0) return false;
  const auto kind = static_cast<unsigned long>(info.f_type);
  if (kind == XFS_KIND) return true;
  struct stat file {};
  return kind == EXT4_KIND && posix_calls.fstat(fd, &file) == 0 &&
         ext4_journal_on(static_cast<unsigned long long>(file.st_dev));
}

bool content_written_back(int fd) {
  unsigned long long pages = 0;
  return posix_calls.unwritten_pages(fd, &pages) == 0 && pages == 0;
}
