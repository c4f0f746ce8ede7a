// Opens the library's log file into a temporary folder for one test and
// reads back its lines without their time prefix.
#pragma once

#include <algorithm>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "lib/fileutil.h"
#include "tests/support/lines.h"
#include "tests/support/temp_dir.h"

class LogCapture {
 public:
  LogCapture() : name_(folder_.file("test.log")) {
    EXPECT_TRUE(open_log(name_.c_str()));
    opening_end_ = log_file != nullptr ? std::ftell(log_file) : 0;
  }
  ~LogCapture() { close_log(); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::string& name() const { return name_; }

  // Every line written so far, with a "hh:mm:ss - " prefix taken off where
  // it has one.
  std::vector<std::string> lines(std::size_t from = 0) const {
    static const std::regex stamp("^[0-2][0-9]:[0-5][0-9]:[0-5][0-9] - ");
    std::vector<std::string> result;
    std::string text = read_whole_file(name_);
    for (const std::string& line : split_lines(text.substr(std::min(from, text.size()))))
      result.push_back(std::regex_replace(line, stamp, "", std::regex_constants::format_first_only));
    return result;
  }

  // The lines written after the opening block (the opening line, the module
  // list and the two memory lines).
  std::vector<std::string> lines_after_opening() const {
    return lines(static_cast<std::size_t>(opening_end_));
  }

 private:
  TempDir folder_;
  std::string name_;
  long opening_end_ = 0;
};
