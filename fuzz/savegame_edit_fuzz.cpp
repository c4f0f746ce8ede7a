// Loads any input as a savegame and, when it loads, applies a sequence of
// item field edits drawn from the input (INT32_MIN and INT32_MAX among
// them) and saves it. The saved file must be the input with the edited
// fields' bytes changed and no other byte: the expected bytes come from a
// model of the file's layout written here, apart from the core's code. A
// breach aborts, which libFuzzer reports as a finding.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_files.h"
#include "kestrel/itemfields.h"
#include "kestrel/rgsavegame.h"

namespace {

constexpr char TARGET[] = "savegame_edit_fuzz";

// ---- The model of the layout ----

constexpr std::size_t NO_ITEMS = std::string::npos;

bool same_tag(const std::string& file, std::size_t at, const char* name) {
  for (int i = 0; i < 4; ++i) {
    char c = file[at + i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != name[i]) return false;
  }
  return true;
}

std::uint32_t big_endian_at(const std::string& file, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(file[at + i]);
  return value;
}

// Where the payload of the first item record lies in a file that loads:
// records are a 4-byte tag, a big-endian length and the payload, up to the
// "END " tag; tags compare without regard to case.
std::size_t first_item_payload(const std::string& file) {
  for (std::size_t at = 0; at + 8 <= file.size();) {
    if (same_tag(file, at, "END ")) return NO_ITEMS;
    if (same_tag(file, at, "SVIT")) return at + 8;
    at += 8 + std::size_t{big_endian_at(file, at + 4)};
  }
  return NO_ITEMS;
}

// In the payload: a 2-byte header, then 86 entries of 22 bytes whose first
// four values are total, max, count and unknown, little-endian. The order
// is the layout's own, kept apart from item_fields (the order the editor
// shows them in), so that the core's table is checked, not trusted.
std::size_t field_offset(int item, const std::string& field) {
  static const char* const order[] = {"total", "max", "count", "unknown"};
  std::size_t place = 0;
  while (place < 4 && field != order[place]) ++place;
  if (place == 4) finding(TARGET, "an item field the layout does not know");
  return 2 + 22 * std::size_t(item) + 4 * place;
}

void put_little_endian(std::string& file, std::size_t at, std::int32_t value) {
  auto bits = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) file[at + i] = static_cast<char>(bits >> (8 * i));
}

// ---- The edits ----

struct field_edit {
  int item;
  const item_field* field;
  std::int32_t value;
};

// splitmix64, seeded from the input, so that each input has its own edits
// and a finding can be run again.
class edit_source {
 public:
  edit_source(const std::uint8_t* data, std::size_t size) : state_(0xcbf29ce484222325ULL) {
    for (std::size_t i = 0; i < size; ++i) state_ = (state_ ^ data[i]) * 0x100000001b3ULL;
  }
  std::uint64_t next() {
    std::uint64_t bits = state_ += 0x9e3779b97f4a7c15ULL;
    bits = (bits ^ (bits >> 30)) * 0xbf58476d1ce4e5b9ULL;
    bits = (bits ^ (bits >> 27)) * 0x94d049bb133111ebULL;
    return bits ^ (bits >> 31);
  }

 private:
  std::uint64_t state_;
};

std::vector<field_edit> edits_for(const std::uint8_t* data, std::size_t size) {
  static const std::int32_t extremes[] = {INT32_MIN, INT32_MAX, 0, -1, 1};
  edit_source source(data, size);
  std::vector<field_edit> edits(2 + source.next() % 15);
  for (std::size_t i = 0; i < edits.size(); ++i) {
    field_edit& edit = edits[i];
    edit.item = static_cast<int>(source.next() % NUM_ITEMS);
    edit.field = &item_fields[source.next() % NUM_ITEM_FIELDS];
    std::uint64_t pick = source.next();
    if (i < 2) edit.value = extremes[i];
    else if (pick % 3 == 0) edit.value = extremes[(pick >> 8) % 5];
    else edit.value = static_cast<std::int32_t>(static_cast<std::uint32_t>(pick >> 16));
  }
  return edits;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CRGSaveGame savegame;
  if (!load_input(TARGET, savegame, data, size)) return 0;
  std::string expected(reinterpret_cast<const char*>(data), size);
  std::size_t payload = first_item_payload(expected);
  if ((payload == NO_ITEMS) != (savegame.get_item(0) == nullptr))
    finding(TARGET, "the item record is not the first one the layout shows");

  std::vector<field_edit> edits = edits_for(data, size);
  if (payload != NO_ITEMS) {
    for (const field_edit& edit : edits) {
      savegame.get_item(edit.item)->*edit.field->member = edit.value;
      put_little_endian(expected, payload + field_offset(edit.item, edit.field->name), edit.value);
    }
  }
  if (saved_bytes(TARGET, savegame) != expected)
    finding(TARGET, "saved bytes differ from the input and its edits");

  CRGSaveGame again;
  if (!again.load(output_file().c_str())) finding(TARGET, "edited file does not load");
  if (payload == NO_ITEMS) return 0;
  for (const field_edit& edit : edits)
    if (again.get_item(edit.item)->*edit.field->member != savegame.get_item(edit.item)->*edit.field->member)
      finding(TARGET, "an edited value reads back otherwise");
  return 0;
}
