#include "kestrel/discovery/game_discovery.h"

#include <cstdlib>
#include <set>

#include "kestrel/discovery/install_cache.h"
#include "lib/genstrin.h"
#include "platform/dirs.h"
#include "platform/dirsearch.h"
#include "platform/file_identity.h"
#include "platform/file_size.h"
#include "platform/registry.h"
#include "platform/wine_prefix.h"

namespace {

using clock_type = std::chrono::steady_clock;

constexpr char SAVEGAME_FOLDER_NAME[] = "savegame";
// What a prefix's registry holds when it holds one of the keys looked for.
constexpr char GAME_KEY_PART[] = "Bethesda\\Redguard";
constexpr char GOG_GAMES_KEY_PART[] = "GOG.com\\Games";

// A prefix's registry file is read whole, at one go, however long it takes:
// a larger one than any Wine writes is left out, so that the time allowed
// holds.
constexpr long long REGISTRY_FILE_LIMIT = 64ll << 20;

// The real path of a folder ending in '/', or empty when it is no folder.
std::string real_folder_path(const std::string& folder) {
  std::string real = real_folder(folder);
  if (!real.empty() && real.back() != '/') real += '/';
  return real;
}

class discovery_run {
 public:
  explicit discovery_run(const discovery_options& options)
      : deadline_(clock_type::now() + options.budget), options_(options) {}

  game_discovery result;

  // What rule d found below a folder, and whether it walked all of it.
  struct folder_walk {
    bool found = false;
    bool whole = true;
  };

  // From now on, for budget at most.
  void allow(std::chrono::milliseconds budget) { deadline_ = clock_type::now() + budget; }

  // Rules a and b in prefix; origin, when given, says who named it. What
  // the original's key gives there, the prefix named as given.
  savegame_folder_lookup look_in_prefix(const std::string& prefix, const std::string& origin,
                                        const std::string& store = "") {
    savegame_folder_lookup original;
    original.prefix = prefix;
    std::string real = real_folder_path(prefix);
    if (real.empty()) return original;
    original.status = savegame_folder_status::no_key;
    // Proton keeps the prefix proper in pfx, beside its own files.
    if (!probe_file((real + "system.reg").c_str()).exists) {
      const std::string proton = real_folder_path(real + "pfx");
      if (!proton.empty() && probe_file((proton + "system.reg").c_str()).exists) real = proton;
    }
    // The original's key is read however long the rest takes: what it
    // lacks is what a user can act on.
    if (!prefixes_.insert(real).second || (!origin.empty() && !in_time())) return original;
    const std::string shown = real.substr(0, real.size() - 1);
    if (!origin.empty()) original.prefix = shown;
    const std::string from = origin.empty() ? "" : " (" + origin + ")";
    const std::string registry_file = real + "system.reg";
    const file_presence registry = probe_file(registry_file.c_str());
    std::string unread;
    if (registry.exists && registry.size < 0) unread = NO_REGULAR_FILE;
    if (registry.size > REGISTRY_FILE_LIMIT)
      unread = "holds " + std::to_string(registry.size) + " bytes, more than the " +
               std::to_string(REGISTRY_FILE_LIMIT) + " that are read";
    if (!unread.empty()) {
      result.passed_over.push_back({registry_file, unread});
      if (origin.empty()) result.original_unread = true;
      return original;
    }
    const registry_findings findings = findings_of(shown, registry_file);
    original.status = findings.status;
    original.value_size = findings.value_size;
    original.installed_path = findings.installed_path;
    if (original.status == savegame_folder_status::found) map_savegame_folder(original);
    if (!in_time()) return original;
    // An empty value names "savegame" below the current folder; that is the
    // editor's way for the user's own prefix, not a launcher's.
    if (original.status == savegame_folder_status::found &&
        (origin.empty() || !original.installed_path.empty()))
      add(original.folder, "Redguard key in prefix " + shown + from, store);
    for (const std::string& path : findings.gog_paths) {
      wine_path mapped = wine_unix_path(shown, path);
      // A path without a drive would be taken from the current folder.
      if (mapped.found && !mapped.path.empty() && mapped.path[0] == '/')
        look_in_game_folder(mapped.path, "GOG key in prefix " + shown + from, GOG_STORE);
    }
    return original;
  }

  // Rule d: the savegame folders below folder.
  folder_walk look_in_game_folder(const std::string& folder, const std::string& source,
                                  std::string store = "") {
    folder_walk walk;
    const std::string real = real_folder_path(folder);
    if (real.empty()) return walk;
    if (store.empty() && holds_gog_mark(real)) store = GOG_STORE;
    std::vector<std::string> level = {real};
    for (int depth = 1; depth <= SAVEGAME_FOLDER_DEPTH && !level.empty(); ++depth) {
      std::vector<std::string> next;
      for (const std::string& parent : level) {
        if (!in_time()) {
          walk.whole = false;
          return walk;
        }
        for (const std::string& child : subfolders(parent)) {
          const std::string name = child.substr(parent.size());
          if (strnicmp(name.c_str(), SAVEGAME_FOLDER_NAME, sizeof SAVEGAME_FOLDER_NAME) == 0) {
            if (!savegame_slots(child + "/").empty()) {
              add(child, source, store);
              walk.found = true;
              continue;
            }
          }
          if (depth < SAVEGAME_FOLDER_DEPTH) next.push_back(child + "/");
        }
      }
      level = std::move(next);
    }
    return walk;
  }

  // A savegame folder named as such, however many slots it holds.
  void take_savegame_folder(const std::string& folder, const std::string& source,
                            const std::string& store) {
    if (in_time()) add(folder, source, store);
  }

  // Rule e.
  void look_in_user_folder(const std::string& folder, const std::string& source) {
    const std::string absolute = absolute_path(folder);
    if (!is_directory(absolute.c_str())) {
      result.passed_over.push_back({absolute, "named by " + source + ", is no folder"});
      return;
    }
    // A walk cut short may have missed the savegame folder below.
    const folder_walk walk = look_in_game_folder(absolute, source);
    if (!walk.found && walk.whole) add(absolute, source);
  }

 private:
  bool in_time() {
    const bool cancelled = options_.cancelled != nullptr && options_.cancelled->load();
    if (!cancelled && clock_type::now() <= deadline_) return true;
    result.out_of_time = true;
    return false;
  }

  // Keeps an install the first time its real folder is met.
  bool add(const std::string& folder, const std::string& source, const std::string& store = "") {
    const std::string real = real_folder_path(folder);
    if (real.empty() || !seen_.insert(real).second) return false;
    result.installs.push_back({real, source, store});
    if (options_.found) options_.found(result.installs.back());
    return true;
  }

  // GOG's installer leaves goggame-<product>.info in the game's folder.
  static bool holds_gog_mark(const std::string& folder) {
    for (const char* product : GOG_PRODUCT_IDS)
      if (!find_name_any_case(folder.substr(0, folder.size() - 1),
                              "goggame-" + std::string(product) + ".info")
               .empty())
        return true;
    return false;
  }

  // What the prefix's registry says, from the cache while the file is
  // the one it was read from; read (once) otherwise. Most prefixes hold
  // neither key: one pass over the raw bytes tells.
  registry_findings findings_of(const std::string& prefix, const std::string& file) {
    const file_identity identity = identity_of_path(file.c_str());
    if (const registry_findings* known = cache_.find(file, identity)) return *known;
    registry_findings findings;
    if (registry_.load(prefix, {GAME_KEY_PART, GOG_GAMES_KEY_PART}) == registry_status::ok &&
        registry_.mentions_any()) {
      const savegame_folder_lookup original = look_up_savegame_folder(prefix, registry_);
      const bool read = original.status == savegame_folder_status::found ||
                        original.status == savegame_folder_status::no_folder;
      findings.status = read ? savegame_folder_status::found : original.status;
      findings.value_size = original.value_size;
      findings.installed_path = original.installed_path;
      std::vector<std::string> ids;
      if (registry_.subkey_names(GOG_GAMES_KEY, ids) == registry_status::ok)
        for (const std::string& id : ids) {
          registry_key key;
          const std::string name = std::string(GOG_GAMES_KEY) + "\\" + id;
          if (registry_.open_key(name.c_str(), key) == registry_status::ok &&
              names_the_game(registry_text(key, GOG_GAME_NAME_VALUE)))
            findings.gog_paths.push_back(registry_text(key, GOG_GAME_PATH_VALUE));
        }
    }
    cache_.keep(file, identity, findings);
    return findings;
  }

  // The folders in folder (ending in '/'), sorted, as "folder/name".
  static std::vector<std::string> subfolders(const std::string& folder) {
    return entries_of(folder.substr(0, folder.size() - 1), "*", true);
  }

  machine_registry registry_;  // the prefix's registry being read, its buffer kept
 public:
  install_cache cache_;
 private:
  clock_type::time_point deadline_;
  const discovery_options& options_;
  std::set<std::string> seen_;      // the installs' real folders
  std::set<std::string> prefixes_;  // the prefixes looked in
};

}  // namespace

namespace {

// Passed-over files named in the report before the rest are counted.
constexpr std::size_t FILES_NAMED = 3;

std::string counted(int count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

std::vector<std::string> nothing_found_report(const game_discovery& found) {
  std::vector<std::string> lines;
  const std::string original = savegame_folder_problem(found.original);
  if (found.original_unread)
    lines.push_back("the original's key was not read: " + found.original.prefix +
                    "/system.reg was passed over (below)");
  else
    lines.push_back(original.empty() ? "the original's key names no savegame folder that was looked in"
                                     : original);
  for (const launcher_summary& launcher : found.launchers) {
    if (launcher.files_read == 0 && launcher.places == 0) continue;
    lines.push_back(launcher.launcher + ": " + counted(launcher.files_read, "file", "files") +
                    " read, naming " + counted(launcher.places, "prefix or game folder", "prefixes and game folders") +
                    ", none with the game's key or a SAVEGAME folder holding a savegame");
  }
  for (std::size_t i = 0; i < found.passed_over.size() && i < FILES_NAMED; ++i)
    lines.push_back("passed over: " + found.passed_over[i].file + ": " + found.passed_over[i].problem);
  if (found.passed_over.size() > FILES_NAMED)
    lines.push_back("and " + std::to_string(found.passed_over.size() - FILES_NAMED) +
                    " more files passed over (kestrel-cli where --verbose names them)");
  if (found.out_of_time)
    lines.push_back("the look-up stopped at the end of its time; some folders were not looked in");
  lines.push_back("name the savegame folder with " + std::string(SAVEGAME_DIR_VARIABLE) +
                  "=FOLDER, or with Add Folder... in the editor's Open Savegame");
  return lines;
}

std::string nothing_found_summary(const game_discovery& found) {
  // Where the game's own key was looked for: the Wine prefix's registry on
  // Linux, the system's registry on Windows.
  std::string summary = std::string("No install of Redguard found; looked in ") +
                        (keys_in_wine_prefixes() ? "the Wine prefix" : "the registry");
  for (const launcher_summary& launcher : found.launchers)
    if (launcher.files_read > 0 || launcher.places > 0) summary += ", " + launcher.launcher;
  return summary;
}

std::string install_origin(const game_install& install) {
  return install.store.empty() ? install.source : install.store + ": " + install.source;
}

game_discovery discover_game_installs(const discovery_options& options) {
  discovery_run run(options);
  run.cache_.read();
  run.result.original = keys_in_wine_prefixes() ? run.look_in_prefix(wine_prefix_folder(), "")
                                                : look_up_savegame_folder();

  launcher_places launchers;
  add_system_places(launchers);
  run.result.launchers = launchers.launchers;
  for (const launcher_place& place : launchers.places) {
    if (place.what == launcher_place::kind::prefix)
      run.look_in_prefix(place.path, place.source, place.store);
    else if (place.what == launcher_place::kind::game_folder)
      run.look_in_game_folder(place.path, place.source, place.store);
    else
      run.take_savegame_folder(place.path, place.source, place.store);
  }
  for (passed_over_file& file : launchers.passed_over) run.result.passed_over.push_back(std::move(file));

  run.allow(options.named_folders_budget);
  const char* named = std::getenv(SAVEGAME_DIR_VARIABLE);
  if (named != nullptr && *named != '\0') run.look_in_user_folder(named, SAVEGAME_DIR_VARIABLE);
  for (const std::string& folder : options.user_folders)
    if (!folder.empty()) run.look_in_user_folder(folder, "the editor's setting");
  // A look-up cut short found too little to start the editor in next time.
  if (!run.result.out_of_time) run.cache_.keep_installs(run.result.installs);
  run.cache_.write(!run.result.out_of_time);
  return run.result;
}
