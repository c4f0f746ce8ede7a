// Steam keeps its libraries in steamapps/libraryfolders.vdf of its root:
// today each numbered section holds a "path", older files give the path as
// the numbered key's value. The root is a library itself. In a library,
// steamapps/appmanifest_<app>.acf says where Steam installed the app: its
// "installdir" below steamapps/common.
#include <set>

#include "kestrel/discovery/keyvalues.h"
#include "kestrel/discovery/launcher_places.h"
#include "platform/dirsearch.h"
#include "platform/utf8_path.h"

namespace {

// Only the digits 0 to 9 count, so "-1" and an empty key are no numbers.
bool is_number(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// The libraries that root's libraryfolders.vdf lists; empty for a path
// that is not absolute.
std::vector<std::string> listed_libraries(const std::string& steamapps, launcher_places& found) {
  std::vector<std::string> libraries;
  const std::string name = find_name_any_case(steamapps, "libraryfolders.vdf");
  if (name.empty()) return libraries;
  const std::string file = steamapps + "/" + name;
  std::string text, problem;
  ++found.files_read;
  if (!read_small_file(file, text, problem)) {
    found.passed_over.push_back({file, problem});
    return libraries;
  }
  keyvalues_document document = parse_keyvalues(text);
  const keyvalues_node* top = document.ok ? find_keyvalue(document.nodes, "libraryfolders") : nullptr;
  if (!document.ok || top == nullptr || !top->section) {
    found.passed_over.push_back(
        {file, document.ok ? "has no \"libraryfolders\" section" : document.problem});
    return libraries;
  }
  for (const keyvalues_node& entry : top->children) {
    if (!is_number(entry.key)) continue;
    // Steam writes its libraries' paths whole; one that is not would be
    // taken from the current folder.
    if (!entry.section) {
      libraries.push_back(launcher_path(entry.value));
    } else if (const keyvalues_node* path = find_keyvalue(entry.children, "path")) {
      if (!path->section) libraries.push_back(launcher_path(path->value));
    }
  }
  return libraries;
}

// The game's folder that the library's appmanifest_1812410.acf names, or
// empty (no such file, or one that names none).
std::string manifest_game_folder(const std::string& steamapps, launcher_places& found) {
  const std::string name =
      find_name_any_case(steamapps, "appmanifest_" + std::string(STEAM_APP_ID) + ".acf");
  if (name.empty()) return "";
  const std::string file = steamapps + "/" + name;
  std::string text, problem;
  ++found.files_read;
  if (!read_small_file(file, text, problem)) {
    found.passed_over.push_back({file, problem});
    return "";
  }
  keyvalues_document document = parse_keyvalues(text);
  const keyvalues_node* state = document.ok ? find_keyvalue(document.nodes, "AppState") : nullptr;
  const keyvalues_node* folder =
      state != nullptr && state->section ? find_keyvalue(state->children, "installdir") : nullptr;
  // The folder is a name below common; one that climbs out is none of Steam's.
  if (folder == nullptr || folder->section || folder->value.empty() ||
      folder->value.find('/') != std::string::npos || folder->value == "." || folder->value == "..") {
    found.passed_over.push_back(
        {file, document.ok ? "names no \"installdir\" of \"AppState\"" : document.problem});
    return "";
  }
  const std::string common = find_name_any_case(steamapps, "common");
  return common.empty() ? "" : steamapps + "/" + common + "/" + folder->value;
}

void add_library(const std::string& library, std::set<std::string>& seen, launcher_places& found) {
  const std::string real = real_folder(library);
  if (real.empty() || !seen.insert(real).second) return;
  const std::string apps = find_name_any_case(real, "steamapps");
  if (apps.empty()) return;
  const std::string steamapps = real + "/" + apps;
  const std::string source = "Steam library " + shown_path(real);
  const std::string manifest_folder = manifest_game_folder(steamapps, found);
  if (!manifest_folder.empty())
    found.places.push_back({launcher_place::kind::game_folder, manifest_folder,
                            source + ", app " + STEAM_APP_ID, STEAM_STORE});
  const std::string common = find_name_any_case(steamapps, "common");
  if (!common.empty())
    for (const std::string& game : entries_of(steamapps + "/" + common, "*", true))
      found.places.push_back({launcher_place::kind::game_folder, game, source});
  const std::string compatdata = find_name_any_case(steamapps, "compatdata");
  if (!compatdata.empty())
    for (const std::string& app : entries_of(steamapps + "/" + compatdata, "*", true)) {
      const std::string pfx = find_name_any_case(app, "pfx");
      if (pfx.empty()) continue;
      const std::string id = app.substr(app.rfind('/') + 1);
      found.places.push_back({launcher_place::kind::prefix, app + "/" + pfx,
                              source + ", Proton prefix of app " + id,
                              id == STEAM_APP_ID ? STEAM_STORE : ""});
    }
}

}  // namespace

void add_steam_places(launcher_places& found) {
  std::set<std::string> roots, libraries;
  for (const std::string& place : steam_roots()) {
    const std::string root = real_folder(place);
    if (root.empty() || !roots.insert(root).second) continue;
    add_library(root, libraries, found);
    const std::string apps = find_name_any_case(root, "steamapps");
    if (apps.empty()) continue;
    for (const std::string& library : listed_libraries(root + "/" + apps, found))
      add_library(library, libraries, found);
  }
}
