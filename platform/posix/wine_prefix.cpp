#include "platform/utf8_path.h"
#include "platform/wine_prefix.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/dirsearch.h"
#include "platform/special_dirs.h"

namespace {

bool is_separator(char c) { return c == '\\' || c == '/'; }

// The parts of a path between its separators; "." and empty parts dropped,
// ".." taking back the part before it where there is one. In a path from a
// drive's root a ".." at the root stays there, as on Windows ("C:\.." is
// "C:\"), so that the path never leaves the drive's folder.
std::vector<std::string> parts_of(const std::string& path, bool from_root) {
  std::vector<std::string> parts;
  std::string part;
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i < path.size() && !is_separator(path[i])) {
      part += path[i];
      continue;
    }
    if (part == ".." && !parts.empty() && parts.back() != "..") {
      parts.pop_back();
    } else if (part == ".." && from_root) {
      // Nothing lies above a drive's root.
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    part.clear();
  }
  return parts;
}

}  // namespace

std::string wine_prefix_folder() {
  const char* prefix = std::getenv("WINEPREFIX");
  if (prefix != nullptr && *prefix != '\0') return prefix;
  std::string home = home_directory();
  return home.empty() ? home : home + "/.wine";
}

wine_path wine_unix_path(const std::string& prefix, const std::string& windows_path) {
  wine_path result;
  std::string rest = windows_path;
  std::string base;  // the folder the parts are found in; empty: the current one
  bool found = true;
  if (rest.size() >= 2 && std::isalpha(static_cast<unsigned char>(rest[0])) && rest[1] == ':') {
    const std::string devices = prefix + "/dosdevices";
    std::string drive = find_name_any_case(devices, rest.substr(0, 2));
    std::error_code error;
    std::filesystem::path target;
    if (!drive.empty()) target = std::filesystem::canonical(path_from_utf8(devices + "/" + drive), error);
    if (drive.empty() || error || !std::filesystem::is_directory(target, error)) {
      found = false;
      base = devices + "/" + static_cast<char>(std::tolower(static_cast<unsigned char>(rest[0]))) +
             ":";
    } else {
      base = utf8_of(target);
    }
    rest = rest.substr(2);
  } else if (!rest.empty() && is_separator(rest[0])) {
    for (char& c : rest)
      if (c == '\\') c = '/';
    result.path = rest;
    return result;
  }

  std::string path = base;
  for (const std::string& part : parts_of(rest, !base.empty())) {
    std::string name = part;
    if (found && part != "..") {
      name = find_name_any_case(path, part);
      if (name.empty()) {
        found = false;
        name = part;
      }
    }
    if (!path.empty() && path.back() != '/') path += '/';
    path += name;
  }
  if (!rest.empty() && is_separator(rest.back()) && !path.empty() && path.back() != '/')
    path += '/';
  result.path = path;
  result.found = found;
  return result;
}
