// Runs a program of the test suite and collects what it printed and how it
// ended.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

struct program_run {
  int exit_status = -1;  // -1 when the program did not exit normally
  std::string out;
  std::string err;
};

#ifdef _WIN32
#include "tests/support/run_program_windows.h"
#else
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/child_process.h"

// A word for the shell that stands for text exactly.
inline std::string shell_word(const std::string& text) {
  std::string word = "'";
  for (char c : text) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return word + "'";
}

// The arguments are passed through the shell: quote a word with shell_word.
inline program_run run_program(const std::string& program, const std::string& arguments,
                               const std::string& environment = "") {
  TempDir folder;
  std::string out = folder.file("stdout"), err = folder.file("stderr");
  std::string command = environment + " " + shell_word(program) + " " + arguments + " >" +
                        shell_word(out) + " 2>" + shell_word(err) + " </dev/null";
  int status = std::system(command.c_str());
  program_run run;
  if (status != -1 && WIFEXITED(status)) run.exit_status = WEXITSTATUS(status);
  run.out = read_whole_file(out);
  run.err = read_whole_file(err);
  return run;
}

// Runs program with arguments, without a shell, in a child that calls
// prepare() just before the program starts: to point standard output
// elsewhere, set a limit or give a signal its default action. Standard
// output and error go to files unless prepare moves them; the input is
// empty.
template <typename Prepare>
program_run run_program_with(const std::string& program, const std::vector<std::string>& arguments,
                             Prepare prepare) {
  TempDir folder;
  std::string out = folder.file("stdout"), err = folder.file("stderr");
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  program_run run;
  run.exit_status = in_child([&] {
    int in = open("/dev/null", O_RDONLY);
    int out_fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err_fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out_fd < 0 || err_fd < 0) return 126;
    dup2(in, 0);
    dup2(out_fd, 1);
    dup2(err_fd, 2);
    prepare();
    execv(program.c_str(), argv.data());
    return 127;
  });
  run.out = read_whole_file(out);
  run.err = read_whole_file(err);
  return run;
}
#endif
