// A text cut into its lines, without their line ends.
#pragma once

#include <sstream>
#include <string>
#include <vector>

using lines = std::vector<std::string>;

inline lines split_lines(const std::string& text) {
  lines result;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) result.push_back(line);
  return result;
}
