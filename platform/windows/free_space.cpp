#include "platform/free_space.h"

#include <windows.h>

#include "platform/windows/wide_text.h"

namespace {

bool is_folder(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(to_wide_path(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::string parent_of(const std::string& path) {
  std::string::size_type separator = path.find_last_of("\\/");
  if (separator == std::string::npos) return "";
  // A drive's root keeps its separator.
  if (separator == 2 && path[1] == ':') return path.size() > 3 ? path.substr(0, 3) : "";
  return separator == 0 ? "" : path.substr(0, separator);
}

}  // namespace

file_system_room room_for(const std::string& path) {
  file_system_room room;
  std::string folder = path.empty() ? "." : path;
  while (!folder.empty() && !is_folder(folder)) folder = parent_of(folder);
  if (folder.empty()) return room;
  ULARGE_INTEGER available{};
  const std::wstring wide = to_wide_path(folder);
  if (!GetDiskFreeSpaceExW(wide.c_str(), &available, nullptr, nullptr)) return room;
  // The volume's serial number tells file systems apart, as a device does.
  wchar_t volume[MAX_PATH + 1] = {};
  DWORD serial = 0;
  if (GetVolumePathNameW(wide.c_str(), volume, MAX_PATH + 1))
    GetVolumeInformationW(volume, nullptr, 0, &serial, nullptr, nullptr, nullptr, 0);
  room.known = true;
  room.device = serial;
  room.available = available.QuadPart;
  room.folder = folder;
  return room;
}
