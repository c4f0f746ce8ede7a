// Load and save of savegames against the least a durable save costs on
// Windows, taken in interleaved pairs; each summary line gives the median
// ratio and its spread:
// - about 1 MB laid out like the game's files, against the durable floor:
//   the same bytes written into a new file beside, FlushFileBuffers, then
//   MoveFileExW over the old one (replacing, written through);
// - a file with TAIL_MB megabytes after its end record (49 unless given),
//   against the durable system copy: CopyFileExW into a new file beside,
//   FlushFileBuffers, MoveFileExW.
// Under Wine the floors are measured under Wine too, in the same run, and
// there is no goal: Wine is not Windows.
//
// savegame_bench.exe [TAIL_MB [PAIRS]]: PAIRS pairs for each comparison
// (201 for the small file and 15 for the large one unless given). The files
// go to a folder of their own in the temporary folder.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <windows.h>

#include "bench/pair_timing.h"
#include "bench/windows/wine_bench.h"
#include "bench/game_layout.h"
#include "kestrel/rgsavegame.h"

namespace fs = std::filesystem;

namespace {

bool write_file(const fs::path& path, const std::string& bytes, bool append = false) {
  std::ofstream out(path, std::ios::binary | (append ? std::ios::app : std::ios::trunc));
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out.flush());
}

struct bench_files {
  fs::path folder, small, large, copy, scratch;
  std::string small_bytes;
  std::size_t large_size = 0;

  explicit bench_files(int tail_mb) {
    folder = fs::temp_directory_path() / ("savegame-bench-" + std::to_string(GetCurrentProcessId()));
    fs::create_directories(folder);
    small = folder / "small.sav";
    large = folder / "large.sav";
    copy = folder / "copy.sav";
    scratch = folder / "copy.sav.new";
    small_bytes = records_of_about_1mb().end();
    write_file(small, small_bytes);
    const std::string records = records_of_about_1mb().raw("END ").bytes();
    write_file(large, records);
    const std::string piece = patterned_payload(1024 * 1024, 3);
    for (int i = 0; i < tail_mb; ++i) write_file(large, piece, true);
    large_size = records.size() + static_cast<std::size_t>(tail_mb) * piece.size();
  }
  ~bench_files() {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
};

// The scratch file, flushed to the disk, takes the copy's name.
bool put_durably(const bench_files& files) {
  HANDLE file = CreateFileW(files.scratch.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool flushed = FlushFileBuffers(file) != 0;
  CloseHandle(file);
  return flushed && MoveFileExW(files.scratch.c_str(), files.copy.c_str(),
                                MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

// The least a save that must survive a crash costs, for bytes in memory.
bool durable_floor(const bench_files& files) {
  HANDLE file = CreateFileW(files.scratch.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool whole = WriteFile(file, files.small_bytes.data(), static_cast<DWORD>(files.small_bytes.size()),
                               &written, nullptr) != 0 &&
                     written == files.small_bytes.size();
  const bool flushed = FlushFileBuffers(file) != 0;
  CloseHandle(file);
  return whole && flushed &&
         MoveFileExW(files.scratch.c_str(), files.copy.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

// The same for a file copied by the system from the old one.
bool durable_system_copy(const bench_files& files) {
  return CopyFileExW(files.large.c_str(), files.scratch.c_str(), nullptr, nullptr, nullptr, 0) != 0 &&
         put_durably(files);
}

bool load_and_save(const fs::path& from, const fs::path& to) {
  CRGSaveGame savegame;
  return savegame.load(from.string().c_str()) && savegame.save(to.string().c_str());
}

}  // namespace

int main(int argc, char** argv) {
  bench_arguments arguments;
  if (!read_bench_arguments(argc, argv, 49, 0, "savegame_bench.exe [TAIL_MB [PAIRS]]", arguments))
    return 2;
  const int tail_mb = arguments.size, pairs = arguments.pairs;
  const bench_files files(tail_mb);
  const ratio_spread small = time_pairs(
      pairs > 0 ? pairs : 201,
      {[&] { return load_and_save(files.small, files.copy); }, [&] { return durable_floor(files); }});
  const ratio_spread large = time_pairs(
      pairs > 0 ? pairs : 15,
      {[&] { return load_and_save(files.large, files.copy); }, [&] { return durable_system_copy(files); }});

  std::string what = "savegame of " + std::to_string(files.small_bytes.size()) +
                     " bytes, load+save / durable floor (new file, FlushFileBuffers, MoveFileExW)";
  print_ratio_line(what.c_str(), small, WINE_NO_GOAL);
  what = "savegame of " + std::to_string(files.large_size) + " bytes (" + std::to_string(tail_mb) +
         " MB after its end record), load+save / durable system copy (CopyFileExW, "
         "FlushFileBuffers, MoveFileExW)";
  print_ratio_line(what.c_str(), large, WINE_NO_GOAL);
  return small.failed || large.failed ? 1 : 0;
}
