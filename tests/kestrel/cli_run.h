// Runs one kestrel-cli command in this process and keeps what it printed.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "kestrel/cli/cli_commands.h"

struct cli_run {
  int status;
  std::string out;
  std::string err;
};

inline cli_run run(const std::vector<std::string>& arguments) {
  std::ostringstream out, err;
  int status = run_cli(arguments, out, err);
  return {status, out.str(), err.str()};
}
