#include "kestrel/rgsavegame.h"

#include <cerrno>
#include <new>
#include <utility>
#include <vector>

#include "kestrel/rgerrors.h"
#include "lib/fileutil.h"
#include "lib/generr.h"
#include "lib/genutil.h"
#include "platform/atomic_file.h"
#include "platform/runtime_errors.h"

namespace {

const STARTUP_TYPE savegame_startup(register_savegame_errors);

CRGRecord* new_record(const char* tag) {
  CRGRecord* record = tag_matches(tag, ITEM_RECORD_TAG) ? new (std::nothrow) CRGItemRecord
                                                        : new (std::nothrow) CRGRecord;
  if (record == nullptr) {
    err_handler.critical_error(ERR_NO_MEMORY, "CRGSaveGame::load() - *records[] (%u)", 20u);
  }
  return record;
}

// Records are many small fields and payloads of a few kilobytes; a buffer
// larger than the stream's own gathers them into few system calls. It must
// outlive the stream.
class stream_buffer {
 public:
  explicit stream_buffer(std::FILE* stream) : bytes_(64 * 1024) {
    std::setvbuf(stream, bytes_.data(), _IOFBF, bytes_.size());
  }

 private:
  std::vector<char> bytes_;
};

}  // namespace

CRGSaveGame::CRGSaveGame() : records{}, num_records(0) {}

CRGSaveGame::~CRGSaveGame() { clear(); }

void CRGSaveGame::clear() {
  for (CRGRecord*& record : records) {
    delete record;
    record = nullptr;
  }
  num_records = 0;
}

bool CRGSaveGame::load(const char* path) {
  if (path == nullptr) {
    error_code = ERR_NULL_POINTER;
    return false;
  }
  std::FILE* stream = openfile(path, "rb", false);
  if (stream == nullptr) return false;
  stream_buffer buffer(stream);
  // A fresh table, taken over only when the whole file was read: a failed
  // load must not leave a cut-off table that a later save would write out.
  CRGSaveGame loaded;
  bool complete = loaded.read_records(stream);
  std::fclose(stream);
  if (!complete) return false;
  std::swap(records, loaded.records);
  std::swap(num_records, loaded.num_records);
  return true;
}

bool CRGSaveGame::read_records(std::FILE* stream) {
  for (;;) {
    if (std::feof(stream)) return true;
    if (num_records == MAX_RECORDS) {
      error_code = ERR_TOO_MANY_RECORDS;
      return false;
    }
    char tag[TAG_LENGTH + 1] = {};
    if (std::fread(tag, 1, TAG_LENGTH, stream) < TAG_LENGTH) {
      error_code = ERR_READ_FILE;
      return false;
    }
    if (num_records == 0 && !tag_matches(tag, SAVEGAME_TAG)) {
      error_code = ERR_NOT_SAVEGAME;
      return false;
    }
    CRGRecord* record = new_record(tag);
    record->set_tag(tag);
    records[num_records++] = record;
    if (record->is_end()) return true;
    if (!record->read(stream)) return false;
  }
}

bool CRGSaveGame::save(const char* path) {
  if (path == nullptr) {
    error_code = ERR_NULL_POINTER;
    return false;
  }
  file_replacement replacement;
  if (!replacement.prepare(path)) {
    write_log("CRGSaveGame::save() - cannot replace '%s' (%s)", path,
              runtime_error_text(errno));
    error_code = ERR_OPEN_FILE;
    return false;
  }
  std::FILE* stream = openfile(replacement.write_path(), "wb", false);
  if (stream == nullptr) return false;
  stream_buffer buffer(stream);
  if (!write_records(stream)) {
    replacement.discard(stream);
    return false;
  }
  if (!replacement.commit(stream)) {
    write_log("CRGSaveGame::save() - could not complete '%s' (%s)", path,
              runtime_error_text(errno));
    error_code = ERR_WRITE_FILE;
    return false;
  }
  return true;
}

bool CRGSaveGame::write_records(std::FILE* stream) {
  for (int i = 0; i < num_records; ++i) {
    if (!records[i]->write(stream)) return false;
  }
  return true;
}

const CRGItem* CRGSaveGame::get_item(int index) const {
  if (index < 0 || index >= NUM_ITEMS) return nullptr;
  for (int i = 0; i < num_records; ++i) {
    if (!tag_matches(records[i]->tag, ITEM_RECORD_TAG)) continue;
    auto* item_record = dynamic_cast<const CRGItemRecord*>(records[i]);
    return item_record != nullptr ? &item_record->items[index] : nullptr;
  }
  return nullptr;
}

CRGItem* CRGSaveGame::get_item(int index) {
  return const_cast<CRGItem*>(std::as_const(*this).get_item(index));
}
