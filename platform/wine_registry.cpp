// The reader of a Wine prefix's registry file, the same on every system but
// for the file's opening and reading (platform/registry_file.h).
#include "platform/registry.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <limits>
#include <streambuf>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "platform/dirs.h"
#include "platform/file_size.h"
#include "platform/registry_file.h"
#include "platform/wine_prefix.h"

namespace {

constexpr char HEADER[] = "WINE REGISTRY Version 2";

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Registry names compare without regard to case.
bool same_name(const std::string& first, const std::string& second) {
  if (first.size() != second.size()) return false;
  for (std::size_t i = 0; i < first.size(); ++i)
    if (lower(first[i]) != lower(second[i])) return false;
  return true;
}

bool starts_with_name(const std::string& text, const std::string& start) {
  return text.size() >= start.size() && same_name(text.substr(0, start.size()), start);
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// ---- Texts -----------------------------------------------------------------

void append_utf16(std::u16string& units, char32_t code) {
  if (code < 0x10000) {
    units += static_cast<char16_t>(code);
  } else {
    units += static_cast<char16_t>(0xd800 + ((code - 0x10000) >> 10));
    units += static_cast<char16_t>(0xdc00 + ((code - 0x10000) & 0x3ff));
  }
}

// The character of the UTF-8 sequence at pos, which moves past it; a byte
// that starts no valid sequence is U+FFFD on its own.
char32_t read_utf8(const std::string& text, std::size_t& pos) {
  const auto lead = static_cast<unsigned char>(text[pos++]);
  int follow = lead >= 0xf0 && lead < 0xf5 ? 3 : lead >= 0xe0 ? 2 : lead >= 0xc2 ? 1 : -1;
  if (lead >= 0xf5 || follow < 0 || pos + static_cast<std::size_t>(follow) > text.size())
    return 0xfffd;
  char32_t code = lead & (0x3f >> follow);
  for (int i = 0; i < follow; ++i) {
    const auto next = static_cast<unsigned char>(text[pos + static_cast<std::size_t>(i)]);
    if ((next & 0xc0) != 0x80) return 0xfffd;
    code = code << 6 | (next & 0x3f);
  }
  // Overlong forms and surrogates are no characters.
  static const char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
  if (code < smallest[follow] || code > 0x10ffff || (code >= 0xd800 && code < 0xe000))
    return 0xfffd;
  pos += static_cast<std::size_t>(follow);
  return code;
}

// Reads an escaped text from line at pos up to the unescaped character end,
// into UTF-16 code units as Wine keeps them: \xH to \xHHHH (hex), \0 to
// \777 (octal), \a \b \e \f \n \r \t \v, and a backslash before any other
// character for that character. Bytes above 127 are read as UTF-8, as Wine
// reads them. pos ends after end; false when the text does not end.
bool read_text(const std::string& line, std::size_t& pos, char end, std::u16string& units) {
  static const char controls[] = "a\ab\be\x1b" "f\fn\nr\rt\tv\v";
  while (pos < line.size()) {
    char c = line[pos];
    if (static_cast<unsigned char>(c) >= 0x80) {
      append_utf16(units, read_utf8(line, pos));
      continue;
    }
    ++pos;
    if (c == end) return true;
    if (c != '\\' || pos == line.size()) {
      units += static_cast<char16_t>(c);
      continue;
    }
    if (static_cast<unsigned char>(line[pos]) >= 0x80) continue;  // the character itself
    char escape = line[pos++];
    if (escape == 'x' && pos < line.size() && hex_digit(line[pos]) >= 0) {
      unsigned unit = 0;
      for (int digits = 0; digits < 4 && pos < line.size() && hex_digit(line[pos]) >= 0; ++digits)
        unit = unit * 16 + static_cast<unsigned>(hex_digit(line[pos++]));
      units += static_cast<char16_t>(unit);
    } else if (escape >= '0' && escape <= '7') {
      unsigned unit = static_cast<unsigned>(escape - '0');
      for (int digits = 1; digits < 3 && pos < line.size() && line[pos] >= '0' && line[pos] <= '7';
           ++digits)
        unit = unit * 8 + static_cast<unsigned>(line[pos++] - '0');
      units += static_cast<char16_t>(unit);
    } else if (const char* control = escape != '\0' ? std::strchr(controls, escape) : nullptr;
               control != nullptr && (control - controls) % 2 == 0) {
      units += static_cast<char16_t>(static_cast<unsigned char>(control[1]));
    } else {
      units += static_cast<char16_t>(escape);
    }
  }
  return false;
}

void append_utf8(std::string& text, char32_t code) {
  if (code < 0x80) {
    text += static_cast<char>(code);
  } else if (code < 0x800) {
    text += static_cast<char>(0xc0 | (code >> 6));
    text += static_cast<char>(0x80 | (code & 0x3f));
  } else if (code < 0x10000) {
    text += static_cast<char>(0xe0 | (code >> 12));
    text += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
    text += static_cast<char>(0x80 | (code & 0x3f));
  } else {
    text += static_cast<char>(0xf0 | (code >> 18));
    text += static_cast<char>(0x80 | ((code >> 12) & 0x3f));
    text += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
    text += static_cast<char>(0x80 | (code & 0x3f));
  }
}

// UTF-16 as UTF-8; a surrogate without its partner becomes U+FFFD.
std::string utf8_of(const std::u16string& units) {
  std::string text;
  for (std::size_t i = 0; i < units.size(); ++i) {
    char32_t unit = units[i];
    if (unit >= 0xd800 && unit < 0xdc00 && i + 1 < units.size() && units[i + 1] >= 0xdc00 &&
        units[i + 1] < 0xe000) {
      append_utf8(text, 0x10000 + ((unit - 0xd800) << 10) + (units[++i] - 0xdc00));
    } else if (unit >= 0xd800 && unit < 0xe000) {
      append_utf8(text, 0xfffd);
    } else {
      append_utf8(text, unit);
    }
  }
  return text;
}

// Stored bytes of a text type, UTF-16 little-endian; an odd last byte is
// no character and is dropped.
std::u16string units_of(const std::string& bytes) {
  std::u16string units;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
    units += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                   static_cast<unsigned char>(bytes[i + 1]) << 8);
  return units;
}

bool is_text_type(std::uint32_t type) {
  return type == REGISTRY_SZ || type == REGISTRY_EXPAND_SZ || type == REGISTRY_MULTI_SZ;
}

// ---- Raw bytes ---------------------------------------------------------------

// A registry name as Wine writes it into the file: backslashes doubled, a
// bracket with a backslash before it. Empty for a name with a character
// that Wine may write in other ways (controls, beyond ASCII), which then
// stands for any name.
std::string written_name(std::string_view name) {
  std::string written;
  for (char c : name) {
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) return "";
    if (c == '\\' || c == '[' || c == ']') written += '\\';
    written += c;
  }
  return written;
}

// The written names of the keys wanted, leaving out the empty ones.
std::vector<std::string> written_names(const std::string* wanted, std::size_t count) {
  std::vector<std::string> written;
  for (std::size_t i = 0; i < count; ++i)
    if (!wanted[i].empty()) written.push_back(written_name(wanted[i]));
  return written;
}

// Whether the raw text at data starts with written, in any case.
bool starts_as(const char* data, std::size_t size, const std::string& written) {
  if (size < written.size()) return false;
  for (std::size_t i = 0; i < written.size(); ++i)
    if (lower(data[i]) != lower(written[i])) return false;
  return true;
}

// How rarely a byte of a name is met in a registry file, for choosing the
// bytes a search compares first: hex digits, backslashes and punctuation
// fill every file; letters by how rare they are in English words.
int rarity(char c) {
  static const char LETTERS_COMMON_FIRST[] = "etaoinsrhldcumfpgwybvkxjqz";
  const char letter = lower(c);
  if ((letter >= 'a' && letter <= 'f') || letter < 'a' || letter > 'z') return 0;
  return 1 + static_cast<int>(std::strchr(LETTERS_COMMON_FIRST, letter) - LETTERS_COMMON_FIRST);
}

// A written name with the two places whose bytes a search compares first.
struct search_name {
  std::string written;
  std::size_t first = 0, second = 0;
};

search_name search_name_of(const std::string& written) {
  search_name name{written, 0, written.size() - 1};
  for (std::size_t at = 0; at < written.size(); ++at)
    if (rarity(written[at]) > rarity(written[name.first])) name.first = at;
  name.second = name.first == 0 ? written.size() - 1 : 0;
  for (std::size_t at = 0; at < written.size(); ++at)
    if (at != name.first && rarity(written[at]) > rarity(written[name.second])) name.second = at;
  return name;
}

// Whether data holds one of the written names, in any case. Each 16 bytes
// are compared at once with two rare bytes of every name (ASCII letters
// folded by setting their 0x20 bit), so that the bytes are passed over about
// as fast as they are read; only where both match is the name compared
// whole.
bool holds_any(const char* data, std::size_t size, const std::vector<std::string>& written) {
  std::vector<search_name> names;
  std::size_t longest = 0;
  for (const std::string& name : written) {
    if (name.empty()) return true;
    names.push_back(search_name_of(name));
    longest = std::max(longest, name.size());
  }
  std::size_t at = 0;
#ifdef __SSE2__
  struct compared {
    __m128i one, two;
    std::size_t first, second;
  };
  std::vector<compared> bytes;
  for (const search_name& name : names)
    bytes.push_back({_mm_set1_epi8(static_cast<char>(name.written[name.first] | 0x20)),
                     _mm_set1_epi8(static_cast<char>(name.written[name.second] | 0x20)), name.first,
                     name.second});
  const __m128i fold = _mm_set1_epi8(0x20);
  auto folded = [&](std::size_t from) {
    return _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + from)), fold);
  };
  for (; at + longest + 16 <= size; at += 16) {
    for (std::size_t k = 0; k < bytes.size(); ++k) {
      auto both = static_cast<unsigned>(_mm_movemask_epi8(
          _mm_and_si128(_mm_cmpeq_epi8(folded(at + bytes[k].first), bytes[k].one),
                        _mm_cmpeq_epi8(folded(at + bytes[k].second), bytes[k].two))));
      for (; both != 0; both &= both - 1)
        if (starts_as(data + at + static_cast<unsigned>(__builtin_ctz(both)), names[k].written.size(),
                      names[k].written))
          return true;
    }
  }
#endif
  for (; at < size; ++at)
    for (const search_name& name : names)
      if (starts_as(data + at, size - at, name.written)) return true;
  return false;
}

// A key line "[name] stamp" whose raw bytes show that it names none of
// the keys wanted nor any key below them, so that its name need not be
// read: the bytes after '[' start as none of the written names.
bool names_none_of(const std::string& line, const std::vector<std::string>& written) {
  for (const std::string& name : written)
    if (name.empty() || starts_as(line.data() + 1, line.size() - 1, name)) return false;
  return true;
}

// Whether a line is a key line: '[' and a name that ends in an unescaped
// ']'. Read as key_name reads it, without making the name.
bool is_key_line(const std::string& line) {
  if (line.empty() || line[0] != '[') return false;
  for (std::size_t pos = 1; pos < line.size(); ++pos) {
    if (line[pos] == '\\') ++pos;
    else if (line[pos] == ']') return true;
  }
  return false;
}

// The bytes of a file in memory, read through an istream.
class memory_stream_buffer : public std::streambuf {
 public:
  explicit memory_stream_buffer(std::string_view text) {
    char* start = const_cast<char*>(text.data());
    setg(start, start, start + text.size());
  }
};

// ---- Values ----------------------------------------------------------------

// Reads a number in hex from text at pos, at most max_digits digits.
bool read_hex(const std::string& text, std::size_t& pos, int max_digits, std::uint32_t& number) {
  number = 0;
  int digits = 0;
  while (digits < max_digits && pos < text.size() && hex_digit(text[pos]) >= 0) {
    number = number * 16 + static_cast<std::uint32_t>(hex_digit(text[pos++]));
    ++digits;
  }
  return digits > 0;
}

void skip_blanks(const std::string& text, std::size_t& pos) {
  while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
}

// Reads the lines of a registry file one at a time, dropping a CR before the
// line end.
class line_reader {
 public:
  explicit line_reader(std::istream& in) : in_(in) {}
  bool next(std::string& line) {
    if (!std::getline(in_, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
  }
  // Passes over the rest of a line without keeping it.
  void skip() { in_.ignore(std::numeric_limits<std::streamsize>::max(), '\n'); }
  int peek() { return in_.peek(); }

 private:
  std::istream& in_;
};

// Comma-separated bytes in hex; a backslash at the end of a line goes on on
// the next line, after its indent.
bool read_hex_bytes(std::string line, std::size_t pos, line_reader& lines, std::string& bytes) {
  for (;;) {
    skip_blanks(line, pos);
    if (pos == line.size()) return true;
    if (line[pos] == '\\' && pos + 1 == line.size()) {
      if (!lines.next(line)) return false;
      pos = 0;
      continue;
    }
    std::uint32_t byte = 0;
    if (!read_hex(line, pos, 2, byte)) return false;
    bytes += static_cast<char>(byte);
    skip_blanks(line, pos);
    if (pos < line.size() && line[pos] == ',') ++pos;
    else if (pos < line.size() && line[pos] != '\\') return false;
  }
}

// The data of a value line after its '=': "text", str(N):"text",
// dword:HHHHHHHH, hex:... or hex(N):.... Texts are kept as UTF-16 bytes,
// as the registry stores them. False for a form it is none of.
bool read_data(const std::string& line, std::size_t pos, line_reader& lines, std::uint32_t& type,
               std::string& data) {
  const std::string rest = line.substr(pos);
  std::uint32_t number = 0;
  if (rest.compare(0, 1, "\"") == 0 || rest.compare(0, 4, "str(") == 0) {
    type = REGISTRY_SZ;
    if (rest[0] == 's') {
      pos += 4;
      if (!read_hex(line, pos, 8, type) || line.compare(pos, 3, "):\"") != 0) return false;
      pos += 2;
    }
    std::u16string units;
    ++pos;
    if (!read_text(line, pos, '"', units)) return false;
    units += u'\0';  // the file leaves out the stored terminator
    for (char16_t unit : units) {
      data += static_cast<char>(unit & 0xff);
      data += static_cast<char>(unit >> 8);
    }
    return true;
  }
  if (rest.compare(0, 6, "dword:") == 0) {
    pos += 6;
    if (!read_hex(line, pos, 8, number) || pos != line.size()) return false;
    type = REGISTRY_DWORD;
    for (int shift = 0; shift < 32; shift += 8) data += static_cast<char>(number >> shift & 0xff);
    return true;
  }
  if (rest.compare(0, 4, "hex:") == 0) {
    type = REGISTRY_BINARY;
    return read_hex_bytes(line, pos + 4, lines, data);
  }
  if (rest.compare(0, 4, "hex(") == 0) {
    pos += 4;
    if (!read_hex(line, pos, 8, type) || line.compare(pos, 2, "):") != 0) return false;
    return read_hex_bytes(line, pos + 2, lines, data);
  }
  return false;
}

// The name of a key line "[Name\\Of\\Key] stamp", unescaped, with single
// backslashes; false when the line is no key line.
bool key_name(const std::string& line, std::string& name) {
  if (line.empty() || line[0] != '[') return false;
  std::size_t pos = 1;
  std::u16string units;
  if (!read_text(line, pos, ']', units)) return false;
  name = utf8_of(units);
  return true;
}

// The key of a 32-bit program on a 64-bit prefix, or empty for a key
// outside Software.
std::string wow64_name(const std::string& subkey) {
  const std::string software = "Software\\";
  if (!starts_with_name(subkey, software)) return "";
  return subkey.substr(0, software.size()) + "Wow6432Node\\" + subkey.substr(software.size());
}

}  // namespace

registry_status registry_key::open_machine_key(const std::string& prefix, const char* subkey) {
  close();
  machine_registry registry;
  registry_status loaded = registry.load(prefix);
  return loaded == registry_status::ok ? registry.open_key(subkey, *this) : loaded;
}

registry_status machine_subkey_names(const std::string& prefix, const char* key,
                                     std::vector<std::string>& names) {
  names.clear();
  machine_registry registry;
  registry_status loaded = registry.load(prefix);
  return loaded == registry_status::ok ? registry.subkey_names(key, names) : loaded;
}

registry_status subkey_names_in(std::istream& registry_file, const char* key,
                                std::vector<std::string>& names) {
  names.clear();
  if (key == nullptr) return registry_status::no_key;
  line_reader lines(registry_file);
  std::string line;
  if (!lines.next(line) || line != HEADER) return registry_status::no_key;
  const std::string keys[2] = {key, wow64_name(key)};
  const std::vector<std::string> written = written_names(keys, 2);
  bool found = false;
  for (;;) {
    // Only key lines name keys; values and the rest are passed over.
    int first = lines.peek();
    if (first == std::char_traits<char>::eof()) break;
    if (first != '[') {
      lines.skip();
      continue;
    }
    if (!lines.next(line)) break;
    std::string name;
    if (names_none_of(line, written) || !key_name(line, name)) continue;
    for (const std::string& parent : keys) {
      if (parent.empty()) continue;
      if (same_name(name, parent)) found = true;
      const std::string start = parent + "\\";
      if (!starts_with_name(name, start)) continue;
      found = true;
      const std::string below = name.substr(start.size());
      const std::string child = below.substr(0, below.find('\\'));
      bool known = child.empty();
      for (const std::string& old : names) known = known || same_name(old, child);
      if (!known) names.push_back(child);
    }
  }
  return found ? registry_status::ok : registry_status::no_key;
}

registry_status registry_key::open_in(std::istream& registry_file, const char* subkey) {
  close();
  if (subkey == nullptr) return registry_status::no_key;
  line_reader lines(registry_file);
  std::string line;
  if (!lines.next(line) || line != HEADER) return registry_status::no_key;

  // The names looked for: the key itself and its 32-bit form. The game is a
  // 32-bit program: on a 64-bit prefix it reads the Wow6432Node copy, which
  // is where its installer wrote. The plain key may stand there all the
  // same, as the parent of other keys or with other values, so each value
  // is taken from the plain key where it has it and from the 32-bit copy
  // otherwise.
  const std::string wanted[2] = {subkey, wow64_name(subkey)};
  const std::vector<std::string> written = written_names(wanted, 2);
  bool found[2] = {false, false};
  bool done[2] = {false, wanted[1].empty()};  // each key is read once, in full
  std::vector<value> values[2];
  int in_key = -1;  // which of the two the lines being read belong to
  auto end_key = [&] {
    if (in_key >= 0) done[in_key] = true;
    in_key = -1;
    return done[0] && done[1];
  };

  for (;;) {
    // Only the lines of a wanted key are kept; the others are passed over.
    int first = lines.peek();
    if (first == std::char_traits<char>::eof()) break;
    if (first != '[' && in_key < 0) {
      lines.skip();
      continue;
    }
    if (!lines.next(line)) break;
    // Most key lines name other keys, which their raw bytes show.
    if (!line.empty() && line[0] == '[' && names_none_of(line, written) && is_key_line(line)) {
      if (end_key()) break;
      continue;
    }
    std::string name;
    if (key_name(line, name)) {
      if (end_key()) break;
      for (int i = 0; i < 2; ++i) {
        if (wanted[i].empty()) continue;
        if (same_name(name, wanted[i])) {
          if (done[i]) continue;
          found[i] = true;
          in_key = i;
        } else if (starts_with_name(name, wanted[i] + "\\")) {
          // Wine leaves out a key that holds only subkeys; it still exists.
          found[i] = true;
        }
      }
      continue;
    }
    if (line.empty()) {
      if (end_key()) break;
      continue;
    }
    if (in_key < 0 || line[0] == '#' || line[0] == ';') continue;

    // "Name"=data or @=data; a line that is neither is passed over.
    value entry;
    std::size_t pos = 1;
    std::u16string units;
    if (line[0] == '@') {
      entry.name.clear();
    } else if (line[0] == '"' && read_text(line, pos, '"', units)) {
      entry.name = utf8_of(units);
    } else {
      continue;
    }
    if (pos >= line.size() || line[pos] != '=') continue;
    if (!read_data(line, pos + 1, lines, entry.type, entry.data)) continue;
    if (is_text_type(entry.type)) entry.data = utf8_of(units_of(entry.data));
    std::vector<value>& into = values[in_key];
    bool replaced = false;
    for (value& old : into)
      if (same_name(old.name, entry.name)) {
        old = entry;
        replaced = true;
      }
    if (!replaced) into.push_back(entry);
  }

  if (!found[0] && !found[1]) return registry_status::no_key;
  values_ = std::move(values[0]);
  for (value& entry : values[1]) {
    bool shadowed = false;
    for (const value& plain : values_) shadowed = shadowed || same_name(plain.name, entry.name);
    if (!shadowed) values_.push_back(std::move(entry));
  }
  open_ = true;
  return registry_status::ok;
}

registry_status machine_registry::load(const std::string& prefix,
                                       const std::vector<std::string>& key_parts) {
  size_ = 0;
  std::vector<std::string> written;
  std::size_t longest = 0;
  for (const std::string& part : key_parts) {
    written.push_back(written_name(part));
    longest = std::max(longest, written.back().size());
  }
  mentioned_ = key_parts.empty();
  if (prefix.empty() || !is_directory(prefix.c_str())) return registry_status::no_prefix;
  // Not waiting for a writer: a pipe in the registry's place is no file.
  const std::string path = prefix + "/system.reg";
  long long file_size = 0;
  const native_file file = open_registry_file(path, file_size);
  if (!file.valid()) return registry_status::no_key;
  bool read_whole = true;
  // Read once, in pieces, each searched for the names as it comes; the size
  // is where the buffer starts, and a file that grows meanwhile is read to
  // its end all the same.
  constexpr std::size_t PIECE = 1 << 17;
  if (buffer_.size() < static_cast<std::size_t>(file_size) + PIECE)
    buffer_.resize(static_cast<std::size_t>(file_size) + PIECE);
  while (read_whole) {
    if (buffer_.size() < size_ + PIECE) buffer_.resize(size_ + PIECE);
    const long long got = read_registry_file(file, buffer_.data() + size_, PIECE);
    if (got == 0) break;
    if (got < 0) {
      read_whole = errno == EINTR;
      continue;
    }
    // A name may begin in the piece before.
    const std::size_t from = size_ > longest ? size_ - longest : 0;
    size_ += static_cast<std::size_t>(got);
    if (!mentioned_) mentioned_ = holds_any(buffer_.data() + from, size_ - from, written);
  }
  close_registry_file(file);
  if (!read_whole) size_ = 0;
  return read_whole ? registry_status::ok : registry_status::no_key;
}

void machine_registry::load_text(std::string_view text) {
  buffer_.assign(text.begin(), text.end());
  size_ = text.size();
  mentioned_ = true;
}

registry_status machine_registry::open_key(const char* subkey, registry_key& key) const {
  memory_stream_buffer bytes(text());
  std::istream in(&bytes);
  return key.open_in(in, subkey);
}

registry_status machine_registry::subkey_names(const char* key, std::vector<std::string>& names) const {
  memory_stream_buffer bytes(text());
  std::istream in(&bytes);
  return subkey_names_in(in, key, names);
}

registry_status registry_key::query_held_value(const char* name, std::uint32_t* type,
                                               unsigned char* data, std::uint32_t* size) const {
  const std::string wanted = name != nullptr ? name : "";
  for (const value& entry : values_) {
    if (!same_name(entry.name, wanted)) continue;
    if (type != nullptr) *type = entry.type;
    const auto needed = static_cast<std::uint32_t>(entry.data.size());
    const std::uint32_t room = size != nullptr ? *size : 0;
    if (size != nullptr) *size = needed;
    if (data == nullptr) return registry_status::ok;
    if (needed > room) return registry_status::more_data;
    std::memcpy(data, entry.data.data(), needed);
    return registry_status::ok;
  }
  return registry_status::no_value;
}
