// GENERR: the process-wide error number, the table of error codes and their
// messages, and the critical-error report that ends the program.
#pragma once

#include <cstdint>

// The last failure of any routine; 0 at start, never cleared automatically.
extern std::int32_t error_code;

// The library's own codes.
enum library_error : std::int32_t {
  ERR_NONE = 0,
  ERR_OPEN_FILE = 51,
  ERR_READ_FILE = 52,
  ERR_WRITE_FILE = 53,
  ERR_NO_MEMORY = 54,
  ERR_INDEX_OVERFLOW = 55,
  ERR_CORRUPT_HEAP = 56,
  ERR_MAX_INDEX = 57,
  ERR_NULL_POINTER = 58,
  ERR_INVALID_INPUT = 59,
  ERR_OVER_UINT_MAX = 60,
  ERR_GRAPHICS = 61,
  ERR_MOUSE = 62,
  ERR_KEYBOARD = 63,
  ERR_STRING_BOUNDS = 64,
  ERR_OVERFLOW = 65,
};

constexpr int MAX_ERRORS = 150;

// Longest detail text of a critical error, its terminator excluded.
constexpr int CRITICAL_DETAIL_LENGTH = 255;

// Exit status of a program ended by a critical error.
constexpr int CRITICAL_EXIT_STATUS = 1;

// One row of the table: a code and its own copy of the message.
struct ERROR_ENTRY {
  std::int32_t code = 0;
  char* message = nullptr;

  ERROR_ENTRY() = default;
  ~ERROR_ENTRY();
  ERROR_ENTRY(const ERROR_ENTRY&) = delete;
  ERROR_ENTRY& operator=(const ERROR_ENTRY&) = delete;
};

// Selects the constructor that leaves the table empty and unseeded, for the
// global table, which must be usable before any constructor has run.
struct constant_init_t {
  explicit constexpr constant_init_t() = default;
};
inline constexpr constant_init_t constant_init{};

class ERR_TYPE {
 public:
  ERROR_ENTRY* errors[MAX_ERRORS];
  std::int32_t num_errors;
  bool initialized;

  // A table seeded with the library's rows and the runtime's texts.
  ERR_TYPE();
  // An empty table that seeds itself on first use.
  explicit constexpr ERR_TYPE(constant_init_t) noexcept
      : errors{}, num_errors(0), initialized(false) {}
  ~ERR_TYPE();
  ERR_TYPE(const ERR_TYPE&) = delete;
  ERR_TYPE& operator=(const ERR_TYPE&) = delete;

  void init_errors();
  void clear_errors();

  bool add_error(std::int32_t code, const char* message);
  int find_error(std::int32_t code) const;
  const char* get_error_msg(std::int32_t code) const;

  [[noreturn]] void critical_error(std::int32_t code, const char* format, ...)
      __attribute__((format(printf, 3, 4)));
  [[noreturn]] void critical_report(const char* message, const char* format, ...)
      __attribute__((format(printf, 3, 4)));
};

extern ERR_TYPE err_handler;

// Enters GENERR in the module registry; run once at start-up.
bool register_generr();
