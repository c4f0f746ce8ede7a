// Lutris keeps one .yml file per game in its games folder; the game's
// section names its Wine prefix, its program and the folder it runs in.
#include "kestrel/discovery/launcher_places.h"
#include "kestrel/discovery/yaml_file.h"
#include "platform/special_dirs.h"

namespace {

// Adds up to three places for one file: the prefix, the program's folder and the working folder. A
// key that is missing or holds no absolute path is skipped without a note in passed_over.
void add_game(const std::string& file, launcher_places& found) {
  YAML::Node document;
  std::string problem;
  if (!read_yaml_file(file, document, problem)) {
    found.passed_over.push_back({file, problem});
    return;
  }
  // An empty file parses without an error but gives a null node, so it is caught here.
  if (!document.IsMap()) {
    found.passed_over.push_back({file, "is no Lutris game: it holds no sections"});
    return;
  }
  const std::string source = "Lutris game " + file;
  const std::string prefix = launcher_path(yaml_text(document, {"game", "prefix"}));
  if (!prefix.empty()) found.places.push_back({launcher_place::kind::prefix, prefix, source});
  const std::string exe = launcher_path(yaml_text(document, {"game", "exe"}));
  if (!exe.empty())
    found.places.push_back({launcher_place::kind::game_folder, folder_of(exe), source});
  const std::string working = launcher_path(yaml_text(document, {"game", "working_dir"}));
  if (!working.empty())
    found.places.push_back({launcher_place::kind::game_folder, working, source});
}

}  // namespace

void add_lutris_places(launcher_places& found) {
  const std::string data = user_data_directory();
  const std::string config = user_config_directory();
  // A base folder that is empty stays empty, so that it does not become "/lutris" at the top of
  // the file system; the loop then skips it.
  for (const std::string& root : {data.empty() ? data : data + "/lutris",
                                  config.empty() ? config : config + "/lutris",
                                  below_home(".var/app/net.lutris.Lutris/data/lutris")}) {
    if (root.empty()) continue;
    for (const std::string& file : entries_of(root + "/games", "*.yml", false)) add_game(file, found);
  }
}
