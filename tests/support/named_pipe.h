// A named pipe that no one writes to, for the cases in which a path names a
// pipe: a read of it would wait for good. On Linux it is a FIFO in the
// test's folder; on Windows pipes live in their own namespace (\\.\pipe\),
// and one exists while its server end is open, so this object holds that
// end, unconnected, while it lives.
#pragma once

#include <string>

#ifdef _WIN32
#include <windows.h>

#include <atomic>

#include "platform/windows/wide_text.h"
#else
#include <sys/stat.h>
#endif

#include "tests/support/temp_dir.h"

class NamedPipe {
 public:
  // name is the pipe's name in the folder (Linux) or, with the process and
  // a count for a name no other case holds, in the pipes' namespace.
  NamedPipe(const TempDir& folder, const std::string& name) {
#ifdef _WIN32
    (void)folder;
    static std::atomic<int> made{0};
    path_ = "\\\\.\\pipe\\" + name + "-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(made++);
    server_ = CreateNamedPipeW(to_wide(path_).c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT,
                               PIPE_UNLIMITED_INSTANCES, 4096, 4096, 0, nullptr);
    made_ = server_ != INVALID_HANDLE_VALUE;
#else
    path_ = folder.file(name);
    made_ = mkfifo(path_.c_str(), 0600) == 0;
#endif
  }
  ~NamedPipe() {
#ifdef _WIN32
    if (made_) CloseHandle(server_);
#endif
  }
  NamedPipe(const NamedPipe&) = delete;
  NamedPipe& operator=(const NamedPipe&) = delete;

  bool made() const { return made_; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  bool made_ = false;
#ifdef _WIN32
  HANDLE server_ = INVALID_HANDLE_VALUE;
#endif
};
