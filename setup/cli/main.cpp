#include <iostream>
#include <string>
#include <vector>

#include "platform/process.h"
#include "platform/write_signals.h"
#include "setup/cli/cli_wizard.h"

int main(int argc, char** argv) {
  // A reader of the pages that went away, or a file-size limit reached by a
  // copy, must not end the setup half-way through an install: the write
  // fails instead, and the install reports what it could not copy.
  ignore_write_signals();
  const std::vector<std::string> arguments = program_arguments(argc, argv);
  int status = run_setup_cli(arguments, std::cin, std::cout, std::cerr, setup_handler);
  std::cout.flush();
  if (!std::cout) std::cerr << "setup-cli: standard output: Could not write to file!\n";
  return status;
}
