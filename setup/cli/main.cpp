#include <iostream>
#include <string>
#include <vector>

#include "setup/cli/cli_wizard.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  return run_setup_cli(arguments, std::cin, std::cout, std::cerr, setup_handler);
}
