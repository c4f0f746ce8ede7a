// Checkers of the system (desktop-file-validate, gio) that the configure
// looked for: their path, or an empty text when the machine lacks them.
#pragma once

#include <gtest/gtest.h>

#include <string>

// True when the checker is there. Otherwise the running test is marked as
// skipped, with the checker's name, and goes on with its other checks: one
// of them that fails still fails the test.
inline bool checker_present(const std::string& path, const char* name) {
  if (!path.empty()) return true;
  [name] {
    GTEST_SKIP() << name << " is not installed (scripts/bootstrap installs it): a check was skipped";
  }();
  return false;
}
