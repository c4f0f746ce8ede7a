#include "lib/fileutil.h"

#include <cstdarg>
#include <cstdlib>

#include "lib/generr.h"
#include "lib/genmem.h"
#include "lib/genutil.h"
#include "platform/clock.h"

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

std::FILE* openfile(const char* filename, const char* mode, bool critical) {
  write_log("Attempting to open file '%s' in mode '%s'", filename, mode);
  // The "t" of a text mode means nothing to the C library here.
  std::FILE* stream = std::fopen(filename, mode);
  if (stream != nullptr) return stream;
  write_log("     Failed to open file '%s'  (Mem=%ld, Heap is %s)", filename,
            static_cast<long>(get_free_memory()), get_heap_status());
  error_code = ERR_OPEN_FILE;
  if (critical) {
    err_handler.critical_error(ERR_OPEN_FILE, "FILEUTIL - openfile (%s, %s) failed",
                               filename, mode);
  }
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

bool write_motlong(std::FILE* stream, long value) {
  auto bits = static_cast<std::uint32_t>(value);
  const unsigned char bytes[4] = {
      static_cast<unsigned char>(bits >> 24), static_cast<unsigned char>(bits >> 16),
      static_cast<unsigned char>(bits >> 8), static_cast<unsigned char>(bits)};
  if (stream == nullptr || std::fwrite(bytes, 1, 4, stream) < 4) {
    error_code = ERR_WRITE_FILE;
    return false;
  }
  return true;
}

// ---- Registration ----------------------------------------------------------

bool register_fileutil() {
  static bool registered = false;
  registered = reg_handler.add_program("FILEUTIL", "0.8", LIBRARY_AUTHOR,
                                       "29 November 1998");
  return registered;
}
