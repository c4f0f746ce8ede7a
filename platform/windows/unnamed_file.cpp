#include "platform/unnamed_file.h"

#include <cerrno>
#include <cstdio>
#include <windows.h>

#include "platform/windows/handle.h"
#include "platform/windows/wide_text.h"
#include "platform/windows/windows_calls.h"

// Windows has no file without a name: the new file beside a target is
// always a temporary one named after it, made with CREATE_NEW so that it
// never takes a name already there.

namespace {

// Names are at most 255 characters; the temporary's dot and suffix need 12.
constexpr std::size_t MAX_NAME_IN_TEMPORARY = 200;

// How many fresh names are tried before the naming gives up.
constexpr int NAME_ATTEMPTS = 100;

std::string::size_type last_separator(const std::string& path) {
  return path.find_last_of("\\/");
}

// Eight hexadecimal digits that differ from call to call and from process
// to process.
std::string unique_suffix() {
  static unsigned long long state = GetTickCount64() ^ (static_cast<unsigned long long>(GetCurrentProcessId()) << 32);
  LARGE_INTEGER now{};
  QueryPerformanceCounter(&now);
  state = state * 6364136223846793005ULL + 1442695040888963407ULL + static_cast<unsigned long long>(now.QuadPart);
  char text[9];
  std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(state >> 32));
  return text;
}

}  // namespace

native_file open_file_beside(const std::string& target, std::string& temporary, unsigned) {
  temporary.clear();
  const std::string::size_type separator = last_separator(target);
  const std::string name = separator == std::string::npos ? target : target.substr(separator + 1);
  std::string start = containing_folder(target);
  if (start.back() != '\\' && start.back() != '/') start += '\\';
  start += "." + name.substr(0, MAX_NAME_IN_TEMPORARY) + ".";
  for (int attempt = 0; attempt < NAME_ATTEMPTS; ++attempt) {
    const std::string candidate = start + unique_suffix();
    HANDLE file = windows_calls.create_file(to_wide_path(candidate).c_str(), GENERIC_READ | GENERIC_WRITE,
                                            FILE_SHARE_READ, nullptr, CREATE_NEW,
                                            FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      temporary = candidate;
      return native_of(file);
    }
    if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  set_errno_from_last_error();
  return native_file();
}

bool is_temporary_beside(const std::string& name, const std::string& target_name) {
  const std::string start = "." + target_name.substr(0, MAX_NAME_IN_TEMPORARY) + ".";
  constexpr std::size_t SUFFIX_LENGTH = 8;
  if (name.size() != start.size() + SUFFIX_LENGTH || name.compare(0, start.size(), start) != 0) return false;
  return name.find_first_not_of("0123456789abcdef", start.size()) == std::string::npos;
}

bool is_temporary_name(const std::string& name) {
  constexpr std::size_t SUFFIX_LENGTH = 8;
  if (name.size() < SUFFIX_LENGTH + 3 || name[0] != '.') return false;
  const std::size_t dot = name.size() - SUFFIX_LENGTH - 1;
  return name[dot] == '.' && is_temporary_beside(name, name.substr(1, dot - 1));
}

std::string containing_folder(const std::string& path) {
  const std::string::size_type separator = last_separator(path);
  if (separator == std::string::npos) {
    // "C:name" is in the drive's current folder.
    return path.size() >= 2 && path[1] == ':' ? path.substr(0, 2) : ".";
  }
  // The root of a drive keeps its separator: "C:\", "\".
  if (separator == 0 || (separator == 2 && path[1] == ':')) return path.substr(0, separator + 1);
  return path.substr(0, separator);
}

// Windows gives a new file no permission bits to trim: every new file is
// one that its owner may read and write.
unsigned new_file_mode() { return 0666u; }
