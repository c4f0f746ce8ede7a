// What the savegame fuzz targets share: the input loaded and the table saved
// through scratch files, and the report of a breach,
// which aborts so that libFuzzer keeps the input.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz/scratch_file.h"
#include "kestrel/rgsavegame.h"
#include "lib/generr.h"

[[noreturn]] inline void finding(const char* target, const char* what) {
  std::fprintf(stderr, "%s: %s (error_code %d)\n", target, what, static_cast<int>(error_code));
  std::abort();
}

inline bool write_file(const std::string& name, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return static_cast<bool>(out);
}

inline std::string read_file(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Loads the input through a file, as a user's savegame is loaded.
inline bool load_input(const char* target, CRGSaveGame& savegame, const std::uint8_t* data,
                       std::size_t size) {
  static const std::string input = scratch_file("savegame-fuzz", "input.sav");
  if (!write_file(input, data, size)) finding(target, "cannot write the input file");
  error_code = 0;
  return savegame.load(input.c_str());
}

// Where saved_bytes saves, for loading the saved file again.
inline const std::string& output_file() {
  static const std::string output = scratch_file("savegame-fuzz", "output.sav");
  return output;
}

// Saves the table to output_file() and gives back that file's bytes.
inline std::string saved_bytes(const char* target, CRGSaveGame& savegame) {
  if (!savegame.save(output_file().c_str())) finding(target, "the table does not save");
  return read_file(output_file());
}
