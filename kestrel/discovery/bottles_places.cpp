// Each bottle of Bottles is a Wine prefix, a folder in its bottles folder;
// a bottle made in a folder of the user's choice leaves there only
// placeholder.yml, whose Path names the bottle's real folder. Its
// bottle.yml lists the programs added to it under External_Programs, each
// with the path of its program file (a Linux path, or a Windows path in the
// bottle) and the folder it runs in.
#include "kestrel/discovery/launcher_places.h"
#include "kestrel/discovery/yaml_file.h"
#include "platform/dirsearch.h"
#include "platform/special_dirs.h"
#include "platform/wine_prefix.h"

namespace {

// A path of a program's entry on Linux: a Windows path through the bottle's
// drives, a Linux path as it stands.
std::string program_path(const std::string& bottle, const std::string& written) {
  if (written.size() > 2 && written[1] == ':') {
    const wine_path mapped = wine_unix_path(bottle, written);
    return !mapped.path.empty() && mapped.path[0] == '/' ? mapped.path : "";
  }
  return launcher_path(written);
}

// The bottle's folder: the one placeholder.yml names, or entry itself.
std::string bottle_folder(const std::string& entry, launcher_places& found) {
  const std::string name = find_name_any_case(entry, "placeholder.yml");
  if (name.empty()) return entry;
  const std::string file = entry + "/" + name;
  YAML::Node document;
  if (!read_launcher_yaml(file, document, found)) return "";
  const std::string path = launcher_path(yaml_text(document, {"Path"}));
  if (path.empty()) found.passed_over.push_back({file, "names no bottle's folder (Path)"});
  return path;
}

void add_bottle(const std::string& entry, launcher_places& found) {
  const std::string bottle = bottle_folder(entry, found);
  if (bottle.empty()) return;
  const std::string source = "Bottles bottle " + bottle;
  found.places.push_back({launcher_place::kind::prefix, bottle, source});
  const std::string name = find_name_any_case(bottle, "bottle.yml");
  if (name.empty()) return;
  const std::string file = bottle + "/" + name;
  YAML::Node document;
  if (!read_launcher_yaml(file, document, found)) return;
  try {
    const YAML::Node programs = document.IsMap() ? document["External_Programs"] : YAML::Node();
    if (!programs.IsMap()) return;
    for (const auto& program : programs) {
      const std::string path = program_path(bottle, yaml_text(program.second, {"path"}));
      if (!path.empty())
        found.places.push_back({launcher_place::kind::game_folder, game_folder_of_program(path), source});
      const std::string folder = program_path(bottle, yaml_text(program.second, {"folder"}));
      if (!folder.empty())
        found.places.push_back({launcher_place::kind::game_folder, game_folder_through(folder), source});
    }
  } catch (const YAML::Exception& error) {
    found.passed_over.push_back({file, "is no bottle's settings: " + error.msg});
  }
}

}  // namespace

void add_bottles_places(launcher_places& found) {
  const std::string data = user_data_directory();
  // An unknown data directory stays empty and is skipped below; otherwise the root would become
  // "/bottles/bottles". The second root is where the Flatpak keeps its data.
  for (const std::string& root : {data.empty() ? data : data + "/bottles/bottles",
                                  below_home(".var/app/com.usebottles.bottles/data/bottles/bottles")}) {
    if (root.empty()) continue;
    for (const std::string& bottle : entries_of(root, "*", true)) add_bottle(bottle, found);
  }
}
