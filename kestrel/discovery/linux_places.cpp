// The sources of installs on Linux: the launchers, each in its usual
// folders and in its Flatpak's (and Steam's Snap's) below the home folder.
#include "kestrel/discovery/launcher_places.h"
#include "platform/special_dirs.h"

std::vector<std::string> steam_roots() {
  std::vector<std::string> roots;
  for (const char* below :
       {".steam/steam", ".local/share/Steam", ".var/app/com.valvesoftware.Steam/.local/share/Steam",
        ".var/app/com.valvesoftware.Steam/data/Steam", "snap/steam/common/.local/share/Steam"})
    roots.push_back(below_home(below));
  return roots;
}

std::vector<std::string> heroic_roots() {
  const std::string config = user_config_directory();
  return {config.empty() ? config : config + "/heroic",
          below_home(".var/app/com.heroicgameslauncher.hgl/config/heroic")};
}

std::vector<std::string> heroic_default_prefix_folders() {
  return {below_home("Games/Heroic/Prefixes")};
}

void add_system_places(launcher_places& found) {
  add_launcher_places(found, "Steam", add_steam_places);
  add_launcher_places(found, "Lutris", add_lutris_places);
  add_launcher_places(found, "Heroic", add_heroic_places);
  add_launcher_places(found, "Bottles", add_bottles_places);
}

bool keys_in_wine_prefixes() { return true; }
