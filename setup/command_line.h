// What the setup program's terminal front-ends (setup-cli, uninstal) share of
// their command lines: the options every one of them takes, and the answers
// to --help, --version and to arguments that make no run.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "setup/engine/install.h"

struct common_options {
  bool yes = false;      // --yes (--unattended for the wizards): ask nothing
  bool help = false;     // --help
  bool version = false;  // --version
};

// True when argument is one of the common options, which it then sets.
bool take_common_option(const std::string& argument, common_options& options);

// The wizard programs' arguments (setup, setup-cli): the common options,
// --config FILE, the configuration to read, --text, and --unattended (or
// --yes) with the answers that only an unattended run takes.
// The lines of --help that both wizard programs give for the options they
// share, as literals so that each program's help text stays one literal.
#define WIZARD_CONFIG_OPTION_HELP \
  "  --config FILE      the configuration to read; without it setup.ini (in any\n" \
  "                     case) is looked for in the current folder, then in the\n" \
  "                     program's own folder. The files to install are found in\n" \
  "                     the folder where setup.ini was found (the current folder\n" \
  "                     with --config).\n"
#define WIZARD_FOLDER_OPTIONS_HELP \
  "  --dir FOLDER       the install folder (a leading ~ is the home folder)\n" \
  "  --shortcut-folder FOLDER   the shortcut's folder below the Programs folder\n" \
  "  --no-shortcut      make no shortcut\n"
#define WIZARD_QUIET_OPTION_HELP "  --quiet            show no pages: only the errors and the closing text\n"
#define WIZARD_OVERWRITE_OPTION_HELP \
  "  --overwrite skip|overwrite   what is done with another version of a file\n" \
  "                     (skip unless given)\n"

// The configuration a wizard reads when no --config names another.
constexpr char DEFAULT_CONFIG[] = "setup.ini";

// What an unattended run answers on the pages in place of their defaults.
struct unattended_answers {
  std::optional<std::string> dir;              // --dir FOLDER
  std::optional<std::string> shortcut_folder;  // --shortcut-folder FOLDER
  bool no_shortcut = false;                    // --no-shortcut
  overwrite_answer overwrite = overwrite_answer::skip;  // --overwrite skip|overwrite
};

struct wizard_options : common_options {
  std::string config = DEFAULT_CONFIG;
  bool config_given = false;  // --config FILE
  bool text = false;          // --text: the terminal's pages
  bool quiet = false;         // --quiet: only the errors and the closing text
  unattended_answers answers;
};

// Reads the wizard's arguments (without the program's name) into parsed;
// gives what makes them no run, empty when they make one. An option's value
// may follow it (--dir FOLDER) or be joined to it (--dir=FOLDER).
std::string parse_wizard_arguments(const std::vector<std::string>& arguments,
                                   wizard_options& parsed);

// The texts and exit statuses of one front-end.
struct program_texts {
  const char* name;     // "setup-cli", as the messages name the program
  const char* version;  // "1.0.0"
  const char* version_details;  // printed after the version line; may be null
  const char* usage;    // "Usage: ...\n"
  const char* help;     // what --help prints after the usage and a blank line
  int done_status;      // after --help or --version
  int usage_status;     // after arguments that make no run
};

// The exit status when the command line calls for no run: a problem found
// while parsing (non-empty) goes to err, its control characters shown as
// \xHH, with the usage; else --help or --version goes to out. Nothing when
// the run goes on.
std::optional<int> answer_without_run(const program_texts& program, const std::string& problem,
                                      const common_options& options, std::ostream& out,
                                      std::ostream& err);
