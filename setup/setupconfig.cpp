#include "setup/setupconfig.h"

#include <algorithm>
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

// Longest line of a configuration; the rest of a longer line is dropped.
constexpr unsigned CONFIG_LINE_LENGTH = 255;

void replace_text(char*& field, char* copy) {
  release_ptr(field);
  field = copy;
}

// An owned copy of a folder text that ends in a separator unless it is empty.
char* create_folder_text(const char* text) {
  if (text == nullptr) return nullptr;
  unsigned size = static_cast<unsigned>(std::strlen(text) + 2);
  return copy_path(create_ptr(size), text, size);
}

void lower_ascii(char* text) {
  for (; *text != '\0'; ++text) {
    if (*text >= 'A' && *text <= 'Z') *text = static_cast<char>(*text - 'A' + 'a');
  }
}

// read_eol reports its limit also when the line end came right after the
// last stored character; the character it consumed beyond the limit tells
// whether the line really went on. A CR LF end counts as a line end.
bool line_ended_at_limit(std::FILE* stream) {
  if (std::fseek(stream, -1, SEEK_CUR) != 0) return false;
  int consumed = std::fgetc(stream);
  if (consumed == '\n') return true;
  if (consumed != '\r') return false;
  int next = std::fgetc(stream);
  if (next == '\n') return true;
  if (next != EOF) std::ungetc(next, stream);
  return false;
}

// Reads one line of at most CONFIG_LINE_LENGTH characters into line (one
// byte more) and drops the rest of a longer line. A configuration written on
// Windows ends its lines with CR LF; the CR is not part of the line.
void read_config_line(std::FILE* stream, char* line) {
  if (read_eol(stream, line, CONFIG_LINE_LENGTH) == READ_TOO_LONG &&
      !line_ended_at_limit(stream)) {
    read_eol(stream, nullptr, 0);
  }
  std::size_t length = std::strlen(line);
  if (length > 0 && line[length - 1] == '\r') line[length - 1] = '\0';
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

// True when a component of the name, split at either separator, is "..":
// such a copy would land outside its destination folder.
bool climbs_out(std::string_view name) {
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

}  // namespace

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
  while (!std::feof(stream)) {
    read_config_line(stream, line);
    if (!apply_line(*this, line)) {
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
  if (name.empty() || climbs_out(name)) {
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
  replace_text(install_path, create_folder_text(text));
}
void SETUP_TYPE::set_base_path(const char* text) {
  replace_text(base_path, create_folder_text(text));
}

const char* SETUP_TYPE::get_app_title() const { return app_title ? app_title : "Unknown"; }
const char* SETUP_TYPE::get_app_email() const { return app_email ? app_email : "none"; }
const char* SETUP_TYPE::get_app_website() const { return app_website ? app_website : "none"; }
const char* SETUP_TYPE::get_app_desc() const {
  return app_desc ? app_desc : "No description supplied";
}
const char* SETUP_TYPE::get_install_path() const { return install_path ? install_path : "c:\\"; }
const char* SETUP_TYPE::get_base_path() const { return base_path ? base_path : "none"; }
const char* SETUP_TYPE::get_exe_name() const { return exe_name ? exe_name : ""; }
