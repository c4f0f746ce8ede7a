#include "setup/cli/window_setup.h"

#include <iostream>

#include "platform/terminal.h"
#include "setup/cli/cli_wizard.h"
#include "setup/command_line.h"
#include "setup/engine/setup_type.h"
#include "setup/wizard/wizard_text.h"

namespace {

constexpr char PROGRAM[] = "setup";

constexpr char USAGE[] =
    "Usage: setup [--config FILE] [--text | --unattended [--dir FOLDER]\n"
    "             [--shortcut-folder FOLDER | --no-shortcut] [--overwrite skip|overwrite]\n"
    "             [--quiet]] [--help] [--version]\n";

constexpr char HELP[] =
    "Installs the application that a setup configuration describes, in a window,\n"
    "page by page: Welcome, the install folder, the files, a shortcut in the\n"
    "Programs folder and Complete.\n"
    "\n"
    WIZARD_CONFIG_OPTION_HELP
    "  --text             the pages in the terminal, as setup-cli shows them\n"
    "  --unattended       no window and no question: each page takes its default\n"
    "                     or the answer given here; texts and progress go to\n"
    "                     standard output, errors to standard error; --yes is the\n"
    "                     same\n"
    WIZARD_FOLDER_OPTIONS_HELP
    WIZARD_OVERWRITE_OPTION_HELP
    WIZARD_QUIET_OPTION_HELP
    "  --help             this text\n"
    "  --version          the program's version and its version block\n"
    "\n"
    "Without a display the pages are shown in the terminal when standard input is\n"
    "one; otherwise setup says so and ends with status 1. setup-cli shows the same\n"
    "pages in a terminal.\n"
    "\n";

}  // namespace

const program_texts& window_setup_texts() {
  static const std::string help = std::string(HELP) + SETUP_EXIT_STATUS_HELP;
  static const program_texts program{PROGRAM, SETUP_CLI_VERSION,   VERSION_BLOCK,   USAGE,
                                     help.c_str(), SETUP_EXIT_DONE, SETUP_EXIT_USAGE};
  return program;
}

std::string window_setup_folder(const std::string& program_path) {
  const std::size_t slash = program_path.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : program_path.substr(0, slash + 1);
}

int window_setup_terminal_pages(const wizard_options& options, const std::string& program_folder) {
  const int status =
      run_terminal_wizard(options, program_folder, std::cin, std::cout, std::cerr, setup_handler);
  std::cout.flush();
  if (!std::cout) std::cerr << "setup: standard output: Could not write to file!\n";
  return status;
}

int window_setup_without_display(const wizard_options& options, const std::string& program_folder,
                                 bool pages_allowed) {
  if (pages_allowed && input_is_terminal()) {
    std::cout << "setup: no graphical display found; showing the setup's pages in the terminal.\n";
    return window_setup_terminal_pages(options, program_folder);
  }
  std::cerr << "setup: needs a graphical display and found none; setup-cli works in a terminal.\n";
  return SETUP_EXIT_FAILED;
}

std::optional<int> answer_window_setup_arguments(const std::vector<std::string>& arguments,
                                                 wizard_options& options, bool leave_problem) {
  options = wizard_options();
  std::string problem = parse_wizard_arguments(arguments, options);
  if (!problem.empty() && leave_problem) return std::nullopt;
  std::optional<int> status = answer_without_run(window_setup_texts(), problem, options, std::cout, std::cerr);
  if (status) {
    std::cout.flush();
    if (!std::cout) return SETUP_EXIT_FAILED;
  }
  return status;
}

