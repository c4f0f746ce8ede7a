// Loads any input as a setup configuration and checks what load_config made
// of it against a reading of the same lines written here from the file's
// rules alone, in plain string operations: lines end at a line feed, keep
// their first 255 characters (a line of exactly 255 keeps the next line),
// lose one CR at their end, a comment from the first ';' and the blanks and
// tabs around them; a line without '=' says nothing; keys are compared in
// lower case, and "file" values are split at commas. A line that is not
// well-formed UTF-8 (a letter cut short by the 255 allowed) is read as
// Windows-1252, after a UTF-8 byte order mark at the very start is dropped;
// an installpath with a leading ~ or a drive lies below $HOME.
// A disagreement, or a
// file entry that could reach outside its folder, aborts, which libFuzzer
// reports as a finding.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/scratch_file.h"
#include "lib/generr.h"
#include "setup/engine/setup_errors.h"
#include "setup/engine/setup_type.h"

namespace {

// ---- The reference reading -------------------------------------------------

constexpr std::size_t LINE_LIMIT = 255;
constexpr std::size_t MOST_FILES = 100;

struct reading {
  bool loaded = true;
  std::int32_t error = 0;  // of a failed load
  std::map<std::string, std::string> texts;  // by key, the last value read
  std::vector<std::pair<std::string, std::int32_t>> files;
};

// The keys that set one text each, and where the configuration keeps it; a
// folder's value ends in '/' unless it is empty.
struct text_key {
  const char* key;
  std::optional<std::string> setup_config::*loaded;
  bool folder;
};

const text_key TEXT_KEYS[] = {
    {"apptitle", &setup_config::app_title, false},
    {"author", &setup_config::app_author, false},
    {"email", &setup_config::app_email, false},
    {"website", &setup_config::app_website, false},
    {"desc", &setup_config::app_desc, false},
    {"installpath", &setup_config::install_path, true},
    {"basepath", &setup_config::base_path, true},
    {"exename", &setup_config::exe_name, false},
};

bool blank(char c) { return c == ' ' || c == '\t'; }

std::string without_blanks_at_end(std::string text) {
  while (!text.empty() && blank(text.back())) text.pop_back();
  return text;
}

std::string without_blanks_at_start(const std::string& text) {
  std::size_t start = 0;
  while (start < text.size() && blank(text[start])) ++start;
  return text.substr(start);
}

std::string lower_case(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

std::string folder_text(const std::string& value) {
  return value.empty() || value.back() == '/' ? value : value + "/";
}

// The home folder every input runs with (set before the first load).
const char* const FUZZ_HOME = "/home/fuzz";

// ---- Encodings, from Unicode's table of well-formed byte sequences ---------

struct byte_range {
  unsigned char low, high;
};

// For each lead byte range, the ranges its following bytes must be in.
struct sequence_form {
  byte_range lead;
  std::vector<byte_range> rest;
};

const std::vector<sequence_form> WELL_FORMED = {
    {{0x00, 0x7f}, {}},
    {{0xc2, 0xdf}, {{0x80, 0xbf}}},
    {{0xe0, 0xe0}, {{0xa0, 0xbf}, {0x80, 0xbf}}},
    {{0xe1, 0xec}, {{0x80, 0xbf}, {0x80, 0xbf}}},
    {{0xed, 0xed}, {{0x80, 0x9f}, {0x80, 0xbf}}},
    {{0xee, 0xef}, {{0x80, 0xbf}, {0x80, 0xbf}}},
    {{0xf0, 0xf0}, {{0x90, 0xbf}, {0x80, 0xbf}, {0x80, 0xbf}}},
    {{0xf1, 0xf3}, {{0x80, 0xbf}, {0x80, 0xbf}, {0x80, 0xbf}}},
    {{0xf4, 0xf4}, {{0x80, 0x8f}, {0x80, 0xbf}, {0x80, 0xbf}}},
};

bool in(byte_range range, char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= range.low && byte <= range.high;
}

// The text as UTF-8, or nothing when it is not; when cut, a last letter
// that the cut fell into is dropped.
bool well_formed(const std::string& text, bool cut, std::string& kept) {
  std::size_t at = 0;
  while (at < text.size()) {
    const sequence_form* form = nullptr;
    for (const sequence_form& candidate : WELL_FORMED)
      if (in(candidate.lead, text[at])) form = &candidate;
    if (form == nullptr) return false;
    std::size_t matched = 0;
    while (matched < form->rest.size() && at + 1 + matched < text.size() &&
           in(form->rest[matched], text[at + 1 + matched]))
      ++matched;
    if (matched < form->rest.size()) {
      // Only the line's end may cut a letter short, and only a cut line's.
      if (!cut || at + 1 + matched != text.size()) return false;
      break;
    }
    at += 1 + form->rest.size();
  }
  kept = text.substr(0, at);
  return true;
}

const char32_t WINDOWS_1252[32] = {
    0x20ac, 0x81,   0x201a, 0x192,  0x201e, 0x2026, 0x2020, 0x2021, 0x2c6, 0x2030, 0x160,
    0x2039, 0x152,  0x8d,   0x17d,  0x8f,   0x90,   0x2018, 0x2019, 0x201c, 0x201d, 0x2022,
    0x2013, 0x2014, 0x2dc,  0x2122, 0x161,  0x203a, 0x153,  0x9d,   0x17e,  0x178};

std::string utf8_of(char32_t point) {
  std::string bytes;
  if (point < 0x80) return std::string(1, static_cast<char>(point));
  if (point < 0x800) {
    bytes += static_cast<char>(0xc0 + point / 64);
  } else {
    bytes += static_cast<char>(0xe0 + point / 4096);
    bytes += static_cast<char>(0x80 + point / 64 % 64);
  }
  bytes += static_cast<char>(0x80 + point % 64);
  return bytes;
}

std::string decoded(const std::string& line, bool cut) {
  std::string kept;
  if (well_formed(line, cut, kept)) return kept;
  std::string text;
  for (char c : line) {
    const auto byte = static_cast<unsigned char>(c);
    text += utf8_of(byte >= 0x80 && byte < 0xa0 ? WINDOWS_1252[byte - 0x80] : byte);
  }
  return text;
}

// An installpath as the setup takes it: "~" and "~/..." in the home folder,
// a drive's path below it.
std::string install_folder(const std::string& value) {
  const char* home_variable = std::getenv("HOME");
  const std::string home = home_variable != nullptr ? home_variable : "";
  const bool tilde = !value.empty() && value[0] == '~' && (value.size() == 1 || value[1] == '/');
  const bool drive = value.size() >= 2 && value[1] == ':' &&
                     ((value[0] >= 'a' && value[0] <= 'z') || (value[0] >= 'A' && value[0] <= 'Z'));
  if (home.empty() || (!tilde && !drive)) return value;
  std::string below;
  for (char c : value.substr(tilde ? 1 : 2)) below += !tilde && c == '\\' ? '/' : c;
  while (!below.empty() && below[0] == '/') below.erase(0, 1);
  return home + (home.back() == '/' ? "" : "/") + below;
}

// The fields of a value split at commas, empty ones left out.
std::vector<std::string> comma_fields(const std::string& value) {
  std::vector<std::string> fields;
  std::string field;
  for (char c : value + ",") {
    if (c != ',') {
      field += c;
    } else if (!field.empty()) {
      fields.push_back(field);
      field.clear();
    }
  }
  return fields;
}

bool refused_name(const std::string& name) {
  if (name[0] == '/' || name[0] == '\\') return true;
  if (name.size() >= 2 && name[1] == ':' &&
      ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= 'A' && name[0] <= 'Z')))
    return true;
  std::string component;
  for (char c : name + "/") {
    if (c == '/' || c == '\\') {
      if (component == "..") return true;
      component.clear();
    } else {
      component += c;
    }
  }
  return false;
}

std::int32_t kind_of(const std::string& word) {
  std::string lower = lower_case(word);
  if (lower == "window_path" || lower == "windows_path" || lower == "win_path") return PATH_WINDOWS;
  if (lower == "winsys_path") return PATH_WINSYS;
  return PATH_INSTALL;
}

// False when the line ends the load.
bool read_line(reading& result, std::string line, bool first) {
  const bool cut = line.size() > LINE_LIMIT;
  line = line.substr(0, LINE_LIMIT);
  line = line.substr(0, line.find('\0'));
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (first && line.rfind("\xef\xbb\xbf", 0) == 0) line.erase(0, 3);
  line = decoded(line, cut);
  line = line.substr(0, line.find(';'));
  line = without_blanks_at_start(without_blanks_at_end(line));
  std::size_t equals = line.find('=');
  if (equals == std::string::npos) return true;
  std::string key = without_blanks_at_end(lower_case(line.substr(0, equals)));
  std::string value = without_blanks_at_start(line.substr(equals + 1));

  if (key == "file") {
    if (result.files.size() == MOST_FILES) {
      result.loaded = false;
      result.error = ERR_MAX_INDEX;
      return false;
    }
    std::vector<std::string> fields = comma_fields(value);
    if (fields.empty() || refused_name(fields[0])) {
      result.files.clear();
      result.loaded = false;
      result.error = SETUP_ERR_BAD_FILE_NAME;
      return false;
    }
    result.files.emplace_back(fields[0], fields.size() > 1 ? kind_of(fields[1]) : PATH_INSTALL);
    return true;
  }
  for (const text_key& text : TEXT_KEYS)
    if (key == text.key)
      result.texts[key] = !text.folder           ? value
                          : key == "installpath" ? folder_text(install_folder(value))
                                                 : folder_text(value);
  return true;
}

reading read_reference(const std::string& input) {
  reading result;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = input.find('\n', start);
    if (!read_line(result, input.substr(start, end == std::string::npos ? end : end - start),
                   start == 0))
      break;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return result;
}

// ---- The comparison --------------------------------------------------------

[[noreturn]] void finding(const char* what, const std::string& detail = {}) {
  std::fprintf(stderr, "setup_config_fuzz: %s %s (error_code %d)\n", what, detail.c_str(),
               static_cast<int>(error_code));
  std::abort();
}

void same_text(const char* key, const std::optional<std::string>& loaded,
               const reading& expected) {
  auto read = expected.texts.find(key);
  if (loaded.has_value() != (read != expected.texts.end()))
    finding("field set or not set against the reading:", key);
  if (loaded && read->second != *loaded) finding("field differs from the reading:", key);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string config = scratch_file("setup-config-fuzz", "setup.ini");
  static const int home_set = setenv("HOME", FUZZ_HOME, 1);
  (void)home_set;
  const std::string input(reinterpret_cast<const char*>(data), size);
  {
    std::ofstream out(config, std::ios::binary | std::ios::trunc);
    out.write(input.data(), static_cast<std::streamsize>(input.size()));
    if (!out) finding("cannot write the input file");
  }

  // The program name outlives a reload; each input starts without one.
  setup_handler.config.set_exe_name(nullptr);
  error_code = 0;
  const bool loaded = setup_handler.load_config(config.c_str());
  const reading expected = read_reference(input);

  if (loaded != expected.loaded) finding(loaded ? "loaded, the reading fails" : "failed to load");
  if (!loaded && error_code != expected.error) finding("load failed with another code");
  for (const text_key& text : TEXT_KEYS)
    same_text(text.key, setup_handler.config.*text.loaded, expected);
  if (setup_handler.config.files.size() != expected.files.size())
    finding("number of files differs from the reading");
  for (std::size_t i = 0; i < expected.files.size(); ++i) {
    const SETUPFILE_TYPE& file = setup_handler.config.files[i];
    if (file.filename.empty()) finding("file entry without a name");
    if (expected.files[i].first != file.filename) finding("file name:", file.filename);
    if (expected.files[i].second != file.path_type) finding("file kind:", file.filename);
  }
  if (setup_handler.install.cur_file() != -1) finding("a load left an install under way");
  return 0;
}
