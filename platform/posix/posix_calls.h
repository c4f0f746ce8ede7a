// The POSIX system calls through which platform/posix/ reaches the files:
// the copy, the file replacement, unnamed files, the lock, entry removal,
// folder and new-file making and the setup log's writes. Each goes through one table of function
// pointers, so that a test can put its own function in an entry (one that
// fails the third write, say, or acts as an older kernel) and watch what
// the callers make of it; restore_posix_calls() puts every entry back.
// Nothing but tests replaces an entry. Every entry has the signature of the
// call it stands for and fails as that call does: -1 with errno set.
#pragma once

#include <cstddef>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/types.h>

struct posix_call_table {
  int (*open)(const char* path, int flags, mode_t mode);
  int (*openat)(int folder, const char* path, int flags, mode_t mode);
  int (*close)(int fd);
  ssize_t (*read)(int fd, void* buffer, std::size_t size);
  ssize_t (*write)(int fd, const void* data, std::size_t size);
  int (*fstat)(int fd, struct stat* info);
  int (*stat)(const char* path, struct stat* info);
  int (*lstat)(const char* path, struct stat* info);
  int (*fstatat)(int folder, const char* path, struct stat* info, int flags);
  int (*faccessat)(int folder, const char* path, int mode, int flags);
  ssize_t (*readlink)(const char* path, char* buffer, std::size_t size);
  int (*fsync)(int fd);
  int (*ftruncate)(int fd, off_t length);
  int (*fchmod)(int fd, mode_t mode);
  int (*fchown)(int fd, uid_t owner, gid_t group);
  int (*chmod)(const char* path, mode_t mode);
  int (*linkat)(int from_folder, const char* from, int to_folder, const char* to, int flags);
  int (*rename)(const char* from, const char* to);
  int (*unlink)(const char* path);
  int (*unlinkat)(int folder, const char* path, int flags);
  int (*mkdir)(const char* path, mode_t mode);
  int (*mkostemp)(char* pattern, int flags);
  int (*flock)(int fd, int operation);
  ssize_t (*sendfile)(int out, int in, off_t* offset, std::size_t count);
  ssize_t (*copy_file_range)(int in, off_t* in_offset, int out, off_t* out_offset,
                             std::size_t count, unsigned flags);
  // The FICLONE ioctl: out shares all of in's extents.
  int (*ficlone)(int out, int in);
  ssize_t (*pread)(int fd, void* buffer, std::size_t size, off_t offset);
  // A second descriptor for fd's open file, closed on exec.
  int (*dup)(int fd);
  // Every write to the file system that holds fd, made durable.
  int (*syncfs)(int fd);
  // renameat2 with RENAME_EXCHANGE: the two names swap their files in one
  // step; EINVAL where the file system cannot.
  int (*exchange)(const char* first, const char* second);
  // The file's content and what is needed to read it back made durable,
  // without its times (a read's access time commits no journal).
  int (*fdatasync)(int fd);
  // The file system that holds fd: its kind (f_type) among the rest.
  int (*fstatfs)(int fd, struct statfs* info);
  // The pages of fd's file in the page cache that are not yet written back
  // (dirty or under writeback), by cachestat; ENOSYS where the kernel
  // cannot tell.
  int (*unwritten_pages)(int fd, unsigned long long* pages);
};

// The table in use.
extern posix_call_table posix_calls;

// The system's own functions, for a replacement that passes a call on.
const posix_call_table& original_posix_calls();

// Puts table in place of the one in use, and lets the modules that learn
// from the system's answers (which ways of naming a file it allows) learn
// again.
void set_posix_calls(const posix_call_table& table);

// Puts the system's own function back into every entry, as
// set_posix_calls(original_posix_calls()).
void restore_posix_calls();

// Writes all of data to fd through the table's write, again after EINTR and
// after a short write. The bytes written: fewer than size when a write
// failed, with errno telling why (EIO for one that wrote nothing).
std::size_t write_fully(int fd, const void* data, std::size_t size);

// Changes whenever set_posix_calls() runs: what a module learnt from the
// answers of one table holds only as long as this stays the same. Entries
// may also be replaced one by one; the caller then restores the table.
unsigned posix_calls_generation();
