#include "setup/command_line.h"

#include <ostream>

#include "lib/genstrin.h"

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

std::string parse_wizard_arguments(const std::vector<std::string>& arguments,
                                   wizard_options& parsed) {
  bool config_given = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (take_common_option(argument, parsed)) continue;
    if (argument != "--config") return "unknown argument: " + argument;
    if (config_given) return "--config given twice";
    if (i + 1 == arguments.size()) return "--config needs a file";
    parsed.config = arguments[++i];
    config_given = true;
  }
  return {};
}

std::optional<int> answer_without_run(const program_texts& program, const std::string& problem,
                                      const common_options& options, std::ostream& out,
                                      std::ostream& err) {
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
    return program.done_status;
  }
  return std::nullopt;
}
