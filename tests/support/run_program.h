// Runs a program of the test suite and collects what it printed and how it
// ended.
#pragma once

#include <cstdlib>
#include <string>

#include "tests/support/temp_dir.h"

struct program_run {
  int exit_status = -1;  // -1 when the program did not exit normally
  std::string out;
  std::string err;
};

// The arguments are passed through the shell, so they must be plain words.
inline program_run run_program(const std::string& program, const std::string& arguments,
                               const std::string& environment = "") {
  TempDir folder;
  std::string out = folder.file("stdout"), err = folder.file("stderr");
  std::string command = environment + " '" + program + "' " + arguments + " >'" + out +
                        "' 2>'" + err + "' </dev/null";
  int status = std::system(command.c_str());
  program_run run;
  if (status != -1 && WIFEXITED(status)) run.exit_status = WEXITSTATUS(status);
  run.out = read_whole_file(out);
  run.err = read_whole_file(err);
  return run;
}
