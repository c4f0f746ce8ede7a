#include "kestrel/cli/game_commands.h"

#include <algorithm>
#include <ctime>
#include <iomanip>
#include <ostream>

#include <nlohmann/json.hpp>

#include "kestrel/cli/cli_commands.h"
#include "kestrel/discovery/backup_all.h"
#include "kestrel/discovery/install_savegames.h"
#include "kestrel/rgsavegame.h"
#include "kestrel/savegame_folder.h"
#include "kestrel/shell_registration.h"
#include "lib/generr.h"
#include "lib/genstrin.h"
#include "platform/dirs.h"
#include "platform/process.h"
#include "platform/utf8_path.h"

namespace {

constexpr char PROGRAM[] = "kestrel-cli";

// Messages and the listings are for people: the folders and names in them,
// which come from the registry, the environment, launchers' files or the
// names of folders on disk, are shown with their control characters
// escaped.
int failed(std::ostream& err, const std::string& message) {
  err << PROGRAM << ": " << escape_controls(message) << "\n";
  return CLI_FAILED;
}

// A name in a listing of one entry a line: the line end is escaped too, so
// that a folder named with one stays one line and cannot pass for two.
std::string one_line(const std::string& text) {
  std::string shown;
  for (char c : text) {
    if (c == '\n')
      append_hex_escape(shown, static_cast<unsigned char>(c));
    else
      shown += c;
  }
  return escape_controls(shown);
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

using json = nlohmann::json;

// Paths are bytes; a name that is not UTF-8 gets U+FFFD in the JSON text
// where its bytes are no characters.
std::string json_text(const json& value) {
  return value.dump(2, ' ', false, json::error_handler_t::replace);
}

json install_json(const game_install& install) {
  json entry = {{"savegame_folder", install.savegame_folder}, {"source", install.source}};
  if (!install.store.empty()) entry["store"] = install.store;
  return entry;
}

// A path in such a listing, in the system's separators.
std::string path_line(const std::string& path) { return one_line(shown_path(path)); }

// What where --verbose adds after the folders: why the original's key gave
// no folder (when another install was found; otherwise that is the error),
// the launchers' files that were passed over, and a look-up that ran out of
// time.
void print_notes(const game_discovery& found, std::ostream& out) {
  if (!found.installs.empty() && found.original.status != savegame_folder_status::found)
    out << "original's key: " << one_line(savegame_folder_problem(found.original)) << "\n";
  for (const passed_over_file& file : found.passed_over)
    out << "passed over: " << path_line(file.file) << ": " << one_line(file.problem) << "\n";
  if (found.out_of_time)
    out << "stopped looking: the folders took longer than the time allowed; some may be missing\n";
}

// With no install: each line of what was looked at, the original's key's
// reason first.
int nothing_found(const game_discovery& found, std::ostream& err) {
  for (const std::string& line : nothing_found_report(found)) failed(err, line);
  return CLI_FAILED;
}

json launchers_json(const game_discovery& found) {
  json launchers = json::array();
  for (const launcher_summary& launcher : found.launchers)
    launchers.push_back({{"launcher", launcher.launcher},
                         {"files_read", launcher.files_read},
                         {"places", launcher.places}});
  return launchers;
}

}  // namespace

int print_savegame_folders(const install_listing& how, std::ostream& out, std::ostream& err) {
  const game_discovery found = discover_game_installs();
  const std::vector<std::string> why =
      found.installs.empty() ? nothing_found_report(found) : std::vector<std::string>{};
  if (how.json) {
    json report = {{"installs", json::array()}, {"passed_over", json::array()},
                   {"complete", !found.out_of_time}, {"launchers", launchers_json(found)}};
    for (const game_install& install : found.installs)
      report["installs"].push_back(install_json(install));
    for (const passed_over_file& file : found.passed_over)
      report["passed_over"].push_back({{"file", file.file}, {"problem", file.problem}});
    if (!why.empty()) {
      report["problem"] = why.front();
      report["report"] = why;
    }
    out << json_text(report) << "\n";
  } else {
    // --json gives the folders whole.
    for (const game_install& install : found.installs) {
      out << path_line(install.savegame_folder);
      if (how.verbose) out << "  (" << one_line(install_origin(install)) << ")";
      out << "\n";
    }
    if (how.verbose) print_notes(found, out);
  }
  if (found.installs.empty()) return nothing_found(found, err);
  return CLI_OK;
}

int list_savegames(const install_listing& how, std::ostream& out, std::ostream& err) {
  const game_discovery found = discover_game_installs();
  if (found.installs.empty()) {
    if (how.json) out << json_text({{"installs", json::array()}}) << "\n";
    return nothing_found(found, err);
  }
  const std::vector<install_savegame> savegames = list_install_savegames(found.installs);
  if (how.json) {
    json report = {{"installs", json::array()}, {"complete", !found.out_of_time}};
    for (const game_install& install : found.installs) {
      report["installs"].push_back(install_json(install));
      report["installs"].back()["savegames"] = json::array();
    }
    for (const install_savegame& save : savegames) {
      json entry = {{"slot", save.slot.slot},
                    {"file", save.slot.path},
                    {"size", save.slot.size},
                    {"modified", local_time_text(save.slot.modified)},
                    {"loads", save.loads}};
      if (!save.loads) entry["problem"] = save.problem;
      report["installs"][save.install]["savegames"].push_back(entry);
    }
    out << json_text(report) << "\n";
    return CLI_OK;
  }

  std::size_t path_width = 4;
  for (const install_savegame& save : savegames)
    path_width = std::max(path_width, path_line(save.slot.path).size());
  for (std::size_t install = 0; install < found.installs.size(); ++install) {
    if (install > 0) out << "\n";
    out << path_line(found.installs[install].savegame_folder) << "  ("
        << one_line(install_origin(found.installs[install])) << ")\n";
    out << std::left << "slot  " << std::setw(static_cast<int>(path_width)) << "file"
        << "  " << std::right << std::setw(10) << "size" << "  modified\n";
    for (const install_savegame& save : savegames) {
      if (save.install != install) continue;
      const savegame_slot& slot = save.slot;
      out << std::right << std::setfill('0') << std::setw(3) << slot.slot << std::setfill(' ')
          << "   " << std::left << std::setw(static_cast<int>(path_width))
          << path_line(slot.path) << "  " << std::right << std::setw(10) << slot.size << "  "
          << local_time_text(slot.modified);
      // A save that does not load is still listed, with the reason.
      if (!save.loads) out << "  " << save.problem;
      out << "\n";
    }
  }
  return CLI_OK;
}

int back_up_all_command(std::ostream& out, std::ostream& err) {
  const game_discovery found = discover_game_installs();
  if (found.installs.empty()) return nothing_found(found, err);
  const std::vector<slot_backup> outcomes =
      back_up_all_savegames(found.installs, DEFAULT_BACKUPS_KEPT, DEFAULT_DAILY_BACKUP_DAYS);
  bool all_done = true;
  for (const slot_backup& slot : outcomes) {
    switch (slot.status) {
      case slot_backup_status::made:
        out << "backed up: " << path_line(slot.path) << "\n";
        break;
      case slot_backup_status::current:
        out << "unchanged since its newest backup: " << path_line(slot.path) << "\n";
        break;
      case slot_backup_status::failed:
        all_done = false;
        failed(err, slot.path + ": " + backup_failure_text(slot.backup));
        break;
    }
  }
  if (outcomes.empty()) out << back_up_all_summary(outcomes) << "\n";
  return all_done ? int{CLI_OK} : int{CLI_FAILED};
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
  out << (result.changed ? "registered: " : "already registered: ")
      << escape_controls(shell_registration_place()) << "\n";
  return CLI_OK;
}

int unregister_savegame_type(std::ostream& out, std::ostream& err) {
  shell_registration_result result = unregister_shell_type(run_mode::wait);
  if (!result.ok) return failed(err, result.problem);
  out << (result.changed ? "unregistered\n" : "not registered\n");
  return CLI_OK;
}
