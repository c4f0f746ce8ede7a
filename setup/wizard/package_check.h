// Whether a package folder installs, read the way the setup reads it: its
// setup.ini loaded by the setup's own loader, then every file it names looked
// for, and its install folder, which a package removed after the setup
// must not hold.
#pragma once

#include <string>
#include <vector>


struct package_check {
  std::string config;                 // the configuration read; empty when none
  std::vector<std::string> problems;  // one sentence each; empty when it installs
};

package_check check_package_folder(const std::string& folder);
