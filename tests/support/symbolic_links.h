// Whether this system lets the tests make symbolic links. Windows has them
// (for a user with the right to make them), Wine makes none: there a case
// that needs one is skipped with a message, and the cases without links
// still run.
#pragma once

#include <filesystem>
#include <system_error>

#include "tests/support/temp_dir.h"

inline bool symbolic_links_can_be_made() {
  static const bool can = [] {
    TempDir probe("symbolic-link-probe-");
    std::error_code error;
    std::filesystem::create_symlink("target", probe.path() / "link", error);
    return !error;
  }();
  return can;
}

#define SKIP_WITHOUT_SYMBOLIC_LINKS()                                                    \
  if (!symbolic_links_can_be_made())                                                     \
  GTEST_SKIP() << "this system makes no symbolic links for the test (Wine makes none)"
