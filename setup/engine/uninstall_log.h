// The setup log as the uninstaller reads it: the application's title and
// contact, and every folder and file the setup created, in the order it
// created them.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct logged_entry {
  logged_entry() = default;
  logged_entry(bool is_folder, std::string logged_path)
      : folder(is_folder), path(std::move(logged_path)) {}
  // A file with its "Stamp" and "Saved" lines.
  logged_entry(std::string file, long long stamp_size, long long stamp_time,
               std::string saved_at)
      : path(std::move(file)), stamped(true), size(stamp_size), modified_ns(stamp_time),
        saved(std::move(saved_at)) {}

  bool folder = false;  // "MkDir" when true, "MkFile" otherwise
  std::string path;     // as logged
  // For a file: its size and modification time as installed ("Stamp"), when
  // the log has them, and where the file it replaced was kept ("Saved").
  bool stamped = false;
  long long size = 0;
  long long modified_ns = 0;
  std::string saved;
};

struct uninstall_log {
  std::string title;  // "AppTitle"
  std::string email;  // "EMail"; "none" when the setup had no address
  std::vector<logged_entry> entries;
  // "RegKey": the keys below HKEY_CURRENT_USER that the setup made.
  std::vector<std::string> user_keys;
};

enum class log_problem { none, missing, unreadable, empty, not_a_setup_log };

struct log_reading {
  log_problem problem = log_problem::none;
  std::string detail;  // for not_a_setup_log: what is wrong, with its line
  uninstall_log log;
};

// Reads the log named path. Anything but the setup program's own lines (its
// comment line, "AppTitle", "EMail", then "MkDir", "MkFile" and "RegKey"
// lines, a file's line followed by its "Stamp" and "Saved" lines when it
// has them) makes it not a setup log, so that nothing is removed on the
// word of another file.
log_reading read_uninstall_log(const std::string& path);

// The same for the log's text.
log_reading parse_uninstall_log(const std::string& text);

// True when the file at path begins with a setup log's comment line; only
// that line is read.
bool begins_as_setup_log(const std::string& path);

// The message for a log that cannot be used, naming it.
std::string log_problem_message(const log_reading& reading, const std::string& path);

// The log that the uninstaller's arguments name: joined by blanks, taken
// relative to windows_folder unless absolute, and made absolute. Empty when
// the name is relative and there is no Windows folder. A name with %XX in
// it that is not there stands for its percent_decoded name when that one is
// (uninstal.bat's form of a name beyond ASCII).
std::string log_path_from_arguments(const std::vector<std::string>& words,
                                    const std::string& windows_folder);
