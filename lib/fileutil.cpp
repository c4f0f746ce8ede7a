#include "lib/fileutil.h"

#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "lib/generr.h"
#include "lib/genmem.h"
#include "lib/genstrin.h"
#include "lib/genutil.h"
#include "platform/clock.h"
#include "platform/dirs.h"
#include "platform/stdio_file.h"

bool log_enabled = false;
std::FILE* log_file = nullptr;

// ---- Log file --------------------------------------------------------------

namespace {

void write_memory_state() {
  write_log("Heap is %s", get_heap_status());
  write_log("Used/Free/Total Memory: %lu/%lu/%lu bytes",
            static_cast<unsigned long>(get_used_memory()),
            static_cast<unsigned long>(get_free_memory()),
            static_cast<unsigned long>(get_total_memory()));
}

}  // namespace

bool open_log(const char* filename) {
  if (log_enabled) close_log();
  log_file = openfile(filename, "wt", false);
  if (log_file == nullptr) return false;
  log_enabled = true;
  write_log("Opened Log File %s on %s", filename, current_date_text().c_str());
  reg_handler.dump_programs(log_file, FIELD_ALL);
  write_memory_state();
  std::atexit(close_log);
  return true;
}

bool write_log(const char* format, ...) {
  if (!log_enabled || log_file == nullptr) return false;
  if (format == nullptr) return true;
  std::fprintf(log_file, "%s - ", current_time_text().c_str());
  std::va_list args;
  va_start(args, format);
  std::vfprintf(log_file, format, args);
  va_end(args);
  std::fputc('\n', log_file);
  std::fflush(log_file);
  return true;
}

void close_log() {
  if (!log_enabled || log_file == nullptr) return;
  write_memory_state();
  write_log("Closing log file...");
  std::fclose(log_file);
  log_enabled = false;
  log_file = nullptr;
}

namespace {

// fopen for a file. A folder opens for reading on Linux, where it does not
// on Windows, and every read of it then fails: it is no file to open, and
// gives null with errno EISDIR on both.
std::FILE* open_file_not_folder(const char* filename, const char* mode) {
  if (std::strchr(mode, 'x') != nullptr) {
    if (mode[0] != 'w') {
      errno = EINVAL;
      return nullptr;
    }
    return create_new_file(filename, std::strchr(mode, '+') != nullptr);
  }
  std::FILE* stream = open_stream(filename, mode);
  if (stream != nullptr && is_directory(filename)) {
    std::fclose(stream);
    errno = EISDIR;
    return nullptr;
  }
  return stream;
}

}  // namespace

std::FILE* openfile(const char* filename, const char* mode, bool critical) {
  write_log("Attempting to open file '%s' in mode '%s'", filename, mode);
  // The "t" of a text mode means nothing to the stream (platform/stdio_file.h).
  std::FILE* stream = open_file_not_folder(filename, mode);
  if (stream != nullptr) return stream;
  // The caller may still want to know why the open failed.
  int cause = errno;
  write_log("     Failed to open file '%s'  (Mem=%ld, Heap is %s)", filename,
            static_cast<long>(get_free_memory()), get_heap_status());
  error_code = ERR_OPEN_FILE;
  if (critical) {
    err_handler.critical_error(ERR_OPEN_FILE, "FILEUTIL - openfile (%s, %s) failed",
                               filename, mode);
  }
  errno = cause;
  return nullptr;
}

// ---- Binary fields ---------------------------------------------------------

namespace {

// Reads width bytes in one buffered read. False, with error_code 58 for a
// null stream or 52 when fewer bytes arrived; the bytes not read stay zero.
bool read_field(std::FILE* stream, unsigned char* bytes, std::size_t width) {
  if (stream == nullptr) {
    error_code = ERR_NULL_POINTER;
    return false;
  }
  if (std::fread(bytes, width, 1, stream) == 1) return true;
  error_code = ERR_READ_FILE;
  return false;
}

}  // namespace

int read_int(std::FILE* stream) { return static_cast<int>(read_long(stream)); }

long read_long(std::FILE* stream) {
  unsigned char b[4] = {};
  read_field(stream, b, sizeof b);
  std::uint32_t value = std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 |
                        std::uint32_t{b[2]} << 16 | std::uint32_t{b[3]} << 24;
  return static_cast<std::int32_t>(value);
}

short read_short(std::FILE* stream) {
  unsigned char b[2] = {};
  read_field(stream, b, sizeof b);
  return static_cast<short>(static_cast<std::uint16_t>(b[0] | b[1] << 8));
}

long read_motlong(std::FILE* stream) {
  unsigned char b[4] = {};
  if (!read_field(stream, b, sizeof b)) return 0;
  std::uint32_t value = std::uint32_t{b[0]} << 24 | std::uint32_t{b[1]} << 16 |
                        std::uint32_t{b[2]} << 8 | std::uint32_t{b[3]};
  return static_cast<std::int32_t>(value);
}

namespace {

// Writes the low width bytes of bits, least significant first unless
// big_endian. False with error_code 53 when not all of them were written.
bool write_field(std::FILE* stream, std::uint32_t bits, std::size_t width, bool big_endian) {
  unsigned char bytes[4];
  for (std::size_t i = 0; i < width; ++i) {
    std::size_t shift = big_endian ? width - 1 - i : i;
    bytes[i] = static_cast<unsigned char>(bits >> (8 * shift));
  }
  if (stream == nullptr || std::fwrite(bytes, 1, width, stream) < width) {
    error_code = ERR_WRITE_FILE;
    return false;
  }
  return true;
}

}  // namespace

bool write_long(std::FILE* stream, long value) {
  return write_field(stream, static_cast<std::uint32_t>(value), 4, false);
}

bool write_short(std::FILE* stream, short value) {
  return write_field(stream, static_cast<std::uint16_t>(value), 2, false);
}

bool write_motlong(std::FILE* stream, long value) {
  return write_field(stream, static_cast<std::uint32_t>(value), 4, true);
}

// ---- Text lines and words --------------------------------------------------

namespace {

bool is_newline(int c) { return c == '\n'; }
bool is_word_end(int c) { return is_white_space(c) || is_newline(c); }

// What one bounded read saw.
struct bounded_read {
  bool end_of_file = false;  // also after a read error
  bool too_long = false;     // a buffer was given and maxlen characters stored
  int delimiter = 0;         // the character that ended the text, if any
};

// Reads from `first` on until a delimiter or end of file, consuming the
// delimiter. With a buffer, at most maxlen characters are stored; the first
// character beyond them is dropped and ends the read. Without a buffer the
// characters are only consumed.
bounded_read read_bounded(std::FILE* stream, int first, char* buffer, unsigned maxlen,
                          bool (*is_delimiter)(int)) {
  bounded_read result;
  unsigned count = 0;
  for (int c = first;; c = std::fgetc(stream)) {
    if (c == EOF) {
      // A read error gives EOF as well and would give it forever; the caller
      // must not take it for a text that goes on.
      if (std::ferror(stream)) error_code = ERR_READ_FILE;
      result.end_of_file = true;
      break;
    }
    if (is_delimiter(c)) {
      result.delimiter = c;
      break;
    }
    if (buffer == nullptr) continue;
    if (count >= maxlen) break;
    buffer[count++] = static_cast<char>(c);
  }
  if (buffer != nullptr) {
    buffer[count] = '\0';
    result.too_long = count >= maxlen;
  }
  return result;
}

}  // namespace

int read_eol(std::FILE* stream, char* buffer, unsigned maxlen) {
  bool ended_at_limit = false;
  return read_eol(stream, buffer, maxlen, ended_at_limit);
}

int read_eol(std::FILE* stream, char* buffer, unsigned maxlen, bool& ended_at_limit) {
  ended_at_limit = false;
  if (stream == nullptr) {
    error_code = ERR_NULL_POINTER;
    return READ_EOF;
  }
  bounded_read line = read_bounded(stream, std::fgetc(stream), buffer, maxlen, is_newline);
  if (line.end_of_file) return READ_EOF;
  if (line.too_long) {
    write_log("FILEUTIL - read_eol(): Max string length exceeded, %u!", maxlen);
    // The read stops at the newline or at the character beyond the limit,
    // which it drops.
    ended_at_limit = is_newline(line.delimiter);
    return READ_TOO_LONG;
  }
  return READ_OK;
}

int read_word(std::FILE* stream, char* buffer, unsigned maxlen) {
  if (stream == nullptr) {
    error_code = ERR_NULL_POINTER;
    return READ_EOF;
  }
  int first = std::fgetc(stream);
  while (is_white_space(first)) first = std::fgetc(stream);
  bounded_read word = read_bounded(stream, first, buffer, maxlen, is_word_end);
  if (word.end_of_file) return READ_EOF;
  if (word.too_long) {
    write_log("FILEUTIL - read_word(): Max string length exceeded, %u!", maxlen);
    return READ_TOO_LONG;
  }
  return is_newline(word.delimiter) ? READ_NEWLINE : READ_OK;
}

// ---- Whole files -----------------------------------------------------------

namespace {

// A size too large for the 32-bit result is no size at all: a cut value
// would pass for the size of a smaller file.
std::int32_t narrow_size(long long size) {
  return size >= 0 && size <= INT32_MAX ? static_cast<std::int32_t>(size) : -1;
}

// read_file and read_textfile: the same but for the open mode and the name in
// the size line.
char* read_whole_file(const char* filename, const char* mode, const char* routine) {
  std::FILE* stream = openfile(filename, mode, false);
  if (stream == nullptr) return nullptr;
  long long size = stream_length(stream);
  // A file whose size cannot be taken cannot be read whole.
  if (size < 0) {
    error_code = ERR_READ_FILE;
    std::fclose(stream);
    return nullptr;
  }
  if (static_cast<unsigned long long>(size) > UINT32_MAX) {
    write_log("FILEUTIL - %s(): File larger than %u in size specified!", routine,
              static_cast<unsigned>(UINT32_MAX));
    error_code = ERR_OVER_UINT_MAX;
    std::fclose(stream);
    return nullptr;
  }
  auto expected = static_cast<std::size_t>(size);
  char* buffer = create_ptr(expected + 1);
  std::size_t got = std::fread(buffer, 1, expected, stream);
  if (got < expected) {
    write_log("FILEUTIL - read_file(): Expected %u bytes but read only %u!",
              static_cast<unsigned>(expected), static_cast<unsigned>(got));
    error_code = ERR_READ_FILE;
  }
  std::fclose(stream);
  return buffer;
}

}  // namespace

char* read_file(const char* filename) {
  return read_whole_file(filename, "rb", "read_file");
}

char* read_textfile(const char* filename) {
  return read_whole_file(filename, "rt", "read_textfile");
}

bool write_textfile(const char* filename, const char* text) {
  std::FILE* stream = openfile(filename, "wt", false);
  if (stream == nullptr) return false;
  bool complete = true;
  if (text != nullptr) {
    std::size_t length = std::strlen(text);
    std::size_t written = std::fwrite(text, 1, length, stream);
    if (written < length) {
      write_log("FILEUTIL - write_textfile(): Wrote only %u bytes but expected %u!",
                static_cast<unsigned>(written), static_cast<unsigned>(length));
      complete = false;
    }
  }
  // The buffered tail reaches the file only here; a full disk shows up now.
  if (std::fclose(stream) != 0 && complete) {
    write_log("FILEUTIL - write_textfile(): Could not finish writing '%s'!", filename);
    complete = false;
  }
  if (!complete) error_code = ERR_WRITE_FILE;
  return complete;
}

std::int32_t get_filesize(std::FILE* stream) {
  if (stream == nullptr) {
    error_code = ERR_NULL_POINTER;
    return -1;
  }
  return narrow_size(stream_length(stream));
}

// A folder has no file size and does not count as an existing file.
std::int32_t get_filesize(const char* filename) {
  std::FILE* stream = open_file_not_folder(filename, "r");
  if (stream == nullptr) return -1;
  long long size = stream_length(stream);
  std::fclose(stream);
  return narrow_size(size);
}

bool file_exists(const char* filename) {
  std::FILE* stream = open_file_not_folder(filename, "r");
  if (stream == nullptr) return false;
  std::fclose(stream);
  return true;
}

// ---- Path strings ----------------------------------------------------------

namespace {

// On Windows a folder typed or read with '\' at its end is terminated too:
// another separator after it would name a folder of an empty name.
bool ends_in_separator(const char* path) {
  std::size_t length = std::strlen(path);
  return length > 0 && is_path_separator(path[length - 1]);
}

// Copies source into dest like strncpy over size bytes, zero-filling the
// rest, but keeps the last byte for the terminator so that a text that does
// not fit is cut instead of left open. size is at least 1.
void copy_cut(char* dest, const char* source, std::size_t size) {
  std::strncpy(dest, source, size - 1);
  dest[size - 1] = '\0';
}

}  // namespace

char* terminate_path(char* path) {
  if (path == nullptr || *path == '\0' || ends_in_separator(path)) return path;
  std::size_t length = std::strlen(path);
  path[length] = PATH_SEPARATOR;
  path[length + 1] = '\0';
  return path;
}

std::string terminated_path(const char* path) {
  if (path == nullptr) return "";
  std::string text = path;
  if (!text.empty() && !ends_in_separator(path)) text += PATH_SEPARATOR;
  return text;
}

char* copy_path(char* dest, const char* source, unsigned size) {
  if (dest == nullptr || source == nullptr || size == 0) return dest;
  copy_cut(dest, source, size);
  std::size_t length = std::strlen(dest);
  // The separator goes in only where it and the terminator still fit.
  if (length > 0 && length + 2 <= size && !ends_in_separator(dest)) {
    dest[length] = PATH_SEPARATOR;
    dest[length + 1] = '\0';
  }
  return dest;
}

char* extract_filename(char* dest, const char* path, unsigned size) {
  if (dest == nullptr || path == nullptr || size == 0) {
    error_code = ERR_NULL_POINTER;
    return dest;
  }
  const char* last_separator = std::strrchr(path, PATH_SEPARATOR);
  copy_cut(dest, last_separator != nullptr ? last_separator + 1 : path, size);
  return dest;
}

char* extract_path(char* dest, const char* path, unsigned size) {
  if (dest == nullptr || path == nullptr || size == 0) {
    error_code = ERR_NULL_POINTER;
    return dest;
  }
  copy_cut(dest, path, size);
  char* last_separator = std::strrchr(dest, PATH_SEPARATOR);
  if (last_separator != nullptr) {
    last_separator[1] = '\0';
  } else {
    dest[0] = '\0';
  }
  return dest;
}

char* strip_extension(char* name) {
  if (name == nullptr) return nullptr;
  for (std::size_t at = std::strlen(name); at-- > 0;) {
    if (name[at] == PATH_SEPARATOR) break;
    if (name[at] == '.') {
      name[at] = '\0';
      break;
    }
  }
  return name;
}

bool has_extension(const char* name) {
  if (name == nullptr) return false;
  for (std::size_t at = std::strlen(name); at-- > 0;) {
    if (name[at] == '.') return true;
    if (name[at] == '/' || name[at] == '\\') return false;
  }
  return false;
}

bool has_path(const char* name) {
  if (name == nullptr) {
    error_code = ERR_NULL_POINTER;
    return false;
  }
  return std::strpbrk(name, "\\/:") != nullptr;
}

bool has_wildcards(const char* name) {
  if (name == nullptr) {
    error_code = ERR_NULL_POINTER;
    return false;
  }
  return std::strpbrk(name, "*?") != nullptr;
}

// ---- Directories -----------------------------------------------------------

namespace {

// Room for the longest path Linux hands back from the current-folder query.
constexpr std::size_t CURRENT_DIR_SIZE = 4096;

}  // namespace

bool change_dir(const char* path) {
  if (path == nullptr || *path == '\0') {
    error_code = ERR_NULL_POINTER;
    return false;
  }
  return set_current_dir(path);
}

bool dir_exists(const char* path) {
  char saved[CURRENT_DIR_SIZE];
  if (!get_current_dir(saved, sizeof saved)) {
    error_code = ERR_STRING_BOUNDS;
    return false;
  }
  // Entering the folder is the test: it must exist and be searchable.
  if (!set_current_dir(path)) return false;
  set_current_dir(saved);
  return true;
}

bool make_path(const char* path) { return make_path(path, dir_exists, nullptr); }

bool make_path(const char* path, const std::function<bool(const char* folder)>& exists,
               const std::function<bool(const char* folder)>& created) {
  if (path == nullptr || *path == '\0') {
    error_code = ERR_NULL_POINTER;
    return false;
  }
  char* prefix = create_ptr(path);
  std::size_t length = std::strlen(prefix);
  bool made = true;
  for (std::size_t end = 1; end <= length && made; ++end) {
    // A prefix ends where a non-empty component ends.
    bool component_ends = end == length || is_path_separator(prefix[end]);
    if (!component_ends || is_path_separator(prefix[end - 1])) continue;
    char held = prefix[end];
    prefix[end] = '\0';
    if (!exists(prefix)) {
      int failure = make_directory(prefix);
      if (failure != 0) {
        error_code = failure;
        made = false;
      } else if (created && !created(prefix)) {
        made = false;
      }
    }
    prefix[end] = held;
  }
  release_ptr(prefix);
  return made;
}

// ---- Directory search ------------------------------------------------------

find_search_handle find_handle = NO_FIND_SEARCH;

int find_first(const char* spec, find_record* record, unsigned /*attributes*/) {
  // A search left open could never be continued or ended once its handle is
  // replaced, so it is ended here.
  if (find_handle != NO_FIND_SEARCH) find_close();
  find_handle = start_find(spec, record);
  return find_handle != NO_FIND_SEARCH ? 0 : -1;
}

int find_next(find_record* record) {
  if (find_handle == NO_FIND_SEARCH) return -1;
  return continue_find(find_handle, record);
}

int find_close() {
  if (find_handle == NO_FIND_SEARCH) return -1;
  int result = end_find(find_handle);
  find_handle = NO_FIND_SEARCH;
  return result;
}

bool find_file_exists(const char* spec) {
  find_record record{};
  bool found = find_first(spec, &record, 0) == 0;
  find_close();
  return found;
}

bool find_dir_exists(const char* spec) {
  find_record record{};
  for (int found = find_first(spec, &record, FIND_ATTR_DIRECTORY); found == 0;
       found = find_next(&record)) {
    if (record.attrib == FIND_ATTR_DIRECTORY) {
      find_close();
      return true;
    }
  }
  find_close();
  return false;
}

// ---- Registration ----------------------------------------------------------

bool register_fileutil() {
  static bool registered = false;
  registered = reg_handler.add_program("FILEUTIL", "0.8", LIBRARY_AUTHOR,
                                       "29 November 1998");
  return registered;
}

bool same_file_content(const char* first, const char* second) {
  if (first == nullptr || second == nullptr) return false;
  std::FILE* one = open_stream(first, "rb");
  std::FILE* other = one != nullptr ? open_stream(second, "rb") : nullptr;
  bool same = other != nullptr && stream_length(one) >= 0 && stream_length(one) == stream_length(other);
  char piece[2][64 * 1024];
  while (same) {
    const std::size_t got = std::fread(piece[0], 1, sizeof piece[0], one);
    same = std::fread(piece[1], 1, sizeof piece[1], other) == got &&
           std::memcmp(piece[0], piece[1], got) == 0 && !std::ferror(one) && !std::ferror(other);
    if (got < sizeof piece[0]) break;
  }
  if (one != nullptr) std::fclose(one);
  if (other != nullptr) std::fclose(other);
  return same;
}
