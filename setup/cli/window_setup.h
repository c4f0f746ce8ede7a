// The windowed setup program's command line, the same for each of its
// window systems (Qt on Linux, Win32 on Windows): its usage and help, the
// answers to --help, --version and to arguments that make no run, and the
// terminal pages it shows instead of windows (--text, --unattended, no
// display).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "setup/command_line.h"

const program_texts& window_setup_texts();

// The folder of the running program, ending in its separator ('/' or '\\').
std::string window_setup_folder(const std::string& program_path);

// The terminal's pages, with the options read, on the standard streams;
// program_folder is where setup.ini is looked for after the current
// folder. The exit status.
int window_setup_terminal_pages(const wizard_options& options, const std::string& program_folder);

// Without a display to show windows on: the terminal's pages when standard
// input is a terminal (and pages_allowed), else a message and a failure.
int window_setup_without_display(const wizard_options& options, const std::string& program_folder,
                                 bool pages_allowed);

// What the arguments make of the run: its options, or the exit status when
// they call for none (printed as answer_without_run prints it). With
// leave_problem, a problem found gives no status: a window system's own
// options may still take those arguments.
std::optional<int> answer_window_setup_arguments(const std::vector<std::string>& arguments,
                                                 wizard_options& options, bool leave_problem);
