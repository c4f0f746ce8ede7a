#include "setup/gui/program.h"

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>

#include "framework/display.h"
#include "platform/process.h"
#include "platform/terminal.h"
#include "setup/cli/cli_wizard.h"
#include "setup/gui/icons.h"
#include "setup/wizard/wizard_text.h"
#include "platform/write_signals.h"
#include "setup/command_line.h"
#include "setup/gui/setup_wizard.h"
#include "setup/wizard/wizard_choices.h"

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
    "  --config FILE      the configuration to read; without it setup.ini (in any\n"
    "                     case) is looked for in the current folder, then in the\n"
    "                     program's own folder. The files to install are found in\n"
    "                     the folder where setup.ini was found (the current folder\n"
    "                     with --config).\n"
    "  --text             the pages in the terminal, as setup-cli shows them\n"
    "  --unattended       no window and no question: each page takes its default\n"
    "                     or the answer given here; texts and progress go to\n"
    "                     standard output, errors to standard error; --yes is the\n"
    "                     same\n"
    "  --dir FOLDER       the install folder (a leading ~ is the home folder)\n"
    "  --shortcut-folder FOLDER   the shortcut's folder below the Programs folder\n"
    "  --no-shortcut      make no shortcut\n"
    "  --overwrite skip|overwrite   what is done with another version of a file\n"
    "                     (skip unless given)\n"
    "  --quiet            show no pages: only the errors and the closing text\n"
    "  --help             this text\n"
    "  --version          the program's version and its version block\n"
    "\n"
    "Without a display the pages are shown in the terminal when standard input is\n"
    "one; otherwise setup says so and ends with status 1. setup-cli shows the same\n"
    "pages in a terminal.\n"
    "\n";

const program_texts& texts() {
  static const std::string help = std::string(HELP) + SETUP_EXIT_STATUS_HELP;
  static const program_texts program{PROGRAM, SETUP_VERSION,   VERSION_BLOCK,   USAGE,
                                     help.c_str(), SETUP_EXIT_DONE, SETUP_EXIT_USAGE};
  return program;
}

std::string program_folder() {
  const std::string path = running_program_path();
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The terminal's pages, with the options read; the exit status.
int terminal_pages(const wizard_options& options) {
  const int status =
      run_terminal_wizard(options, program_folder(), std::cin, std::cout, std::cerr, setup_handler);
  std::cout.flush();
  if (!std::cout) std::cerr << "setup: standard output: Could not write to file!\n";
  return status;
}

// Qt's own options begin with one dash (-platform NAME and the like).
bool has_qt_option(const std::vector<std::string>& arguments) {
  for (const std::string& argument : arguments)
    if (argument.size() > 1 && argument[0] == '-' && argument[1] != '-') return true;
  return false;
}

// What the arguments make of the run: its options, or the exit status when
// they call for none (with a Qt option among them, a problem is left for
// the list Qt leaves).
std::optional<int> answer_arguments(const std::vector<std::string>& arguments,
                                    wizard_options& options, bool qt_may_take_some) {
  options = wizard_options();
  std::string problem = parse_wizard_arguments(arguments, options);
  if (!problem.empty() && qt_may_take_some) return std::nullopt;
  std::optional<int> status = answer_without_run(texts(), problem, options, std::cout, std::cerr);
  if (status) {
    std::cout.flush();
    if (!std::cout) return SETUP_EXIT_FAILED;
  }
  return status;
}

}  // namespace

int setup_main(int argc, char** argv) {
  // A copy past the file-size limit fails with the file's error box instead
  // of ending the setup half-way through an install.
  ignore_write_signals();
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  wizard_options options;
  const bool qt_options = has_qt_option(arguments);
  if (std::optional<int> status = answer_arguments(arguments, options, qt_options))
    return *status;
  // Neither an unattended run nor the terminal's pages need a window, nor
  // Qt's options.
  if (!qt_options && (options.yes || options.text)) return terminal_pages(options);
  if (!fw::display_available(argc, argv)) {
    if (!qt_options && input_is_terminal()) {
      std::cout << "setup: no graphical display found; showing the setup's pages in the "
                   "terminal.\n";
      return terminal_pages(options);
    }
    std::fputs("setup: needs a graphical display and found none; setup-cli works in a terminal.\n",
               stderr);
    return SETUP_EXIT_FAILED;
  }
  QApplication qt(argc, argv);
  QApplication::setWindowIcon(setup_icon());
  std::vector<std::string> left;
  for (const QString& argument : QApplication::arguments().mid(1))
    left.push_back(argument.toLocal8Bit().toStdString());
  if (std::optional<int> status = answer_arguments(left, options, false)) return *status;
  if (options.yes || options.text) return terminal_pages(options);
  SetupWizard wizard(setup_handler);
  return wizard.run(config_request{options.config, options.config_given, program_folder()});
}
