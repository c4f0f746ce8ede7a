#include "setup/engine/uninstall_log.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "lib/fileutil.h"
#include "platform/dirs.h"
#include "platform/utf8_path.h"
#include "setup/engine/setup_log.h"
#include "setup/engine/uninstall_script.h"

namespace {


bool starts_with(const std::string& text, const std::string& start) {
  return text.compare(0, start.size(), start) == 0;
}

bool ends_with(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A log that cannot be used, and why.
log_reading unusable(log_problem problem, const std::string& detail = std::string()) {
  log_reading reading;
  reading.problem = problem;
  reading.detail = detail;
  return reading;
}

log_reading refused(const std::string& detail) {
  return unusable(log_problem::not_a_setup_log, detail);
}

bool is_header(const std::string& line) {
  return starts_with(line, LOG_HEADER_START) && ends_with(line, LOG_HEADER_END) &&
         line.size() >= std::strlen(LOG_HEADER_START) + std::strlen(LOG_HEADER_END);
}

std::string line_number(std::size_t index) { return "line " + std::to_string(index + 1); }

}  // namespace

log_reading parse_uninstall_log(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // A log written on Windows ends its lines with CR LF.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  if (lines.empty()) return unusable(log_problem::empty);

  if (!is_header(lines[0])) return refused("line 1 is not the setup log's comment line");

  log_reading reading;
  const std::string expected[] = {std::string(LOG_KEY_TITLE) + "=",
                                   std::string(LOG_KEY_EMAIL) + "="};
  std::string* fields[] = {&reading.log.title, &reading.log.email};
  for (std::size_t i = 0; i < 2; ++i) {
    if (lines.size() <= i + 1 || !starts_with(lines[i + 1], expected[i]))
      return refused(line_number(i + 1) + " is not \"" + expected[i] + "...\"");
    *fields[i] = lines[i + 1].substr(expected[i].size());
  }
  const std::string folder_key = std::string(LOG_KEY_FOLDER) + "=";
  const std::string file_key = std::string(LOG_KEY_FILE) + "=";
  const std::string stamp_key = std::string(LOG_KEY_STAMP) + "=";
  const std::string saved_key = std::string(LOG_KEY_SAVED) + "=";
  const std::string user_key = std::string(LOG_KEY_USER_KEY) + "=";

  for (std::size_t i = 3; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    logged_entry* file = reading.log.entries.empty() || reading.log.entries.back().folder
                             ? nullptr
                             : &reading.log.entries.back();
    if (starts_with(line, stamp_key) && file != nullptr && !file->stamped) {
      std::istringstream fields(line.substr(stamp_key.size()));
      std::string rest;
      if (!(fields >> file->size >> file->modified_ns) || (fields >> rest))
        return refused(line_number(i) + " is not \"" + stamp_key + "<size> <time>\"");
      file->stamped = true;
      continue;
    }
    if (starts_with(line, saved_key) && file != nullptr && file->saved.empty()) {
      file->saved = line.substr(saved_key.size());
      continue;
    }
    logged_entry entry;
    if (starts_with(line, folder_key)) {
      entry.folder = true;
      entry.path = line.substr(folder_key.size());
    } else if (starts_with(line, file_key)) {
      entry.path = line.substr(file_key.size());
    } else if (starts_with(line, user_key)) {
      reading.log.user_keys.push_back(line.substr(user_key.size()));
      continue;
    } else {
      return refused(line_number(i) + " is neither \"" + folder_key + "\" nor \"" + file_key +
                     "\" nor \"" + user_key + "\"");
    }
    reading.log.entries.push_back(entry);
  }
  return reading;
}

log_reading read_uninstall_log(const std::string& path) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path_from_utf8(path), error);
  // A folder opens as a stream that reads nothing, which would pass for empty.
  if (std::filesystem::is_directory(status))
    return unusable(log_problem::unreadable, "it is a folder");
  // A device or a pipe would be read without end, or wait for a writer.
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
    return unusable(log_problem::unreadable, "it is not a regular file");
  std::ifstream in(path_from_utf8(path), std::ios::binary);
  if (!in) {
    const int failure = errno;
    return unusable(failure == ENOENT ? log_problem::missing : log_problem::unreadable,
                    std::strerror(failure));
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return unusable(log_problem::unreadable);
  return parse_uninstall_log(text.str());
}

bool begins_as_setup_log(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path_from_utf8(path), error)) return false;
  std::ifstream in(path_from_utf8(path), std::ios::binary);
  // Another program's log may be large and have no line break: the comment
  // line of a setup log is far shorter than this.
  constexpr std::size_t LONGEST_LINE = 65536;
  std::string line;
  for (int c; line.size() < LONGEST_LINE && (c = in.get()) != EOF && c != '\n';)
    line += static_cast<char>(c);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return is_header(line);
}

std::string log_problem_message(const log_reading& reading, const std::string& path) {
  switch (reading.problem) {
    case log_problem::none:
      break;
    case log_problem::missing:
      return "The setup log " + path +
             " is not there; it may have been moved or deleted since the setup.";
    case log_problem::unreadable:
      return "The setup log " + path + " cannot be read" +
             (reading.detail.empty() ? "" : ": " + reading.detail) + ".";
    case log_problem::empty:
      return "The setup log " + path + " is empty.";
    case log_problem::not_a_setup_log:
      return path + " is not a setup log (" + reading.detail + ").";
  }
  return std::string();
}

std::string log_path_from_arguments(const std::vector<std::string>& words,
                                    const std::string& windows_folder) {
  std::string name;
  for (std::size_t i = 0; i < words.size(); ++i) name += (i == 0 ? "" : " ") + words[i];
  if (path_root(name).empty()) {
    if (windows_folder.empty() || name.empty()) return std::string();
    // Every path the uninstall works on is absolute, also below a Windows
    // folder given relative to the current one.
    name = absolute_path(terminated_path(windows_folder.c_str()) + name);
  }
  // uninstal.bat names a log beyond ASCII with %XX in place of those bytes.
  const std::string decoded = percent_decoded(name);
  return decoded != name && !name_taken(name.c_str()) && name_taken(decoded.c_str()) ? decoded : name;
}
