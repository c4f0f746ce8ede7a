// uninstal [--yes] [--text] LOG...: removes what the setup log LOG lists,
// after asking once.
#include <cctype>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lib/genstrin.h"
#include "platform/process.h"
#include "platform/terminal.h"
#include "platform/write_signals.h"
#include "setup/command_line.h"
#include "setup/engine/setup_folders.h"
#include "setup/engine/uninstall.h"
#include "setup/engine/uninstall_log.h"

#include "setup/uninstal/window_part.h"

namespace {

constexpr char PROGRAM[] = "uninstal";

constexpr char USAGE[] = "Usage: uninstal [--yes] [--text] [--help] [--version] LOG...\n";

constexpr char HELP[] =
    "Removes an application that the setup program installed: every file and\n"
    "folder that its setup log lists, files first, each in the reverse order of\n"
    "the log. A folder is removed only when it is empty, and a symbolic link is\n"
    "never followed. LOG is the log's name relative to the Windows folder (as the\n"
    "uninstall script gives it; words are joined by blanks) or absolute.\n"
    "\n"
    "  --yes   remove without asking\n"
    "  --text  ask on the terminal even when there is a display\n"
    "\n"
    "Exit status: 0 everything listed is gone, 1 an error or something stayed,\n"
    "2 bad arguments, 3 the user said no.\n";

struct options : common_options {
  bool text = false;
  // The log's name as it came, possibly split at blanks; log_path_from_arguments turns the words
  // into one path.
  std::vector<std::string> log_words;
};

// What makes the arguments no run; empty when they make one.
std::string parse_arguments(const std::vector<std::string>& arguments, options& parsed) {
  bool names_only = false;
  for (const std::string& argument : arguments) {
    if (names_only || argument.empty() || argument[0] != '-') {
      parsed.log_words.push_back(argument);
    } else if (argument == "--") {
      names_only = true;
    } else if (argument == "--text") {
      parsed.text = true;
    } else if (!take_common_option(argument, parsed)) {
      return "unknown option " + argument;
    }
  }
  if (!parsed.help && !parsed.version && parsed.log_words.empty()) return "no setup log named";
  return {};
}

// A display that is named but does not answer counts as none, so that the
// question goes to the terminal instead of Qt ending the program.
bool has_display(int argc, char** argv) {
  const uninstal_window_api* window = window_part();
  return window != nullptr && window->display_available(argc, argv);
}

// Asks on the terminal; only y or yes (in any case) says yes.
bool ask_on_terminal(const std::string& question) {
  std::cout << escape_controls(question) << " [y/N] " << std::flush;
  std::string answer;
  // End of input counts as no; the line break finishes the prompt's line.
  if (!std::getline(std::cin, answer)) {
    std::cout << "\n";
    return false;
  }
  // The cast matters because tolower is undefined for negative values other than EOF, which a
  // plain char can hold. "YES" becomes "yes" and agrees; "yes " with a trailing blank does not.
  for (char& c : answer) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return answer == "y" || answer == "yes";
}

}  // namespace

int main(int argc, char** argv) {
  // A closed output must not end the removal half-way through a log.
  ignore_write_signals();
  options parsed;
  const std::string problem = parse_arguments(program_arguments(argc, argv), parsed);
  const program_texts program{PROGRAM, UNINSTAL_VERSION, nullptr, USAGE, HELP, UNINSTALL_DONE,
                              UNINSTALL_BAD_ARGUMENTS};
  if (std::optional<int> status = answer_without_run(program, problem, parsed, std::cout, std::cerr))
    return *status;

  const std::string windows_folder = windows_directory();
  const std::string log_path = log_path_from_arguments(parsed.log_words, windows_folder);
  if (log_path.empty()) {
    std::cerr << PROGRAM
              << ": there is no Windows folder to find the setup log in; "
                 "name the log with its full path.\n";
    return UNINSTALL_FAILED;
  }
  const log_reading reading = read_uninstall_log(log_path);
  if (reading.problem != log_problem::none) {
    std::cerr << PROGRAM << ": " << escape_controls(log_problem_message(reading, log_path))
              << " Nothing was removed.\n";
    return UNINSTALL_FAILED;
  }
  const uninstall_log& log = reading.log;
  const std::string caption = "Uninstall " + log.title;
  const std::string question = uninstall_question(log);

  const uninstal_window_api* window = nullptr;
  bool agreed = true;
  switch (choose_question_place(parsed.yes, parsed.text, window_part_present(),
                                [&] { return has_display(argc, argv); }, input_is_terminal())) {
    case question_place::none:
      break;
    case question_place::window:
      window = window_part();
      window->open(&argc, argv, caption.c_str());
      agreed = window->ask_yes_no(question.c_str());
      break;
    case question_place::terminal:
      agreed = ask_on_terminal(question);
      break;
    case question_place::nowhere:
      std::cerr << PROGRAM
                << ": nothing was removed: there is neither a display nor a "
                   "terminal to ask whether to remove "
                << escape_controls(log.title) << ".\nRun it as \"" << PROGRAM
                << " --yes LOG\" to remove it without a question.\n";
      return UNINSTALL_FAILED;
  }
  if (!agreed) {
    std::cout << "Nothing was removed.\n";
    if (window != nullptr) window->close();
    return UNINSTALL_DECLINED;
  }

  const std::vector<std::string> held =
      files_held_while_running() ? held_by_the_run(log, running_program_path())
                                 : std::vector<std::string>();
  uninstall_report report = uninstall(log, log_path, windows_folder, remove_entry, held);
  if (!remove_after_exit(leftovers_to_remove(report), {}))
    keep_leftovers(report, "the helper that removes it once the uninstaller has ended could not be started");
  const int status = uninstall_exit_status(report);
  const std::string summary = uninstall_summary(log, report);
  // Texts from the log are shown, never acted on by the terminal.
  (status == UNINSTALL_DONE ? std::cout : std::cerr) << escape_controls(summary);
  if (window != nullptr) {
    window->message(summary.c_str(), status != UNINSTALL_DONE);
    window->close();
  }
  return status;
}
