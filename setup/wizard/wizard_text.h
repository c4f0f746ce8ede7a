// What the setup wizard says, for every front-end that shows its pages (the
// terminal and the windowed wizard): the fixed captions, buttons, questions
// and page texts, and the messages made from the configuration.
#pragma once

#include <cstddef>
#include <string>

#include "setup/engine/setup_config.h"

// Room of a page's message and of the error box's text, terminator included:
// a longer text is cut to MESSAGE_SIZE - 1 characters.
constexpr std::size_t MESSAGE_SIZE = 1024;
// Room of an error's detail, terminator included.
constexpr std::size_t DETAIL_SIZE = 256;

// ---- Captions --------------------------------------------------------------

constexpr const char* CAPTION_WELCOME = "Setup - Welcome";
constexpr const char* CAPTION_DIRECTORY = "Setup - Select Directory";
constexpr const char* CAPTION_INSTALL = "Setup - Installing";
constexpr const char* CAPTION_OVERWRITE = "Setup - Warning";
constexpr const char* CAPTION_SHORTCUT = "Setup - Create Shortcut";
constexpr const char* CAPTION_COMPLETE = "Setup - Complete";
constexpr const char* CAPTION_CANCEL = "Cancel Setup";
constexpr const char* CAPTION_SETUP_ERROR = "Setup Error";
constexpr const char* CAPTION_SETUP_WARNING = "Setup Warning";
constexpr const char* CAPTION_SETUP = "Setup";

// ---- Buttons ---------------------------------------------------------------

constexpr const char* BUTTON_NEXT = "Next >>";
constexpr const char* BUTTON_CANCEL = "Cancel";
constexpr const char* BUTTON_INSTALL = "Install >>";
constexpr const char* BUTTON_BROWSE = "Browse...";
constexpr const char* BUTTON_CONTINUE = "Continue >>";
constexpr const char* BUTTON_SKIP = "Skip";
constexpr const char* BUTTON_OVERWRITE = "Overwrite";
constexpr const char* BUTTON_ABORT = "Abort Setup";
constexpr const char* BUTTON_FINISH = "Finish";

// ---- Fixed texts of the pages and boxes ------------------------------------

constexpr const char* DIRECTORY_TEXT =
    "Select the destination directory where you wish to install the application.";
constexpr const char* DIRECTORY_LABEL = "Install To:";
// On the directory page when the application is installed in the folder
// shown already: the install replaces that earlier install.
constexpr const char* UPGRADE_NOTE = "The earlier install in this folder is replaced.";
constexpr const char* BROWSE_INSTALL_TITLE = "Choose Install Path";

constexpr const char* OVERWRITE_TEXT_BEFORE = "Another version of the file:";
constexpr const char* OVERWRITE_TEXT_AFTER =
    "already exists.  If the current file is overwritten, it may adversely affect the "
    "operation of existing programs.";
constexpr const char* OVERWRITE_ADVICE =
    "If it is not overwritten however, the current application being installed may not "
    "function correctly.  The safest option is to skip the installation of this file.";

constexpr const char* SHORTCUT_TEXT =
    "If you wish, you may create a shortcut for this application.  The default shortcut "
    "will be placed in a new folder in your Programs folder.  You can change the location "
    "of the shortcut by pressing the Browse button.";
constexpr const char* SHORTCUT_LABEL = "Add Shortcut In:";
constexpr const char* BROWSE_SHORTCUT_TITLE = "Select Shortcut Folder";
constexpr const char* NO_PROGRAMS_FOLDER_WARNING =
    "Could not locate the Programs folder to install the application's Shortcut.  You will "
    "have to manually create the shortcut...";

// Shown once after an install that could make no setup log.
constexpr const char* NO_SETUP_LOG_WARNING =
    "Could not create the setup log.  The application was installed, but it cannot be "
    "uninstalled by the uninstall program.";

// Shown once after an install whose uninstall program could not be put
// beside its log.
constexpr const char* NO_UNINSTALLER_WARNING =
    "Could not install the uninstall program.  The application was installed, but it cannot "
    "be uninstalled by the uninstall program.";

constexpr const char* CANCEL_QUESTION = "Do you really wish to cancel the Setup process?";

// Asked after a cancel or a fatal error once the install has made something.
constexpr const char* ROLLBACK_QUESTION = "Remove what this setup installed?";

// Details of the fatal errors outside the install run; run_install gives its
// own in install_result::detail.
constexpr const char* DETAIL_LOAD_CONFIG = "Error loading setup config file 'SETUP.INI'!";
constexpr const char* DETAIL_SHORTCUT = "Error creating application Shortcuts!";

// The detail of a configuration that did not load: DETAIL_LOAD_CONFIG for
// the usual setup.ini, and the file's own name for one given with --config.
std::string load_config_detail(const std::string& config);

// The setup program's version block, as --version prints it after the
// version line.
constexpr const char* VERSION_BLOCK =
    "FileVersion: 1, 0, 0, 1\n"
    "ProductVersion: 1, 0, 0, 1\n"
    "CompanyName: TAVON Inc.\n"
    "FileDescription: setup\n"
    "InternalName: setup\n"
    "OriginalFilename: setup.exe\n"
    "ProductName: TAVON Inc. setup\n";

// A shortcut folder chosen with Browse must lie in the Programs folder,
// which is named after this text.
constexpr const char* SHORTCUT_OUTSIDE_PROGRAMS =
    "The shortcut folder must be inside the Programs folder.  The folder chosen was not "
    "taken; choose one inside ";

// ---- Messages made from the configuration ----------------------------------

// The background's title line: "<title> Application Setup...".
std::string title_line(const setup_config& config);

// The Welcome page's message, with the title and the description.
std::string welcome_message(const setup_config& config);

// The install page's message, with the title and the install folder.
std::string install_message(const setup_config& config);

// The install page's position, and the message in the place of the
// destination, while another setup of the title runs.
constexpr const char* WAITING_POSITION = "Waiting for another setup to end...";
std::string waiting_message(const setup_config& config);

// The lock of the title's setups could not be used: the folder or file at
// path is another user's, or a link.
std::string lock_refused_message(const std::string& path);

// What a setup that did not finish leaves: what it installed stays, the log
// lists it and the script removes it; without a script, the install folder
// to clear by hand.
std::string closing_message(const setup_config& config, const std::string& log,
                            const std::string& script);

// What a setup that did not finish leaves once what it installed was
// removed: nothing, or (complete false) what stayed, as summary tells.
std::string rolled_back_message(const setup_config& config, bool complete,
                                const std::string& summary);

// The warning when an earlier install could not all be taken back before
// the upgrade: summary says what stayed.
std::string earlier_kept_message(const std::string& summary);

// The Complete page's message, with the title, the e-mail address and the
// web site.
std::string complete_message(const setup_config& config);

// The text of the "Setup Error" box: the detail (cut to DETAIL_SIZE - 1
// characters), the error's message and the address to write to.
std::string setup_error_text(const std::string& detail, const char* message,
                             const setup_config& config);
