// The savegame fixtures: files laid out like the game's own, the malformed
// ones with the code their load must fail with, and the example bundled in
// examples/. The tests run every one; the fuzz target starts from them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/savegame_builder.h"

struct savegame_fixture {
  std::string name;
  std::string bytes;
  std::int32_t code;  // 0: loads and saves back to bytes; otherwise the code the load fails with
};

// Items with a few numbers set, as a player might have them.
inline ItemPayload example_items() {
  ItemPayload items;
  items.header = 0x0101;
  items.trailer = 0x0202;
  items.items[0] = {1, 1, 1, 0, 0, 0};        // compass
  items.items[1] = {1, 1, 1, 0, 0, 0};        // sabre
  items.items[2] = {250, 9999, 250, 0, 0, 0};  // gold
  items.items[4] = {3, 10, 3, 0, 7, 1};        // health potions
  items.items[45] = {2, 5, 2, 1, 0, 0};        // torches
  return items;
}

// The savegame bundled in examples/: "SVGM", opaque records around the item
// record, "END ". The tags other than the three the core knows are ours.
// Other items give the same file with those in its item record.
inline std::string example_savegame(const ItemPayload& items = example_items()) {
  std::string title = "Kestrel example savegame";
  title.resize(64, '\0');
  return SavegameBytes()
      .record("SVGM", title)
      .record("STAT", patterned_payload(240, 1))
      .record("FLAG", patterned_payload(512, 2))
      .record("OBJS", patterned_payload(1024, 3))
      .items(items)
      .record("WRLD", patterned_payload(300, 4))
      .end();
}

// "SVGM" and then opaque records up to count records in all.
inline SavegameBytes opaque_records(int count) {
  SavegameBytes file;
  file.record("SVGM", "");
  for (int i = 1; i < count; ++i) file.record("R" + std::to_string(100 + i), "x");
  return file;
}

inline std::vector<savegame_fixture> savegame_fixtures() {
  ItemPayload extremes;
  extremes.header = -1;
  extremes.trailer = -32768;
  for (int i = 0; i < ItemPayload::ENTRIES; ++i)
    extremes.items[i] = {-1, INT32_MIN, INT32_MAX, i, -i, static_cast<std::int16_t>(-i)};
  ItemPayload second = example_items();
  second.items[2].total = 7;

  const std::string item_bytes = example_items().bytes();
  const std::string smallest = SavegameBytes().record("SVGM", "").end();
  return {
      // Files that load and save back unchanged.
      {"smallest", smallest, 0},
      {"example", example_savegame(), 0},
      {"tags_in_any_case",
       SavegameBytes().record("svgm", "a").items(example_items(), "SvIt").record("mIxD", "b").end("end "),
       0},
      {"extreme_values", SavegameBytes().record("SVGM", "").items(extremes).end(), 0},
      {"two_item_records", SavegameBytes().record("SVGM", "").items(example_items()).items(second, "svit").end(),
       0},
      {"zero_length_records", SavegameBytes().record("SVGM", "").record("NONE", "").end(), 0},
      {"hundred_records", opaque_records(99).end(), 0},
      {"zero_inside_tag", SavegameBytes().record("SVGM", "").record(std::string("A\0BC", 4), "p").end(),
       0},
      // What follows the end record is not read as records, but kept.
      {"bytes_after_end", smallest + "left over", 0},
      {"savegame_after_end", example_savegame() + example_savegame(), 0},
      {"many_bytes_after_end", smallest + patterned_payload(200000, 5), 0},
      // Files that fail to load.
      {"empty", "", 52},
      {"shorter_than_a_tag", "SVG", 52},
      {"first_record_is_items", SavegameBytes().items(example_items()).end(), 801},
      {"first_record_unknown", SavegameBytes().record("SVGX", "").end(), 801},
      {"no_end_record", SavegameBytes().record("SVGM", "abc"), 52},
      {"end_tag_cut", SavegameBytes().record("SVGM", "").raw("EN"), 52},
      {"length_field_cut", SavegameBytes().record("SVGM", "").raw("OPAQ" + big_endian_32(0).substr(0, 2)), 52},
      {"payload_cut", SavegameBytes().record("SVGM", "").header("OPAQ", 10).raw("12345"), 52},
      {"length_beyond_file", SavegameBytes().record("SVGM", "").header("OPAQ", 0xfffffff0u).raw("12345"),
       52},
      {"hundred_records_before_end", opaque_records(100).end(), 802},
      {"hundred_records_no_end", opaque_records(100), 802},
      {"item_length_1895", SavegameBytes().record("SVGM", "").record("SVIT", item_bytes.substr(0, 1895)).end(),
       803},
      {"item_length_1897", SavegameBytes().record("SVGM", "").record("SVIT", item_bytes + "x").end(), 803},
      {"item_length_field_cut", SavegameBytes().record("SVGM", "").raw("SVIT" + big_endian_32(1896).substr(0, 3)), 52},
      {"item_payload_cut", SavegameBytes().record("SVGM", "").raw("SVIT" + big_endian_32(1896) + item_bytes.substr(0, 1000)),
       52},
  };
}
