#include "kestrel/cli/game_commands.h"

#include <algorithm>
#include <ctime>
#include <iomanip>
#include <ostream>

#include "kestrel/cli/cli_commands.h"
#include "kestrel/rgsavegame.h"
#include "kestrel/savegame_folder.h"
#include "kestrel/shell_registration.h"
#include "lib/generr.h"
#include "lib/genstrin.h"
#include "platform/dirs.h"
#include "platform/process.h"

namespace {

constexpr char PROGRAM[] = "kestrel-cli";

// Messages and the listing are for people: the folders and names in them,
// which come from the registry, the environment or the disk, are shown with
// their control characters escaped. The folder that where prints is the
// path itself, for scripts, and stays as it is.
int failed(std::ostream& err, const std::string& message) {
  err << PROGRAM << ": " << escape_controls(message) << "\n";
  return CLI_FAILED;
}

std::string local_time_text(std::time_t time) {
  char text[32] = "";
  if (const std::tm* local = std::localtime(&time))
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", local);
  return text;
}

// The editor that a desktop entry should start: beside this program when it
// is installed, or in the build tree's gui/ folder next to cli/.
std::string editor_beside_this_program() {
  const std::string self = running_program_path();
  const std::string folder = self.substr(0, self.rfind('/') + 1);
  if (folder.empty()) return "";
  for (const char* candidate : {"kestrel", "../gui/kestrel"}) {
    std::string editor = find_program(folder + candidate);
    if (!editor.empty()) return absolute_path(editor);
  }
  return "";
}

}  // namespace

int print_savegame_folder(std::ostream& out, std::ostream& err) {
  savegame_folder_lookup lookup = look_up_savegame_folder();
  if (lookup.status != savegame_folder_status::found)
    return failed(err, savegame_folder_problem(lookup));
  out << lookup.folder << "\n";
  return CLI_OK;
}

int list_savegames(std::ostream& out, std::ostream& err) {
  savegame_folder_lookup lookup = look_up_savegame_folder();
  if (lookup.status != savegame_folder_status::found)
    return failed(err, savegame_folder_problem(lookup));
  std::vector<savegame_slot> slots = savegame_slots(lookup.folder);
  std::vector<std::string> paths;
  std::size_t path_width = 4;
  for (const savegame_slot& slot : slots) {
    paths.push_back(escape_controls(slot.path));
    path_width = std::max(path_width, paths.back().size());
  }

  out << std::left << "slot  " << std::setw(static_cast<int>(path_width)) << "file"
      << "  " << std::right << std::setw(10) << "size" << "  modified\n";
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const savegame_slot& slot = slots[i];
    out << std::right << std::setfill('0') << std::setw(3) << slot.slot << std::setfill(' ')
        << "   " << std::left << std::setw(static_cast<int>(path_width)) << paths[i] << "  "
        << std::right << std::setw(10) << slot.size << "  " << local_time_text(slot.modified);
    // A save that does not load is still listed, with the reason.
    CRGSaveGame savegame;
    if (!savegame.load(slot.path.c_str())) out << "  " << savegame_failure_text(savegame);
    out << "\n";
  }
  return CLI_OK;
}

int register_savegame_type(const std::vector<std::string>& arguments, std::ostream& out,
                           std::ostream& err) {
  std::string editor;
  if (arguments.size() > 1) {
    editor = find_program(absolute_path(arguments[1]));
    if (editor.empty()) return failed(err, arguments[1] + ": not a program that can be run");
  } else {
    editor = editor_beside_this_program();
    if (editor.empty())
      return failed(err, "no editor kestrel beside this program; name it: kestrel-cli register EDITOR");
  }
  shell_registration_result result = register_shell_type(editor, run_mode::wait);
  if (!result.ok) return failed(err, result.problem);
  const shell_registration_files files = shell_registration_paths();
  out << (result.changed ? "registered: " : "already registered: ")
      << escape_controls(files.mime_package) << ", " << escape_controls(files.desktop_entry)
      << "\n";
  return CLI_OK;
}

int unregister_savegame_type(std::ostream& out, std::ostream& err) {
  shell_registration_result result = unregister_shell_type(run_mode::wait);
  if (!result.ok) return failed(err, result.problem);
  out << (result.changed ? "unregistered\n" : "not registered\n");
  return CLI_OK;
}
