#include "platform/file_identity.h"

#include <windows.h>

#include "platform/windows/handle.h"
#include "platform/windows/wide_text.h"
#include "platform/windows/windows_calls.h"

namespace {

// FILETIME counts 100 ns from 1601; the identity counts ns from 1970.
constexpr long long EPOCH_IN_FILETIME = 116444736000000000LL;

file_identity identity_of_information(const BY_HANDLE_FILE_INFORMATION& info) {
  file_identity identity;
  identity.known = true;
  identity.device = info.dwVolumeSerialNumber;
  identity.inode = (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  identity.size = static_cast<long long>((static_cast<unsigned long long>(info.nFileSizeHigh) << 32) |
                                         info.nFileSizeLow);
  const long long written =
      static_cast<long long>((static_cast<unsigned long long>(info.ftLastWriteTime.dwHighDateTime) << 32) |
                             info.ftLastWriteTime.dwLowDateTime);
  identity.modified_ns = (written - EPOCH_IN_FILETIME) * 100;
  return identity;
}

}  // namespace

file_identity identity_of_path(const char* path) {
  if (path == nullptr) return {};
  // No right asked for: looking at the file must work also while another
  // program has it open, and backup semantics let a folder be looked at.
  HANDLE file = windows_calls.create_file(to_wide_path(path).c_str(), 0,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                          nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  file_identity identity = identity_of_handle(native_of(file));
  windows_calls.close_handle(file);
  return identity;
}

file_identity identity_of_stream(std::FILE* stream) {
  return stream == nullptr ? file_identity{} : identity_of_handle(native_of(handle_of_stream(stream)));
}

file_identity identity_of_handle(native_file handle) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!handle.valid() || !GetFileInformationByHandle(handle_of(handle), &info)) return {};
  return identity_of_information(info);
}
