// Loads any input as a savegame. Every input either loads or fails with one
// of the load's own codes, and nothing crashes; an input that loads saves
// back to exactly its own bytes, the end record and what follows it
// included. A breach aborts, which libFuzzer reports as a finding.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_files.h"
#include "kestrel/rgerrors.h"
#include "kestrel/rgsavegame.h"

namespace {

constexpr char TARGET[] = "savegame_load_fuzz";

bool is_load_code(std::int32_t code) {
  return code == ERR_READ_FILE || code == ERR_NOT_SAVEGAME || code == ERR_TOO_MANY_RECORDS ||
         code == ERR_BAD_ITEM_LENGTH;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CRGSaveGame savegame;
  if (!load_input(TARGET, savegame, data, size)) {
    if (!is_load_code(error_code)) finding(TARGET, "load failed with a code of no load failure");
    if (savegame.num_records != 0) finding(TARGET, "failed load changed the table");
    return 0;
  }
  if (savegame.num_records < 1 || savegame.num_records > MAX_RECORDS) finding(TARGET, "table size");
  if (saved_bytes(TARGET, savegame) != std::string(reinterpret_cast<const char*>(data), size))
    finding(TARGET, "saved file differs from the file loaded");
  return 0;
}
