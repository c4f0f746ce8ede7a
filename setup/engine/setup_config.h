// What "setup.ini" says: the application's texts and the files to install,
// as a value that one function loads.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

constexpr int MAX_SETUP_FILES = 100;

// Where a file of the configuration is installed.
enum setup_path_type : std::int32_t {
  PATH_INSTALL = 1,  // the install folder
  PATH_WINDOWS = 2,  // the Windows folder
  PATH_WINSYS = 3,   // the system folder
};

// One "file" line: the source below the package folder, which is also the
// copy's path below its destination folder.
struct SETUPFILE_TYPE {
  std::string filename;  // as written in the configuration
  std::int32_t path_type = PATH_INSTALL;
};

// A text the configuration does not set is absent; one set to nothing is
// empty.
struct setup_config {
  std::optional<std::string> install_path;  // ends in a separator unless empty
  std::optional<std::string> base_path;     // ends in a separator unless empty
  std::optional<std::string> exe_name;
  std::optional<std::string> app_title;
  std::optional<std::string> app_author;  // kept, never shown
  std::optional<std::string> app_email;
  std::optional<std::string> app_website;
  std::optional<std::string> app_desc;
  std::vector<SETUPFILE_TYPE> files;  // in the order of their lines

  // The folder the files to install and the uninstaller are read from,
  // ending in a separator; empty for the current folder.
  std::string package_folder;
  // What get_install_path gives without an install path: the home folder
  // when the value was made, ending in a separator; empty without one.
  std::string default_install_path = home_install_path();

  // Forgets what a configuration set, except the program name, the package
  // folder and the default install path.
  void clear();

  void set_app_title(const char* text);
  void set_app_author(const char* text);
  void set_app_email(const char* text);
  void set_app_website(const char* text);
  void set_app_desc(const char* text);
  void set_exe_name(const char* text);
  // These two add a trailing separator to a text that is not empty; the
  // install path is also made native first (native_folder).
  void set_install_path(const char* text);
  void set_base_path(const char* text);

  // The text, or the fixed text shown when it is not set.
  const char* get_app_title() const;    // "Unknown"
  const char* get_app_email() const;    // "none"
  const char* get_app_website() const;  // "none"
  const char* get_app_desc() const;     // "No description supplied"
  const char* get_install_path() const; // the home folder, ending in '/'
  const char* get_base_path() const;    // "none"
  const char* get_exe_name() const;     // ""
  // The title as it goes into file names (the setup log, the shortcut): a
  // '/' becomes '_', and an empty title, "." and ".." give "Unknown".
  std::string title_file_name() const;

  void set_package_folder(const std::string& folder);
  // A file of the package: name below the package folder.
  std::string package_file(const std::string& name) const;

 private:
  static std::string home_install_path();
};

// Reads a configuration into config, which is cleared first; false with
// error_code 51 when it cannot be opened (a folder included; config is then
// left as it was), 52 when it cannot be read, 57 on a 101st "file" line,
// 911 on a "file" line without a file name or whose name is absolute or
// climbs out of its folder (the file table is then emptied, so that nothing
// of it gets installed).
bool load_config(const char* filename, setup_config& config);

// Adds the entry of one "file" value; false with error_code 57 or 911.
bool add_file(setup_config& config, const char* value);

// A folder as the user or a package made on Windows writes it, as a folder
// of this system: a leading "~" (alone or before '/') is the home folder,
// and a folder with a drive ("C:\Program Files\Star Chart") lies below the
// home folder, '\' separating ("~/Program Files/Star Chart"). Anything else,
// and everything without a home folder, stays as it is.
std::string native_folder(const std::string& folder);
