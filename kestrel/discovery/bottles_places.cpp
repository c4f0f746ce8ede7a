// Each bottle of Bottles is a Wine prefix; its bottle.yml lists the
// programs added to it, each with the path of its program file.
#include "kestrel/discovery/launcher_places.h"
#include "kestrel/discovery/yaml_file.h"
#include "platform/dirsearch.h"
#include "platform/special_dirs.h"

namespace {

void add_bottle(const std::string& bottle, launcher_places& found) {
  const std::string source = "Bottles bottle " + bottle;
  // The bottle is added as a prefix before its settings are read, so a missing or unreadable
  // bottle.yml costs only the game folders.
  found.places.push_back({launcher_place::kind::prefix, bottle, source});
  const std::string name = find_name_any_case(bottle, "bottle.yml");
  if (name.empty()) return;
  const std::string file = bottle + "/" + name;
  YAML::Node document;
  std::string problem;
  if (!read_yaml_file(file, document, problem)) {
    found.passed_over.push_back({file, problem});
    return;
  }
  try {
    // A document that is no map is not indexed; the empty node put in its place ends the search
    // without a problem being noted, just as a missing External_Programs does.
    const YAML::Node programs = document.IsMap() ? document["External_Programs"] : YAML::Node();
    if (!programs.IsMap()) return;
    for (const auto& program : programs) {
      const std::string path = launcher_path(yaml_text(program.second, {"path"}));
      if (!path.empty())
        found.places.push_back({launcher_place::kind::game_folder, folder_of(path), source});
    }
  } catch (const YAML::Exception& error) {
    // Game folders added before the exception stay in found.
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
