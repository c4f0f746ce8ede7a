#include "platform/file_system_sync.h"

#include <windows.h>

#include "platform/windows/wide_text.h"

// Windows lets only an administrator flush a whole volume. What the
// toolset writes there is durable already as it is written: each copy,
// replacement and log line is flushed (FlushFileBuffers) and each name
// written through (MOVEFILE_WRITE_THROUGH). What is left is to tell a
// folder that is gone.
bool sync_file_systems(const std::vector<std::string>& folders) {
  bool all = true;
  for (const std::string& folder : folders) {
    const DWORD attributes = GetFileAttributesW(to_wide_path(folder).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
      all = false;
  }
  return all;
}
