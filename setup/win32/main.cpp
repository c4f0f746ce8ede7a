// setup.exe, the setup wizard in Win32 windows. --help and --version answer
// on the console it was started from; --text and --unattended show the
// terminal's pages, and so does a start without a visible desktop.
#include <iostream>

#include "platform/process.h"
#include "setup/cli/window_setup.h"
#include "setup/engine/setup_type.h"
#include "setup/win32/setup_wizard.h"
#include "setup/wizard/wizard_choices.h"
#include "win32/program_start.h"

int wmain(int argc, wchar_t** argv) {
  win32::use_parent_console();
  const std::string program_folder = window_setup_folder(running_program_path());
  wizard_options options;
  if (std::optional<int> status = answer_window_setup_arguments(win32::program_arguments(argc, argv), options, false))
    return *status;
  if (options.yes || options.text) return window_setup_terminal_pages(options, program_folder);
  if (!win32::interactive_window_station()) return window_setup_without_display(options, program_folder, true);
  if (!win32::start_window_services()) {
    std::cerr << "setup: the system's window services could not be started.\n";
    return SETUP_EXIT_FAILED;
  }
  Win32SetupWizard wizard(setup_handler);
  return wizard.run(config_request{options.config, options.config_given, program_folder});
}
