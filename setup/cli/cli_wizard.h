// The setup wizard's pages in a terminal, over the setup core's page
// sequence: setup-cli, and setup when it has no window to show (--text, no
// display) or nobody to ask (--unattended). Answers are read line by line;
// an unattended run reads nothing and takes each page's default or the
// answer its options give.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "setup/command_line.h"
#include "setup/engine/setup_type.h"
#include "setup/wizard/wizard_choices.h"

// Exit statuses: those of the window's wizard too.
enum setup_cli_status : int {
  SETUP_CLI_DONE = SETUP_EXIT_DONE,
  SETUP_CLI_FAILED = SETUP_EXIT_FAILED,
  SETUP_CLI_USAGE = SETUP_EXIT_USAGE,
  SETUP_CLI_CANCELLED = SETUP_EXIT_CANCELLED,
};

// Runs setup-cli for setup; arguments come without the program's name.
// Answers are read from in, the pages go to out, the error and warning boxes
// to err. Returns the exit status.
int run_setup_cli(const std::vector<std::string>& arguments, std::istream& in, std::ostream& out,
                  std::ostream& err, SETUP_TYPE& setup);

// Runs the terminal pages with options already read; program_dir is the
// program's folder, where setup.ini is looked for after the current folder.
int run_terminal_wizard(const wizard_options& options, const std::string& program_dir,
                        std::istream& in, std::ostream& out, std::ostream& err,
                        SETUP_TYPE& setup);
