// Helper programs started by a program (the desktop's cache updaters), and
// the running program's own file.
#pragma once

#include <string>
#include <vector>

// The program's arguments after its name, as UTF-8 text: argv's own on
// Linux; on Windows taken from the UTF-16 command line, since argv there is
// in the ANSI code page, which mangles names beyond ASCII.
std::vector<std::string> program_arguments(int argc, char** argv);

// The absolute path of the running program's file; empty when it cannot be
// told.
std::string running_program_path();

// The file of the program name as the shell finds it on $PATH; name itself
// when it holds a '/'. Empty when there is no such program to run.
std::string find_program(const std::string& name);

enum class run_mode {
  wait,        // returns when the program has ended or was ended
  background,  // returns at once; the program runs on by itself
};

// Runs command (its program, then the arguments) with no input and its
// output thrown away, and ends it when it runs longer than seconds. With
// run_mode::wait the result says whether it exited with status 0; with
// run_mode::background whether it was started.
bool run_with_time_limit(const std::vector<std::string>& command, int seconds, run_mode mode);

// True where the system removes neither a running program's file nor a
// batch file that its command interpreter reads until they have ended
// (Windows): remove_after_exit removes them then.
bool files_held_while_running();

// One entry for remove_after_exit.
struct removal_afterwards {
  std::string path;
  bool folder = false;  // removed only when it is empty
};

// Windows removes no file of a running program, nor a batch file that its
// command interpreter still reads (the uninstaller's own copy, and the
// uninstal.bat that started it, which also keeps its folder): this starts
// one of the system's programs (cmd) that tries to remove waited_for again
// for a while after this program has ended and, once they are all gone,
// then_remove in its order. Linux removes such files at once, so nothing
// is left for later there and nothing is started. False when the helper
// could not be started, or a path could not be written on its command line.
bool remove_after_exit(const std::vector<removal_afterwards>& waited_for,
                       const std::vector<removal_afterwards>& then_remove);
