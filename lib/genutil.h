// GENUTIL: the module registry, start-up hooks, and the character and number
// helpers.
#pragma once

#include <cstdint>
#include <cstdio>

#include "lib/generr.h"

// The author texts that the library's modules register.
extern const char* const LIBRARY_AUTHOR;          // the name alone
extern const char* const LIBRARY_AUTHOR_CONTACT;  // the name and an address

constexpr int MAX_PROGRAMS = 20;

// The field bits of dump_programs.
enum program_field : unsigned {
  FIELD_NAME = 1,
  FIELD_VERSION = 2,
  FIELD_DATE = 4,
  FIELD_AUTHOR = 8,
  FIELD_ALL = 15,
};

// One registered module; the entry owns copies of its four texts.
struct PROGRAM_ENTRY {
  char* name = nullptr;
  char* version = nullptr;
  char* author = nullptr;
  char* date = nullptr;

  PROGRAM_ENTRY() = default;
  ~PROGRAM_ENTRY();
  PROGRAM_ENTRY(const PROGRAM_ENTRY&) = delete;
  PROGRAM_ENTRY& operator=(const PROGRAM_ENTRY&) = delete;

  // Frees the texts it holds and takes copies of the given ones.
  void assign(const char* name, const char* version, const char* author,
              const char* date);
};

class REG_TYPE {
 public:
  bool initialized;
  PROGRAM_ENTRY* programs[MAX_PROGRAMS];
  std::int32_t num_programs;
  std::int32_t current_program;

  // A registry set up with its own GENUTIL entry.
  REG_TYPE();
  // An empty registry that sets itself up on first use.
  explicit constexpr REG_TYPE(constant_init_t) noexcept
      : initialized(false), programs{}, num_programs(0), current_program(-1) {}
  ~REG_TYPE();
  REG_TYPE(const REG_TYPE&) = delete;
  REG_TYPE& operator=(const REG_TYPE&) = delete;

  void init_programs();
  void clear_programs();

  bool add_program(const char* name, const char* version, const char* author,
                   const char* date);
  bool set_program(const char* name, const char* version, const char* author,
                   const char* date);
  PROGRAM_ENTRY* get_program(int index);
  PROGRAM_ENTRY* get_current_program();
  bool dump_programs(std::FILE* stream, unsigned fields);
};

extern REG_TYPE reg_handler;

// Runs a program's start-up routine during static initialisation:
//   static STARTUP_TYPE startup(register_my_codes);
class STARTUP_TYPE {
 public:
  explicit STARTUP_TYPE(void (*routine)());
};

// Character classes.
bool is_comment_char(char c);  // ';' and '#'
bool is_printable(char c);     // codes 32 to 126
bool is_break_char(int c);     // blank, '-', '/', '\'
bool is_word_delim(int c);     // blank, punctuation, codes 252 to 255

// One-bit masks; a bit number out of range sets error_code 65 and gives 0.
std::uint32_t bit_mask(std::int32_t bit);      // bits 0 to 31
std::uint32_t bit_mask16(std::int32_t bit);    // 2 to the power 0 to 16

int sign_of(std::int32_t value);
void swap_ints(std::int32_t* first, std::int32_t* second);
