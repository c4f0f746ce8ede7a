// What the wizard's pages make of the user's choices, for every front-end
// that shows them (the terminal and the window): the install folder that
// ends the directory page, the folders a browse gives, the shortcut's folder
// below the Programs folder, and the wizard programs' exit statuses.
#pragma once

#include <optional>
#include <string>

#include "setup/engine/install.h"
#include "setup/engine/setup_type.h"

// Exit statuses of the wizard programs.
enum setup_exit_status : int {
  SETUP_EXIT_DONE = 0,       // installed
  SETUP_EXIT_FAILED = 1,     // a fatal error halted the setup
  SETUP_EXIT_USAGE = 2,      // the arguments make no run
  SETUP_EXIT_CANCELLED = 3,  // Cancel answered Yes, Abort Setup, or the input ended
};

// The statuses as --help gives them.
constexpr const char* SETUP_EXIT_STATUS_HELP =
    "Exit status: 0 installed, 1 a fatal error, 2 bad arguments, 3 cancelled (Cancel\n"
    "answered Yes, Abort Setup, or the end of the input on the terminal pages).\n";

// True when the install run ended in a fatal error (a folder or a file that
// could not be installed), which the front-end shows in the error box.
bool install_failed(const install_result& result);

// Stores the folder that ended the directory page as the install path,
// made absolute against the start folder (package_folders.h) so that the setup log, the
// uninstall script and the shortcut name it from anywhere. An empty text
// keeps the folder the page showed.
void store_install_path(setup_config& config, const std::string& typed);

// The directory page's folder after Browse chose the folder chosen: that
// folder with the configured base path below it, or the folder itself when
// no base path is configured.
std::string browsed_install_path(const setup_config& config, const std::string& chosen);

// The Programs folder, ending in a separator; empty when there is none.
std::string programs_folder();

// The shortcut page's folder before the user changes it, relative to the
// Programs folder: a folder named after the application.
std::string default_shortcut_folder(const setup_config& config);

// The shortcut page's folder after Browse chose the folder chosen: its path
// relative to programs (no separator at its end), the empty text for programs
// itself. Nothing when chosen is not inside programs.
std::optional<std::string> browsed_shortcut_folder(const std::string& programs,
                                                   const std::string& chosen);

// Makes the shortcut in the folder below programs; the folder is always
// taken as relative to programs, and a ".." at programs stays there, so the
// shortcut and the folders logged for it never leave the Programs folder.
// False with error_code telling why.
bool create_shortcut_below(SETUP_TYPE& setup, const std::string& programs,
                           const std::string& relative);
