// Reads a desktop entry back as a launcher reads it, and asks
// desktop-file-validate about it.
#pragma once

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/lines.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

// A value of the type string: \s, \n, \t, \r and \\ stand for their
// characters.
inline std::string unescape_string(const std::string& value) {
  std::string text;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '\\' || i + 1 == value.size()) {
      text += value[i];
      continue;
    }
    char next = value[++i];
    const std::map<char, char> escapes = {{'s', ' '}, {'n', '\n'}, {'t', '\t'}, {'r', '\r'}, {'\\', '\\'}};
    auto found = escapes.find(next);
    text += found != escapes.end() ? found->second : next;
  }
  return text;
}

// The program and arguments an Exec value (already string-unescaped) gives:
// words split at blanks, double-quoted words with \", \`, \$ and \\, and %%
// for a percent sign. Any other field code fails the test.
inline lines exec_words(const std::string& exec) {
  lines words;
  std::string word;
  bool in_word = false, quoted = false;
  for (std::size_t i = 0; i < exec.size(); ++i) {
    char c = exec[i];
    if (quoted) {
      if (c == '"') {
        quoted = false;
      } else if (c == '\\' && i + 1 < exec.size()) {
        word += exec[++i];
      } else {
        word += c;
      }
    } else if (c == ' ') {
      if (in_word) words.push_back(word);
      word.clear();
      in_word = false;
      continue;
    } else if (c == '"') {
      quoted = true;
    } else {
      word += c;
    }
    in_word = true;
  }
  EXPECT_FALSE(quoted) << "unterminated quote in " << exec;
  if (in_word) words.push_back(word);
  for (std::string& w : words) {
    std::string plain;
    for (std::size_t i = 0; i < w.size(); ++i) {
      if (w[i] == '%') {
        EXPECT_TRUE(i + 1 < w.size() && w[i + 1] == '%') << "field code in " << exec;
        ++i;
      }
      plain += w[i];
    }
    w = plain;
  }
  return words;
}

// The keys of the [Desktop Entry] group with their string-unescaped values.
inline std::map<std::string, std::string> entry_keys(const std::string& file) {
  std::map<std::string, std::string> keys;
  lines all = split_lines(read_whole_file(file));
  EXPECT_FALSE(all.empty());
  if (!all.empty()) {
    EXPECT_EQ(all[0], "[Desktop Entry]");
  }
  for (const std::string& line : all) {
    std::size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    // Readers ignore blanks around the '='.
    std::size_t key_end = line.find_last_not_of(' ', equals - 1) + 1;
    std::size_t value_start = std::min(line.find_first_not_of(' ', equals + 1), line.size());
    keys[line.substr(0, key_end)] = unescape_string(line.substr(value_start));
  }
  return keys;
}

// desktop-file-validate's verdict on file: empty when the entry is valid.
inline std::string desktop_entry_errors(const std::string& validator, const std::string& file) {
  program_run run = run_program(validator, shell_word(file));
  if (run.exit_status == 0) return "";
  return "status " + std::to_string(run.exit_status) + ": " + run.out + run.err;
}
