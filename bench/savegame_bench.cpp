// Load and save of a savegame of about 1 MB against a plain copy of the same
// bytes that is synced to disk like the save (read, write, fsync, close),
// taken in interleaved pairs; the last line gives the median ratio and its
// spread. The files go to a folder of their own under TMPDIR.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/paired_ratio.h"
#include "kestrel/rgsavegame.h"
#include "testing/savegame_fixtures.h"

namespace fs = std::filesystem;

namespace {

constexpr int PAIRS = 201;
constexpr double GOAL = 1.15;

// About 1 MB laid out like the game's files: "SVGM", opaque records of
// various sizes, the item record, "END ".
std::string large_savegame() {
  SavegameBytes file;
  file.record("SVGM", patterned_payload(64));
  for (unsigned i = 0; i < 96; ++i)
    file.record("R" + std::to_string(100 + i), patterned_payload(6000 + 100 * i, i));
  return file.items(example_items()).end();
}

struct bench_files {
  fs::path folder;
  std::string source, copy;
  std::size_t size = 0;

  bench_files() {
    folder = fs::temp_directory_path() / ("savegame-bench-" + std::to_string(getpid()));
    fs::create_directories(folder);
    source = (folder / "source.sav").string();
    copy = (folder / "copy.sav").string();
    std::string bytes = large_savegame();
    size = bytes.size();
    std::FILE* out = std::fopen(source.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
  }
  ~bench_files() { fs::remove_all(folder); }
};

const bench_files& files() {
  static const bench_files instance;
  return instance;
}

// The least that a save which must survive a crash costs: the bytes read,
// written and flushed to disk.
bool synced_copy() {
  const bench_files& f = files();
  static std::vector<char> buffer(f.size);
  std::FILE* in = std::fopen(f.source.c_str(), "rb");
  if (in == nullptr) return false;
  std::size_t got = std::fread(buffer.data(), 1, buffer.size(), in);
  std::fclose(in);
  std::FILE* out = std::fopen(f.copy.c_str(), "wb");
  if (out == nullptr) return false;
  bool written = std::fwrite(buffer.data(), 1, got, out) == got && std::fflush(out) == 0 &&
                 fsync(fileno(out)) == 0;
  return std::fclose(out) == 0 && written && got == f.size;
}

bool load_and_save() {
  const bench_files& f = files();
  CRGSaveGame savegame;
  return savegame.load(f.source.c_str()) && savegame.save(f.copy.c_str());
}

ratio_spread load_and_save_ratio;

void load_and_save_vs_synced_copy(benchmark::State& state) {
  run_pairs(state, {load_and_save, synced_copy}, load_and_save_ratio);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * files().size));
}

BENCHMARK(load_and_save_vs_synced_copy)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(PAIRS);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::string what = "savegame of " + std::to_string(files().size) +
                     " bytes, load+save / synced plain copy";
  print_ratio(what.c_str(), load_and_save_ratio, GOAL);
  return load_and_save_ratio.failed ? 1 : 0;
}
