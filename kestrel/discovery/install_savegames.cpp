#include "kestrel/discovery/install_savegames.h"

#include <cctype>

#include "kestrel/discovery/install_cache.h"

#include "kestrel/rgsavegame.h"
#include "platform/dirs.h"
#include "platform/file_size.h"

std::vector<install_savegame> list_install_savegames(const std::vector<game_install>& installs) {
  std::vector<install_savegame> listed;
  for (std::size_t install = 0; install < installs.size(); ++install)
    for (savegame_slot& slot : savegame_slots(installs[install].savegame_folder)) {
      install_savegame entry{install, std::move(slot), false, ""};
      // Listing every slot must not wait on a pipe left where a save was.
      if (probe_file(entry.slot.path.c_str()).size < 0) {
        entry.problem = std::string("File ") + NO_REGULAR_FILE;
        listed.push_back(std::move(entry));
        continue;
      }
      CRGSaveGame savegame;
      entry.loads = savegame.load(entry.slot.path.c_str());
      if (!entry.loads) entry.problem = savegame_failure_text(savegame);
      listed.push_back(std::move(entry));
    }
  return listed;
}

std::string enter_first_savegame_folder(const game_discovery& found) {
  if (found.installs.empty()) return find_savegame_folder();
  const std::string& folder = found.installs.front().savegame_folder;
  // A folder that cannot be entered leaves the current folder as it was.
  set_current_dir(folder.c_str());
  return folder;
}

std::string enter_start_folder() {
  std::string folder = find_savegame_folder();
  if (!folder.empty()) return folder;
  const std::vector<game_install> cached = install_cache::read_installs();
  if (cached.empty()) return "";
  folder = cached.front().savegame_folder;
  return set_current_dir(folder.c_str()) ? folder : "";
}

std::string savegame_list_heading(const game_discovery& found, bool looking, bool any_savegames,
                                  const std::function<std::string(const std::string&)>& shown) {
  std::string heading;
  if (looking) {
    heading = "Looking for installs...";
  } else if (found.installs.empty()) {
    const std::vector<std::string> why = nothing_found_report(found);
    heading = "No install of Redguard was found: " + why.front() + ".";
    for (std::size_t line = 1; line < why.size(); ++line) {
      std::string text = shown ? shown(why[line]) : why[line];
      if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
      heading += "\n" + text + ".";
    }
  } else if (!any_savegames) {
    heading = "The installs of Redguard found hold no savegames.";
  } else {
    heading = "The savegames of every install of Redguard found on this computer:";
  }
  if (!found.passed_over.empty() && !found.installs.empty())
    heading += " " + std::to_string(found.passed_over.size()) +
               " launcher file(s) could not be read (kestrel-cli where --verbose names them).";
  if (found.out_of_time && !found.installs.empty())
    heading += " The search took too long; some installs may be missing.";
  return heading;
}
