// Opens the library's log file into a temporary folder for one test and
// reads back its lines without their time prefix.
#pragma once

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "lib/fileutil.h"
#include "tests/support/temp_dir.h"

class LogCapture {
 public:
  LogCapture() : name_(folder_.file("test.log")) { open_log(name_.c_str()); }
  ~LogCapture() { close_log(); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::string& name() const { return name_; }

  // Every line written so far, with a "hh:mm:ss - " prefix taken off where
  // it has one.
  std::vector<std::string> lines() const {
    static const std::regex stamp("^[0-2][0-9]:[0-5][0-9]:[0-5][0-9] - ");
    std::vector<std::string> result;
    std::istringstream in(read_whole_file(name_));
    for (std::string line; std::getline(in, line);)
      result.push_back(std::regex_replace(line, stamp, "", std::regex_constants::format_first_only));
    return result;
  }

  // The lines written after the opening block (the opening line, the module
  // list and the two memory lines).
  std::vector<std::string> lines_after_opening() const {
    std::vector<std::string> all = lines();
    std::size_t skip = 0;
    for (std::size_t i = 0; i < all.size(); ++i)
      if (all[i].rfind("Used/Free/Total Memory:", 0) == 0) {
        skip = i + 1;
        break;
      }
    return std::vector<std::string>(all.begin() + static_cast<long>(skip), all.end());
  }

 private:
  TempDir folder_;
  std::string name_;
};
