#include "kestrel/rgsavegame.h"

#include <cerrno>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "kestrel/rgerrors.h"
#include "lib/fileutil.h"
#include "lib/generr.h"
#include "lib/genutil.h"
#include "platform/atomic_file.h"
#include "platform/file_size.h"
#include "platform/in_place_file.h"
#include "platform/runtime_errors.h"

namespace {

const STARTUP_TYPE savegame_startup(register_savegame_errors);

// The critical report's detail for a record that cannot be allocated:
// "*records[]" names the table the record was for, and the number is a fixed
// 20 in every such report, so that the reports read alike; it is not a size
// measured here.
constexpr unsigned RECORD_ALLOCATION_DETAIL_NUMBER = 20;

CRGRecord* new_record(const char* tag) {
  CRGRecord* record = tag_matches(tag, ITEM_RECORD_TAG) ? new (std::nothrow) CRGItemRecord
                                                        : new (std::nothrow) CRGRecord;
  if (record == nullptr) {
    err_handler.critical_error(ERR_NO_MEMORY, "CRGSaveGame::load() - *records[] (%u)",
                               RECORD_ALLOCATION_DETAIL_NUMBER);
  }
  return record;
}

// Records are many small fields and payloads of a few kilobytes; a buffer
// larger than the stream's own gathers them into few system calls. It must
// outlive the stream it is attached to.
class stream_buffer {
 public:
  stream_buffer() : bytes_(64 * 1024) {}
  void attach(std::FILE* stream) { std::setvbuf(stream, bytes_.data(), _IOFBF, bytes_.size()); }

 private:
  std::vector<char> bytes_;
};

// Logs what went wrong with the file's replacement and why, and fails the
// save with code.
bool replacement_failed(const char* what, const char* path, std::int32_t code) {
  write_log("CRGSaveGame::save() - %s '%s' (%s)", what, path, runtime_error_text(errno));
  error_code = code;
  return false;
}

}  // namespace

CRGSaveGame::CRGSaveGame() : records{}, num_records(0) {}

CRGSaveGame::~CRGSaveGame() { clear(); }

void CRGSaveGame::clear() {
  for (CRGRecord*& record : records) {
    delete record;
    record = nullptr;
  }
  num_records = 0;
  after_end.clear();
  on_disk_ = {};
  on_disk_path_.clear();
}

namespace {

// A null path, or one that names a named pipe, a device or a socket: a read
// would wait for a writer or never end, a write in place would take the
// bytes elsewhere. Told after a look that cannot block; error_code says
// which.
bool unusable_savegame_path(const char* path) {
  if (path == nullptr) {
    error_code = ERR_NULL_POINTER;
    return true;
  }
  const file_presence presence = probe_file(path);
  if (presence.exists && presence.size < 0) {
    error_code = ERR_NOT_REGULAR_FILE;
    return true;
  }
  return false;
}

}  // namespace

bool CRGSaveGame::load(const char* path) {
  system_error_ = 0;
  if (unusable_savegame_path(path)) return false;
  errno = 0;
  std::FILE* stream = openfile(path, "rb", false);
  if (stream == nullptr) {
    system_error_ = errno;
    return false;
  }
  stream_buffer buffer;
  buffer.attach(stream);
  // A fresh table, taken over only when the whole file was read: a failed
  // load must not leave a cut-off table that a later save would write out.
  CRGSaveGame loaded;
  bool complete = loaded.read_records(stream);
  // A short read at the end of the file is the file's fault; an error of
  // the stream has a reason of the system's.
  if (!complete && std::ferror(stream)) system_error_ = errno;
  file_identity identity = identity_of_stream(stream);
  std::fclose(stream);
  if (!complete) return false;
  std::swap(records, loaded.records);
  std::swap(num_records, loaded.num_records);
  after_end.swap(loaded.after_end);
  on_disk_ = identity;
  on_disk_path_ = path;
  return true;
}

bool CRGSaveGame::read_records(std::FILE* stream) {
  // The file's size is taken once, and the position counted along, so that
  // each record knows the bytes left without asking the system again.
  const long long size = stream_file_size(stream);
  long long position = 0;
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
    record->set_tag_bytes(tag);
    records[num_records++] = record;
    if (record->is_end()) {
      if (after_end.keep(stream)) return true;
      error_code = ERR_READ_FILE;
      return false;
    }
    position += TAG_LENGTH;
    if (!record->read(stream, size < 0 ? -1 : size - position)) return false;
    position += LENGTH_FIELD_SIZE + static_cast<long long>(record->length);
  }
}

bool CRGSaveGame::save(const char* path, const char* old_copy, const char* backup_folder) {
  system_error_ = 0;
  wrote_in_place_ = false;
  put_back_ = false;
  if (unusable_savegame_path(path)) return false;
  // The file loaded is to be replaced only while it is still the one
  // under its name: a save the game renamed into place meanwhile stays.
  const bool replaces_loaded = on_disk_.known && on_disk_path_ == path;
  if (replaces_loaded && identity_of_path(path) != on_disk_) return changed_meanwhile();
  stream_buffer buffer;  // declared first: it outlives the stream
  file_replacement replacement;
  if (replaces_loaded) replacement.expect_replaced(on_disk_);
  if (backup_folder != nullptr) replacement.sync_before_naming(backup_folder);
  std::FILE* stream = replacement.open(path);
  if (stream == nullptr) {
    system_error_ = errno;
    if (old_copy != nullptr && no_room_beside(system_error_)) return save_in_place(path, system_error_, old_copy);
    return replacement_failed("cannot replace", path, ERR_OPEN_FILE);
  }
  buffer.attach(stream);
  errno = 0;
  if (!write_records(stream)) {
    if (std::ferror(stream)) system_error_ = errno;
    replacement.discard();
    if (old_copy != nullptr && no_room_beside(system_error_)) return save_in_place(path, system_error_, old_copy);
    return false;
  }
  if (!replacement.append(after_end)) {
    system_error_ = errno;
    replacement.discard();
    if (old_copy != nullptr && no_room_beside(system_error_)) return save_in_place(path, system_error_, old_copy);
    return replacement_failed("could not copy the bytes after the end record to", path,
                              ERR_WRITE_FILE);
  }
  if (!replacement.commit()) {
    system_error_ = errno;
    if (system_error_ == file_replacement::REPLACED_MEANWHILE) return changed_meanwhile();
    if (old_copy != nullptr && no_room_beside(system_error_)) return save_in_place(path, system_error_, old_copy);
    return replacement_failed("could not complete", path, ERR_WRITE_FILE);
  }
  on_disk_ = replacement.committed();
  on_disk_path_ = path;
  return true;
}

namespace {

// Writes the content of the file at copy over the file at path, in place,
// and cuts it where that content ends. False when any of it failed.
bool write_back_in_place(const char* path, const char* copy) {
  std::FILE* source = openfile(copy, "rb", false);
  if (source == nullptr) return false;
  file_tail whole;
  in_place_file file;
  const bool written = whole.keep(source) && file.open(path) != nullptr && file.append(whole) && file.commit();
  std::fclose(source);
  return written;
}

}  // namespace

bool CRGSaveGame::save_in_place(const char* path, int first_cause, const char* old_copy) {
  write_log("CRGSaveGame::save() - no new file beside '%s' (%s); writing it in place", path,
            runtime_error_text(first_cause));
  stream_buffer buffer;
  in_place_file file;
  std::FILE* stream = file.open(path);
  if (stream == nullptr) {
    // Nothing was written: the first reason is the one that counts.
    system_error_ = first_cause;
    error_code = ERR_OPEN_FILE;
    return false;
  }
  // The bytes after the end record may be kept in this very file, which the
  // records are about to be written over: they are read first.
  if (after_end.kept_in(file.handle()) && !after_end.hold()) {
    system_error_ = errno;
    error_code = ERR_READ_FILE;
    return false;
  }
  wrote_in_place_ = true;
  buffer.attach(stream);
  errno = 0;
  bool written = write_records(stream) && std::fflush(stream) == 0 && !std::ferror(stream);
  if (!written) {
    system_error_ = std::ferror(stream) ? errno : 0;
    error_code = ERR_WRITE_FILE;
  } else if (!file.append(after_end)) {
    written = false;
    system_error_ = errno;
    replacement_failed("could not write in place the bytes after the end record to", path, ERR_WRITE_FILE);
  } else if (!file.commit()) {
    written = false;
    system_error_ = errno;
    replacement_failed("could not write in place", path, ERR_WRITE_FILE);
  }
  if (written) {
    on_disk_ = file.committed();
    on_disk_path_ = path;
    return true;
  }
  // Never cut or synced after a failed write: the old content goes back.
  file.close();
  const int cause = system_error_;
  put_back_ = write_back_in_place(path, old_copy);
  system_error_ = cause;
  if (put_back_) on_disk_ = identity_of_path(path);
  write_log("CRGSaveGame::save() - the write in place of '%s' failed; %s", path,
            put_back_ ? "its content was put back from its backup" : "its content could not be put back");
  return false;
}

bool CRGSaveGame::write_records(std::FILE* stream) {
  for (int i = 0; i < num_records; ++i) {
    if (!records[i]->write(stream)) return false;
  }
  return true;
}

bool CRGSaveGame::lock(const char* path) {
  system_error_ = 0;
  if (path == nullptr) {
    error_code = ERR_NULL_POINTER;
    return false;
  }
  if (lock_.lock(path)) return true;
  system_error_ = errno;
  error_code = ERR_OPEN_FILE;
  return false;
}

bool CRGSaveGame::try_lock(const char* path) {
  system_error_ = 0;
  if (path == nullptr) {
    error_code = ERR_NULL_POINTER;
    return false;
  }
  if (lock_.try_lock(path)) return true;
  // Held by another edit: the message says all, the system adds nothing.
  const bool busy = errno == EWOULDBLOCK;
  system_error_ = busy ? 0 : errno;
  error_code = busy ? std::int32_t{ERR_SAVEGAME_BUSY} : std::int32_t{ERR_OPEN_FILE};
  return false;
}

void CRGSaveGame::unlock() { lock_.release(); }

void CRGSaveGame::take_on_disk_state(const char* path) { take_on_disk_state(path, identity_of_path(path)); }

void CRGSaveGame::take_on_disk_state(const char* path, const file_identity& state) {
  on_disk_ = state;
  on_disk_path_ = path;
}

bool CRGSaveGame::changed_meanwhile() {
  write_log("CRGSaveGame::save() - the file under the name is not the one loaded; nothing was written");
  system_error_ = 0;
  error_code = ERR_SAVEGAME_CHANGED;
  return false;
}

bool CRGSaveGame::changed_on_disk(const char* path) const {
  return identity_of_path(path) != on_disk_;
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

std::string savegame_failure_text(const CRGSaveGame& savegame) {
  std::string message = err_handler.get_error_msg(error_code);
  if (savegame.system_error() != 0)
    message += std::string(" (") + runtime_error_text(savegame.system_error()) + ")";
  return message;
}
