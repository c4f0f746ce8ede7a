// The setup log, which lists every folder and file the setup created, and
// the uninstall script that starts the uninstaller with it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/file_identity.h"
#include "setup/engine/setup_config.h"
#include "setup/engine/setup_folders.h"
#include "setup/engine/uninstall_script.h"

class append_only_file;

// The folder below the Windows folder that holds the setup logs.
constexpr const char* SETUP_LOG_FOLDER = "UnInstal";
// The script written into the install folder.
constexpr const char* UNINSTALL_SCRIPT = uninstall_script_name();
// The uninstaller, taken from the package (or the toolset) and copied next
// to the log.
#ifdef _WIN32
constexpr const char* UNINSTALLER = "uninstal.exe";
#else
constexpr const char* UNINSTALLER = "uninstal";
#endif
// The uninstaller's window, a part it loads only when it shows one; copied
// with it when it lies beside it.
constexpr const char* UNINSTALLER_WINDOW = "uninstal-window.so";

// The log's lines, which the uninstaller reads back: the comment line
// LOG_HEADER_START <title> LOG_HEADER_END, then "key=value" entries.
constexpr const char* LOG_HEADER_START = "; Setup log file for ";
constexpr const char* LOG_HEADER_END = ".  Required for the uninstall.";
constexpr const char* LOG_KEY_TITLE = "AppTitle";
constexpr const char* LOG_KEY_EMAIL = "EMail";
constexpr const char* LOG_KEY_FOLDER = "MkDir";  // a folder the setup created
constexpr const char* LOG_KEY_FILE = "MkFile";   // a file the setup created
// After a file's line: its size and modification time (nanoseconds since
// the epoch) as installed, "Stamp=<size> <time>", so that the uninstall
// keeps a file changed since; older logs have none.
constexpr const char* LOG_KEY_STAMP = "Stamp";
// After a file's line: where the file that stood at its name before the
// install was kept, "Saved=<path>", which the uninstall puts back.
constexpr const char* LOG_KEY_SAVED = "Saved";
// A key the setup made below HKEY_CURRENT_USER (the install's entry in
// Windows' list of programs); only a Windows setup writes one.
constexpr const char* LOG_KEY_USER_KEY = "RegKey";

class setup_log {
 public:
  // The log of the application config describes, in the Windows folder of
  // folders; both must outlive it.
  setup_log(const setup_folders& folders, const setup_config& config);
  ~setup_log();
  setup_log(const setup_log&) = delete;
  setup_log& operator=(const setup_log&) = delete;

  // Creates the setup log under a name not yet taken and writes its opening
  // entries; log_name receives the name relative to the Windows folder, or
  // the empty text when there is no log. False with 909 (every name taken,
  // or a name longer than a file name may be), 51, 903 (no Windows folder)
  // or 53 (the opening entries could not be written: the log and the log
  // folder made for it are removed again).
  bool open_setup_log(std::string& log_name);
  bool is_open() const { return file_ != nullptr; }
  // Writes "key=value" at once, whole or not at all; false with 58 when no
  // log is open, 53 when the write failed (failed() is then true).
  bool write_log_entry(const char* key, const char* value);
  // Logs what was just made: true when it is logged, or when there is no
  // log to name it in; false with 53 when its entry could not be written.
  bool log_made(const char* key, const char* value);
  // Logs an installed file and, when saved is not empty, where the file it
  // replaces was kept; one write, as log_made.
  bool log_file_made(const std::string& path, const std::string& saved);
  // Logs the size and time of the file just logged, as installed; nothing
  // for an unknown identity.
  bool log_stamp(const file_identity& installed);
  // A new name beside the log for a file that the install replaces; empty
  // when no log is open.
  std::string next_saved_path();
  // True once an entry after the opening ones could not be written: what
  // it stood for has been removed again, and the run must stop as a fatal
  // error, so that the log still names all that the run made.
  bool failed() const { return failed_; }
  // The path of the setup log this run opened; empty before.
  const std::string& path() const { return path_; }
  // Writes what waits for the next entry (the last file's stamp); false when
  // no log is open or the write failed.
  bool write_pending();
  // Makes the entries written so far durable; false when no log is open or
  // the system could not.
  bool sync();
  void close_setup_log();
  // Closes the setup log and removes it again when it lists nothing but
  // itself (and the log folder made for it), with that folder when this
  // run made it and it is empty now, so that a run that failed before it
  // made anything leaves no log that no uninstall script names. A log that
  // lists more stays (closed), and so does one no longer open. True when
  // the log was removed.
  bool discard_if_unused();
  // Writes the uninstall script into the install folder and copies the
  // uninstaller (the package's, else the toolset's own) next to the log;
  // false with 58, 903, 51, 53, 905 or 912 (no uninstaller anywhere). A
  // script whose log entry could not be written is removed again (53).
  bool write_uninstall(const char* log_name);

 private:
  // Appends lines, after a stamp still waiting to be written; false with 53.
  bool append_lines(const std::string& lines);
  // Closes the log and removes it, and the log folder when this run made it
  // and it is empty; true when the log was removed.
  bool remove_log();
  // Removes the log folder when this run made it and its log is gone.
  void discard_log_folder();

  const setup_folders& folders_;
  const setup_config& config_;
  std::unique_ptr<append_only_file> file_;
  // The open log's name below the Windows folder (the log folder and the
  // file name, or the file name alone), whether this run made the log
  // folder, and whether the log was given any entry after its opening ones.
  std::vector<std::string> names_;
  bool made_log_folder_ = false;
  // The Windows folder and its parents, made for the log, outermost first.
  std::vector<std::string> made_above_;
  bool lists_install_ = false;
  bool failed_ = false;
  std::string path_;
  int saved_count_ = 0;
  // The last file's "Stamp" line, written with the next entry.
  std::string pending_stamp_;
};

// Removes the file or empty folder at path that this run just made.
void remove_just_made(const std::string& path, bool folder);
