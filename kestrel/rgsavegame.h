// CRGSaveGame: a Redguard savegame file held as its table of records, in file
// order. The item record ("SVIT") is understood; every other record is kept
// byte for byte, so that a load and a save give back the records as read.
#pragma once

#include <cstdio>
#include <string>

#include "kestrel/rgitemrecord.h"
#include "kestrel/rgrecord.h"
#include "platform/file_identity.h"
#include "platform/file_lock.h"
#include "platform/file_tail.h"

// The most records a file may hold, its "END " record included.
constexpr int MAX_RECORDS = 100;

class CRGSaveGame {
 public:
  CRGRecord* records[MAX_RECORDS];  // owned; null from num_records on
  int num_records;
  // Whatever follows the "END " record in the file, kept in the loaded file
  // rather than in memory (it can be large); a save copies it from there
  // after that record, so that nothing of the file is lost.
  file_tail after_end;

  CRGSaveGame();
  ~CRGSaveGame();
  CRGSaveGame(const CRGSaveGame&) = delete;
  CRGSaveGame& operator=(const CRGSaveGame&) = delete;

  // Deletes every record and what followed the end; the table then stands
  // for no file on disk.
  void clear();

  // Replaces the table with the records of the file and what follows its
  // end. On failure the table stays as it was and error_code names the
  // cause: 58 null path, 51 cannot open, 52 the file ends early or a length
  // field claims more bytes than are left, 54 no memory for a payload,
  // ERR_NOT_SAVEGAME, ERR_TOO_MANY_RECORDS, ERR_BAD_ITEM_LENGTH or
  // ERR_NOT_REGULAR_FILE (a pipe, a device or a socket, not opened at all).
  bool load(const char* path);

  // Writes every record in table order, then what followed the end, copied
  // from the file that was loaded. A save over the file last loaded or
  // saved fails with ERR_SAVEGAME_CHANGED, writing nothing, when another
  // file has taken its name or it was written since (the game saved). The
  // file (or the one a symbolic link names) is replaced only once all of it
  // is written and on disk, keeping its permission bits; on failure it is
  // unchanged and error_code is 58 null path, 51 cannot be written, or 53 a
  // write failed.
  //
  // With old_copy, the path of a copy of the file's content as it is now
  // (its backup), an existing file beside which no new file can be made or
  // filled (a folder the user may not write, no room for a second copy) is
  // written over in place instead, keeping its owner, bits and links. A
  // write in place that fails at any point puts the old content back from
  // old_copy; nothing is cut or committed after a failed write.
  //
  // With backup_folder, the folder into which the file at path was just
  // linked as its backup, that folder is made durable before the new file
  // takes the name, so that the old content is never gone from its name
  // while its backup could still be lost.
  bool save(const char* path, const char* old_copy = nullptr, const char* backup_folder = nullptr);

  // True when the last save wrote over the file in place, whether or not
  // that worked.
  bool wrote_in_place() const { return wrote_in_place_; }
  // True when a write in place failed and the file was put back as it was
  // from the old copy; false after a failure that left it damaged.
  bool put_back() const { return put_back_; }

  // Locks the savegame at path against every other edit that locks it, until
  // unlock(), the next lock() or the end of this table. An edit that locks,
  // loads, changes and saves, in this order, cannot lose the change of
  // another edit made at the same moment. Meant for one edit, not for the
  // time a file stays open in a window: another edit waits for the lock.
  // False with error_code 51 when the file cannot be opened.
  bool lock(const char* path);
  // As lock(), but false at once, with error_code ERR_SAVEGAME_BUSY (and
  // no system error), while another edit holds the lock.
  bool try_lock(const char* path);
  void unlock();

  // True when the file at path is not the one that the last load read or the
  // last save wrote, as it stood then: another file under that name, another
  // size, another time of its last write, or no file at all. With nothing
  // loaded or saved, any file at path counts as changed. A front-end asks
  // before a save overwrites a savegame that changed like this (the game
  // saved meanwhile).
  bool changed_on_disk(const char* path) const;

  // Takes the file at path, as it stands now, as the one the table was
  // last loaded from: a table filled from elsewhere (a backup) that is to
  // be saved over path counts it as seen, not as changed.
  void take_on_disk_state(const char* path);
  // The same with the file's state as it was seen earlier (when its lock
  // was taken).
  void take_on_disk_state(const char* path, const file_identity& state);

  // The system's error number behind the last failure of load, save or lock
  // (a missing file, a refused write, a full disk), or 0 when the failure
  // lay in the file's content.
  int system_error() const { return system_error_; }

  // The entry of item index (0 to NUM_ITEMS - 1) of the first item record,
  // or null. Valid until the table is cleared or loaded again.
  CRGItem* get_item(int index);
  const CRGItem* get_item(int index) const;

 private:
  // Reads records from stream, which stands at the start of its file, into
  // this (empty) table, and keeps where what follows their end lies; the
  // bytes after the end record are not read.
  bool read_records(std::FILE* stream);
  bool write_records(std::FILE* stream);
  // The save's way out when no new file fits beside path; first_cause is
  // the system's reason the replacement failed, kept when path cannot be
  // opened in place either.
  bool save_in_place(const char* path, int first_cause, const char* old_copy);

  file_lock lock_;
  // Fails the save: the file under the loaded one's name is another now.
  bool changed_meanwhile();

  file_identity on_disk_;  // the file last loaded or saved, as it stood then
  std::string on_disk_path_;  // its name
  int system_error_ = 0;
  bool wrote_in_place_ = false;
  bool put_back_ = false;
};

// The registry's message for the savegame's last failure (error_code), and
// the system's reason behind it when there is one ("Failed to open file!
// (Permission denied)").
std::string savegame_failure_text(const CRGSaveGame& savegame);

