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
  // A savegame folder itself comes from the game's own key on Windows.
  enum class kind { prefix, game_folder, savegame_folder };
  kind what;
  std::string path;    // absolute
  std::string source;  // which launcher named it, and where: "Steam library /games"
  std::string store = "";  // the store whose own file names it ("Steam"), when one does
};

// The store names an install carries when the store's own files name it.
constexpr char STEAM_STORE[] = "Steam";
constexpr char GOG_STORE[] = "GOG";
// The game's ids with the stores: Steam's app, GOG's products (the second
// also names the game in GOG's files).
constexpr char STEAM_APP_ID[] = "1812410";
constexpr char GOG_PRODUCT_IDS[][11] = {"1435829617", "1440162836"};

// What one launcher's files gave: how many of them were read and how many
// prefixes and game folders they named.
struct launcher_summary {
  std::string launcher;  // "Steam", "Lutris", "Heroic", "Bottles"
  int files_read = 0;
  int places = 0;
};

struct launcher_places {
  std::vector<launcher_place> places;  // in the order found
  std::vector<passed_over_file> passed_over;
  int files_read = 0;  // the launchers' files opened, read or not
  std::vector<launcher_summary> launchers;  // each launcher read, in order
};

// Runs one launcher's reader (add_steam_places, say) and adds its summary.
void add_launcher_places(launcher_places& found, const char* launcher,
                         void (*add_places)(launcher_places& found));

// Every place this system's sources name, in their order: on Linux
// (linux_places.cpp) Steam, Lutris, Heroic and Bottles; on Windows
// (windows_places.cpp) the game's key and GOG's in the system's registry,
// then Steam and Heroic. The prefixes of rules a and b on Linux are looked
// in by the discovery itself.
void add_system_places(launcher_places& found);

// Whether the game's key lies in Wine prefixes (Linux: the user's own
// first, then the launchers'), or in the system's own registry (Windows).
bool keys_in_wine_prefixes();

// Where this system keeps each launcher's own files (linux_places.cpp,
// windows_places.cpp): Steam's roots, Heroic's settings folders, and the
// folders Heroic makes its prefixes in unless its settings name one.
std::vector<std::string> steam_roots();
std::vector<std::string> heroic_roots();
std::vector<std::string> heroic_default_prefix_folders();

// Each adds what that launcher names to places, in this order of roots:
// Steam (its roots on Windows: the folder of Steam's key, then the one below
// %ProgramFiles(x86)%): ~/.steam/steam, ~/.local/share/Steam, the Flatpak's roots (today's
// .local/share/Steam and the older data/Steam) and the Snap's; every
// library of their steamapps/libraryfolders.vdf; in each, the folder that
// appmanifest_1812410.acf names, the folders of steamapps/common and the
// Proton prefixes steamapps/compatdata/*/pfx.
void add_steam_places(launcher_places& found);
// Lutris (lutris_places.cpp, with yaml-cpp and SQLite): the games of its
// pga.db and its games/*.yml below $XDG_DATA_HOME/lutris,
// $XDG_CONFIG_HOME/lutris and the Flatpak's data/ and config/lutris: each
// game's directory, game.prefix, and the game folders of game.exe,
// game.main_file, game.config_file and game.working_dir ($GAMEDIR and
// relative paths taken from the game's directory).
void add_lutris_places(launcher_places& found);
// Heroic (on Windows %APPDATA%\heroic): $XDG_CONFIG_HOME/heroic and the
// Flatpak's config/heroic: the
// install paths of gog_store/installed.json and the winePrefix of
// GamesConfig/*.json; then the prefixes of the folder that config.json's
// defaultWinePrefixDir names and of ~/Games/Heroic/Prefixes, each with its
// default/ folder, where older releases put them.
void add_heroic_places(launcher_places& found);
// Bottles (bottles_places.cpp, with yaml-cpp): each bottle of
// $XDG_DATA_HOME/bottles/bottles and of the Flatpak's data/bottles/bottles,
// or the folder its placeholder.yml names, is a prefix; the game folders of
// the programs that its bottle.yml lists (path, maybe a Windows path in
// the bottle, and folder) are game folders.
void add_bottles_places(launcher_places& found);

// ---- Shared by the launchers' readers ----------------------------------------

// Files larger than this are no launcher's settings and are not read.
constexpr unsigned long long LAUNCHER_FILE_LIMIT = 4u << 20;

// Why a file that should hold text is not read: a pipe would hold the
// look-up up until something writes to it, a device may never end.
constexpr char NO_REGULAR_FILE[] = "is no regular file (a pipe or a device)";

// GOG's key below HKEY_LOCAL_MACHINE holds one subkey per game, its id,
// with these values; a game whose gameName names Redguard is the game.
constexpr char GOG_GAME_NAME_VALUE[] = "gameName";
constexpr char GOG_GAME_PATH_VALUE[] = "path";
bool names_the_game(const std::string& game_name);

// A text value of an open key, up to its first zero byte; empty when the
// key has no such value.
class registry_key;
std::string registry_text(const registry_key& key, const char* name);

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

// The game folder that a launcher names through a folder of the game's
// program or one it runs in. A release that runs in DOSBox ships it in a
// folder of its own (DOSBOX, DOSBox-0.73) beside the game's folder, so such
// a folder stands for the one above it; any other folder for itself.
std::string game_folder_through(const std::string& folder);

// The same for the path of a program or a file beside it.
std::string game_folder_of_program(const std::string& program);

// The user's home folder with "/" and below added; empty without a home.
std::string below_home(const std::string& below);
