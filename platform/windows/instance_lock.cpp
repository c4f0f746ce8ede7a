#include "platform/instance_lock.h"

#include <windows.h>

#include "platform/name_digest.h"
#include "platform/windows/handle.h"
#include "platform/windows/wide_text.h"

// The lock file is opened with no sharing at all: while one holder has it
// open, every other open fails with a sharing violation, in this process
// too. The system closes it with the process, and it goes with its last
// handle. The temporary folder is the user's own on Windows: no other
// user's file can stand in the way there, so no attempt is refused.

namespace {

std::string lock_folder() {
  wchar_t folder[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
  return length == 0 || length > MAX_PATH ? std::string(".\\") : to_utf8(std::wstring(folder, length));
}

}  // namespace

instance_lock::~instance_lock() { release(); }

instance_lock::attempt instance_lock::try_take(const std::string& name) {
  if (holder_.valid()) return attempt::taken;
  const std::string path = lock_folder() + "toolset-" + name_digest(name) + ".lock";
  HANDLE file = CreateFileW(to_wide_path(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                            OPEN_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return GetLastError() == ERROR_SHARING_VIOLATION ? attempt::busy : attempt::failed;
  holder_ = native_of(file);
  return attempt::taken;
}

void instance_lock::release() {
  if (!holder_.valid()) return;
  CloseHandle(handle_of(holder_));
  holder_ = native_file();
}
