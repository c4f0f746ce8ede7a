#include "setup/engine/windows_names.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "setup/engine/setup_config.h"

namespace {

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The name before its first dot, with the spaces Windows drops at its end:
// "nul .txt" is the device too.
std::string device_part(const std::string& name) {
  std::string base = name.substr(0, name.find('.'));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  return upper(base);
}

bool is_device_name(const std::string& base) {
  if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL") return true;
  return base.size() == 4 && (base.compare(0, 3, "COM") == 0 || base.compare(0, 3, "LPT") == 0) &&
         base[3] >= '1' && base[3] <= '9';
}

bool is_drive(const std::string& component) {
  return component.size() == 2 && component[1] == ':' &&
         std::isalpha(static_cast<unsigned char>(component[0]));
}

}  // namespace

std::string windows_name_problem(const std::string& name) {
  if (name.empty()) return "is empty";
  for (unsigned char c : name) {
    if (c < 32) return "holds a control character, which Windows refuses in a name";
    if (std::strchr("<>:\"|?*", c) != nullptr)
      return std::string("holds '") + static_cast<char>(c) + "', which Windows refuses in a name";
  }
  if (name.back() == '.' || name.back() == ' ')
    return std::string("ends in a ") + (name.back() == '.' ? "dot" : "space") +
           ", which Windows drops from a name";
  if (is_device_name(device_part(name))) return "is a device name of Windows";
  return "";
}

std::string windows_path_problem(const std::string& path) {
  std::size_t start = 0;
  bool first = true;
  while (start <= path.size()) {
    std::size_t end = path.find_first_of("/\\", start);
    if (end == std::string::npos) end = path.size();
    const std::string component = path.substr(start, end - start);
    const bool taken = component.empty() || component == "." || component == ".." ||
                       (first && is_drive(component));
    if (!taken) {
      const std::string problem = windows_name_problem(component);
      if (!problem.empty()) return "\"" + component + "\" " + problem;
    }
    first = false;
    start = end + 1;
  }
  return "";
}

std::string windows_names_refusal(const setup_config& config) {
  std::string problem = windows_path_problem(config.get_install_path());
  if (!problem.empty())
    return std::string("The install folder ") + config.get_install_path() + " cannot be made: " + problem + ".";
  problem = windows_name_problem(config.title_file_name());
  if (!problem.empty())
    return "The title \"" + config.title_file_name() + "\" cannot name the setup log and the shortcut: it " +
           problem + ".";
  for (const SETUPFILE_TYPE& file : config.files) {
    problem = windows_path_problem(file.filename);
    if (!problem.empty()) return "The file " + file.filename + " cannot be installed: " + problem + ".";
  }
  return "";
}
