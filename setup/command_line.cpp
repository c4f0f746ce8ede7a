#include "setup/command_line.h"

#include <algorithm>
#include <iterator>
#include <ostream>

#include "lib/genstrin.h"

// Repeating one of these only sets its flag again. On false, options is untouched and the caller
// can try its own names.
bool take_common_option(const std::string& argument, common_options& options) {
  static const struct {
    const char* name;
    bool common_options::*flag;
  } flags[] = {
      {"--yes", &common_options::yes},
      {"--help", &common_options::help},
      {"--version", &common_options::version},
  };
  for (const auto& option : flags) {
    if (argument == option.name) {
      options.*option.flag = true;
      return true;
    }
  }
  return false;
}

namespace {

// The options that take a value, and where each puts it.
enum class valued { config, dir, shortcut_folder, overwrite };

struct valued_option {
  const char* name;
  valued kind;
  const char* needs;  // what the value is, for the message when it is missing
};

constexpr valued_option valued_options[] = {
    {"--config", valued::config, "a file"},
    {"--dir", valued::dir, "a folder"},
    {"--shortcut-folder", valued::shortcut_folder, "a folder"},
    {"--overwrite", valued::overwrite, "skip or overwrite"},
};

}  // namespace

std::string parse_wizard_arguments(const std::vector<std::string>& arguments,
                                   wizard_options& parsed) {
  bool unattended_only = false;  // an answer that only an unattended run takes
  std::string first_answer;
  bool overwrite_given = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string argument = arguments[i];
    std::optional<std::string> joined;  // the value of --name=value
    const std::string::size_type equals = argument.find('=');
    if (argument.compare(0, 2, "--") == 0 && equals != std::string::npos) {
      joined = argument.substr(equals + 1);
      argument.resize(equals);
    }
    if (joined && std::none_of(std::begin(valued_options), std::end(valued_options),
                               [&](const valued_option& o) { return argument == o.name; }))
      return "unknown argument: " + arguments[i];
    if (take_common_option(argument, parsed)) continue;
    if (argument == "--unattended") {
      parsed.yes = true;
      continue;
    }
    if (argument == "--text") {
      parsed.text = true;
      continue;
    }
    if (argument == "--quiet") {
      parsed.quiet = true;
      if (first_answer.empty()) first_answer = argument;
      unattended_only = true;
      continue;
    }
    if (argument == "--no-shortcut") {
      if (parsed.answers.no_shortcut) return "--no-shortcut given twice";
      parsed.answers.no_shortcut = true;
      if (first_answer.empty()) first_answer = argument;
      unattended_only = true;
      continue;
    }
    const valued_option* option = nullptr;
    for (const valued_option& candidate : valued_options)
      if (argument == candidate.name) option = &candidate;
    if (option == nullptr) return "unknown argument: " + argument;
    if (!joined && i + 1 == arguments.size()) return argument + " needs " + option->needs;
    const std::string value = joined ? *joined : arguments[++i];
    const std::string twice = argument + " given twice";
    switch (option->kind) {
      case valued::config:
        if (parsed.config_given) return twice;
        parsed.config = value;
        parsed.config_given = true;
        continue;
      case valued::dir:
        if (parsed.answers.dir) return twice;
        parsed.answers.dir = value;
        break;
      case valued::shortcut_folder:
        if (parsed.answers.shortcut_folder) return twice;
        parsed.answers.shortcut_folder = value;
        break;
      case valued::overwrite:
        if (overwrite_given) return twice;
        if (value != "skip" && value != "overwrite")
          return "--overwrite takes skip or overwrite, not " + value;
        parsed.answers.overwrite =
            value == "skip" ? overwrite_answer::skip : overwrite_answer::overwrite;
        overwrite_given = true;
        break;
    }
    if (first_answer.empty()) first_answer = argument;
    unattended_only = true;
  }
  if (parsed.answers.no_shortcut && parsed.answers.shortcut_folder)
    return "--shortcut-folder and --no-shortcut exclude each other";
  if (unattended_only && !parsed.yes) return first_answer + " needs --unattended";
  return {};
}

std::optional<int> answer_without_run(const program_texts& program, const std::string& problem,
                                      const common_options& options, std::ostream& out,
                                      std::ostream& err) {
  // A problem wins over --help, and --help over --version: "--help --bad" prints the problem and
  // the usage to err and gives usage_status.
  if (!problem.empty()) {
    // The problem may quote an argument: its control characters are shown.
    err << program.name << ": " << escape_controls(problem) << "\n" << program.usage;
    return program.usage_status;
  }
  if (options.help) {
    out << program.usage << "\n" << program.help;
    return program.done_status;
  }
  if (options.version) {
    out << program.name << " " << program.version << "\n";
    if (program.version_details != nullptr) out << program.version_details;
    return program.done_status;
  }
  return std::nullopt;
}
