#include "kestrel/discovery/install_cache.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "kestrel/discovery/launcher_places.h"
#include "platform/atomic_file.h"
#include "platform/dirs.h"
#include "platform/special_dirs.h"

namespace {

using json = nlohmann::json;

// A file of another layout is read as an empty cache.
constexpr int CACHE_VERSION = 1;

// The statuses as the file names them; the others are never kept.
const std::pair<savegame_folder_status, const char*> STATUS_NAMES[] = {
    {savegame_folder_status::found, "value"},
    {savegame_folder_status::no_key, "no_key"},
    {savegame_folder_status::no_value, "no_value"},
    {savegame_folder_status::value_too_long, "value_too_long"},
};

const char* status_name(savegame_folder_status status) {
  for (const auto& [known, name] : STATUS_NAMES)
    if (known == status) return name;
  return "no_key";
}

bool status_named(const std::string& name, savegame_folder_status& status) {
  for (const auto& [known, text] : STATUS_NAMES)
    if (name == text) {
      status = known;
      return true;
    }
  return false;
}

json identity_json(const file_identity& identity) {
  return {{"device", identity.device}, {"inode", identity.inode}, {"size", identity.size},
          {"modified_ns", identity.modified_ns}};
}

file_identity identity_of_json(const json& value) {
  file_identity identity;
  identity.known = true;
  identity.device = value.at("device").get<unsigned long long>();
  identity.inode = value.at("inode").get<unsigned long long>();
  identity.size = value.at("size").get<long long>();
  identity.modified_ns = value.at("modified_ns").get<long long>();
  return identity;
}

// The installs array, as the file's first member, collected as it is
// parsed; the parse stops at its end, before the many registries after it.
class installs_reader : public json::json_sax_t {
 public:
  std::vector<game_install> installs;
  bool complete = false;  // the array was read to its end, whole

  bool null() override { return value(nullptr); }
  bool boolean(bool) override { return value(nullptr); }
  bool number_integer(json::number_integer_t) override { return value(nullptr); }
  bool number_unsigned(json::number_unsigned_t) override { return value(nullptr); }
  bool number_float(json::number_float_t, const std::string&) override { return value(nullptr); }
  bool string(std::string& text) override { return value(&text); }
  bool binary(json::binary_t&) override { return value(nullptr); }
  bool start_object(std::size_t) override {
    ++depth_;
    if (in_installs_ && depth_ == INSTALL_DEPTH) installs.emplace_back();
    return !in_installs_ || depth_ <= INSTALL_DEPTH;
  }
  bool end_object() override {
    --depth_;
    return true;
  }
  bool start_array(std::size_t) override {
    ++depth_;
    if (depth_ == INSTALL_DEPTH - 1 && key_ == "installs") in_installs_ = true;
    return !in_installs_ || depth_ == INSTALL_DEPTH - 1;
  }
  bool end_array() override {
    --depth_;
    if (!in_installs_ || depth_ != 1) return true;
    complete = true;
    return false;
  }
  bool key(std::string& name) override {
    key_ = name;
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  // The document is depth 1, its members' arrays 2, an install 3.
  static constexpr int INSTALL_DEPTH = 3;

  // A field of an install must be a string; anything else there is a file
  // of another layout.
  bool value(std::string* text) {
    if (!in_installs_ || depth_ != INSTALL_DEPTH) return !in_installs_;
    if (text == nullptr) return false;
    game_install& install = installs.back();
    if (key_ == "savegame_folder") install.savegame_folder = *text;
    if (key_ == "source") install.source = *text;
    if (key_ == "store") install.store = *text;
    return true;
  }

  int depth_ = 0;
  bool in_installs_ = false;
  std::string key_;
};

}  // namespace

std::string install_cache_file() {
  const std::string cache = user_cache_directory();
  return cache.empty() ? cache : cache + "/kestrel/installs.json";
}

void install_cache::read() {
  registries_.clear();
  installs_.clear();
  read_text_.clear();
  const std::string file = install_cache_file();
  std::string text, problem;
  if (file.empty() || !read_small_file(file, text, problem)) return;
  read_text_ = text;
  try {
    const json document = json::parse(text);
    if (document.at("version").get<int>() != CACHE_VERSION) return;
    for (const json& registry : document.at("registries")) {
      entry kept;
      kept.identity = identity_of_json(registry.at("identity"));
      if (!status_named(registry.at("status").get<std::string>(), kept.findings.status)) continue;
      kept.findings.value_size = registry.at("value_size").get<std::uint32_t>();
      kept.findings.installed_path = registry.at("installed_path").get<std::string>();
      kept.findings.gog_paths = registry.at("gog_paths").get<std::vector<std::string>>();
      registries_[registry.at("file").get<std::string>()] = kept;
    }
    for (const json& install : document.at("installs"))
      installs_.push_back({install.at("savegame_folder").get<std::string>(),
                           install.at("source").get<std::string>(), install.at("store").get<std::string>()});
  } catch (const json::exception&) {
    registries_.clear();
    installs_.clear();
  }
}

std::vector<game_install> install_cache::read_installs() {
  const std::string file = install_cache_file();
  std::string text, problem;
  if (file.empty() || !read_small_file(file, text, problem)) return {};
  installs_reader reader;
  json::sax_parse(text, &reader);
  if (!reader.complete) return {};
  for (const game_install& install : reader.installs)
    if (install.savegame_folder.empty()) return {};
  return reader.installs;
}

const registry_findings* install_cache::find(const std::string& file, const file_identity& identity) {
  auto kept = registries_.find(file);
  if (kept == registries_.end() || !identity.known || kept->second.identity != identity) return nullptr;
  kept->second.used = true;
  return &kept->second.findings;
}

void install_cache::keep(const std::string& file, const file_identity& identity,
                         const registry_findings& findings) {
  if (identity.known) registries_[file] = {identity, findings, true};
}

void install_cache::keep_installs(const std::vector<game_install>& installs) { installs_ = installs; }

bool install_cache::write(bool whole_look_up) {
  const std::string file = install_cache_file();
  if (file.empty()) return false;
  json document = {{"version", CACHE_VERSION}, {"registries", json::array()}, {"installs", json::array()}};
  for (const auto& [name, kept] : registries_) {
    if (!kept.used && whole_look_up) continue;
    document["registries"].push_back({{"file", name},
                                      {"identity", identity_json(kept.identity)},
                                      {"status", status_name(kept.findings.status)},
                                      {"value_size", kept.findings.value_size},
                                      {"installed_path", kept.findings.installed_path},
                                      {"gog_paths", kept.findings.gog_paths}});
  }
  for (const game_install& install : installs_)
    document["installs"].push_back({{"savegame_folder", install.savegame_folder},
                                    {"source", install.source},
                                    {"store", install.store}});
  // Names are bytes; one that is no UTF-8 is kept with U+FFFD and so is
  // read again next time rather than matched.
  const std::string text = document.dump(1, '\t', false, json::error_handler_t::replace) + "\n";
  if (text == read_text_) return true;
  const std::string folder = folder_of(file);
  make_directory(folder_of(folder).c_str());
  make_directory(folder.c_str());
  file_replacement replacement;
  std::FILE* out = replacement.open(file.c_str());
  if (out == nullptr) return false;
  if (std::fwrite(text.data(), 1, text.size(), out) != text.size()) {
    replacement.discard();
    return false;
  }
  if (!replacement.commit()) return false;
  read_text_ = text;
  return true;
}
