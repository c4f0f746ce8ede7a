// Everything below a folder as a set of lines, to compare a folder before
// and after a program ran: "d name" for a folder, "f name=content" for a
// file, "l name->target" for a symbolic link (never followed). Names are
// written with "/" on either system, so that one table of trees serves both.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <system_error>

#include "tests/support/temp_dir.h"

using folder_tree = std::set<std::string>;

inline folder_tree tree_of(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  folder_tree tree;
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(folder, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    const std::string name = it->path().lexically_relative(folder).generic_string();
    fs::file_status status = it->symlink_status();
    if (fs::is_symlink(status)) {
      tree.insert("l " + name + "->" + fs::read_symlink(it->path()).string());
    } else if (fs::is_directory(status)) {
      tree.insert("d " + name);
    } else {
      tree.insert("f " + name + "=" + read_whole_file(it->path().string()));
    }
  }
  return tree;
}
