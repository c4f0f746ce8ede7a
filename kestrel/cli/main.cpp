#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "kestrel/cli/cli_commands.h"
#include "platform/process.h"
#include "platform/write_signals.h"

namespace {

// A close can still report a write that failed (a full disk on a network
// file system), so standard output is closed here rather than at exit.
bool close_standard_output() {
  bool flushed = std::fflush(stdout) == 0;
  // Nothing may reach the closed stream afterwards, not even the flush of
  // std::cout at exit.
  std::cout.rdbuf(nullptr);
  bool closed = std::fclose(stdout) == 0;
  return flushed && closed;
}

}  // namespace

int main(int argc, char** argv) {
  // A full disk, a file-size limit and a reader that went away all become
  // errors that the commands report, instead of ending the program.
  ignore_write_signals();
  const std::vector<std::string> arguments = program_arguments(argc, argv);
  return run_cli(arguments, std::cout, std::cerr, close_standard_output);
}
