// Heroic lists the GOG games it installed in gog_store/installed.json and
// keeps each game's settings, its Wine prefix among them, in
// GamesConfig/<id>.json (a Proton game's prefix is the folder pfx inside
// it, which the look-in-prefix rule finds). The prefixes it makes on its
// own are <folder>/<Game>, the folder being ~/Games/Heroic/Prefixes unless
// config.json's defaultWinePrefixDir (or the older defaultWinePrefix) names
// another; releases before 2026 put them in <folder>/default/<Game>.
#include <set>

#include <nlohmann/json.hpp>

#include "kestrel/discovery/launcher_places.h"
#include "platform/dirsearch.h"
#include "platform/utf8_path.h"

namespace {

using json = nlohmann::json;

bool read_json_file(const std::string& file, json& document, launcher_places& found) {
  std::string text, problem;
  ++found.files_read;
  if (!read_small_file(file, text, problem)) {
    found.passed_over.push_back({file, problem});
    return false;
  }
  try {
    document = json::parse(text);
  } catch (const json::exception& error) {
    found.passed_over.push_back({file, std::string("is not JSON: ") + error.what()});
    return false;
  }
  return true;
}

// Gives an empty text for a missing key, a value of another type or something that is no object.
// Callers can thus treat odd entries like absent ones, where get on a number would throw.
std::string text_of(const json& object, const char* key) {
  if (!object.is_object()) return "";
  auto value = object.find(key);
  return value != object.end() && value->is_string() ? value->get<std::string>() : "";
}

void add_installed(const std::string& root, launcher_places& found) {
  // A launcher that never installed a GOG game has no such file yet.
  const std::string name = find_name_any_case(root + "/gog_store", "installed.json");
  if (name.empty()) return;
  const std::string file = root + "/gog_store/" + name;
  json document;
  if (!read_json_file(file, document, found)) return;
  if (!document.is_object() || !document.contains("installed") || !document["installed"].is_array()) {
    found.passed_over.push_back({file, "has no \"installed\" list"});
    return;
  }
  for (const json& game : document["installed"]) {
    const std::string path = launcher_path(text_of(game, "install_path"));
    if (path.empty()) continue;
    std::string source = "Heroic GOG game";
    const std::string id = text_of(game, "appName");
    if (!id.empty()) source += " " + id;
    found.places.push_back({launcher_place::kind::game_folder, path, source + " (" + shown_path(file) + ")"});
  }
}

void add_game_settings(const std::string& root, launcher_places& found) {
  for (const std::string& file : entries_of(root + "/GamesConfig", "*.json", false)) {
    json document;
    // One bad file does not end the loop; the other games' settings are still read.
    if (!read_json_file(file, document, found)) continue;
    if (!document.is_object()) {
      found.passed_over.push_back({file, "holds no game's settings"});
      continue;
    }
    // {"<id>": {"winePrefix": "...", ...}, "version": "v0", ...}
    for (const auto& [id, settings] : document.items()) {
      // Entries beside the games need no special case: "version" holds the text "v0", which is no
      // object, so text_of gives nothing for it.
      const std::string prefix = launcher_path(text_of(settings, "winePrefix"));
      if (!prefix.empty())
        found.places.push_back(
            {launcher_place::kind::prefix, prefix, "Heroic settings of game " + id + " (" + file + ")"});
    }
  }
}

// The folder that config.json names for the prefixes, or empty.
std::string prefix_folder_setting(const std::string& root, launcher_places& found) {
  const std::string name = find_name_any_case(root, "config.json");
  if (name.empty()) return "";
  json document;
  if (!read_json_file(root + "/" + name, document, found)) return "";
  const json settings = document.is_object() && document.contains("defaultSettings")
                            ? document["defaultSettings"]
                            : json();
  std::string folder = launcher_path(text_of(settings, "defaultWinePrefixDir"));
  if (folder.empty()) folder = launcher_path(text_of(settings, "defaultWinePrefix"));
  return folder;
}

void add_default_prefixes(const std::string& folder, launcher_places& found) {
  for (const std::string& below : {folder, folder + "/default"})
    for (const std::string& prefix : entries_of(below, "*", true))
      found.places.push_back({launcher_place::kind::prefix, prefix, "Heroic prefix " + prefix});
}

}  // namespace

void add_heroic_places(launcher_places& found) {
  std::vector<std::string> prefix_folders;
  for (const std::string& root : heroic_roots()) {
    if (root.empty()) continue;
    add_installed(root, found);
    add_game_settings(root, found);
    const std::string folder = prefix_folder_setting(root, found);
    if (!folder.empty()) prefix_folders.push_back(folder);
  }
  for (const std::string& folder : heroic_default_prefix_folders()) prefix_folders.push_back(folder);
  std::set<std::string> seen;
  for (const std::string& folder : prefix_folders) {
    const std::string real = real_folder(folder);
    if (!real.empty() && seen.insert(real).second) add_default_prefixes(real, found);
  }
}
