// The install run: the one loop that installs a configuration's files, for
// every front-end (the wizard, the terminal, the tests).
#pragma once

#include <cstdint>
#include <string>

#include "setup/engine/setup_type.h"

// The answer to "another version of the file is there".
enum class overwrite_answer { skip, overwrite, abort };

// What only a front-end can give the run.
class install_frontend {
 public:
  virtual ~install_frontend() = default;
  // Before each file: the position ("File 1 of 3 (33% Complete)") and the
  // file's destination.
  virtual void show_progress(const char* position, const char* destination) = 0;
  // Lets the user act between two files; true once Cancel was confirmed.
  virtual bool cancel_confirmed() = 0;
  // Another version of a file is at destination: what should be done?
  virtual overwrite_answer ask_overwrite(const char* destination) = 0;
  // Between the pieces of a file's copy: the bytes of it done and in all.
  // Lets the user act; true once Cancel was confirmed, which stops the copy
  // (nothing of the file is left, nothing is logged) and then the run; after
  // the file's last piece it comes too late for that file, which stays, and
  // the run ends before the next one. Shows nothing and never cancels
  // unless a front-end says otherwise.
  virtual bool cancelled_during_copy(long long /*done*/, long long /*in_all*/) { return false; }
};

enum class install_outcome {
  complete,        // every file installed or skipped
  cancelled,       // Cancel confirmed; no further file installed, the one being
                   // copied dropped
  aborted,         // Abort answered to the overwrite question
  setup_failed,    // the install folder or the system folders were not usable
  file_failed,     // a file could not be installed
};

struct install_result {
  install_outcome outcome = install_outcome::complete;
  std::int32_t error = 0;  // error_code of a failure
  // For a failure, the text the front-end shows above the error's message.
  std::string detail;
  // No setup log could be made, so nothing can uninstall what the run
  // installed: the front-end warns once (NO_SETUP_LOG_WARNING). Never set
  // when the run failed before its first file (setup_failed).
  bool no_setup_log = false;
  // A log was made, but the uninstall script or the uninstaller's copy was
  // not: nothing can uninstall the run either (NO_UNINSTALLER_WARNING).
  bool no_uninstaller = false;
  // The setup log of an earlier install of the title in the install folder
  // that the run took back before it installed; empty when there was none.
  // When not all of it could be taken back, earlier_kept says what stayed.
  std::string earlier_log;
  std::string earlier_kept;
  // The setup log and the uninstall script that remove what the run made;
  // empty when there is none (no log, or the script or the uninstaller's
  // copy could not be made). The log is empty too for a run that failed
  // before it made anything.
  std::string log;
  std::string script;
  // For a failure: the file or folder concerned and the system's reason
  // ("/opt/Chart/chart.txt: No space left on device"); empty when there is
  // none to give.
  std::string reason;
};

// Takes back an earlier install of the title in the install folder (what
// was the user's kept), then opens the setup log, prepares the folders,
// writes the uninstall script and installs the files in order, so that an
// upgrade leaves one install under one log and one script. Without a log, or without the script, the run
// goes on (nothing can uninstall it then, which the result says); a log
// entry that cannot be written stops it, what that entry stood for removed
// again. What was created stays when the run ends early; a run that fails
// before it has made anything of the install removes its log again.
install_result run_install(SETUP_TYPE& setup, install_frontend& frontend);

// The error box's detail when the install cannot begin.
constexpr const char* INSTALL_FAILED_DETAIL = "Error installing application!";

// Makes what the install wrote survive a power cut: one sync per file
// system written (files, folders, the script, the uninstaller's copy, the
// shortcut), then the setup log. False when the system could not.
bool make_install_durable(SETUP_TYPE& setup);

// "path: the system's reason" for a failure that errno error tells. When
// the failure was an entry of the setup log that could not be written, the
// log is what is named, since the file or folder itself was made.
std::string failure_reason(const SETUP_TYPE& setup, const std::string& path, int error);
