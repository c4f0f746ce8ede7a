// kestrel-cli import with any input as its JSON, into a copy of the example
// savegame: the import either applies (exit 0), and then each field the
// JSON names holds its value and every other item is as it was, or fails
// (exit 1) and leaves the file byte for byte as it was. A breach aborts,
// which libFuzzer reports as a finding.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "fuzz/fuzz_files.h"
#include "kestrel/cli/cli_commands.h"
#include "kestrel/itemfields.h"
#include "kestrel/rgsavegame.h"
#include "tests/support/savegame_fixtures.h"

namespace {

constexpr char TARGET[] = "savegame_import_fuzz";

bool write_text(const std::string& path, const std::string& text) {
  return write_file(path, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string original = example_savegame();
  static const bool quiet = [] {
    // Backups go to the scratch folder, and none is needed for a copy.
    setenv("XDG_DATA_HOME", scratch_file(TARGET, "data").c_str(), 1);
    return true;
  }();
  (void)quiet;
  const std::string savegame = scratch_file(TARGET, "game.sav");
  const std::string input = scratch_file(TARGET, "input.json");
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (!write_text(savegame, original) || !write_file(input, data, size)) finding(TARGET, "cannot write the scratch files");
  std::ostringstream out, err;
  const int status = run_cli({"import", "--no-backup", savegame, input}, out, err);
  const std::string after = read_file(savegame);
  if (status != 0) {
    if (status != 1) finding(TARGET, "import failed with a status other than 1");
    if (after != original) finding(TARGET, "a failed import changed the file");
    return 0;
  }
  // Applied: the input is JSON in export's form; the last value named for
  // a field is the one it holds.
  CRGSaveGame before_table, after_table;
  const std::string before = scratch_file(TARGET, "before.sav");
  if (!write_text(before, original) || !before_table.load(before.c_str()) || !after_table.load(savegame.c_str()))
    finding(TARGET, "an applied import left a file that does not load");
  const nlohmann::json document = nlohmann::json::parse(text);
  for (const auto& item : document["items"])
    for (const auto& [key, value] : item.items()) {
      const item_field* field = find_item_field(key.c_str());
      if (field != nullptr) set_item_field(before_table, item["index"].get<int>(), *field, value.get<std::int32_t>());
    }
  for (int index = 0; index < NUM_ITEMS; ++index)
    for (const item_field& field : item_fields)
      if (item_field_value(before_table, index, field) != item_field_value(after_table, index, field))
        finding(TARGET, "an item field is not what the import named");
  if (after.size() != original.size()) finding(TARGET, "an applied import changed the file's size");
  return 0;
}
