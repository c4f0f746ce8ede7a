#include "setup/cli/package_check_mode.h"

#include <ostream>

#include "lib/genstrin.h"
#include "setup/wizard/package_check.h"
#include "setup/wizard/wizard_choices.h"

int run_package_check(const std::vector<std::string>& arguments, std::ostream& out,
                      std::ostream& err) {
  if (arguments.size() != 2 || arguments[1].empty()) {
    err << "setup-cli: " << CHECK_PACKAGE_OPTION << " needs one folder and nothing else\n";
    return SETUP_EXIT_USAGE;
  }
  const package_check check = check_package_folder(arguments[1]);
  if (!check.config.empty()) out << check.config << "\n";
  for (const std::string& problem : check.problems) err << escape_controls(problem) << "\n";
  return check.problems.empty() ? SETUP_EXIT_DONE : SETUP_EXIT_FAILED;
}
