// The savegame that the savegame benchmarks of both systems load and save.
#pragma once

#include <string>

#include "tests/support/savegame_fixtures.h"

// About 1 MB laid out like the game's files: "SVGM", opaque records of
// various sizes, the item record, "END ".
inline SavegameBytes records_of_about_1mb() {
  SavegameBytes file;
  file.record("SVGM", patterned_payload(64));
  for (unsigned i = 0; i < 96; ++i)
    file.record("R" + std::to_string(100 + i), patterned_payload(6000 + 100 * i, i));
  return file.items(example_items());
}
