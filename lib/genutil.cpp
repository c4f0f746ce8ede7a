/*
 * Keeps a table of up to 20 registered modules and supplies small character and number helpers.
 * During static initialisation one object calls the library's registration routines, which can
 * reach the registry safely because it needs no constructor to have run. An unset registry sets
 * itself up on the first add_program, entering its own module before the one being added. Entries
 * belong to the registry, fill the slots from index 0 without gaps and stay until clear_programs
 * or the destructor deletes them.
 */
#include "lib/genutil.h"

#include <cstring>
#include <new>

#include "lib/fileutil.h"
#include "lib/genmem.h"
#include "lib/genstrin.h"

const char* const LIBRARY_AUTHOR = "Tavon Toolset Team";
const char* const LIBRARY_AUTHOR_CONTACT = "Tavon Toolset Team (toolset@tavon.invalid)";

// Constant-initialised, so that it can be used before any constructor runs.
REG_TYPE reg_handler{constant_init};

namespace {

std::size_t text_length(const char* text) {
  return text != nullptr ? std::strlen(text) : 0;
}

// The library's modules enter the registry in one fixed order. Doing it from
// one place keeps that order whatever order the linker puts the objects in.
struct library_startup {
  library_startup() {
    register_fileutil();
    register_generr();
    register_genmem();
    register_genstrin();
    reg_handler.init_programs();  // GENUTIL: the registry's own entry
  }
} const library_startup_instance;

}  // namespace

// ---- PROGRAM_ENTRY ---------------------------------------------------------

PROGRAM_ENTRY::~PROGRAM_ENTRY() { assign(nullptr, nullptr, nullptr, nullptr); }

// The arguments must not be texts this entry already holds, since those are released before the
// copies are made.
void PROGRAM_ENTRY::assign(const char* new_name, const char* new_version,
                           const char* new_author, const char* new_date) {
  release_ptr(name);
  release_ptr(version);
  release_ptr(author);
  release_ptr(date);
  name = create_ptr(new_name);
  version = create_ptr(new_version);
  author = create_ptr(new_author);
  date = create_ptr(new_date);
}

// ---- REG_TYPE --------------------------------------------------------------

REG_TYPE::REG_TYPE()
    : initialized(false), programs{}, num_programs(0), current_program(-1) {
  init_programs();
}

REG_TYPE::~REG_TYPE() { clear_programs(); }

void REG_TYPE::init_programs() {
  if (initialized) return;
  for (PROGRAM_ENTRY*& slot : programs) slot = nullptr;
  num_programs = 0;
  current_program = -1;
  // Must be set before set_program: add_program calls init_programs while this is false, and the
  // two would call each other without end.
  initialized = true;
  set_program("GENUTIL", "1.0", LIBRARY_AUTHOR_CONTACT, "29 Nov 1998");
}

// Leaves initialized set, so the next program added takes index 0 and the GENUTIL entry does not
// come back by itself.
void REG_TYPE::clear_programs() {
  for (PROGRAM_ENTRY*& slot : programs) {
    delete slot;
    slot = nullptr;
  }
  num_programs = 0;
  current_program = -1;
}

bool REG_TYPE::add_program(const char* name, const char* version,
                           const char* author, const char* date) {
  // On an unset registry this puts GENUTIL at index 0, so the module being added lands at index 1.
  if (!initialized) init_programs();
  if (num_programs >= MAX_PROGRAMS) {
    error_code = ERR_MAX_INDEX;
    return false;
  }
  PROGRAM_ENTRY*& slot = programs[num_programs];
  if (slot != nullptr) {
    write_log("Warning: REG_TYPE::*programs[%d] already exists!", num_programs);
  } else {
    slot = new (std::nothrow) PROGRAM_ENTRY;
    if (slot == nullptr) {
      // This size only goes into the report; it plays no part in the allocation.
      unsigned size = static_cast<unsigned>(text_length(name) + text_length(version) +
                                            text_length(author) + text_length(date) + 16);
      err_handler.critical_report(err_handler.get_error_msg(error_code),
                                  "REG_TYPE::add_program() - *programs[%d] (%u)",
                                  num_programs, size);
    }
  }
  slot->assign(name, version, author, date);
  ++num_programs;
  return true;
}

// The new entry becomes the current one. On failure the earlier choice is dropped too, and
// get_current_program then returns null with ERR_INDEX_OVERFLOW, because -1 fails the index test.
bool REG_TYPE::set_program(const char* name, const char* version,
                           const char* author, const char* date) {
  if (add_program(name, version, author, date)) {
    current_program = num_programs - 1;
    return true;
  }
  current_program = -1;
  return false;
}

PROGRAM_ENTRY* REG_TYPE::get_program(int index) {
  if (index >= 0 && index < num_programs) return programs[index];
  error_code = ERR_INDEX_OVERFLOW;
  return nullptr;
}

PROGRAM_ENTRY* REG_TYPE::get_current_program() {
  return get_program(current_program);
}

bool REG_TYPE::dump_programs(std::FILE* stream, unsigned fields) {
  if (stream == nullptr) {
    error_code = ERR_NULL_POINTER;
    return false;
  }
  std::fprintf(stream, "%u Modules currently in use.\n",
               static_cast<unsigned>(num_programs));
  if (fields == 0) return true;
  // Passing a null pointer to %s is undefined, so a missing text is printed as a word.
  auto text = [](const char* value) { return value != nullptr ? value : "NULL"; };
  for (int index = 0; index < num_programs; ++index) {
    std::fprintf(stream, "     %u) ", static_cast<unsigned>(index + 1));
    const PROGRAM_ENTRY* entry = get_program(index);
    if (entry == nullptr) {
      std::fprintf(stream, "Pointer = NULL!\n");
      continue;
    }
    if (fields & FIELD_NAME) std::fprintf(stream, "Program: %s\n", text(entry->name));
    if (fields & FIELD_VERSION)
      std::fprintf(stream, "         Version: %s\n", text(entry->version));
    if (fields & FIELD_DATE) std::fprintf(stream, "         Date: %s\n", text(entry->date));
    if (fields & FIELD_AUTHOR)
      std::fprintf(stream, "         Created By: %s\n", text(entry->author));
  }
  return true;
}

// ---- STARTUP_TYPE ----------------------------------------------------------

STARTUP_TYPE::STARTUP_TYPE(void (*routine)()) {
  // Static objects in different source files are constructed in no fixed order, so routine must
  // not count on the library's modules being registered already.
  if (routine != nullptr) routine();
}

// ---- Character and number helpers ------------------------------------------

bool is_comment_char(char c) { return c == ';' || c == '#'; }

bool is_printable(char c) {
  // As a signed value, a byte from 128 up is negative and fails the lower bound, whether or not
  // plain char is signed.
  auto code = static_cast<signed char>(c);
  return code >= 32 && code <= 126;
}

bool is_break_char(int c) {
  switch (static_cast<unsigned char>(c)) {
    case ' ': case '-': case '/': case '\\': return true;
    default: return false;
  }
}

bool is_word_delim(int c) {
  // A char passed as int may arrive negative: byte 252 comes in as -4 where char is signed, and
  // the cast restores 252 for the test below.
  unsigned char code = static_cast<unsigned char>(c);
  if (code >= 252) return true;
  switch (code) {
    case ' ': case '!': case '"': case '\'': case '(': case ')': case ',':
    case '-': case '.': case ':': case ';': case '?': case '[': case ']':
    case '`':
      return true;
    default:
      return false;
  }
}

std::uint32_t bit_mask(std::int32_t bit) {
  // Shifting a 32-bit value by a negative count or by 32 and more is undefined, so those never
  // reach the shift.
  if (bit < 0 || bit > 31) {
    error_code = ERR_OVERFLOW;
    return 0;
  }
  return std::uint32_t{1} << bit;
}

std::uint32_t bit_mask16(std::int32_t bit) {
  // Bit 16 is let through and gives 65536, which needs more than 16 bits; hence the 32-bit result.
  if (bit < 0 || bit > 16) {
    error_code = ERR_OVERFLOW;
    return 0;
  }
  return std::uint32_t{1} << bit;
}

// Comparing instead of subtracting cannot overflow: -7 gives 0 - 1, so -1.
int sign_of(std::int32_t value) { return (value > 0) - (value < 0); }

void swap_ints(std::int32_t* first, std::int32_t* second) {
  if (first == nullptr || second == nullptr || first == second) return;
  std::int32_t held = *first;
  *first = *second;
  *second = held;
}
