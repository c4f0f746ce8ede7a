// setup-cli: the setup wizard's pages in a terminal, over the setup engine.
// Welcome, the install folder, the install with its overwrite question, the
// shortcut and Complete, one after the other, with answers read line by line.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "setup/setupconfig.h"
#include "setup/wizard_choices.h"

// Exit statuses: those of the window's wizard too.
enum setup_cli_status : int {
  SETUP_CLI_DONE = SETUP_EXIT_DONE,
  SETUP_CLI_FAILED = SETUP_EXIT_FAILED,
  SETUP_CLI_USAGE = SETUP_EXIT_USAGE,
};

// Runs the wizard for setup; arguments come without the program's name.
// Answers are read from in, the pages go to out, the error and warning boxes
// to err. Returns the exit status.
int run_setup_cli(const std::vector<std::string>& arguments, std::istream& in, std::ostream& out,
                  std::ostream& err, SETUP_TYPE& setup);
