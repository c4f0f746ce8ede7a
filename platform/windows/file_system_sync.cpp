#include "platform/file_system_sync.h"

#include <windows.h>

#include <set>

#include "platform/windows/wide_text.h"

bool sync_file_systems(const std::vector<std::string>& folders) {
  std::set<std::wstring> synced;
  bool all = true;
  for (const std::string& folder : folders) {
    wchar_t volume[MAX_PATH];
    if (!GetVolumePathNameW(to_wide_path(folder).c_str(), volume, MAX_PATH)) {
      all = false;
      continue;
    }
    std::wstring root = volume;
    if (!synced.insert(root).second) continue;
    // A volume is flushed through its device, "\\.\C:"; Windows lets only an
    // administrator open one for writing.
    if (!root.empty() && root.back() == L'\\') root.pop_back();
    const std::wstring device = L"\\\\.\\" + root;
    HANDLE handle = CreateFileW(device.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      all = false;
      continue;
    }
    if (!FlushFileBuffers(handle)) all = false;
    CloseHandle(handle);
  }
  return all;
}
