// Faults put into the table of system calls (platform/posix/posix_calls.h): the
// ways an older kernel or another file system answers, and the fault loop,
// which fails the Nth call of one kind, for every kind and every N that an
// operation makes, so that a test can check what holds after each.
#pragma once

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <fcntl.h>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "platform/posix/posix_calls.h"
#include "tests/support/fault_points.h"

// Puts the system's own calls back at the end of a scope.
class posix_calls_restored {
 public:
  posix_calls_restored() = default;
  ~posix_calls_restored() { restore_posix_calls(); }
  posix_calls_restored(const posix_calls_restored&) = delete;
  posix_calls_restored& operator=(const posix_calls_restored&) = delete;
};

// The table acts as on a file system without unnamed files (O_TMPFILE).
inline void act_without_unnamed_files() {
  posix_call_table table = posix_calls;
  table.open = [](const char* path, int flags, mode_t mode) {
    if ((flags & O_TMPFILE) == O_TMPFILE) {
      errno = EOPNOTSUPP;
      return -1;
    }
    return original_posix_calls().open(path, flags, mode);
  };
  set_posix_calls(table);
}

// The table acts as a kernel that lets only a privileged process link a
// file by its descriptor, refusing everyone else with ENOENT.
inline void act_without_linking_by_descriptor() {
  posix_call_table table = posix_calls;
  table.linkat = [](int from_folder, const char* from, int to_folder, const char* to, int flags) {
    if ((flags & AT_EMPTY_PATH) != 0) {
      errno = ENOENT;
      return -1;
    }
    return original_posix_calls().linkat(from_folder, from, to_folder, to, flags);
  };
  set_posix_calls(table);
}

// The table acts as a kernel that cannot copy between these files
// (copy_file_range), and, with sendfile_too, cannot send one into the
// other either: a copy then reads and writes.
inline void act_without_kernel_copy(bool sendfile_too) {
  posix_call_table table = posix_calls;
  table.copy_file_range = [](int, off_t*, int, off_t*, std::size_t, unsigned) -> ssize_t {
    errno = EXDEV;
    return -1;
  };
  if (sendfile_too)
    table.sendfile = [](int, int, off_t*, std::size_t) -> ssize_t {
      errno = EINVAL;
      return -1;
    };
  set_posix_calls(table);
}

// ---- The fault loop ---------------------------------------------------------

namespace fault_detail {

struct kind {
  const char* name;
  int error;  // the errno that a failed call gives
  void (*install)();
};

struct state {
  posix_call_table underlying{};  // the table the faults were put over
  std::vector<int> calls;          // per kind, in the armed scope
  const fault_point* failing = nullptr;
  bool kill = false;             // the process is killed at that call instead
  bool hit = false;              // the failing call was made
};

inline state& current() {
  static state the_state;
  return the_state;
}

const std::vector<kind>& kinds();

// The table that the faults are put into before it takes effect.
inline posix_call_table& armed_table() {
  static posix_call_table table{};
  return table;
}

// The place of close in kinds().
constexpr std::size_t CLOSE_KIND = 2;

template <std::size_t K, auto Member, typename F>
struct wrapper;

// Counts the call; at the failing point fails it as the system would. A
// close that fails has still released its descriptor, as on Linux.
template <std::size_t K, auto Member, typename R, typename... A>
struct wrapper<K, Member, R (*)(A...)> {
  static R call(A... args) {
    state& now = current();
    int number = ++now.calls[K];
    if (now.failing != nullptr && now.failing->kind == K &&
        (now.failing->call == number || (now.failing->lasting && number > now.failing->call))) {
      now.hit = true;
      if (now.kill) std::raise(SIGKILL);
      if constexpr (K == CLOSE_KIND) (now.underlying.*Member)(args...);
      errno = kinds()[K].error;
      return -1;
    }
    return (now.underlying.*Member)(args...);
  }
};

#define FAULT_KIND(index, member, error)                                                      \
  kind {                                                                                      \
    #member, error, [] {                                                                      \
      armed_table().member =                                                                  \
          &wrapper<index, &posix_call_table::member, decltype(posix_call_table::member)>::call; \
    }                                                                                         \
  }

inline const std::vector<kind>& kinds() {
  // Writes fail as on a full disk, everything else as a failing disk.
  static const std::vector<kind> all = {
      FAULT_KIND(0, open, EIO),       FAULT_KIND(1, openat, EIO),
      FAULT_KIND(2, close, EIO),      FAULT_KIND(3, read, EIO),
      FAULT_KIND(4, write, ENOSPC),   FAULT_KIND(5, fstat, EIO),
      FAULT_KIND(6, stat, EIO),       FAULT_KIND(7, lstat, EIO),
      FAULT_KIND(8, fstatat, EIO),    FAULT_KIND(9, faccessat, EIO),
      FAULT_KIND(10, readlink, EIO),  FAULT_KIND(11, fsync, EIO),
      FAULT_KIND(12, ftruncate, EIO), FAULT_KIND(13, fchmod, EIO),
      FAULT_KIND(14, fchown, EIO),    FAULT_KIND(15, chmod, EIO),
      FAULT_KIND(16, linkat, EIO),    FAULT_KIND(17, rename, EIO),
      FAULT_KIND(18, unlink, EIO),    FAULT_KIND(19, unlinkat, EIO),
      FAULT_KIND(20, mkdir, EIO),     FAULT_KIND(21, mkostemp, EIO),
      FAULT_KIND(22, flock, EIO),     FAULT_KIND(23, sendfile, ENOSPC),
      FAULT_KIND(24, copy_file_range, ENOSPC), FAULT_KIND(25, ficlone, EIO),
      FAULT_KIND(26, pread, EIO),     FAULT_KIND(27, dup, EMFILE),
      FAULT_KIND(28, syncfs, EIO),    FAULT_KIND(29, exchange, EIO),
      FAULT_KIND(30, fdatasync, EIO), FAULT_KIND(31, fstatfs, EIO),
      FAULT_KIND(32, unwritten_pages, ENOSYS),
  };
  return all;
}

#undef FAULT_KIND

}  // namespace fault_detail

// While it lives, every call of the table is counted, and the one at point
// (when there is one) fails; the calls are passed on to the table that was
// in use before (the system's, or one acting as another system), which
// comes back at its end.
class faults_armed {
 public:
  // With kill, the process is killed at the point, as by a power cut or
  // kill -9 just before that call, in place of the call failing.
  explicit faults_armed(const fault_point* point, bool kill = false) {
    fault_detail::state& now = fault_detail::current();
    now.underlying = posix_calls;
    now.calls.assign(fault_detail::kinds().size(), 0);
    now.failing = point;
    now.kill = kill;
    now.hit = false;
    fault_detail::armed_table() = posix_calls;
    for (const fault_detail::kind& kind : fault_detail::kinds()) kind.install();
    set_posix_calls(fault_detail::armed_table());
  }
  ~faults_armed() {
    fault_detail::state& now = fault_detail::current();
    set_posix_calls(now.underlying);
    now.failing = nullptr;
  }
  faults_armed(const faults_armed&) = delete;
  faults_armed& operator=(const faults_armed&) = delete;

  // Whether the failing call was made.
  static bool hit() { return fault_detail::current().hit; }
  // The calls of each kind made in the last armed scope.
  static const std::vector<int>& calls() { return fault_detail::current().calls; }
};

namespace fault_detail {

inline const char* kind_name(std::size_t kind) { return kinds()[kind].name; }
inline const std::vector<int>& counted_calls() { return current().calls; }

}  // namespace fault_detail
