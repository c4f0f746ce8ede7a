#include "setup/wizard/config_location.h"

#include "lib/fileutil.h"
#include "platform/dirs.h"
#include "platform/dirsearch.h"

config_location locate_config(const config_request& request) {
  config_location location;
  if (request.given) {
    location.path = request.file;
    return location;
  }
  const std::string current = terminated_path(absolute_path(".").c_str());
  std::vector<std::string> folders = {current};
  const std::string program = terminated_path(request.program_dir.c_str());
  if (!program.empty() && program != current) folders.push_back(program);
  for (const std::string& folder : folders) {
    location.searched.push_back(folder);
    const std::string name = find_name_any_case(folder, request.file);
    if (name.empty()) continue;
    location.path = folder == current ? name : folder + name;
    // Files beside a configuration found in the current folder are named
    // relative to it, as they always were.
    if (folder != current) location.package_dir = folder;
    return location;
  }
  return location;
}

std::string searched_folders_text(const config_request& request,
                                  const config_location& location) {
  if (location.searched.empty()) return {};
  std::string text = "Looked for " + request.file + " (in any case) in ";
  for (std::size_t index = 0; index < location.searched.size(); ++index) {
    if (index > 0) text += index + 1 == location.searched.size() ? " and " : ", ";
    text += location.searched[index];
  }
  return text + ".";
}
