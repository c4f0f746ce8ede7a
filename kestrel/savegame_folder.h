// Where the game keeps its savegames: the folder that the game's registry
// key names, made the current folder at the editor's start so that its file
// dialogs open there, and the savegame slots in that folder.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

// The game's key below HKEY_LOCAL_MACHINE and its value naming the folder
// the game is installed in.
constexpr char REDGUARD_KEY[] = "SOFTWARE\\Bethesda\\Redguard\\1.00.000";
constexpr char INSTALLED_PATH_VALUE[] = "Installed Path";
// The value is read into a buffer of this many bytes, its terminator
// included; a longer value is not read.
constexpr std::uint32_t INSTALLED_PATH_SIZE = 80;
// The savegame folder below the install folder, as the game names it.
constexpr char SAVEGAME_SUBFOLDER[] = "savegame\\";

enum class savegame_folder_status {
  found,
  no_prefix,       // no Wine prefix folder
  no_key,          // the prefix's registry has no key REDGUARD_KEY
  no_value,        // the key has no value INSTALLED_PATH_VALUE
  value_too_long,  // the value holds more than INSTALLED_PATH_SIZE bytes
  no_folder,       // the folder it names does not exist
};

// What the look-up found, as far as it got.
struct savegame_folder_lookup {
  savegame_folder_status status = savegame_folder_status::no_prefix;
  std::string prefix;            // the Wine prefix looked in
  std::uint32_t value_size = 0;  // the value's size in bytes, terminator included
  std::string installed_path;    // the value's text
  std::string windows_folder;    // the savegame folder as Windows names it
  std::string folder;            // that folder on Linux: absolute, ending in '/'
};

// Reads the game's "Installed Path" and builds its savegame folder: a
// backslash added unless the text ends in one, then "savegame\", then the
// Windows path mapped onto the Wine prefix's folders (an empty value gives
// "savegame\" below the current folder). The text is taken up to its first
// zero byte within the value's data, and its last character decides about
// the backslash; for a well-formed text that is the character before the
// terminator, and a value of another type is read no further than its data.
savegame_folder_lookup look_up_savegame_folder();
// On Linux (savegame_folder_linux.cpp) in the user's Wine prefix; on
// Windows (savegame_folder_windows.cpp) in the system's registry, where
// the prefix stays empty and the path is the folder itself.
// The same in the Wine prefix given.
savegame_folder_lookup look_up_savegame_folder(const std::string& prefix);
// The same in the prefix's registry file, already read.
class machine_registry;
savegame_folder_lookup look_up_savegame_folder(const std::string& prefix,
                                               const machine_registry& registry);

// The steps of the look-up after the key is open: its value read (and the
// key closed), then its folder mapped; lookup's prefix is used.
class registry_key;
void read_savegame_folder(registry_key& key, savegame_folder_lookup& lookup);

// The last step of the look-up on its own, for a value read before: the
// prefix and installed_path of lookup made its savegame folder, found or
// not.
void map_savegame_folder(savegame_folder_lookup& lookup);

// The editor's start: the savegame folder made the current folder. Returns
// the folder once the value was read (also when the folder is missing, when
// the current folder stays as it was), otherwise empty. Says nothing.
std::string find_savegame_folder();

// What a user can act on when the look-up did not find the folder.
std::string savegame_folder_problem(const savegame_folder_lookup& lookup);

// A savegame of the game: folder SAVEGAME.NNN holding SAVEGAME.SAV.
struct savegame_slot {
  int slot;             // NNN
  std::string path;     // the file, with the folder given
  std::uint64_t size;   // bytes
  std::time_t modified;
};

// The savegames in folder (ending in '/'), names in any case, sorted by
// slot. A slot folder without its file is left out.
std::vector<savegame_slot> savegame_slots(const std::string& folder);
