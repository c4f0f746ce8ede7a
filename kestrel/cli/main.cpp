#include <iostream>
#include <string>
#include <vector>

#include "kestrel/cli/cli_commands.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  return run_cli(arguments, std::cout, std::cerr);
}
