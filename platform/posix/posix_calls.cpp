#include "platform/posix/posix_calls.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/file.h>
#include <sys/sendfile.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// The wrappers give the variadic and overloaded calls one plain signature.
int open_file(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
int open_file_at(int folder, const char* path, int flags, mode_t mode) {
  return ::openat(folder, path, flags, mode);
}
int status_of_path(const char* path, struct stat* info) { return ::stat(path, info); }
int status_of_link(const char* path, struct stat* info) { return ::lstat(path, info); }
int status_of_descriptor(int fd, struct stat* info) { return ::fstat(fd, info); }
int status_at(int folder, const char* path, struct stat* info, int flags) {
  return ::fstatat(folder, path, info, flags);
}
int rename_entry(const char* from, const char* to) { return std::rename(from, to); }
int clone_file(int out, int in) { return ::ioctl(out, FICLONE, in); }
int duplicate(int fd) { return ::fcntl(fd, F_DUPFD_CLOEXEC, 0); }
// cachestat (Linux 6.5) has no wrapper in the C library yet: its range
// and answer are laid out as the kernel's documentation gives them.
struct page_range {
  unsigned long long offset, length;  // a length of 0 runs to the file's end
};
struct page_counts {
  unsigned long long cached, dirty, writeback, evicted, recently_evicted;
};
constexpr long CACHESTAT_CALL = 451;

int count_unwritten_pages(int fd, unsigned long long* pages) {
  page_range range{0, 0};
  page_counts counts{};
  if (::syscall(CACHESTAT_CALL, fd, &range, &counts, 0) != 0) return -1;
  *pages = counts.dirty + counts.writeback;
  return 0;
}
int status_of_file_system(int fd, struct statfs* info) { return ::fstatfs(fd, info); }
int exchange_entries(const char* first, const char* second) {
  return ::renameat2(AT_FDCWD, first, AT_FDCWD, second, RENAME_EXCHANGE);
}

// Constant, so that the table is set before any static initialiser calls
// through it.
constexpr posix_call_table system_functions() {
  posix_call_table table{};
  table.open = open_file;
  table.openat = open_file_at;
  table.close = ::close;
  table.read = ::read;
  table.write = ::write;
  table.fstat = status_of_descriptor;
  table.stat = status_of_path;
  table.lstat = status_of_link;
  table.fstatat = status_at;
  table.faccessat = ::faccessat;
  table.readlink = ::readlink;
  table.fsync = ::fsync;
  table.ftruncate = ::ftruncate;
  table.fchmod = ::fchmod;
  table.fchown = ::fchown;
  table.chmod = ::chmod;
  table.linkat = ::linkat;
  table.rename = rename_entry;
  table.unlink = ::unlink;
  table.unlinkat = ::unlinkat;
  table.mkdir = ::mkdir;
  table.mkostemp = ::mkostemp;
  table.flock = ::flock;
  table.sendfile = ::sendfile;
  table.copy_file_range = ::copy_file_range;
  table.ficlone = clone_file;
  table.pread = ::pread;
  table.dup = duplicate;
  table.syncfs = ::syncfs;
  table.exchange = exchange_entries;
  table.fdatasync = ::fdatasync;
  table.fstatfs = status_of_file_system;
  table.unwritten_pages = count_unwritten_pages;
  return table;
}

constexpr posix_call_table ORIGINAL = system_functions();

unsigned generation = 0;

}  // namespace

posix_call_table posix_calls = ORIGINAL;

const posix_call_table& original_posix_calls() { return ORIGINAL; }

void set_posix_calls(const posix_call_table& table) {
  posix_calls = table;
  ++generation;
}

void restore_posix_calls() { set_posix_calls(ORIGINAL); }

unsigned posix_calls_generation() { return generation; }

std::size_t write_fully(int fd, const void* data, std::size_t size) {
  const char* bytes = static_cast<const char*>(data);
  std::size_t done = 0;
  while (done < size) {
    ssize_t written = posix_calls.write(fd, bytes + done, size - done);
    if (written < 0 && errno == EINTR) continue;
    if (written == 0) errno = EIO;
    if (written <= 0) break;
    done += static_cast<std::size_t>(written);
  }
  return done;
}
