// The sources of installs on Windows: the game's own key and GOG's in the
// system's registry (32-bit view first: the game and GOG's installer are
// 32-bit programs), then Steam's and Heroic's files. Each names a game
// folder, in which the discovery looks for the savegame folders.
#include <cstdlib>

#include "kestrel/discovery/game_discovery.h"
#include "kestrel/discovery/launcher_places.h"
#include "kestrel/savegame_folder.h"
#include "platform/registry.h"
#include "platform/user_registry.h"

namespace {

constexpr char STEAM_KEY[] = "Software\\Valve\\Steam";
constexpr char STEAM_PATH_VALUE[] = "SteamPath";

// An environment variable's value with below added; empty when unset.
std::string below_variable(const char* variable, const char* below) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0' ? std::string(value) + below : std::string();
}

// The original's key names the savegame folder itself, as it always has.
void add_game_key(launcher_places& found) {
  const savegame_folder_lookup original = look_up_savegame_folder();
  if (original.status == savegame_folder_status::found)
    found.places.push_back({launcher_place::kind::savegame_folder, original.folder,
                            std::string("Redguard key HKEY_LOCAL_MACHINE\\") + REDGUARD_KEY});
}

void add_gog_keys(launcher_places& found) {
  std::vector<std::string> ids;
  if (machine_subkey_names(GOG_GAMES_KEY, ids) != registry_status::ok) return;
  for (const std::string& id : ids) {
    registry_key key;
    const std::string name = std::string(GOG_GAMES_KEY) + "\\" + id;
    if (key.open_machine_key(name.c_str()) != registry_status::ok ||
        !names_the_game(registry_text(key, GOG_GAME_NAME_VALUE)))
      continue;
    const std::string folder = registry_text(key, GOG_GAME_PATH_VALUE);
    if (!folder.empty())
      found.places.push_back({launcher_place::kind::game_folder, folder,
                              "GOG key HKEY_LOCAL_MACHINE\\" + name, GOG_STORE});
  }
}

}  // namespace

// Steam names its own folder in the user's registry; the default folder
// comes second, for a Steam that was moved without it.
std::vector<std::string> steam_roots() {
  std::vector<std::string> roots;
  std::string steam;
  if (user_text(STEAM_KEY, STEAM_PATH_VALUE, steam) && !steam.empty()) roots.push_back(steam);
  roots.push_back(below_variable("ProgramFiles(x86)", "\\Steam"));
  return roots;
}

std::vector<std::string> heroic_roots() { return {below_variable("APPDATA", "\\heroic")}; }

// Heroic runs Windows games on Windows itself, in no prefix.
std::vector<std::string> heroic_default_prefix_folders() { return {}; }

void add_system_places(launcher_places& found) {
  add_game_key(found);
  add_gog_keys(found);
  add_launcher_places(found, "Steam", add_steam_places);
  add_launcher_places(found, "Heroic", add_heroic_places);
}

bool keys_in_wine_prefixes() { return false; }
