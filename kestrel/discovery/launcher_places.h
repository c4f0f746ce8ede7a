// What the game launchers of Linux know about where games are: the Wine
// prefixes they run games in and the game folders they installed, read
// from their own small files (Steam's libraryfolders.vdf, Lutris' and
// Bottles' .yml files, Heroic's .json files). Each launcher is looked for
// in its usual folders and in its Flatpak folder below ~/.var/app.
#pragma once

#include <string>
#include <vector>

// A launcher's file that could not be read or understood, and why.
struct passed_over_file {
  std::string file;
  std::string problem;
};

struct launcher_place {
  enum class kind { prefix, game_folder };
  kind what;
  std::string path;    // absolute
  std::string source;  // which launcher named it, and where: "Steam library /games"
};

struct launcher_places {
  std::vector<launcher_place> places;  // in the order found
  std::vector<passed_over_file> passed_over;
};

// Each adds what that launcher names to places, in this order of roots:
// Steam: ~/.steam/steam, ~/.local/share/Steam and its Flatpak root; every
// library of their steamapps/libraryfolders.vdf; the folders of
// steamapps/common and the Proton prefixes steamapps/compatdata/*/pfx.
void add_steam_places(launcher_places& found);
// Lutris: games/*.yml below $XDG_DATA_HOME/lutris, $XDG_CONFIG_HOME/lutris
// and the Flatpak's data/lutris: game.prefix, and the folders of game.exe
// and game.working_dir.
void add_lutris_places(launcher_places& found);
// Heroic: $XDG_CONFIG_HOME/heroic and the Flatpak's config/heroic: the
// install paths of gog_store/installed.json and the winePrefix of
// GamesConfig/*.json; then the prefixes ~/Games/Heroic/Prefixes/*.
void add_heroic_places(launcher_places& found);
// Bottles: each bottle of $XDG_DATA_HOME/bottles/bottles and of the
// Flatpak's data/bottles/bottles is a prefix; the folders of the programs
// that its bottle.yml lists are game folders.
void add_bottles_places(launcher_places& found);

// ---- Shared by the launchers' readers ----------------------------------------

// Files larger than this are no launcher's settings and are not read.
constexpr unsigned long long LAUNCHER_FILE_LIMIT = 4u << 20;

// Why a file that should hold text is not read: a pipe would hold the
// look-up up until something writes to it, a device may never end.
constexpr char NO_REGULAR_FILE[] = "is no regular file (a pipe or a device)";

// The whole of a small file; false with the reason otherwise.
bool read_small_file(const std::string& path, std::string& text, std::string& problem);

// The entries of folder matching pattern (a last component with * and ?),
// folders only or files only, sorted by name, each with the folder before
// it ("folder/name").
std::vector<std::string> entries_of(const std::string& folder, const std::string& pattern,
                                    bool folders);

// A path from a launcher's file: "~/" and "$HOME/" taken as the home
// folder; empty for a path that is not absolute then.
std::string launcher_path(const std::string& written);

// The real path of a folder, links followed, so that a folder reached by
// two names is known as one; empty when it is no folder.
std::string real_folder(const std::string& folder);

// The folder a file's path lies in, without its last separator.
std::string folder_of(const std::string& path);

// The user's home folder with "/" and below added; empty without a home.
std::string below_home(const std::string& below);
