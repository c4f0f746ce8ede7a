// Faults put into the table of Windows calls (platform/windows/windows_calls.h):
// the fault loop of the Windows build, which fails the Nth call of one kind,
// for every kind and every N that an operation makes, so that a test can
// check what holds after each. The same names as the POSIX loop's
// (tests/support/system_call_faults.h), so that one test runs on either;
// tests/support/fault_loop.h picks the system's.
#pragma once

#include <functional>
#include <iostream>
#include <string>
#include <type_traits>
#include <vector>
#include <windows.h>

#include "platform/windows/windows_calls.h"
#include "tests/support/fault_points.h"

// Puts the system's own functions back at the end of a scope.
class windows_calls_restored {
 public:
  windows_calls_restored() = default;
  ~windows_calls_restored() { restore_windows_calls(); }
  windows_calls_restored(const windows_calls_restored&) = delete;
  windows_calls_restored& operator=(const windows_calls_restored&) = delete;
};

namespace fault_detail {

struct kind {
  const char* name;
  DWORD error;  // the error that a failed call leaves (or returns, for the registry)
  void (*install)();
};

struct state {
  windows_call_table underlying{};
  std::vector<int> calls;
  const fault_point* failing = nullptr;
  bool kill = false;
  bool hit = false;
};

// The status of a process ended at a point, as Linux's shell shows a
// process ended by SIGKILL.
constexpr UINT KILLED_STATUS = 137;

inline state& current() {
  static state the_state;
  return the_state;
}

const std::vector<kind>& kinds();

inline windows_call_table& armed_table() {
  static windows_call_table table{};
  return table;
}

// The place of close_handle in kinds().
constexpr std::size_t CLOSE_KIND = 1;

template <std::size_t K, auto Member, typename F>
struct wrapper;

// Counts the call; at the failing point fails it as Windows would: FALSE,
// INVALID_HANDLE_VALUE or the registry's error code. A failed CloseHandle
// has still closed its handle. With kill, the process ends there instead,
// before the call, as by a power cut (TerminateProcess runs nothing of the
// program's own on its way out).
template <std::size_t K, auto Member, typename R, typename... A>
struct wrapper<K, Member, R (*)(A...)> {
  static R WINAPI call(A... args) {
    state& now = current();
    int number = ++now.calls[K];
    if (now.failing != nullptr && now.failing->kind == K &&
        (now.failing->call == number || (now.failing->lasting && number > now.failing->call))) {
      now.hit = true;
      if (now.kill) TerminateProcess(GetCurrentProcess(), KILLED_STATUS);
      if constexpr (K == CLOSE_KIND) (now.underlying.*Member)(args...);
      SetLastError(kinds()[K].error);
      if constexpr (std::is_same_v<R, HANDLE>)
        return INVALID_HANDLE_VALUE;
      else if constexpr (std::is_same_v<R, LSTATUS>)
        return static_cast<LSTATUS>(kinds()[K].error);
      else
        return FALSE;
    }
    return (now.underlying.*Member)(args...);
  }
};

#define FAULT_KIND(index, member, error)                                                          \
  kind {                                                                                          \
    #member, error, [] {                                                                          \
      armed_table().member =                                                                      \
          &wrapper<index, &windows_call_table::member, decltype(windows_call_table::member)>::call; \
    }                                                                                             \
  }

inline const std::vector<kind>& kinds() {
  // Writes and copies fail as on a full disk, everything else as a failing
  // or refusing disk.
  static const std::vector<kind> all = {
      FAULT_KIND(0, create_file, ERROR_ACCESS_DENIED),
      FAULT_KIND(1, close_handle, ERROR_INVALID_HANDLE),
      FAULT_KIND(2, read_file, ERROR_READ_FAULT),
      FAULT_KIND(3, write_file, ERROR_DISK_FULL),
      FAULT_KIND(4, flush_file_buffers, ERROR_WRITE_FAULT),
      FAULT_KIND(5, set_end_of_file, ERROR_WRITE_FAULT),
      FAULT_KIND(6, move_file, ERROR_ACCESS_DENIED),
      FAULT_KIND(7, lock_file, ERROR_LOCK_VIOLATION),
      FAULT_KIND(8, copy_file, ERROR_DISK_FULL),
      FAULT_KIND(9, create_directory, ERROR_ACCESS_DENIED),
      FAULT_KIND(10, delete_file, ERROR_ACCESS_DENIED),
      FAULT_KIND(11, remove_directory, ERROR_ACCESS_DENIED),
      FAULT_KIND(12, query_registry_value, ERROR_ACCESS_DENIED),
      FAULT_KIND(13, create_registry_key, ERROR_ACCESS_DENIED),
      FAULT_KIND(14, set_registry_value, ERROR_ACCESS_DENIED),
      FAULT_KIND(15, delete_registry_tree, ERROR_ACCESS_DENIED),
      FAULT_KIND(16, delete_registry_key, ERROR_ACCESS_DENIED),
  };
  return all;
}

#undef FAULT_KIND

}  // namespace fault_detail

// While it lives, every call of the table is counted, and the one at point
// (when there is one) fails; the calls are passed on to the table in use
// before, which comes back at its end.
class faults_armed {
 public:
  // With kill, the process ends at the point in place of the call failing.
  explicit faults_armed(const fault_point* point, bool kill = false) {
    fault_detail::state& now = fault_detail::current();
    now.underlying = windows_calls;
    now.calls.assign(fault_detail::kinds().size(), 0);
    now.failing = point;
    now.kill = kill;
    now.hit = false;
    fault_detail::armed_table() = windows_calls;
    for (const fault_detail::kind& kind : fault_detail::kinds()) kind.install();
    set_windows_calls(fault_detail::armed_table());
  }
  ~faults_armed() {
    fault_detail::state& now = fault_detail::current();
    set_windows_calls(now.underlying);
    now.failing = nullptr;
  }
  faults_armed(const faults_armed&) = delete;
  faults_armed& operator=(const faults_armed&) = delete;

  static bool hit() { return fault_detail::current().hit; }
  static const std::vector<int>& calls() { return fault_detail::current().calls; }
};

namespace fault_detail {

inline const char* kind_name(std::size_t kind) { return kinds()[kind].name; }
inline const std::vector<int>& counted_calls() { return current().calls; }

}  // namespace fault_detail
