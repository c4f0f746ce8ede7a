// The setup program's one configuration object: what "setup.ini" says, the
// Windows and system folders, the install state and the open setup log.
#pragma once

#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "platform/filecopy.h"

class append_only_file;

constexpr int MAX_SETUP_FILES = 100;

// Where a file of the configuration is installed.
enum setup_path_type : std::int32_t {
  PATH_INSTALL = 1,  // the install folder
  PATH_WINDOWS = 2,  // the Windows folder
  PATH_WINSYS = 3,   // the system folder
};

// One "file" line: the source below the current folder, which is also the
// copy's path below its destination folder.
struct SETUPFILE_TYPE {
  char* filename = nullptr;  // as written in the configuration
  std::int32_t path_type = PATH_INSTALL;

  SETUPFILE_TYPE() = default;
  ~SETUPFILE_TYPE();
  SETUPFILE_TYPE(const SETUPFILE_TYPE&) = delete;
  SETUPFILE_TYPE& operator=(const SETUPFILE_TYPE&) = delete;
};

class SETUP_TYPE {
 public:
  append_only_file* setup_log;  // while the setup log is open
  char* windows_dir;     // ends in a separator; null when there is none
  char* system_dir;      // ends in a separator; null when there is none
  char* install_path;    // ends in a separator unless empty
  char* base_path;       // ends in a separator unless empty
  char* exe_name;
  char* app_title;
  char* app_author;  // kept, never shown
  char* app_email;
  char* app_website;
  char* app_desc;
  SETUPFILE_TYPE* files[MAX_SETUP_FILES];
  std::int32_t num_files;
  std::int32_t cur_file;  // -1 while no install is under way

  // Empty, with the Windows and system folders looked up.
  SETUP_TYPE();
  ~SETUP_TYPE();
  SETUP_TYPE(const SETUP_TYPE&) = delete;
  SETUP_TYPE& operator=(const SETUP_TYPE&) = delete;

  // ---- Configuration (setupconfig.cpp) -------------------------------------

  // Reads a configuration; false with error_code 51 when it cannot be
  // opened (a folder included), 52 when it cannot be read, 57 on a 101st
  // "file" line, 911 on a "file" line without a file name or whose name is
  // absolute or climbs out of its folder (the file table is then emptied, so
  // that nothing of it gets installed).
  bool load_config(const char* filename);
  // Adds the entry of one "file" value; false with error_code 57 or 911.
  bool add_file(const char* value);
  // Frees what a configuration set, except the program name and the folders,
  // and closes the setup log.
  void clear_config();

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

  // The field, or the fixed text shown when it is not set.
  const char* get_app_title() const;    // "Unknown"
  const char* get_app_email() const;    // "none"
  const char* get_app_website() const;  // "none"
  const char* get_app_desc() const;     // "No description supplied"
  const char* get_install_path() const; // the home folder, ending in '/'
  // The title as it goes into file names (the setup log, the shortcut): a
  // '/' becomes '_', and an empty title, "." and ".." give "Unknown".
  std::string title_file_name() const;
  const char* get_base_path() const;    // "none"
  const char* get_exe_name() const;     // ""

  // The folder the files to install and the uninstaller are read from,
  // ending in a separator; empty for the current folder.
  void set_package_folder(const std::string& folder);
  // A file of the package: name below the package folder.
  std::string package_file(const std::string& name) const;

  // ---- Install engine (install.cpp) ----------------------------------------

  SETUPFILE_TYPE* get_cur_file() const;  // null while not installing
  bool is_installing() const;
  // Share of the files done once the current one is finished; 0 while not
  // installing.
  int get_percent_done() const;
  // The current file's destination, cut to size - 1 characters; the empty
  // text while not installing.
  void get_dest_path(char* buffer, unsigned size) const;
  // The current file's destination in full.
  std::string dest_path() const;
  // Creates every missing folder along path, each logged with "MkDir";
  // false with error_code 58 (no path) or 907.
  bool create_path(const char* path);
  // Checks the Windows and system folders, creates the install folder and
  // makes the first file current; false with 903, 904, 58 or 907.
  bool start_install();
  // Before anything is made: sums the sizes of the files to copy into each
  // file system (a file already there in its size needs no room) and
  // compares them with the room left there. False with error_code 913 and
  // reason naming the folder, the room needed and the room free, when one
  // lacks room. The destinations found free are remembered, so that
  // install_file need not look at them again.
  bool check_free_space(std::string& reason);
  // Installs the current file unless an equal-sized copy is there, and moves
  // on; false with 910 (another version is there), 907 or 905.
  bool install_file();
  // Copies the current file to destination (its own one when null), after
  // the missing folders on the way to it (logged), and logs it; false with
  // 58, 907 or 905.
  bool copy_setup_file(const char* destination);
  // False once the last file is passed.
  bool next_file();
  // What the copies of install_file and copy_setup_file tell between their
  // pieces (nothing when empty); a false answer stops the copy, which then
  // fails with 905 and leaves nothing of the file.
  void set_copy_progress(copy_progress progress);

  // ---- Setup log and uninstall script (setuplog.cpp) -----------------------

  // Creates the setup log under a name not yet taken and writes its opening
  // entries; log_name receives the name relative to the Windows folder, or
  // the empty text when there is no log. False with 909 (every name taken,
  // or a name longer than a file name may be), 51, 903 (no Windows folder)
  // or 53 (the opening entries could not be written: the log and the log
  // folder made for it are removed again).
  bool open_setup_log(std::string& log_name);
  // Writes "key=value" at once, whole or not at all; false with 58 when no
  // log is open, 53 when the write failed (setup_log_failed() is then true).
  bool write_log_entry(const char* key, const char* value);
  // True once an entry after the opening ones could not be written: what
  // it stood for has been removed again, and the run must stop as a fatal
  // error, so that the log still names all that the run made.
  bool setup_log_failed() const;
  // The path of the setup log this run opened; empty before.
  const std::string& setup_log_path() const { return log_path_; }
  void close_setup_log();
  // Closes the setup log and removes it again when it lists nothing but
  // itself (and the log folder made for it), with that folder when this
  // run made it and it is empty now, so that a run that failed before it
  // made anything leaves no log that no uninstall script names. A log that
  // lists more stays (closed), and so does one no longer open. True when
  // the log was removed.
  bool discard_unused_setup_log();
  // Writes the uninstall script into the install folder and copies the
  // uninstaller (the package's, else the toolset's own) next to the log;
  // false with 58, 903, 51, 53, 905 or 912 (no uninstaller anywhere). A
  // script whose log entry could not be written is removed again (53).
  bool write_uninstall(const char* log_name);

  // ---- Shortcut (shortcut.cpp) ---------------------------------------------

  // Creates folder (logged) and the application's desktop entry in it;
  // false with 58, 907 or 906.
  bool create_shortcut(const char* folder);
  // Writes the desktop entry link_file and logs it; false when it could not
  // be written.
  bool create_link(const char* link_file);

 private:
  void clear_files();
  // copy_setup_file to target; with on_taken_name::fail an entry found
  // there once the copy is complete stays, and the copy fails with errno
  // EEXIST.
  bool copy_setup_file_to(const std::string& target, on_taken_name taken);
  // True when folder is there: known from earlier in this install, or found
  // now and remembered.
  bool folder_known(const char* folder);
  // Logs what was just made: true when it is logged, or when there is no
  // log to name it in; false with 53 when its entry could not be written.
  bool log_made(const char* key, const char* value);
  // Removes the file or empty folder at path that this run just made.
  void remove_made(const std::string& path, bool folder);
  // Closes the log and removes it, and the log folder when this run made it
  // and it is empty; true when the log was removed.
  bool remove_setup_log();
  // Removes the log folder when this run made it and its log is gone.
  void discard_log_folder();

  // The folders of this install known to exist, found or made, so that each
  // is looked at once per install however many files go into it. Forgotten
  // when an install starts and when a configuration is loaded or cleared.
  std::set<std::string> known_folders_;
  // By file: the check of the room found nothing at its destination.
  std::vector<bool> free_at_check_;

  // The open setup log's name below the Windows folder (the log folder and
  // the file name, or the file name alone), whether this run made the log
  // folder, and whether the log was given any entry after its opening ones.
  std::vector<std::string> log_names_;
  bool made_log_folder_ = false;
  bool log_lists_install_ = false;
  bool log_failed_ = false;
  std::string log_path_;

  copy_progress copy_progress_;

  // What get_install_path gives without an install path; empty without a
  // home folder.
  std::string default_install_path_;

  std::string package_folder_;
};

// A folder as the user or a package made on Windows writes it, as a folder
// of this system: a leading "~" (alone or before '/') is the home folder,
// and a folder with a drive ("C:\Program Files\Star Chart") lies below the
// home folder, '\' separating ("~/Program Files/Star Chart"). Anything else,
// and everything without a home folder, stays as it is.
std::string native_folder(const std::string& folder);

// The program's configuration, built during static initialisation.
extern SETUP_TYPE setup_handler;
