// A file of the given size that holds no data (sparse where the file system
// can), for cases about sizes no test wants to write.
//
// On Windows std::filesystem::resize_file goes through the C runtime's
// ftruncate64, which first compares the growth with the volume's free space
// and fails with "File too large" when the disk is short of it (under Wine
// it measures whichever volume it finds): SetEndOfFile grows the file
// without that guess.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <windows.h>

#include "platform/windows/wide_text.h"
#endif

// True when path now has size bytes; error says why not.
inline bool make_sized_file(const std::string& path, std::uintmax_t size, std::error_code& error) {
#ifdef _WIN32
  HANDLE file = CreateFileW(to_wide_path(path).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    error = std::error_code(static_cast<int>(GetLastError()), std::system_category());
    return false;
  }
  LARGE_INTEGER end;
  end.QuadPart = static_cast<LONGLONG>(size);
  const bool sized = SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
  if (!sized) error = std::error_code(static_cast<int>(GetLastError()), std::system_category());
  CloseHandle(file);
  if (sized) error.clear();
  return sized;
#else
  std::filesystem::resize_file(path, size, error);
  return !error;
#endif
}

// As above, throwing std::filesystem::filesystem_error when it cannot.
inline void make_sized_file(const std::string& path, std::uintmax_t size) {
  std::error_code error;
  if (!make_sized_file(path, size, error))
    throw std::filesystem::filesystem_error("cannot give the file its size", path, error);
}
