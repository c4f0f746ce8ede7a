#include "setup/gui/program.h"

#include <optional>
#include <string>
#include <vector>

#include <QApplication>

#include "framework/display.h"
#include "platform/process.h"
#include "setup/cli/window_setup.h"
#include "setup/gui/icons.h"
#include "platform/write_signals.h"
#include "setup/gui/setup_wizard.h"

namespace {

// Qt's own options begin with one dash (-platform NAME and the like).
bool has_qt_option(const std::vector<std::string>& arguments) {
  // "-platform" counts, while "--text" and a lone "-" do not. The values of options are looked at
  // too, so a folder named "-x" after --dir also counts and puts off the decision to the second
  // reading.
  for (const std::string& argument : arguments)
    if (argument.size() > 1 && argument[0] == '-' && argument[1] != '-') return true;
  return false;
}

}  // namespace

int setup_main(int argc, char** argv) {
  // A copy past the file-size limit fails with the file's error box instead
  // of ending the setup half-way through an install.
  ignore_write_signals();
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const std::string program_folder = window_setup_folder(running_program_path());
  wizard_options options;
  const bool qt_options = has_qt_option(arguments);
  if (std::optional<int> status = answer_window_setup_arguments(arguments, options, qt_options))
    return *status;
  // Neither an unattended run nor the terminal's pages need a window, nor
  // Qt's options.
  if (!qt_options && (options.yes || options.text)) return window_setup_terminal_pages(options, program_folder);
  if (!fw::display_available(argc, argv))
    return window_setup_without_display(options, program_folder, !qt_options);
  QApplication qt(argc, argv);
  QApplication::setWindowIcon(setup_icon());
  std::vector<std::string> left;
  for (const QString& argument : QApplication::arguments().mid(1))
    left.push_back(argument.toLocal8Bit().toStdString());
  if (std::optional<int> status = answer_window_setup_arguments(left, options, false)) return *status;
  if (options.yes || options.text) return window_setup_terminal_pages(options, program_folder);
  SetupWizard wizard(setup_handler);
  return wizard.run(config_request{options.config, options.config_given, program_folder});
}
