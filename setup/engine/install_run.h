// One install of a configuration's files, file by file: the current file,
// the folders known to exist, the destinations the check of the room found
// free, and what a copy tells between its pieces.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/file_size.h"
#include "platform/filecopy.h"
#include "setup/engine/setup_config.h"
#include "setup/engine/setup_folders.h"
#include "setup/engine/setup_log.h"

// One entry of an install: a file of the configuration, or a file or
// folder of the tree below a folder that a "file" line names.
struct install_entry : SETUPFILE_TYPE {
  bool folder = false;
  // For a folder whose tree could not be listed, the errno of why; 0 else.
  int unlisted = 0;
  // The look at the source of a file line, taken when the list was made,
  // so that the check of the room need not look again.
  bool source_probed = false;
  file_presence source;
};

class install_run {
 public:
  // Installs what config lists into the folders, logging in log; all three
  // must outlive it.
  install_run(const setup_folders& folders, const setup_config& config, setup_log& log);

  // The index of the file being installed; -1 while no install is under way.
  std::int32_t cur_file() const { return cur_file_; }
  // The entries of the install: a folder that a "file" line names counts
  // with each file and folder of its tree.
  std::int32_t file_count();
  const SETUPFILE_TYPE* get_cur_file() const;  // null while not installing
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
  // on; false with 910 (another version is there), 907 or 905 (also for a
  // folder of a tree that could not be listed: errno tells why, and
  // source_unreadable() is true).
  bool install_file();
  // True when the current entry is a folder of the package that could not
  // be listed: its failure is the package's, not the destination's.
  bool source_unreadable() const;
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
  // Ends any install under way and forgets what it found, for a new
  // configuration.
  void reset();
  // A folder in which the install made an entry outside the run (the
  // uninstall script, the shortcut), to be synced with the rest.
  void note_written(const std::string& folder) { written_folders_.insert(folder); }
  // The folders in which this install made entries.
  const std::set<std::string>& written_folders() const { return written_folders_; }

 private:
  // copy_setup_file to target; with on_taken_name::fail an entry found
  // there once the copy is complete stays, and the copy fails with errno
  // EEXIST.
  bool copy_setup_file_to(const std::string& target, on_taken_name taken);
  // True when folder is there: known from earlier in this install, or found
  // now and remembered.
  bool folder_known(const std::string& folder);
  // True when folder is there, or may_be_made and it can be made: the
  // nearest part of its path that is there is a folder. Errno tells why not.
  bool usable(const std::string& folder, bool may_be_made);
  // Makes the list of entries from the configuration, once per install.
  void expand_entries();
  // Adds the files and folders below source, named below name, in the
  // order of their names.
  void add_tree(const std::string& source, const std::string& name, std::int32_t path_type);
  std::int32_t entry_count() const { return static_cast<std::int32_t>(entries_.size()); }

  const setup_folders& folders_;
  const setup_config& config_;
  setup_log& log_;
  std::int32_t cur_file_ = -1;
  std::vector<install_entry> entries_;
  bool expanded_ = false;
  // The folders of this install known to exist, found or made, so that each
  // is looked at once per install however many files go into it. Forgotten
  // when an install starts and when a configuration is loaded.
  std::set<std::string> known_folders_;
  std::set<std::string> written_folders_;
  // The folders this install made, each ending in a separator.
  std::set<std::string> made_folders_;
  // By file: the check of the room found nothing at its destination.
  std::vector<bool> free_at_check_;
  copy_progress copy_progress_;
};

// Where file goes, with the folders of folders and config; empty when its
// folder is not known.
std::string destination_of(const setup_folders& folders, const setup_config& config,
                           const SETUPFILE_TYPE* file);

// A file name of the configuration as a path of this system: a
// configuration written on Windows separates folders with '\'.
std::string native_file_name(const std::string& filename);
