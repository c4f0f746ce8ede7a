// Load and save of a savegame of about 1 MB against a plain fread and fwrite
// of the same bytes, measured in the same run; the last line gives the ratio.
// The files go to a folder of their own under TMPDIR.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "kestrel/rgsavegame.h"
#include "tests/kestrel/savegame_fixtures.h"

namespace fs = std::filesystem;

namespace {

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

// A plain copy of the file's bytes; with synced, the copy is also flushed to
// disk as the savegame's save does, to show what that part costs.
void copy_bytes(benchmark::State& state, bool synced) {
  const bench_files& f = files();
  std::vector<char> buffer(f.size);
  for (auto _ : state) {
    std::FILE* in = std::fopen(f.source.c_str(), "rb");
    std::size_t got = std::fread(buffer.data(), 1, buffer.size(), in);
    std::fclose(in);
    std::FILE* out = std::fopen(f.copy.c_str(), "wb");
    std::size_t put = std::fwrite(buffer.data(), 1, got, out);
    if (synced && (std::fflush(out) != 0 || fsync(fileno(out)) != 0)) put = 0;
    std::fclose(out);
    if (got != f.size || put != got) state.SkipWithError("plain copy failed");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.size));
}

void plain_copy(benchmark::State& state) { copy_bytes(state, false); }
void plain_copy_synced(benchmark::State& state) { copy_bytes(state, true); }

void load_and_save(benchmark::State& state) {
  const bench_files& f = files();
  for (auto _ : state) {
    CRGSaveGame savegame;
    if (!savegame.load(f.source.c_str()) || !savegame.save(f.copy.c_str()))
      state.SkipWithError("load or save failed");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.size));
}

BENCHMARK(plain_copy)->Unit(benchmark::kMicrosecond);
BENCHMARK(plain_copy_synced)->Unit(benchmark::kMicrosecond);
BENCHMARK(load_and_save)->Unit(benchmark::kMicrosecond);

// Prints the runs as usual and keeps each one's time for the ratio.
class ratio_reporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> times;

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) times[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  ratio_reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  auto time_of = [&](const char* name) {
    auto found = reporter.times.find(name);
    return found != reporter.times.end() ? found->second : 0.0;
  };
  double ours = time_of("load_and_save"), plain = time_of("plain_copy"),
         synced = time_of("plain_copy_synced");
  if (ours > 0 && plain > 0) {
    std::printf("savegame of %zu bytes: load+save takes %.2f times the plain copy (goal: at most 1.50)\n",
                files().size, ours / plain);
  }
  if (ours > 0 && synced > 0)
    std::printf("  and %.2f times a plain copy that is synced to disk like the save\n", ours / synced);
  return 0;
}
