// The savegame laid out like the game's files that the benchmarks time:
// "SVGM", opaque records of various sizes, the item record, about 1 MB in
// all; the caller adds the end record (and what may follow it).
#pragma once

#include <string>

#include "tests/support/savegame_fixtures.h"

inline SavegameBytes records_of_about_1mb() {
  SavegameBytes file;
  file.record("SVGM", patterned_payload(64));
  for (unsigned i = 0; i < 96; ++i)
    file.record("R" + std::to_string(100 + i), patterned_payload(6000 + 100 * i, i));
  return file.items(example_items());
}
