#include "setup/setupconfig.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <new>
#include <string_view>

#include "lib/fileutil.h"
#include "lib/generr.h"
#include "lib/genmem.h"
#include "lib/genstrin.h"
#include "lib/genutil.h"
#include "platform/special_dirs.h"
#include "setup/setuperr.h"

// The codes first, then the object: both during static initialisation, in
// this order.
static STARTUP_TYPE setup_startup(register_setup_errors);
SETUP_TYPE setup_handler;

namespace {

// The title shown and used in file names when none is set.
constexpr char UNKNOWN_TITLE[] = "Unknown";

// Longest line of a configuration; the rest of a longer line is dropped.
constexpr unsigned CONFIG_LINE_LENGTH = 255;

void replace_text(char*& field, char* copy) {
  release_ptr(field);
  field = copy;
}

// An owned copy of a folder text that ends in a separator unless it is empty.
char* create_folder_text(const char* text) {
  if (text == nullptr) return nullptr;
  return create_ptr(terminated_path(text).c_str());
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
  void (SETUP_TYPE::*set)(const char*);
};

constexpr text_key text_keys[] = {
    {"apptitle", &SETUP_TYPE::set_app_title},
    {"author", &SETUP_TYPE::set_app_author},
    {"email", &SETUP_TYPE::set_app_email},
    {"website", &SETUP_TYPE::set_app_website},
    {"desc", &SETUP_TYPE::set_app_desc},
    {"installpath", &SETUP_TYPE::set_install_path},
    {"basepath", &SETUP_TYPE::set_base_path},
    {"exename", &SETUP_TYPE::set_exe_name},
};

// Applies one line; false when a "file" line was refused.
bool apply_line(SETUP_TYPE& setup, char* line) {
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

  if (std::strcmp(key, "file") == 0) return setup.add_file(value);
  for (const text_key& entry : text_keys) {
    if (std::strcmp(key, entry.key) == 0) {
      (setup.*entry.set)(value);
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
  if (!home_first && !has_drive(folder)) return folder;
  const std::string home = home_directory();
  if (home.empty()) return folder;
  std::string below = folder.substr(home_first ? 1 : 2);
  if (!home_first) std::replace(below.begin(), below.end(), '\\', '/');
  const std::size_t start = below.find_first_not_of('/');
  below = start == std::string::npos ? std::string() : below.substr(start);
  return terminated_path(home.c_str()) + below;
}

SETUPFILE_TYPE::~SETUPFILE_TYPE() { release_ptr(filename); }

SETUP_TYPE::SETUP_TYPE()
    : setup_log(nullptr),
      windows_dir(nullptr),
      system_dir(nullptr),
      install_path(nullptr),
      base_path(nullptr),
      exe_name(nullptr),
      app_title(nullptr),
      app_author(nullptr),
      app_email(nullptr),
      app_website(nullptr),
      app_desc(nullptr),
      files{},
      num_files(0),
      cur_file(-1) {
  std::string windows = windows_directory();
  if (!windows.empty()) windows_dir = create_folder_text(windows.c_str());
  std::string system = system_directory();
  if (!system.empty()) system_dir = create_folder_text(system.c_str());
  default_install_path_ = terminated_path(home_directory().c_str());
}

SETUP_TYPE::~SETUP_TYPE() {
  clear_config();
  // clear_config keeps the program name for a later configuration; at the
  // end nothing keeps it.
  replace_text(exe_name, nullptr);
  replace_text(windows_dir, nullptr);
  replace_text(system_dir, nullptr);
}

bool SETUP_TYPE::load_config(const char* filename) {
  std::FILE* stream = openfile(filename, "rt", false);
  if (stream == nullptr) return false;
  clear_config();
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
    if (!apply_line(*this, text.data())) {
      std::fclose(stream);
      return false;
    }
  }
  std::fclose(stream);
  return true;
}

bool SETUP_TYPE::add_file(const char* value) {
  if (num_files >= MAX_SETUP_FILES) {
    error_code = ERR_MAX_INDEX;
    return false;
  }
  std::string_view rest = value != nullptr ? value : "";
  std::string_view name = next_field(rest);
  if (name.empty() || leaves_its_folder(name)) {
    // Nothing of a configuration that names such a file gets installed.
    clear_files();
    error_code = SETUP_ERR_BAD_FILE_NAME;
    return false;
  }
  auto* entry = new (std::nothrow) SETUPFILE_TYPE;
  if (entry == nullptr) {
    error_code = ERR_NO_MEMORY;
    return false;
  }
  entry->filename = create_ptr(std::string(name).c_str());
  std::string_view word = next_field(rest);
  if (!word.empty()) entry->path_type = path_type_of(word);
  files[num_files++] = entry;
  return true;
}

void SETUP_TYPE::clear_files() {
  for (SETUPFILE_TYPE*& entry : files) {
    delete entry;
    entry = nullptr;
  }
  num_files = 0;
  cur_file = -1;
  free_at_check_.clear();
}

void SETUP_TYPE::clear_config() {
  replace_text(app_title, nullptr);
  replace_text(app_author, nullptr);
  replace_text(app_email, nullptr);
  replace_text(app_website, nullptr);
  replace_text(app_desc, nullptr);
  replace_text(install_path, nullptr);
  replace_text(base_path, nullptr);
  clear_files();
  close_setup_log();
  known_folders_.clear();
}

// The copy is made before the old text is freed, so a field may be set from
// itself.
void SETUP_TYPE::set_app_title(const char* text) { replace_text(app_title, create_ptr(text)); }
void SETUP_TYPE::set_app_author(const char* text) { replace_text(app_author, create_ptr(text)); }
void SETUP_TYPE::set_app_email(const char* text) { replace_text(app_email, create_ptr(text)); }
void SETUP_TYPE::set_app_website(const char* text) {
  replace_text(app_website, create_ptr(text));
}
void SETUP_TYPE::set_app_desc(const char* text) { replace_text(app_desc, create_ptr(text)); }
void SETUP_TYPE::set_exe_name(const char* text) { replace_text(exe_name, create_ptr(text)); }
void SETUP_TYPE::set_install_path(const char* text) {
  if (text == nullptr) {
    replace_text(install_path, nullptr);
    return;
  }
  replace_text(install_path, create_folder_text(native_folder(text).c_str()));
}
void SETUP_TYPE::set_base_path(const char* text) {
  replace_text(base_path, create_folder_text(text));
}

const char* SETUP_TYPE::get_app_title() const { return app_title ? app_title : UNKNOWN_TITLE; }
const char* SETUP_TYPE::get_app_email() const { return app_email ? app_email : "none"; }
const char* SETUP_TYPE::get_app_website() const { return app_website ? app_website : "none"; }
const char* SETUP_TYPE::get_app_desc() const {
  return app_desc ? app_desc : "No description supplied";
}
const char* SETUP_TYPE::get_install_path() const {
  // An empty "installpath =" names no folder: it counts as not set.
  return install_path && *install_path ? install_path : default_install_path_.c_str();
}
const char* SETUP_TYPE::get_base_path() const { return base_path ? base_path : "none"; }
const char* SETUP_TYPE::get_exe_name() const { return exe_name ? exe_name : ""; }

void SETUP_TYPE::set_package_folder(const std::string& folder) {
  package_folder_ = terminated_path(folder.c_str());
}

std::string SETUP_TYPE::package_file(const std::string& name) const {
  return package_folder_ + name;
}

std::string SETUP_TYPE::title_file_name() const {
  std::string name = get_app_title();
  // These would name no file of their own, or a hidden one.
  if (name.empty() || name == "." || name == "..") return UNKNOWN_TITLE;
  std::replace(name.begin(), name.end(), '/', '_');
  return name;
}
