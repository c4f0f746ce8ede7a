// The uninstall: what a setup log lists is removed, files first and then
// folders, each in the reverse order of the log, a folder only when it is
// empty and never through a symbolic link; the decisions the uninstaller's
// front-ends share (where to ask, the texts, the exit status).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/entry_removal.h"
#include "platform/process.h"
#include "setup/engine/uninstall_log.h"

// Exit statuses of the uninstaller.
constexpr int UNINSTALL_DONE = 0;    // everything listed is gone
constexpr int UNINSTALL_FAILED = 1;  // an error, or something stayed
constexpr int UNINSTALL_BAD_ARGUMENTS = 2;
constexpr int UNINSTALL_DECLINED = 3;  // the user said no

enum class entry_fate {
  removed,
  already_gone,
  passed_over,  // a folder on its way is now a link or a file: not entered
  kept,         // the setup log, or a folder that holds it or other installs' logs
  refused,      // not an absolute path, or it climbs with ".."
  stayed,       // the system would not remove it
  // Held by this run (the uninstaller's running file, the script that
  // started it, a folder that holds only such): removed once it has ended.
  after_exit,
};

struct entry_outcome {
  logged_entry entry;
  bool listed = true;  // false for the uninstaller's own copy and its folder
  entry_fate fate = entry_fate::stayed;
  std::string reason;  // why it was refused or stayed
};

struct uninstall_report {
  std::vector<entry_outcome> outcomes;  // in the order they were dealt with
  // The setup log when it was kept because something it lists stayed, so
  // that the uninstall can run again; empty otherwise.
  std::string kept_log;
  // The other setup logs beside the log that name the same application:
  // installs of it that this run leaves, each removed by its own log.
  std::vector<std::string> other_installs;
  // The uninstaller's copy beside the log, when it is there and a kept log
  // or another install's log needs it.
  std::string uninstaller;
};

// Removes one entry: see remove_entry in platform/entry_removal.h.
using entry_remover = std::function<removal(const std::string& base,
                                            const std::vector<std::string>& names, bool folder)>;

// Removes what log (read from log_path) lists: every file in reverse order,
// then every folder in reverse order. A path below a logged folder is reached
// from that folder's parent without following links. The log itself and the
// folders that hold it go last, and only when everything else it lists is
// gone: otherwise they stay, so that the uninstall can run again. When the
// log lay where the setup puts its logs (the setup log folder, or the Windows
// folder itself when that folder could not be made) and no other setup log
// is left there, the uninstaller's copy there goes too, and the setup log
// folder after it. The other setup logs there with the log's title are
// named in the report, whatever became of the rest. A file in held that
// stays, and a folder that stays only for such files, go after the run (see
// leftovers_to_remove) and count as gone.
uninstall_report uninstall(const uninstall_log& log, const std::string& log_path,
                           const std::string& windows_folder,
                           const entry_remover& remover = remove_entry,
                           const std::vector<std::string>& held = {});

// The files the running uninstaller keeps from removal until it has ended,
// where the system holds them (Windows): its own file and the uninstall
// scripts the log lists, one of which cmd reads while it runs.
std::vector<std::string> held_by_the_run(const uninstall_log& log,
                                         const std::string& running_program);

// What the uninstall left to go once the uninstaller has ended, for
// remove_after_exit: files first, then the folders that held them.
std::vector<removal_afterwards> leftovers_to_remove(const uninstall_report& report);

// When the removal after the run could not be started, what was left for it
// stays after all.
void keep_leftovers(uninstall_report& report, const std::string& reason);

// The setup logs in folder (files named *.log that begin as one), in the
// order of their names.
std::vector<std::string> setup_logs_in(const std::string& folder);

// UNINSTALL_DONE when everything listed is gone, UNINSTALL_FAILED otherwise.
int uninstall_exit_status(const uninstall_report& report);

// The one question before anything is removed, naming the application and
// how many files and folders go.
std::string uninstall_question(const uninstall_log& log);

// What the user is told at the end: what stayed and why, whether the log was
// kept for another run, the other installs of the application with the
// command that removes each, and the contact.
std::string uninstall_summary(const uninstall_log& log, const uninstall_report& report);

enum class question_place {
  none,  // --yes: no question
  window,
  terminal,
  nowhere,  // nobody to ask: nothing is removed
};

// display is asked only when a window is the place to ask: a probe of the
// display connects to it, which a run with yes or text_only must not do.
question_place choose_question_place(bool yes, bool text_only, bool window_available,
                                     const std::function<bool()>& display,
                                     bool input_is_terminal);
