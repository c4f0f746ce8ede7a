#include "lib/generr.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <new>

#include "lib/fileutil.h"
#include "lib/genmem.h"
#include "lib/genutil.h"
#include "platform/runtime_errors.h"

std::int32_t error_code = 0;

// Constant-initialised, so that a program's start-up routine can register
// codes before this file's dynamic initialisers run.
ERR_TYPE err_handler{constant_init};

namespace {

struct seeded_error {
  std::int32_t code;
  const char* message;
};

constexpr seeded_error library_errors[] = {
    {ERR_NONE, "No error generated."},
    {ERR_OPEN_FILE, "Failed to open file!"},
    {ERR_READ_FILE, "Could not read from file!"},
    {ERR_WRITE_FILE, "Could not write to file!"},
    {ERR_NO_MEMORY, "Not enough memory to allocate pointer!"},
    {ERR_INDEX_OVERFLOW, "General array index overflow detected!"},
    {ERR_CORRUPT_HEAP, "Critical...Corrupt heap space detected!"},
    {ERR_MAX_INDEX, "Maximum array index reached, could not add entry!"},
    {ERR_NULL_POINTER, "Received invalid NULL pointer!"},
    {ERR_INVALID_INPUT, "Invalid input received!"},
    {ERR_OVER_UINT_MAX, "Cannot allocate more than UINT_MAX bytes at a time!"},
    {ERR_GRAPHICS, "Graphics mode related error."},
    {ERR_MOUSE, "Mouse related error."},
    {ERR_KEYBOARD, "Keyboard related error."},
    {ERR_STRING_BOUNDS, "String bounds overflow!"},
    {ERR_OVERFLOW, "Received input that would result in an overflow!"},
};

// The rows that the table keeps free, after the library's and the runtime's,
// for the codes that programs register at start-up: a budget that every
// program's own codes, and those of programs linked into one binary
// together, must stay within. add_error refuses the rows beyond the table.
constexpr int PROGRAM_CODE_BUDGET = 14;
static_assert(std::size(library_errors) + RUNTIME_ERROR_COUNT + PROGRAM_CODE_BUDGET <= MAX_ERRORS);

// Seeds the global table during static initialisation, unless a program's
// start-up routine has already done so through add_error.
struct global_table_setup {
  global_table_setup() { err_handler.init_errors(); }
} const global_table_setup_instance;

void print_system_error() {
  int number = errno;
  if (number < 1) {
    std::fprintf(stderr, "      No System Error Registered\n\n");
  } else if (number < RUNTIME_ERROR_COUNT) {
    std::fprintf(stderr, "      System Error(%d): %s\n\n", number,
                 runtime_error_text(number));
  } else {
    std::fprintf(stderr, "      System Error: %d\n\n", number);
  }
}

// The report's body; the detail is printed only when format is not null.
[[noreturn]] void report_and_exit(const char* message, const char* format,
                                  std::va_list args) {
  // Taken first: printing below may change errno.
  int system_error = errno;
  std::fprintf(stderr, "Critical Error, Program Terminated!\n");
  const PROGRAM_ENTRY* current = reg_handler.get_current_program();
  if (current != nullptr) {
    std::fprintf(stderr, "   %s, v%s - %s, %s\n\n",
                 current->name ? current->name : "NULL",
                 current->version ? current->version : "NULL",
                 current->date ? current->date : "NULL",
                 current->author ? current->author : "NULL");
  } else {
    std::fprintf(stderr, "   %s, v%s - %s, %s\n\n", "GENERR", "0.2a",
                 "28 Nov 1998", LIBRARY_AUTHOR_CONTACT);
  }
  std::fprintf(stderr,
               "A critical error has occured and the program was terminated.  You may\n"
               "wish to record this error information along with conditions before the\n"
               "crash (what you were doing), system info (OS, config files) and send a\n"
               "bug report to the appropiate individuals.\n\n");
  std::fprintf(stderr, "      Heap Status: %s\n", get_heap_status());
  std::fprintf(stderr, "      Used/Free/Total Memory: %lu / %lu / %lu bytes\n",
               static_cast<unsigned long>(get_used_memory()),
               static_cast<unsigned long>(get_free_memory()),
               static_cast<unsigned long>(get_total_memory()));
  errno = system_error;
  print_system_error();
  std::fprintf(stderr, "Error Message: %s\n", message ? message : "None");
  if (format != nullptr) {
    std::fprintf(stderr, "    ");
    std::vfprintf(stderr, format, args);
  }
  std::fprintf(stderr, "\n\n");
  std::fflush(stderr);
  // Through exit(), so that the log is closed and the tables are freed; the
  // status says that the program failed.
  std::exit(CRITICAL_EXIT_STATUS);
}

}  // namespace

ERROR_ENTRY::~ERROR_ENTRY() {
  release_ptr(message);
  message = nullptr;
  code = 0;
}

ERR_TYPE::ERR_TYPE() : errors{}, num_errors(0), initialized(false) {
  init_errors();
}

ERR_TYPE::~ERR_TYPE() { clear_errors(); }

void ERR_TYPE::init_errors() {
  if (initialized) return;
  num_errors = 0;
  initialized = true;
  for (const seeded_error& row : library_errors) add_error(row.code, row.message);
  for (int number = 0; number < RUNTIME_ERROR_COUNT; ++number)
    add_error(number, runtime_error_text(number));
}

void ERR_TYPE::clear_errors() {
  for (ERROR_ENTRY*& entry : errors) {
    delete entry;
    entry = nullptr;
  }
  num_errors = 0;
}

bool ERR_TYPE::add_error(std::int32_t code, const char* message) {
  if (!initialized) init_errors();
  if (num_errors >= MAX_ERRORS) {
    write_log("GENERR - add_error(): Maximum number of errors %d exceeded!",
              MAX_ERRORS);
    return false;
  }
  auto* entry = new (std::nothrow) ERROR_ENTRY;
  // Nothing can be reported without the table; end with a failure status.
  if (entry == nullptr) std::exit(CRITICAL_EXIT_STATUS);
  entry->code = code;
  entry->message = create_ptr(message);
  errors[num_errors++] = entry;
  return true;
}

int ERR_TYPE::find_error(std::int32_t code) const {
  for (int index = 0; index < num_errors; ++index) {
    if (errors[index] != nullptr && errors[index]->code == code) return index;
  }
  return -1;
}

const char* ERR_TYPE::get_error_msg(std::int32_t code) const {
  int index = find_error(code);
  if (index < 0) {
    write_log("Error code %u not found", static_cast<unsigned>(code));
    return "Specified Error code not found.";
  }
  return errors[index]->message;
}

void ERR_TYPE::critical_error(std::int32_t code, const char* format, ...) {
  char detail[CRITICAL_DETAIL_LENGTH + 1] = "";
  if (format != nullptr) {
    std::va_list args;
    va_start(args, format);
    // vsnprintf cuts a longer detail and always terminates it.
    std::vsnprintf(detail, sizeof detail, format, args);
    va_end(args);
  }
  critical_report(get_error_msg(code), "%s", detail);
}

void ERR_TYPE::critical_report(const char* message, const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  report_and_exit(message, format, args);
}

bool register_generr() {
  static bool registered = false;
  registered = reg_handler.add_program("GENERR", "0.2a", LIBRARY_AUTHOR_CONTACT,
                                       "28 Nov 1998");
  return registered;
}
