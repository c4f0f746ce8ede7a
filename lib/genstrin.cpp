#include "lib/genstrin.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "lib/generr.h"
#include "lib/genmem.h"
#include "lib/genutil.h"

const char* const month_abbrev[12] = {"Jan", "Feb", "Mar",  "Apr", "May", "June",
                                      "July", "Aug", "Sept", "Oct", "Nov", "Dec"};

const char* const month_name[12] = {"January", "February", "March",     "April",
                                    "May",     "June",     "July",      "August",
                                    "September", "October", "November", "December"};

namespace {

// toupper is undefined for negative values other than EOF, which a signed char gives for bytes
// above 127; hence the cast. The result follows the current C locale.
int upper(char c) { return std::toupper(static_cast<unsigned char>(c)); }

constexpr std::size_t VSTRING_SIZE = 1025;

}  // namespace

bool is_white_space(int c) { return c == ' ' || c == '\t'; }

// ---- Reading a boolean -----------------------------------------------------

bool text_to_bool(const char* text) {
  // Must come before the comparisons: strnicmp returns 0 for a null text, which would read as a
  // match with "TRUE".
  if (text == nullptr) return false;
  // The terminator is compared too, so "TRUEx" is no match.
  if (strnicmp(text, "TRUE", 5) == 0) return true;
  if (strnicmp(text, "FALSE", 6) == 0) return false;
  // strtol reads what atoi reads, without atoi's undefined overflow.
  return std::strtol(text, nullptr, 10) != 0;
}

// ---- Editing in place ------------------------------------------------------

bool insert_char(char* text, unsigned position, char c) {
  if (text == nullptr) {
    error_code = ERR_NULL_POINTER;
    return false;
  }
  std::size_t length = std::strlen(text);
  if (position > length) {
    error_code = ERR_INVALID_INPUT;
    return false;
  }
  // The move takes the terminator along: for "abcd" and position 1, four bytes ("bcd" and the
  // zero) go up one place. The ranges overlap, which memcpy does not allow. The buffer needs
  // length + 2 bytes.
  std::memmove(text + position + 1, text + position, length - position + 1);
  text[position] = c;
  return true;
}

bool append_char(char* text, char c) {
  if (text == nullptr) {
    error_code = ERR_NULL_POINTER;
    return false;
  }
  std::size_t length = std::strlen(text);
  text[length] = c;
  text[length + 1] = '\0';
  return true;
}

bool delete_char(char* text, unsigned position) {
  if (text == nullptr) {
    error_code = ERR_NULL_POINTER;
    return false;
  }
  std::size_t length = std::strlen(text);
  // Index length holds the terminator, which must stay, so an empty text refuses every position.
  if (position >= length) {
    error_code = ERR_INVALID_INPUT;
    return false;
  }
  std::memmove(text + position, text + position + 1, length - position);
  return true;
}

bool delete_last_char(char* text) {
  if (text == nullptr) {
    error_code = ERR_NULL_POINTER;
    return false;
  }
  std::size_t length = std::strlen(text);
  if (length == 0) return false;
  text[length - 1] = '\0';
  return true;
}

int find_last_break(const char* text) {
  if (text == nullptr) {
    error_code = ERR_NULL_POINTER;
    return -1;
  }
  // Testing before the decrement keeps the unsigned index from wrapping below 0; an empty text
  // skips the loop.
  for (std::size_t at = std::strlen(text); at-- > 0;) {
    if (is_break_char(text[at])) return static_cast<int>(at);
  }
  return -1;
}

char* create_vstring(const char* format, std::va_list args) {
  if (format == nullptr) {
    error_code = ERR_NULL_POINTER;
    return nullptr;
  }
  char* text = create_ptr(VSTRING_SIZE);
  // This uses up args: a caller that needs them again must take a va_copy first, and va_end stays
  // with the caller.
  std::vsnprintf(text, VSTRING_SIZE, format, args);
  return text;
}

// ---- Blanks and words ------------------------------------------------------

const char* skip_whitespace(const char* text) {
  if (text == nullptr) {
    error_code = ERR_NULL_POINTER;
    return nullptr;
  }
  while (is_white_space(*text)) ++text;
  return text;
}

char* skip_whitespace(char* text) {
  return const_cast<char*>(skip_whitespace(static_cast<const char*>(text)));
}

char* trim_right(char* text) {
  if (text == nullptr) {
    error_code = ERR_NULL_POINTER;
    return nullptr;
  }
  std::size_t end = std::strlen(text);
  while (end > 0 && is_white_space(text[end - 1])) --end;
  text[end] = '\0';
  return text;
}

// Changes the first character of each word and leaves the rest: "new yORK" becomes "New YORK".
// Only blank and tab part words, so "well-known" becomes "Well-known".
char* capitalize_words(char* text) {
  if (text == nullptr) {
    error_code = ERR_NULL_POINTER;
    return nullptr;
  }
  char* at = text;
  while (*at != '\0') {
    at = skip_whitespace(at);
    if (*at != '\0') *at = static_cast<char>(upper(*at));
    while (*at != '\0' && !is_white_space(*at)) ++at;
  }
  return text;
}

// ---- Numbers as text -------------------------------------------------------

char* format_commas(std::uint32_t value, char* buffer) {
  if (buffer == nullptr) {
    error_code = ERR_NULL_POINTER;
    return nullptr;
  }
  // Groups of three digits, least significant first; at most four of them.
  unsigned groups[4];
  int count = 0;
  // The body runs at least once, so that 0 still yields one group and prints as "0".
  do {
    groups[count++] = value % 1000;
    value /= 1000;
  } while (value > 0);
  // Ten digits, three commas and the terminator, as in "4,294,967,295".
  constexpr std::size_t size = 14;
  int at = std::snprintf(buffer, size, "%u", groups[count - 1]);
  // Only the leading group goes unpadded; the others need their zeros. 1005 splits into groups 5
  // and 1 and prints as "1,005".
  for (int group = count - 2; group >= 0; --group) {
    at += std::snprintf(buffer + at, size - at, ",%03u", groups[group]);
  }
  return buffer;
}

std::int16_t short_to_string(std::uint16_t value, char* buffer) {
  if (buffer == nullptr) {
    error_code = ERR_NULL_POINTER;
    return -1;
  }
  int digits = std::snprintf(buffer, 6, "%u", static_cast<unsigned>(value));
  error_code = ERR_NONE;
  return static_cast<std::int16_t>(digits);
}

// ---- Searching -------------------------------------------------------------

namespace {

bool same_byte(char a, char b) { return a == b; }
bool same_letter(char a, char b) { return upper(a) == upper(b); }

int search_bytes(const char* data, const char* pattern, unsigned data_length,
                 unsigned pattern_length, unsigned start, bool (*same)(char, char)) {
  if (data == nullptr || pattern == nullptr) {
    error_code = ERR_NULL_POINTER;
    return -1;
  }
  // The order of the tests matters: start is checked first so that data_length - start cannot
  // wrap, and the second test then keeps data_length - pattern_length in the loop from wrapping.
  // An empty pattern is never found.
  if (start > data_length || pattern_length > data_length - start || pattern_length == 0)
    return -1;
  // The result counts from data, not from start: "ab" in "abcab" with start 1 is tried at 1, 2 and
  // 3 and gives 3. Zero bytes are compared like others.
  for (unsigned at = start; at <= data_length - pattern_length; ++at) {
    unsigned matched = 0;
    while (matched < pattern_length && same(data[at + matched], pattern[matched]))
      ++matched;
    if (matched == pattern_length) return static_cast<int>(at);
  }
  return -1;
}

}  // namespace

int memsearch(const char* data, const char* pattern, unsigned data_length,
              unsigned pattern_length, unsigned start) {
  return search_bytes(data, pattern, data_length, pattern_length, start, same_byte);
}

int memisearch(const char* data, const char* pattern, unsigned data_length,
               unsigned pattern_length, unsigned start) {
  return search_bytes(data, pattern, data_length, pattern_length, start, same_letter);
}

char* stristr(const char* text, const char* pattern) {
  if (text == nullptr || pattern == nullptr) {
    error_code = ERR_NULL_POINTER;
    return nullptr;
  }
  int found = memisearch(text, pattern, static_cast<unsigned>(std::strlen(text)),
                         static_cast<unsigned>(std::strlen(pattern)), 0);
  // An empty pattern gives null here, where the standard strstr would return text itself.
  return found >= 0 ? const_cast<char*>(text) + found : nullptr;
}

// ---- Bounded copy and comparison -------------------------------------------

char* safe_strncpy(char* dest, const char* source, unsigned count) {
  if (dest == nullptr || source == nullptr) return dest;
  unsigned copied = 0;
  while (copied < count && source[copied] != '\0') {
    dest[copied] = source[copied];
    ++copied;
  }
  dest[copied] = '\0';
  return dest;
}

char* strncpy(char* dest, const char* source, unsigned count, unsigned maximum) {
  return safe_strncpy(dest, source, std::min(count, maximum));
}

extern "C" int strnicmp(const char* first, const char* second, std::size_t count) {
  if (first == nullptr || second == nullptr) {
    error_code = ERR_NULL_POINTER;
    return 0;
  }
  for (std::size_t at = 0; at < count; ++at) {
    int difference = upper(first[at]) - upper(second[at]);
    // Equal terminators: both texts ended together.
    if (difference != 0 || first[at] == '\0') return difference;
  }
  return 0;
}

// ---- Lines of a text -------------------------------------------------------

int line_length(const char* text) {
  if (text == nullptr) {
    error_code = ERR_NULL_POINTER;
    return 0;
  }
  // Clearing the code lets a caller tell the 0 of an empty line from the 0 of a null text.
  error_code = ERR_NONE;
  return static_cast<int>(std::strcspn(text, "\n"));
}

int longest_line(const char* text) {
  if (text == nullptr) {
    error_code = ERR_NULL_POINTER;
    return 0;
  }
  std::size_t longest = 0;
  // Each pass measures one line and stops on its line end, which ++line steps over. The break
  // comes before that step, so the terminator is never passed. "ab\nabcd\n" gives lengths 2, 4 and
  // 0, so 4.
  for (const char* line = text;; ++line) {
    std::size_t length = std::strcspn(line, "\n");
    longest = std::max(longest, length);
    line += length;
    if (*line == '\0') break;
  }
  return static_cast<int>(longest);
}

int count_lines(const char* text) {
  if (text == nullptr) {
    error_code = ERR_NULL_POINTER;
    return 0;
  }
  // Counts line ends plus one: an empty text has 1 line, "a\n" has 2.
  return 1 + static_cast<int>(std::count(text, text + std::strlen(text), '\n'));
}

// ---- Registration ----------------------------------------------------------

bool register_genstrin() {
  static bool registered = false;
  registered = reg_handler.add_program("GENSTRIN", "0.4b", LIBRARY_AUTHOR,
                                       "10 January 1999");
  return registered;
}

void append_hex_escape(std::string& text, unsigned char c) {
  static const char hex[] = "0123456789abcdef";
  text += "\\x";
  // High half first: 27 gives 1 and 11, written as "\x1b".
  text += hex[c >> 4];
  text += hex[c & 15];
}

std::string escape_controls(const std::string& text) {
  std::string shown;
  for (char c : text) {
    auto code = static_cast<unsigned char>(c);
    // The unsigned code keeps bytes from 128 up out of the first test, so UTF-8 letters pass
    // unchanged. A tab is shown as "\x09".
    if ((code < 32 && c != '\n') || code == 127) {
      append_hex_escape(shown, code);
    } else {
      shown += c;
    }
  }
  return shown;
}

std::string shell_quoted(const std::string& text) {
  std::string quoted = "'";
  // A single quote cannot stand inside single quotes, so the quoting is closed, an escaped quote
  // added and the quoting reopened: it's becomes 'it'\''s'.
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}
