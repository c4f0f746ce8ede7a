#include "kestrel/savegame_folder.h"

#include <algorithm>
#include <cstring>

#include "lib/genstrin.h"
#include "platform/dirs.h"
#include "platform/dirsearch.h"
#include "platform/registry.h"
#include "platform/wine_prefix.h"

namespace {

constexpr char SLOT_FOLDER[] = "savegame.";
constexpr int SLOT_DIGITS = 3;
constexpr char SLOT_FILE[] = "SAVEGAME.SAV";

// The slot number of a folder named SAVEGAME.NNN in any case, or -1.
int slot_of(const char* name) {
  // The length test comes first and keeps the digit loop inside the name. The prefix has 9
  // characters, so only names of exactly 12 pass; "SAVEGAME.0012" has 13 and is refused.
  const std::size_t start = std::strlen(SLOT_FOLDER);
  if (std::strlen(name) != start + SLOT_DIGITS) return -1;
  if (strnicmp(name, SLOT_FOLDER, static_cast<unsigned>(start)) != 0) return -1;
  int slot = 0;
  for (std::size_t i = start; i < start + SLOT_DIGITS; ++i) {
    if (name[i] < '0' || name[i] > '9') return -1;
    // For "SAVEGAME.042" the number goes 0, 4, 42.
    slot = slot * 10 + (name[i] - '0');
  }
  return slot;
}

}  // namespace

savegame_folder_lookup look_up_savegame_folder(const std::string& prefix) {
  machine_registry registry;
  if (registry.load(prefix) == registry_status::no_prefix) {
    savegame_folder_lookup lookup;
    lookup.prefix = prefix;
    lookup.status = savegame_folder_status::no_prefix;
    return lookup;
  }
  return look_up_savegame_folder(prefix, registry);
}

savegame_folder_lookup look_up_savegame_folder(const std::string& prefix,
                                               const machine_registry& registry) {
  savegame_folder_lookup lookup;
  lookup.prefix = prefix;
  registry_key key;
  if (registry.open_key(REDGUARD_KEY, key) != registry_status::ok) {
    lookup.status = savegame_folder_status::no_key;
    return lookup;
  }
  read_savegame_folder(key, lookup);
  return lookup;
}

void read_savegame_folder(registry_key& key, savegame_folder_lookup& lookup) {
  // Zero-filled, so that a value without a terminator still ends within it.
  unsigned char buffer[INSTALLED_PATH_SIZE] = {};
  std::uint32_t size = INSTALLED_PATH_SIZE;
  registry_status read = key.query_value(INSTALLED_PATH_VALUE, nullptr, buffer, &size);
  key.close();
  lookup.value_size = size;
  if (read != registry_status::ok) {
    lookup.status = read == registry_status::more_data ? savegame_folder_status::value_too_long
                                                       : savegame_folder_status::no_value;
    return;
  }

  const char* text = reinterpret_cast<const char*>(buffer);
  lookup.installed_path.assign(text, strnlen(text, size));
  map_savegame_folder(lookup);
}

void map_savegame_folder(savegame_folder_lookup& lookup) {
  lookup.windows_folder = lookup.installed_path;
  if (!lookup.windows_folder.empty() && lookup.windows_folder.back() != '\\')
    lookup.windows_folder += '\\';
  lookup.windows_folder += SAVEGAME_SUBFOLDER;

  wine_path mapped = wine_unix_path(lookup.prefix, lookup.windows_folder);
  lookup.folder = absolute_path(mapped.path);
  if (!lookup.folder.empty() && lookup.folder.back() != '/') lookup.folder += '/';
  lookup.status = mapped.found && is_directory(lookup.folder.c_str())
                      ? savegame_folder_status::found
                      : savegame_folder_status::no_folder;
}

std::string find_savegame_folder() {
  // These two statuses are the ones reached after the value was read, so only they come with a
  // folder filled in.
  savegame_folder_lookup lookup = look_up_savegame_folder();
  if (lookup.status != savegame_folder_status::found &&
      lookup.status != savegame_folder_status::no_folder)
    return "";
  // A folder that cannot be entered leaves the current folder as it was.
  set_current_dir(lookup.folder.c_str());
  return lookup.folder;
}

std::string savegame_folder_problem(const savegame_folder_lookup& lookup) {
  const std::string key = std::string("HKEY_LOCAL_MACHINE\\") + REDGUARD_KEY;
  const std::string value = std::string("\"") + INSTALLED_PATH_VALUE + "\"";
  switch (lookup.status) {
    case savegame_folder_status::found:
      return "";
    case savegame_folder_status::no_prefix:
      if (lookup.prefix.empty()) return "no Wine prefix: neither WINEPREFIX nor HOME is set";
      return "no Wine prefix " + lookup.prefix +
             " (set WINEPREFIX to the prefix the game is installed in)";
    case savegame_folder_status::no_key:
      // Without a prefix the key was looked for in Windows' own registry.
      return "no registry key " + key + " in " +
             (lookup.prefix.empty() ? std::string("the registry") : lookup.prefix + "/system.reg");
    case savegame_folder_status::no_value:
      return "the registry key " + key + " has no value " + value;
    case savegame_folder_status::value_too_long:
      return "the value " + value + " holds " + std::to_string(lookup.value_size) +
             " bytes, more than the " + std::to_string(INSTALLED_PATH_SIZE) + " that are read";
    case savegame_folder_status::no_folder:
      return "the savegame folder " + lookup.windows_folder + " does not exist (" +
             lookup.folder + ")";
  }
  return "";
}

std::vector<savegame_slot> savegame_slots(const std::string& folder) {
  std::vector<savegame_slot> slots;
  find_record entry{};
  find_search_handle search = start_find((folder + "*").c_str(), &entry);
  // The search advances in the loop header, so each continue below still moves on to the next
  // entry.
  for (bool more = search != NO_FIND_SEARCH; more; more = continue_find(search, &entry) == 0) {
    const int slot = slot_of(entry.name);
    if (slot < 0 || (entry.attrib & FIND_ATTR_DIRECTORY) == 0) continue;
    const std::string slot_folder = folder + entry.name;
    // Gives the file's name as it is spelled on disk, which the path needs where names are
    // case-sensitive.
    const std::string file = find_name_any_case(slot_folder, SLOT_FILE);
    find_record found{};
    if (file.empty()) continue;
    const std::string path = slot_folder + "/" + file;
    find_search_handle one = start_find(path.c_str(), &found);
    if (one == NO_FIND_SEARCH) continue;
    // This search serves only to fetch size and time; it is ended before the next test so that
    // skipping a directory leaves no search open.
    end_find(one);
    if ((found.attrib & FIND_ATTR_DIRECTORY) != 0) continue;
    slots.push_back({slot, path, found.size, found.time_write});
  }
  if (search != NO_FIND_SEARCH) end_find(search);
  // SAVEGAME.001 and savegame.001 can exist side by side and share slot 1; comparing the paths
  // then keeps their order fixed.
  std::sort(slots.begin(), slots.end(), [](const savegame_slot& a, const savegame_slot& b) {
    return a.slot != b.slot ? a.slot < b.slot : a.path < b.path;
  });
  return slots;
}
