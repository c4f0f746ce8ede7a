#include "setup/engine/setup_config.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "lib/fileutil.h"
#include "lib/generr.h"
#include "lib/genstrin.h"
#include "platform/special_dirs.h"
#include "setup/engine/setup_errors.h"
#include "setup/engine/system_folders.h"

namespace {

// The title shown and used in file names when none is set.
constexpr char UNKNOWN_TITLE[] = "Unknown";

// Longest line of a configuration; the rest of a longer line is dropped.
constexpr unsigned CONFIG_LINE_LENGTH = 255;

// A folder text that ends in a separator unless it is empty; absent stays
// absent.
std::optional<std::string> folder_text(const char* text) {
  if (text == nullptr) return std::nullopt;
  return terminated_path(text);
}

std::optional<std::string> text_of(const char* text) {
  if (text == nullptr) return std::nullopt;
  return std::string(text);
}

void lower_ascii(char* text) {
  for (; *text != '\0'; ++text) {
    if (*text >= 'A' && *text <= 'Z') *text = static_cast<char>(*text - 'A' + 'a');
  }
}

constexpr const char* UTF8_BYTE_ORDER_MARK = "\xef\xbb\xbf";

// Reads one line of at most CONFIG_LINE_LENGTH characters into line (one
// byte more) and drops the rest of a longer line; a line of exactly that
// length keeps the next one. A configuration written on Windows ends its
// lines with CR LF; the CR is not part of the line. cut tells whether the
// line was longer. False once the input is at its end, or cannot be read.
bool read_config_line(std::FILE* stream, char* line, bool& cut) {
  bool ended_at_limit = false;
  int result = read_eol(stream, line, CONFIG_LINE_LENGTH, ended_at_limit);
  cut = result == READ_TOO_LONG && !ended_at_limit;
  if (cut) result = read_eol(stream, nullptr, 0);
  std::size_t length = std::strlen(line);
  if (length > 0 && line[length - 1] == '\r') line[length - 1] = '\0';
  return result != READ_EOF;
}

// The length of the UTF-8 sequence that lead begins; 0 for a byte that
// begins none.
std::size_t sequence_length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xc2 && lead <= 0xdf) return 2;
  if (lead >= 0xe0 && lead <= 0xef) return 3;
  if (lead >= 0xf0 && lead <= 0xf4) return 4;
  return 0;
}

// True when text is UTF-8, a last letter cut short by the line's end
// allowed; whole is then the length up to that letter.
bool is_utf8(const std::string& text, std::size_t& whole) {
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t length = sequence_length(static_cast<unsigned char>(text[at]));
    if (length == 0) return false;
    std::size_t inside = 1;
    while (inside < length && at + inside < text.size()) {
      const unsigned char next = static_cast<unsigned char>(text[at + inside]);
      if ((next & 0xc0) != 0x80) return false;
      // No letter written longer than it needs, no surrogate, nothing past
      // U+10FFFF.
      if (inside == 1) {
        const unsigned char lead = static_cast<unsigned char>(text[at]);
        if ((lead == 0xe0 && next < 0xa0) || (lead == 0xed && next > 0x9f) ||
            (lead == 0xf0 && next < 0x90) || (lead == 0xf4 && next > 0x8f))
          return false;
      }
      ++inside;
    }
    if (inside < length) break;  // the text ends inside the letter
    at += length;
  }
  whole = at;
  return true;
}

// The letters 0x80 to 0x9f of Windows-1252; the five it leaves free keep
// their own code points, as Windows reads them.
constexpr char16_t WINDOWS_1252_HIGH[32] = {
    0x20ac, 0x0081, 0x201a, 0x0192, 0x201e, 0x2026, 0x2020, 0x2021, 0x02c6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008d, 0x017d, 0x008f, 0x0090, 0x2018, 0x2019, 0x201c, 0x201d, 0x2022,
    0x2013, 0x2014, 0x02dc, 0x2122, 0x0161, 0x203a, 0x0153, 0x009d, 0x017e, 0x0178};

std::string utf8_from_windows_1252(const std::string& text) {
  std::string converted;
  for (char byte : text) {
    const unsigned char code = static_cast<unsigned char>(byte);
    const unsigned point = code >= 0x80 && code < 0xa0 ? WINDOWS_1252_HIGH[code - 0x80] : code;
    if (point < 0x80) {
      converted += static_cast<char>(point);
    } else if (point < 0x800) {
      converted += static_cast<char>(0xc0 | (point >> 6));
      converted += static_cast<char>(0x80 | (point & 0x3f));
    } else {
      converted += static_cast<char>(0xe0 | (point >> 12));
      converted += static_cast<char>(0x80 | ((point >> 6) & 0x3f));
      converted += static_cast<char>(0x80 | (point & 0x3f));
    }
  }
  return converted;
}

// A line as this system's texts are kept, in UTF-8: one that is UTF-8
// already stays, a line cut short losing the letter the cut fell into; any
// other line was written on Windows and is read as Windows-1252.
std::string utf8_line(const char* line, bool cut) {
  std::string text = line;
  std::size_t whole = 0;
  if (is_utf8(text, whole) && (whole == text.size() || cut)) {
    text.resize(whole);
    return text;
  }
  return utf8_from_windows_1252(text);
}

// The next field of a value split at commas as strtok splits it: empty
// fields are skipped, blanks are kept. Empty when no field is left.
std::string_view next_field(std::string_view& rest) {
  std::size_t start = rest.find_first_not_of(',');
  if (start == std::string_view::npos) {
    rest = {};
    return {};
  }
  rest.remove_prefix(start);
  std::size_t end = std::min(rest.find(','), rest.size());
  std::string_view field = rest.substr(0, end);
  rest.remove_prefix(end);
  return field;
}

// True when the name is absolute (a separator or a drive first) or a
// component of it, split at either separator, is "..": such a file would be
// read from outside the current folder and land outside its destination.
bool leaves_its_folder(std::string_view name) {
  if (name.front() == '/' || name.front() == '\\') return true;
  if (name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':')
    return true;
  while (!name.empty()) {
    std::size_t end = std::min(name.find_first_of("/\\"), name.size());
    if (name.substr(0, end) == "..") return true;
    name.remove_prefix(std::min(end + 1, name.size()));
  }
  return false;
}

std::int32_t path_type_of(std::string_view word) {
  std::string lower(word);
  lower_ascii(lower.data());
  if (lower == "default_path" || lower == "app_path") return PATH_INSTALL;
  if (lower == "window_path" || lower == "windows_path" || lower == "win_path")
    return PATH_WINDOWS;
  if (lower == "winsys_path") return PATH_WINSYS;
  return PATH_INSTALL;
}

struct text_key {
  const char* key;
  void (setup_config::*set)(const char*);
};

constexpr text_key text_keys[] = {
    {"apptitle", &setup_config::set_app_title},
    {"author", &setup_config::set_app_author},
    {"email", &setup_config::set_app_email},
    {"website", &setup_config::set_app_website},
    {"desc", &setup_config::set_app_desc},
    {"installpath", &setup_config::set_install_path},
    {"basepath", &setup_config::set_base_path},
    {"exename", &setup_config::set_exe_name},
};

// Applies one line; false when a "file" line was refused.
bool apply_line(setup_config& config, char* line) {
  char* comment = std::strchr(line, ';');
  if (comment != nullptr) *comment = '\0';
  trim_right(line);
  char* text = skip_whitespace(line);
  char* equals = std::strchr(text, '=');
  if (equals == nullptr) return true;
  *equals = '\0';
  char* key = text;
  lower_ascii(key);
  trim_right(key);
  char* value = skip_whitespace(equals + 1);

  if (std::strcmp(key, "file") == 0) return add_file(config, value);
  for (const text_key& entry : text_keys) {
    if (std::strcmp(key, entry.key) == 0) {
      (config.*entry.set)(value);
      break;
    }
  }
  return true;
}

bool has_drive(const std::string& folder) {
  return folder.size() >= 2 && std::isalpha(static_cast<unsigned char>(folder[0])) &&
         folder[1] == ':';
}

}  // namespace

std::string native_folder(const std::string& folder) {
  const bool home_first = !folder.empty() && folder[0] == '~' && (folder.size() == 1 || folder[1] == '/');
  if (!home_first) return has_drive(folder) ? folder_with_drive(folder) : folder;
  const std::string home = home_directory();
  if (home.empty()) return folder;
  std::string below = folder.substr(1);
  const std::size_t start = below.find_first_not_of('/');
  below = start == std::string::npos ? std::string() : below.substr(start);
  return terminated_path(home.c_str()) + below;
}

bool load_config(const char* filename, setup_config& config) {
  std::FILE* stream = openfile(filename, "rt", false);
  if (stream == nullptr) return false;
  config.clear();
  char line[CONFIG_LINE_LENGTH + 1];
  // The end of the input, or a read error, ends the loop; a last line
  // without a line end still counts.
  for (bool more = true, first = true; more; first = false) {
    bool cut = false;
    more = read_config_line(stream, line, cut);
    if (std::ferror(stream)) {
      std::fclose(stream);
      error_code = ERR_READ_FILE;
      return false;
    }
    // Windows editors begin a UTF-8 file with a byte order mark, which is
    // no part of the first key.
    const bool marked = first && std::strncmp(line, UTF8_BYTE_ORDER_MARK, 3) == 0;
    std::string text = utf8_line(marked ? line + 3 : line, cut);
    if (!apply_line(config, text.data())) {
      std::fclose(stream);
      return false;
    }
  }
  std::fclose(stream);
  return true;
}

bool add_file(setup_config& config, const char* value) {
  if (config.files.size() >= static_cast<std::size_t>(MAX_SETUP_FILES)) {
    error_code = ERR_MAX_INDEX;
    return false;
  }
  std::string_view rest = value != nullptr ? value : "";
  std::string_view name = next_field(rest);
  if (name.empty() || leaves_its_folder(name)) {
    // Nothing of a configuration that names such a file gets installed.
    config.files.clear();
    error_code = SETUP_ERR_BAD_FILE_NAME;
    return false;
  }
  SETUPFILE_TYPE entry;
  entry.filename = std::string(name);
  std::string_view word = next_field(rest);
  if (!word.empty()) entry.path_type = path_type_of(word);
  config.files.push_back(std::move(entry));
  return true;
}

void setup_config::clear() {
  app_title.reset();
  app_author.reset();
  app_email.reset();
  app_website.reset();
  app_desc.reset();
  install_path.reset();
  base_path.reset();
  files.clear();
}

void setup_config::set_app_title(const char* text) { app_title = text_of(text); }
void setup_config::set_app_author(const char* text) { app_author = text_of(text); }
void setup_config::set_app_email(const char* text) { app_email = text_of(text); }
void setup_config::set_app_website(const char* text) { app_website = text_of(text); }
void setup_config::set_app_desc(const char* text) { app_desc = text_of(text); }
void setup_config::set_exe_name(const char* text) { exe_name = text_of(text); }
void setup_config::set_install_path(const char* text) {
  install_path = text == nullptr ? std::nullopt : folder_text(native_folder(text).c_str());
}
void setup_config::set_base_path(const char* text) { base_path = folder_text(text); }

const char* setup_config::get_app_title() const {
  return app_title ? app_title->c_str() : UNKNOWN_TITLE;
}
const char* setup_config::get_app_email() const { return app_email ? app_email->c_str() : "none"; }
const char* setup_config::get_app_website() const {
  return app_website ? app_website->c_str() : "none";
}
const char* setup_config::get_app_desc() const {
  return app_desc ? app_desc->c_str() : "No description supplied";
}
const char* setup_config::get_install_path() const {
  // An empty "installpath =" names no folder: it counts as not set.
  return install_path && !install_path->empty() ? install_path->c_str()
                                                : default_install_path.c_str();
}
const char* setup_config::get_base_path() const { return base_path ? base_path->c_str() : "none"; }
const char* setup_config::get_exe_name() const { return exe_name ? exe_name->c_str() : ""; }

std::string setup_config::home_install_path() { return default_install_directory(); }

void setup_config::set_package_folder(const std::string& folder) {
  package_folder = terminated_path(folder.c_str());
}

std::string setup_config::package_file(const std::string& name) const {
  return package_folder + name;
}

std::string setup_config::title_file_name() const {
  std::string name = get_app_title();
  // These would name no file of their own, or a hidden one.
  if (name.empty() || name == "." || name == "..") return UNKNOWN_TITLE;
  std::replace(name.begin(), name.end(), '/', '_');
  return name;
}
