// GENSTRIN: routines on zero-terminated byte strings.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>

extern const char* const month_abbrev[12];
extern const char* const month_name[12];

// Blank and tab, the only white space these routines know.
bool is_white_space(int c);

bool text_to_bool(const char* text);

bool insert_char(char* text, unsigned position, char c);
bool append_char(char* text, char c);
bool delete_char(char* text, unsigned position);
bool delete_last_char(char* text);

int find_last_break(const char* text);

// A new 1025-byte block (release with release_ptr) holding the formatted
// text, cut at 1024 characters.
char* create_vstring(const char* format, std::va_list args);

char* skip_whitespace(char* text);
const char* skip_whitespace(const char* text);
char* format_commas(std::uint32_t value, char* buffer);  // buffer of 14
char* trim_right(char* text);
char* capitalize_words(char* text);

int memsearch(const char* data, const char* pattern, unsigned data_length,
              unsigned pattern_length, unsigned start);
int memisearch(const char* data, const char* pattern, unsigned data_length,
               unsigned pattern_length, unsigned start);
char* stristr(const char* text, const char* pattern);

// Copies at most count characters and a terminator (count + 1 bytes).
char* safe_strncpy(char* dest, const char* source, unsigned count);
// The same with the limit min(count, maximum).
char* strncpy(char* dest, const char* source, unsigned count, unsigned maximum);

// The Windows C runtime declares one of the same name and type; the
// library's own stands in for it there too.
extern "C" int strnicmp(const char* first, const char* second, std::size_t count);

int line_length(const char* text);
int longest_line(const char* text);
int count_lines(const char* text);

// Writes value in decimal into buffer (6 bytes); returns the digit count.
std::int16_t short_to_string(std::uint16_t value, char* buffer);

// Enters GENSTRIN in the module registry; run once at start-up.
bool register_genstrin();

// Appends the byte c as "\xHH" (lower-case hex digits): the form in which
// the programs show a byte that a terminal would act on.
void append_hex_escape(std::string& text, unsigned char c);

// text for a terminal: control characters (codes 0 to 31 and 127) other than
// the line end shown as "\xHH", so that an escape sequence in a text from a
// file is shown rather than acted on.
std::string escape_controls(const std::string& text);

// text as one word for a POSIX shell that stands for it exactly: in single
// quotes, a single quote written as '\''.
std::string shell_quoted(const std::string& text);
