#include "setup/gui/program.h"

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>

#include "framework/display.h"
#include "platform/write_signals.h"
#include "setup/command_line.h"
#include "setup/gui/setup_wizard.h"
#include "setup/wizard_choices.h"

namespace {

constexpr char PROGRAM[] = "setup";

constexpr char USAGE[] = "Usage: setup [--config FILE] [--help] [--version]\n";

constexpr char HELP[] =
    "Installs the application that a setup configuration describes, in a window,\n"
    "page by page: Welcome, the install folder, the files, a shortcut in the\n"
    "Programs folder and Complete. The files to install are found relative to the\n"
    "current folder.\n"
    "\n"
    "  --config FILE  the configuration to read (setup.ini in the current folder)\n"
    "  --help         this text\n"
    "  --version      the program's version\n"
    "\n"
    "setup-cli does the same in a terminal.\n"
    "\n"
    "Exit status: 0 installed or cancelled, 1 the setup failed or there is no\n"
    "display, 2 bad arguments.\n";

const program_texts& texts() {
  static const program_texts program{PROGRAM, SETUP_VERSION, USAGE, HELP, SETUP_EXIT_DONE,
                                     SETUP_EXIT_USAGE};
  return program;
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
  // Taking every default without asking is the terminal's.
  if (problem.empty() && options.yes) problem = "--yes is setup-cli's: this one asks";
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
  if (std::optional<int> status = answer_arguments(arguments, options, has_qt_option(arguments)))
    return *status;
  if (!fw::display_available(argc, argv)) {
    std::fputs("setup: needs a graphical display and found none; setup-cli works in a terminal.\n",
               stderr);
    return SETUP_EXIT_FAILED;
  }
  QApplication qt(argc, argv);
  std::vector<std::string> left;
  for (const QString& argument : QApplication::arguments().mid(1))
    left.push_back(argument.toLocal8Bit().toStdString());
  if (std::optional<int> status = answer_arguments(left, options, false)) return *status;
  SetupWizard wizard(setup_handler);
  return wizard.run(options.config);
}
