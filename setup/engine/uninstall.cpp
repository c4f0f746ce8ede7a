#include "setup/engine/uninstall.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <system_error>

#include "lib/fileutil.h"
#include "platform/dirs.h"
#include "platform/file_identity.h"
#include "platform/unnamed_file.h"
#include "platform/utf8_path.h"
#include "setup/engine/setup_log.h"
#include "setup/engine/uninstall_entry.h"
#include "setup/engine/uninstall_script.h"

namespace {

using components = std::vector<std::string>;

// The root of path ("/", or a drive on Windows) when it has one, then the
// names between its separators; "." and empty names are left out.
components split_path(const std::string& path) {
  components names;
  const std::string root = path_root(path);
  if (!root.empty()) names.push_back(root);
  std::size_t start = root.size();
  while (start <= path.size()) {
    std::size_t end = start;
    while (end < path.size() && !is_path_separator(path[end])) ++end;
    std::string name = path.substr(start, end - start);
    if (!name.empty() && name != ".") names.push_back(name);
    start = end + 1;
  }
  return names;
}

// The first count of names as a path; the root ends in its separator.
std::string join_path(const components& names, std::size_t count) {
  std::string path;
  for (std::size_t i = 0; i < count; ++i) {
    if (!path.empty() && !is_path_separator(path.back())) path += '/';
    path += names[i];
  }
  return path;
}

// path as one text whatever separators it was written with, to compare.
std::string path_key(const std::string& path) {
  std::string key = join_path(split_path(path), split_path(path).size());
  std::replace(key.begin(), key.end(), '\\', '/');
  return key;
}

// Why a logged folder stayed when it is not empty.
constexpr char NOT_EMPTY[] = "it holds files that the setup did not create";
// Why an installed file stayed.
constexpr char CHANGED[] = "it changed since the install";

// Why an entry may not be touched at all, or an empty text.
std::string refusal(const std::string& path, const components& names) {
  if (path_root(path).empty()) return "not an absolute path";
  if (std::find(names.begin(), names.end(), "..") != names.end()) return "it holds \"..\"";
  if (names.size() <= 1) return "it names the root folder";
  return std::string();
}

class remover_run {
 public:
  remover_run(const uninstall_log& log, const entry_remover& remover,
              const std::vector<std::string>& held)
      : remover_(remover) {
    for (const std::string& path : held) held_.insert(path_key(path));
    for (const logged_entry& entry : log.entries) {
      components names = split_path(entry.path);
      if (entry.folder && refusal(entry.path, names).empty())
        logged_folders_.insert(join_path(names, names.size()));
    }
  }

  bool is_logged_folder(const std::string& path) const {
    components names = split_path(path);
    return logged_folders_.count(join_path(names, names.size())) != 0;
  }

  entry_outcome remove(const logged_entry& entry, bool listed = true) {
    entry_outcome outcome;
    outcome.entry = entry;
    outcome.listed = listed;
    components names = split_path(entry.path);
    outcome.reason = refusal(entry.path, names);
    if (!outcome.reason.empty()) {
      outcome.fate = entry_fate::refused;
      return outcome;
    }
    // A file written to since the install is the user's now: it stays,
    // and so does the file it replaced, where the install kept it.
    if (!entry.folder && entry.stamped) {
      const file_identity now = identity_of_path(entry.path.c_str());
      if (now.known && (now.size != entry.size || now.modified_ns != entry.modified_ns)) {
        outcome.fate = entry_fate::stayed;
        outcome.reason = entry.saved.empty()
                             ? CHANGED
                             : std::string(CHANGED) + "; what it replaced is kept in " + entry.saved;
        return outcome;
      }
    }
    // From the outermost logged folder above the entry on, every folder is
    // the setup's own and is entered only when it is still a real folder.
    std::size_t first_checked = names.size() - 1;
    for (std::size_t count = 1; count < names.size(); ++count) {
      if (logged_folders_.count(join_path(names, count)) != 0) {
        first_checked = count - 1;
        break;
      }
    }
    // A folder of the setup's own holds no temporary of anyone else's.
    if (entry.folder) remove_temporaries(names, first_checked, names.size(), is_temporary_name);
    removal result = remover_(
        join_path(names, first_checked),
        components(names.begin() + static_cast<long>(first_checked), names.end()), entry.folder);
    switch (result.result) {
      case removal_result::removed:
        outcome.fate = entry_fate::removed;
        break;
      case removal_result::missing:
        outcome.fate = entry_fate::already_gone;
        break;
      case removal_result::not_entered:
        outcome.fate = entry_fate::passed_over;
        outcome.reason = "a folder on its way is no longer a folder";
        break;
      case removal_result::failed:
        outcome.fate = entry_fate::stayed;
        outcome.reason = entry.folder && (result.error == ENOTEMPTY || result.error == EEXIST)
                             ? NOT_EMPTY
                             : std::strerror(result.error);
        break;
    }
    if (!entry.folder)
      remove_temporaries(names, first_checked, names.size() - 1,
                         [&](const std::string& name) { return is_temporary_beside(name, names.back()); });
    if (outcome.fate == entry_fate::stayed && goes_after_exit(outcome)) {
      outcome.fate = entry_fate::after_exit;
      outcome.reason.clear();
      after_exit_.insert(path_key(entry.path));
    }
    return outcome;
  }

 private:
  // A held file, or a folder that holds nothing but what goes after the run
  // and held files: one the system has taken for removal still stands in
  // its folder while it is open (Windows).
  bool goes_after_exit(const entry_outcome& outcome) const {
    if (!outcome.entry.folder) return held_.count(path_key(outcome.entry.path)) != 0;
    if (outcome.reason != NOT_EMPTY) return false;
    std::error_code error;
    bool any = false;
    for (std::filesystem::directory_iterator entry(path_from_utf8(outcome.entry.path), error), end;
         !error && entry != end; entry.increment(error)) {
      const std::string key = path_key(utf8_of(entry->path()));
      if (after_exit_.count(key) == 0 && held_.count(key) == 0) return false;
      any = true;
    }
    return any && !error;
  }

  // An install killed while it wrote a file leaves the temporary beside
  // its destination (Windows has no file without a name): it goes with the
  // file, the same way. In the folder of the first count names, those whose
  // name matches.
  void remove_temporaries(const components& names, std::size_t first_checked, std::size_t count,
                          const std::function<bool(const std::string&)>& matches) {
    std::vector<std::string> found;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(path_from_utf8(join_path(names, count)), error), end;
         !error && entry != end; entry.increment(error)) {
      const std::string name = utf8_of(entry->path().filename());
      if (matches(name)) found.push_back(name);
    }
    for (const std::string& name : found) {
      components temporary(names.begin() + static_cast<long>(first_checked),
                           names.begin() + static_cast<long>(count));
      temporary.push_back(name);
      remover_(join_path(names, first_checked), temporary, false);
    }
  }

  const entry_remover& remover_;
  std::set<std::string> logged_folders_;
  std::set<std::string> held_;        // keys of the files held by this run
  std::set<std::string> after_exit_;  // keys of what goes after the run
};

// Puts the file the install kept for entry back at entry's name; one that
// cannot be put back is named as staying where it was kept. A kept file
// already gone (an install killed before it replaced the file) is no loss.
void put_back(const logged_entry& entry, uninstall_report& report) {
  std::error_code error;
  if (!std::filesystem::exists(std::filesystem::symlink_status(path_from_utf8(entry.saved), error))) return;
  std::filesystem::rename(path_from_utf8(entry.saved), path_from_utf8(entry.path), error);
  if (!error) return;
  report.outcomes.push_back({logged_entry{false, entry.saved}, false, entry_fate::stayed,
                             "it could not be put back at " + entry.path + ": " + error.message()});
}

bool same_path(const std::string& one, const std::string& other) {
  components first = split_path(one), second = split_path(other);
  return first == second;
}

// True when path is folder or lies below it.
bool within(const std::string& path, const std::string& folder) {
  components names = split_path(path), above = split_path(folder);
  return above.size() <= names.size() && std::equal(above.begin(), above.end(), names.begin());
}

std::string last_name(const std::string& path) {
  components names = split_path(path);
  return names.empty() ? std::string() : names.back();
}

// The logs other than the one at log_path that name title. A log that does
// not read back is left out: its uninstall would refuse it.
std::vector<std::string> installs_of(const std::string& title, const std::vector<std::string>& logs,
                                     const std::string& log_path) {
  std::vector<std::string> installs;
  for (const std::string& other : logs) {
    if (same_path(other, log_path)) continue;
    const log_reading reading = read_uninstall_log(other);
    if (reading.problem == log_problem::none && reading.log.title == title)
      installs.push_back(other);
  }
  return installs;
}

std::string plural(std::size_t count, const char* one, const char* more) {
  return std::to_string(count) + " " + (count == 1 ? one : more);
}

bool is_gone(entry_fate fate) {
  return fate == entry_fate::removed || fate == entry_fate::already_gone ||
         fate == entry_fate::passed_over || fate == entry_fate::kept ||
         fate == entry_fate::after_exit;
}

}  // namespace

std::vector<std::string> setup_logs_in(const std::string& folder) {
  std::vector<std::string> logs;
  std::error_code error;
  for (auto it = std::filesystem::directory_iterator(path_from_utf8(folder), error);
       !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
    const std::string name = utf8_of(it->path().filename());
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".log") == 0 &&
        begins_as_setup_log(utf8_of(it->path())))
      logs.push_back(utf8_of(it->path()));
  }
  std::sort(logs.begin(), logs.end());
  return logs;
}

namespace {

// The uninstaller's copy beside the log serves every log there.
bool has_copy_beside(const std::string& log_folder, const std::string& windows_folder) {
  return last_name(log_folder) == SETUP_LOG_FOLDER ||
         (!windows_folder.empty() && same_path(log_folder, windows_folder));
}

}  // namespace

uninstall_report uninstall(const uninstall_log& log, const std::string& log_path,
                           const std::string& windows_folder, const entry_remover& remover,
                           const std::vector<std::string>& held) {
  uninstall_report report;
  remover_run run(log, remover, held);
  // The log and the folders that hold it are dealt with last; an entry that
  // is refused is never one of them.
  std::vector<logged_entry> files, folders, of_the_log;
  for (auto entry = log.entries.rbegin(); entry != log.entries.rend(); ++entry) {
    const bool holds_the_log =
        refusal(entry->path, split_path(entry->path)).empty() &&
        (entry->folder ? within(log_path, entry->path) : same_path(entry->path, log_path));
    (holds_the_log ? of_the_log : entry->folder ? folders : files).push_back(*entry);
  }
  // Files first, then folders, each last logged first.
  std::stable_partition(of_the_log.begin(), of_the_log.end(),
                        [](const logged_entry& entry) { return !entry.folder; });
  for (const logged_entry& entry : files) {
    report.outcomes.push_back(run.remove(entry));
    const entry_fate fate = report.outcomes.back().fate;
    // What the install replaced goes back to its name.
    if (!entry.saved.empty() && (fate == entry_fate::removed || fate == entry_fate::already_gone))
      put_back(entry, report);
  }
  for (const logged_entry& entry : folders) report.outcomes.push_back(run.remove(entry));
  // The install's entry in the system's list of programs goes with its
  // files; the kept log and the uninstall script still remove what stayed.
  for (const std::string& key : log.user_keys) {
    entry_outcome outcome{{false, key}, true, entry_fate::removed, std::string()};
    const std::string below = key_below_user_root(key);
    if (below.empty()) {
      outcome.fate = entry_fate::refused;
      outcome.reason = std::string("not a key below ") + USER_KEY_ROOT;
    } else if (!remove_uninstall_entry(below, outcome.reason)) {
      outcome.fate = entry_fate::stayed;
    }
    report.outcomes.push_back(outcome);
  }

  const std::string log_folder = containing_folder(log_path);
  const bool copy_beside = has_copy_beside(log_folder, windows_folder);
  const std::string copy = log_folder + "/" + UNINSTALLER;

  // What stayed can be dealt with and the uninstall run again, which needs
  // the log and the uninstaller's copy beside it.
  if (uninstall_exit_status(report) != UNINSTALL_DONE) {
    for (const logged_entry& entry : of_the_log)
      report.outcomes.push_back({entry, true, entry_fate::kept, std::string()});
    report.kept_log = log_path;
    report.other_installs = installs_of(log.title, setup_logs_in(log_folder), log_path);
    if (copy_beside && file_exists(copy.c_str())) report.uninstaller = copy;
    return report;
  }

  auto folder_of_the_log = of_the_log.begin();
  for (; folder_of_the_log != of_the_log.end() && !folder_of_the_log->folder; ++folder_of_the_log)
    report.outcomes.push_back(run.remove(*folder_of_the_log));
  const std::vector<std::string> logs = setup_logs_in(log_folder);
  const bool other_logs = !logs.empty();
  report.other_installs = installs_of(log.title, logs, log_path);
  // The copy and the folders that held the log go last: one that stays now
  // has no log left to run the uninstall again, and is named as staying.
  if (copy_beside && !other_logs) {
    // The uninstaller's copy, and its window part that came with it.
    for (const std::string& file : {copy, log_folder + "/" + UNINSTALLER_WINDOW}) {
      entry_outcome outcome = run.remove({false, file}, false);
      if (outcome.fate != entry_fate::already_gone) report.outcomes.push_back(outcome);
    }
  }
  for (; folder_of_the_log != of_the_log.end(); ++folder_of_the_log)
    report.outcomes.push_back(other_logs ? entry_outcome{*folder_of_the_log, true,
                                                         entry_fate::kept, std::string()}
                                         : run.remove(*folder_of_the_log));

  if (last_name(log_folder) == SETUP_LOG_FOLDER && !other_logs &&
      !run.is_logged_folder(log_folder)) {
    entry_outcome folder = run.remove({true, log_folder}, false);
    // Another program's files in it keep it; that is no failure of ours.
    if (folder.fate == entry_fate::removed || folder.fate == entry_fate::after_exit ||
        (folder.fate == entry_fate::stayed && folder.reason != NOT_EMPTY))
      report.outcomes.push_back(folder);
  }
  // Another install's log keeps the copy, which then removes that install.
  if (copy_beside && !report.other_installs.empty() && file_exists(copy.c_str()))
    report.uninstaller = copy;
  return report;
}

int uninstall_exit_status(const uninstall_report& report) {
  // The uninstaller's copy and the log folder count too: the report names
  // them only when their removal failed for a reason of the system's.
  for (const entry_outcome& outcome : report.outcomes)
    if (!is_gone(outcome.fate)) return UNINSTALL_FAILED;
  return UNINSTALL_DONE;
}

std::string uninstall_question(const uninstall_log& log) {
  std::size_t folders = static_cast<std::size_t>(
      std::count_if(log.entries.begin(), log.entries.end(),
                    [](const logged_entry& entry) { return entry.folder; }));
  std::size_t files = log.entries.size() - folders;
  return "Remove " + log.title + "?\nThis removes the " + plural(files, "file", "files") + " and " +
         plural(folders, "folder", "folders") +
         " that its setup created; a folder that holds other files is kept.";
}

std::string uninstall_summary(const uninstall_log& log, const uninstall_report& report) {
  std::string left, later;
  for (const entry_outcome& outcome : report.outcomes) {
    if (outcome.fate == entry_fate::refused || outcome.fate == entry_fate::stayed)
      left += "  " + outcome.entry.path + " (" + outcome.reason + ")\n";
    // The uninstaller's copy is joined to the log's folder with '/'.
    if (outcome.fate == entry_fate::after_exit) later += "  " + shown_path(outcome.entry.path) + "\n";
  }
  if (!later.empty()) later = "These go once the uninstaller has ended:\n" + later;
  // Each other install of the application stays until its own log is used.
  std::string others;
  const std::string program =
      report.uninstaller.empty() ? std::string(UNINSTALLER) : command_word(report.uninstaller);
  for (const std::string& other : report.other_installs)
    others += "Another install of " + log.title + " has its own setup log: " + other +
              ". To remove it too: " + program + " --yes " + command_word(other) + "\n";
  if (uninstall_exit_status(report) == UNINSTALL_DONE) {
    // The application is entirely gone only when no other install remains.
    const std::string removed =
        (others.empty() ? log.title : "This install of " + log.title) + " has been removed.";
    return (left.empty() ? removed + "\n" : removed + " These stayed:\n" + left) + later + others;
  }
  std::string text = "Some parts of " + log.title + " could not be removed:\n" + left + later;
  if (!report.kept_log.empty()) {
    text += "The setup log " + report.kept_log +
            " was kept, so that you can run the uninstall again once these are dealt with";
    text += report.uninstaller.empty()
                ? ".\n"
                : ":\n  " + command_word(report.uninstaller) + " " + command_word(report.kept_log) +
                      "\n";
  }
  text += others;
  if (!log.email.empty() && log.email != "none") text += "For help, write to " + log.email + ".\n";
  return text;
}

question_place choose_question_place(bool yes, bool text_only, bool window_available,
                                     const std::function<bool()>& display,
                                     bool input_is_terminal) {
  if (yes) return question_place::none;
  if (!text_only && window_available && display()) return question_place::window;
  if (input_is_terminal) return question_place::terminal;
  return question_place::nowhere;
}

std::vector<std::string> held_by_the_run(const uninstall_log& log,
                                         const std::string& running_program) {
  std::vector<std::string> held;
  if (!running_program.empty()) held.push_back(running_program);
  for (const logged_entry& entry : log.entries)
    if (!entry.folder && last_name(entry.path) == uninstall_script_name()) held.push_back(entry.path);
  return held;
}

std::vector<removal_afterwards> leftovers_to_remove(const uninstall_report& report) {
  std::vector<removal_afterwards> later;
  for (const entry_outcome& outcome : report.outcomes)
    if (outcome.fate == entry_fate::after_exit)
      later.push_back({outcome.entry.path, outcome.entry.folder});
  // Folders are dealt with after the files, each once its content is gone.
  std::stable_partition(later.begin(), later.end(),
                        [](const removal_afterwards& entry) { return !entry.folder; });
  return later;
}

void keep_leftovers(uninstall_report& report, const std::string& reason) {
  for (entry_outcome& outcome : report.outcomes)
    if (outcome.fate == entry_fate::after_exit) {
      outcome.fate = entry_fate::stayed;
      outcome.reason = reason;
    }
}
