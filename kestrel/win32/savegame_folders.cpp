#include "kestrel/win32/savegame_folders.h"

#include <algorithm>
#include <sstream>

#include "platform/user_registry.h"

namespace {

constexpr char SAVEGAMES_KEY[] = "Software\\Tavon\\Kestrel\\Savegames";
constexpr char FOLDERS_VALUE[] = "Folders";

}  // namespace

std::vector<std::string> savegame_folders_setting() {
  std::vector<std::string> folders;
  std::string text;
  if (!user_text(SAVEGAMES_KEY, FOLDERS_VALUE, text)) return folders;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);)
    if (!line.empty()) folders.push_back(line);
  return folders;
}

bool add_savegame_folder(const std::string& folder) {
  std::vector<std::string> folders = savegame_folders_setting();
  if (std::find(folders.begin(), folders.end(), folder) != folders.end()) return true;
  folders.push_back(folder);
  std::string text;
  for (const std::string& line : folders) text += line + "\n";
  std::string problem;
  return set_user_text(SAVEGAMES_KEY, FOLDERS_VALUE, text, problem);
}
