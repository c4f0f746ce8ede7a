#include "platform/utf8_path.h"

std::filesystem::path path_from_utf8(const std::string& utf8) { return std::filesystem::u8path(utf8); }

std::string utf8_of(const std::filesystem::path& path) { return path.u8string(); }

std::string shown_path(const std::string& path) {
  std::filesystem::path shown = path_from_utf8(path);
  return utf8_of(shown.make_preferred());
}
