// The library's log, opened into a temporary file for one test, so that a
// test can read back the lines that the code under test wrote.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lib/fileutil.h"
#include "tests/support/temp_dir.h"

class CapturedLog {
 public:
  CapturedLog() : name_(folder_.file("test.log")) {
    EXPECT_TRUE(open_log(name_.c_str()));
    // The opening lines (date, module list, heap) are not the test's business.
    start_ = log_file != nullptr ? std::ftell(log_file) : 0;
  }
  ~CapturedLog() { close_log(); }
  CapturedLog(const CapturedLog&) = delete;
  CapturedLog& operator=(const CapturedLog&) = delete;

  // The messages written since the log was opened, each without its
  // "hh:mm:ss - " prefix. A line without that prefix is kept whole, so that
  // a test sees it and fails.
  std::vector<std::string> messages() const {
    std::string text = read_whole_file(name_);
    std::vector<std::string> lines;
    std::string::size_type at = static_cast<std::string::size_type>(start_);
    while (at < text.size()) {
      std::string::size_type end = text.find('\n', at);
      if (end == std::string::npos) end = text.size();
      lines.push_back(strip_time(text.substr(at, end - at)));
      at = end + 1;
    }
    return lines;
  }

 private:
  static bool is_digit(char c) { return c >= '0' && c <= '9'; }

  static std::string strip_time(const std::string& line) {
    static const std::string shape = "00:00:00 - ";
    if (line.size() < shape.size()) return line;
    for (std::size_t i = 0; i < shape.size(); ++i) {
      bool fits = shape[i] == '0' ? is_digit(line[i]) : line[i] == shape[i];
      if (!fits) return line;
    }
    return line.substr(shape.size());
  }

  TempDir folder_;
  std::string name_;
  long start_ = 0;
};
