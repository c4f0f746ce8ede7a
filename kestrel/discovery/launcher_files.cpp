#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "kestrel/discovery/launcher_places.h"
#include "lib/genstrin.h"
#include "platform/dirs.h"
#include "platform/dirsearch.h"
#include "platform/file_size.h"
#include "platform/registry.h"
#include "platform/special_dirs.h"
#include "platform/utf8_path.h"

bool names_the_game(const std::string& game_name) {
  static const char title[] = "redguard";
  const std::size_t length = sizeof title - 1;
  for (std::size_t at = 0; at + length <= game_name.size(); ++at)
    if (strnicmp(game_name.c_str() + at, title, length) == 0) return true;
  return false;
}

std::string registry_text(const registry_key& key, const char* name) {
  std::uint32_t size = 0;
  if (key.query_value(name, nullptr, nullptr, &size) != registry_status::ok || size == 0) return "";
  std::string data(size, '\0');
  if (key.query_value(name, nullptr, reinterpret_cast<unsigned char*>(&data[0]), &size) !=
      registry_status::ok)
    return "";
  return data.substr(0, data.find('\0'));
}

bool read_small_file(const std::string& path, std::string& text, std::string& problem) {
  const file_presence presence = probe_file(path.c_str());
  if (!presence.exists) {
    problem = is_directory(path.c_str()) ? "is a folder" : "cannot be found";
    return false;
  }
  if (presence.size < 0) {
    problem = NO_REGULAR_FILE;
    return false;
  }
  const std::string too_large = "holds more than the " + std::to_string(LAUNCHER_FILE_LIMIT) +
                                " bytes that are read";
  if (static_cast<unsigned long long>(presence.size) > LAUNCHER_FILE_LIMIT) {
    problem = "holds " + std::to_string(presence.size) + " bytes, more than the " +
              std::to_string(LAUNCHER_FILE_LIMIT) + " that are read";
    return false;
  }
  std::ifstream in(path_from_utf8(path), std::ios::binary);
  if (!in) {
    problem = "cannot be read";
    return false;
  }
  // The limit holds while reading too, for a file that grows meanwhile.
  std::string whole;
  char chunk[1 << 16];
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    whole.append(chunk, static_cast<std::size_t>(in.gcount()));
    if (whole.size() > LAUNCHER_FILE_LIMIT) {
      problem = too_large;
      return false;
    }
  }
  if (in.bad()) {
    problem = "cannot be read";
    return false;
  }
  text = std::move(whole);
  return true;
}

std::vector<std::string> entries_of(const std::string& folder, const std::string& pattern,
                                    bool folders) {
  std::vector<std::string> entries;
  // With an empty folder the search would start at "/".
  if (folder.empty()) return entries;
  find_record entry{};
  find_search_handle search = start_find((folder + "/" + pattern).c_str(), &entry);
  for (bool more = search != NO_FIND_SEARCH; more; more = continue_find(search, &entry) == 0)
    if (((entry.attrib & FIND_ATTR_DIRECTORY) != 0) == folders)
      entries.push_back(folder + "/" + entry.name);
  if (search != NO_FIND_SEARCH) end_find(search);
  std::sort(entries.begin(), entries.end());
  return entries;
}

std::string launcher_path(const std::string& written) {
  for (const char* home_start : {"~/", "$HOME/"}) {
    const std::string start = home_start;
    if (written.compare(0, start.size(), start) == 0) {
      std::string home = home_directory();
      return home.empty() ? "" : home + "/" + written.substr(start.size());
    }
  }
  // A drive path on Windows, a path from the root on Linux.
  return path_from_utf8(written).is_absolute() ? written : "";
}

std::string real_folder(const std::string& folder) {
  std::error_code error;
  std::filesystem::path real = std::filesystem::canonical(path_from_utf8(folder), error);
  if (error || !std::filesystem::is_directory(real, error)) return "";
  return utf8_of(real);
}

std::string folder_of(const std::string& path) {
  const std::size_t last = path.find_last_of('/');
  if (last == std::string::npos) return "";
  // "/game.exe" lies in "/", not in an empty path.
  return last == 0 ? "/" : path.substr(0, last);
}

std::string game_folder_through(const std::string& folder) {
  static const char DOSBOX[] = "dosbox";
  const std::size_t last = folder.find_last_of('/');
  const std::string name = last == std::string::npos ? folder : folder.substr(last + 1);
  if (name.size() >= sizeof DOSBOX - 1 &&
      strnicmp(name.c_str(), DOSBOX, static_cast<unsigned>(sizeof DOSBOX - 1)) == 0)
    return folder_of(folder);
  return folder;
}

std::string game_folder_of_program(const std::string& program) {
  return game_folder_through(folder_of(program));
}

std::string below_home(const std::string& below) {
  std::string home = home_directory();
  return home.empty() ? home : home + "/" + below;
}

void add_launcher_places(launcher_places& found, const char* launcher,
                         void (*add_places)(launcher_places& found)) {
  const int files = found.files_read;
  const std::size_t places = found.places.size();
  add_places(found);
  found.launchers.push_back(
      {launcher, found.files_read - files, static_cast<int>(found.places.size() - places)});
}
