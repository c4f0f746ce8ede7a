// Writes the savegames that the project ships or seeds its fuzz targets with:
//   make-savegame-samples example FILE   the example bundled in examples/
//   make-savegame-samples corpus FOLDER  every test fixture, one file each
#include <cstdio>
#include <fstream>
#include <string>

#include "tests/support/savegame_fixtures.h"

namespace {

bool write_file(const std::string& name, const std::string& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (out) return true;
  std::fprintf(stderr, "make-savegame-samples: cannot write %s\n", name.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  std::string what = argc == 3 ? argv[1] : "";
  if (what == "example") return write_file(argv[2], example_savegame()) ? 0 : 1;
  if (what == "corpus") {
    for (const savegame_fixture& fixture : savegame_fixtures())
      if (!write_file(std::string(argv[2]) + "/" + fixture.name + ".sav", fixture.bytes)) return 1;
    return 0;
  }
  std::fprintf(stderr, "Usage: make-savegame-samples example FILE | corpus FOLDER\n");
  return 2;
}
