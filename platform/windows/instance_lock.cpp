#include "platform/instance_lock.h"

#include <windows.h>

#include "platform/windows/handle.h"
#include "platform/windows/wide_text.h"

// On Windows the lock is a named mutex in the session's own namespace: the
// system names it for every program of the user's session and lets it go
// with the process that holds it, as the lock file's lock on Linux.

namespace {

// A mutex's name may hold any character but a backslash, which would name
// a namespace, and up to MAX_PATH of them.
std::wstring mutex_name(const std::string& name) {
  std::wstring own = L"kestrel-toolset-" + to_wide(name);
  for (wchar_t& c : own)
    if (c == L'\\') c = L'/';
  std::wstring wide = L"Local\\" + own;
  if (wide.size() > MAX_PATH - 1) wide.resize(MAX_PATH - 1);
  return wide;
}

}  // namespace

instance_lock::~instance_lock() { release(); }

instance_lock::attempt instance_lock::try_take(const std::string& name) {
  if (holder_.valid()) return attempt::taken;
  HANDLE mutex = CreateMutexW(nullptr, FALSE, mutex_name(name).c_str());
  if (mutex == nullptr) return attempt::failed;
  const DWORD waited = WaitForSingleObject(mutex, 0);
  // An abandoned mutex was held by a process that ended: it is ours now.
  if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED) {
    holder_ = native_of(mutex);
    return attempt::taken;
  }
  CloseHandle(mutex);
  return waited == WAIT_TIMEOUT ? attempt::busy : attempt::failed;
}

void instance_lock::release() {
  if (!holder_.valid()) return;
  ReleaseMutex(handle_of(holder_));
  CloseHandle(handle_of(holder_));
  holder_ = native_file();
}
