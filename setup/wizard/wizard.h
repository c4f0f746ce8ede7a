// The setup wizard's page sequence, for every front-end that shows it (the
// window, the terminal, an unattended run): the configuration loaded, then
// Welcome, the install folder, the install with its overwrite question, the
// shortcut and Complete, with the cancel question, the warnings and the
// error box. The sequence and every decision in it live here; a front-end
// only shows a page or a box and gives back what the user answered.
#pragma once

#include <string>

#include "setup/engine/install.h"
#include "setup/engine/setup_type.h"
#include "setup/wizard/config_location.h"

// How a page that waits for its buttons was ended.
enum class page_end {
  forward,  // Next >>, Install >>, Continue >>
  cancel,   // Cancel pressed (the question is asked next), or Skip on the
            // shortcut page
  closed,   // the page can be shown no more (the end of the terminal's input):
            // a confirmed cancel, or Skip on the shortcut page
};

class wizard_frontend : public install_frontend {
 public:
  // The configuration has loaded: the window behind the pages, or the
  // terminal's heading, shows the title line.
  virtual void begin(const std::string& title_line) = 0;
  virtual page_end welcome_page(const std::string& message) = 0;
  // folder comes in as the page shows it and goes out as the user left it;
  // note, when not empty, says that an earlier install there is replaced.
  virtual page_end directory_page(std::string& folder, const std::string& note) = 0;
  // The install page is shown before the run and stays up, carrying the
  // progress and the overwrite question, until end_install_page.
  virtual void install_page(const std::string& message) = 0;
  virtual void end_install_page() = 0;
  // folder is relative to programs (which ends in a separator); forward
  // makes the shortcut there.
  virtual page_end shortcut_page(std::string& folder, const std::string& programs) = 0;
  virtual void complete_page(const std::string& message) = 0;
  // "Do you really wish to cancel the Setup process?"; true for Yes.
  virtual bool confirm_cancel() = 0;
  virtual void warning(const std::string& text) = 0;
  virtual void fatal_error(const std::string& text) = 0;
  // After a cancel or a fatal error once the install has made something:
  // "Remove what this setup installed?"; true for Yes, the default.
  virtual bool confirm_rollback() = 0;
  // Then: what was removed, or what stays installed and how to remove it.
  virtual void closing(const std::string& text) = 0;

  // Whether Cancel was pressed on the install page since the last call
  // (the front-end lets the user act here).
  virtual bool cancel_requested() = 0;
  // The install run's question between two files: Cancel pressed, then the
  // cancel question answered Yes.
  bool cancel_confirmed() final { return cancel_requested() && confirm_cancel(); }
  // The same question between the pieces of a copy, so that a large file
  // holds neither the page nor Cancel up, after the progress is shown.
  bool cancelled_during_copy(long long done, long long in_all) final {
    show_copy_progress(done, in_all);
    return cancel_confirmed();
  }
  // The bytes of the file being copied: done and in all. Nothing by default.
  virtual void show_copy_progress(long long /*done*/, long long /*in_all*/) {}
};

// Loads the configuration and leads the front-end through the pages.
// Returns the exit status (setup_exit_status).
int run_wizard(SETUP_TYPE& setup, wizard_frontend& frontend, const config_request& config);
