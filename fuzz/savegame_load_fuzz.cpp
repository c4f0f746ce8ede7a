// Loads any input as a savegame. Every input either loads or fails with one
// of the load's own codes, and nothing crashes; an input that loads saves
// back to bytes that load again to the same table. A breach aborts, which
// libFuzzer reports as a finding.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "kestrel/rgerrors.h"
#include "kestrel/rgsavegame.h"
#include "lib/generr.h"

namespace {

[[noreturn]] void finding(const char* what) {
  std::fprintf(stderr, "savegame_load_fuzz: %s (error_code %d)\n", what, static_cast<int>(error_code));
  std::abort();
}

// Scratch files in a folder of this process's own under TMPDIR.
std::string scratch_file(const char* name) {
  static const std::filesystem::path folder = [] {
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("savegame-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(path);
    return path;
  }();
  return (folder / name).string();
}

std::string read_file(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool same_record(const CRGRecord& a, const CRGRecord& b) {
  if (std::memcmp(a.tag, b.tag, sizeof a.tag) != 0 || a.length != b.length) return false;
  if ((a.data == nullptr) != (b.data == nullptr)) return false;
  if (a.data != nullptr && std::memcmp(a.data, b.data, a.length) != 0) return false;
  auto* items_a = dynamic_cast<const CRGItemRecord*>(&a);
  auto* items_b = dynamic_cast<const CRGItemRecord*>(&b);
  if ((items_a == nullptr) != (items_b == nullptr)) return false;
  if (items_a == nullptr) return true;
  if (items_a->header != items_b->header || items_a->trailer != items_b->trailer) return false;
  for (int i = 0; i < NUM_ITEMS; ++i) {
    const CRGItem &x = items_a->items[i], &y = items_b->items[i];
    if (x.total != y.total || x.max != y.max || x.count != y.count || x.unknown != y.unknown ||
        x.extra_long != y.extra_long || x.extra_short != y.extra_short)
      return false;
  }
  return true;
}

bool same_table(const CRGSaveGame& a, const CRGSaveGame& b) {
  if (a.num_records != b.num_records) return false;
  for (int i = 0; i < a.num_records; ++i)
    if (!same_record(*a.records[i], *b.records[i])) return false;
  return true;
}

bool is_load_code(std::int32_t code) {
  return code == ERR_READ_FILE || code == ERR_NOT_SAVEGAME || code == ERR_TOO_MANY_RECORDS ||
         code == ERR_BAD_ITEM_LENGTH;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string input = scratch_file("input.sav");
  static const std::string output = scratch_file("output.sav");
  {
    std::ofstream out(input, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) finding("cannot write the input file");
  }

  CRGSaveGame savegame;
  error_code = 0;
  if (!savegame.load(input.c_str())) {
    if (!is_load_code(error_code)) finding("load failed with a code of no load failure");
    if (savegame.num_records != 0) finding("failed load changed the table");
    return 0;
  }
  if (savegame.num_records < 1 || savegame.num_records > MAX_RECORDS) finding("table size");
  if (!savegame.save(output.c_str())) finding("loaded table does not save");
  std::string saved = read_file(output);
  // Bytes after "END " are dropped, nothing is added.
  if (saved.size() > size) finding("save wrote more than was read");

  CRGSaveGame again;
  if (!again.load(output.c_str())) finding("saved file does not load");
  if (!same_table(savegame, again)) finding("saved file loads to another table");
  return 0;
}
