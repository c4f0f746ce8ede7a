// setup-cli --check-package FOLDER: the check that setup-pack runs before it
// packs a folder, so that what this setup would refuse is refused there.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

constexpr char CHECK_PACKAGE_OPTION[] = "--check-package";

// arguments: --check-package FOLDER. The configuration read goes to out (a
// line), each problem to err; 0 when the folder installs, 1 when not, 2 for
// other arguments.
int run_package_check(const std::vector<std::string>& arguments, std::ostream& out,
                      std::ostream& err);
