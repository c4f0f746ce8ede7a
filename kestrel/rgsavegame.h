// CRGSaveGame: a Redguard savegame file held as its table of records, in file
// order. The item record ("SVIT") is understood; every other record is kept
// byte for byte, so that a load and a save give back the records as read.
#pragma once

#include <cstdio>

#include "kestrel/rgitemrecord.h"
#include "kestrel/rgrecord.h"

// The most records a file may hold, its "END " record included.
constexpr int MAX_RECORDS = 100;

class CRGSaveGame {
 public:
  CRGRecord* records[MAX_RECORDS];  // owned; null from num_records on
  int num_records;

  CRGSaveGame();
  ~CRGSaveGame();
  CRGSaveGame(const CRGSaveGame&) = delete;
  CRGSaveGame& operator=(const CRGSaveGame&) = delete;

  // Deletes every record.
  void clear();

  // Replaces the table with the records of the file. On failure the table
  // stays as it was and error_code names the cause: 58 null path, 51 cannot
  // open, 52 the file ends early or a length field claims more bytes than
  // are left, 54 no memory for a payload, ERR_NOT_SAVEGAME, ERR_TOO_MANY_RECORDS
  // or ERR_BAD_ITEM_LENGTH.
  bool load(const char* path);

  // Writes every record in table order. The file (or the one a symbolic link
  // names) is replaced only once all of it is written and on disk, keeping
  // its permission bits; on failure it is unchanged and error_code is 58 null
  // path, 51 cannot be written, or 53 a write failed.
  bool save(const char* path);

  // The entry of item index (0 to NUM_ITEMS - 1) of the first item record,
  // or null. Valid until the table is cleared or loaded again.
  CRGItem* get_item(int index);
  const CRGItem* get_item(int index) const;

 private:
  // Reads records from stream into this (empty) table.
  bool read_records(std::FILE* stream);
  bool write_records(std::FILE* stream);
};
