// Load and save of savegames against the least a durable save costs, taken
// in interleaved pairs; each summary line gives the median ratio and its
// spread:
// - about 1 MB laid out like the game's files, against the durable floor:
//   the same bytes written into a new file, fsync, rename over the old one,
//   fsync of the folder;
// - 50 MB, of which 49 MB lie after the end record, against the durable
//   kernel copy: copy_file_range into a new file, fsync, rename, fsync of
//   the folder; and the peak memory of kestrel-cli set on that file;
// - kestrel-cli list of that file against cat reading it, whole processes.
// The files go to a folder of their own under TMPDIR.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/child_run.h"
#include "bench/game_layout.h"
#include "bench/paired_ratio.h"
#include "kestrel/rgsavegame.h"
#include "tests/support/savegame_fixtures.h"

namespace fs = std::filesystem;

namespace {

struct size_case {
  const char* name;
  int pairs;
  double goal;
  bool kernel_floor;  // the floor copies by the kernel, not from memory
};

constexpr size_case SMALL = {"small", 201, 1.10, false};
constexpr size_case LARGE = {"large", 15, 1.20, true};
constexpr double LIST_GOAL = 1.20;
constexpr int LIST_PAIRS = 41;
constexpr long PEAK_GOAL_KB = 16 * 1024;

bool write_file(const std::string& path, const std::string& bytes) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return false;
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  return std::fclose(out) == 0 && written;
}

struct bench_files {
  fs::path folder;
  std::string small, large, copy, scratch;
  std::size_t small_size = 0, large_size = 0;
  std::string small_bytes;

  bench_files() {
    folder = fs::temp_directory_path() / ("savegame-bench-" + std::to_string(getpid()));
    fs::create_directories(folder);
    small = (folder / "small.sav").string();
    large = (folder / "large.sav").string();
    copy = (folder / "copy.sav").string();
    scratch = (folder / "copy.sav.new").string();
    small_bytes = records_of_about_1mb().end();
    small_size = small_bytes.size();
    write_file(small, small_bytes);
    // Written a piece at a time: a process started later has its peak
    // memory measured, and that peak starts from this one's.
    const std::string records = records_of_about_1mb().raw("END ").bytes();
    write_file(large, records);
    std::FILE* out = std::fopen(large.c_str(), "ab");
    const std::string piece = patterned_payload(1024 * 1024, 3);
    for (int i = 0; i < 49 && out != nullptr; ++i) std::fwrite(piece.data(), 1, piece.size(), out);
    if (out != nullptr) std::fclose(out);
    large_size = records.size() + 49u * piece.size();
  }
  ~bench_files() { fs::remove_all(folder); }
};

const bench_files& files() {
  static const bench_files instance;
  return instance;
}

// The new file is synced, renamed over the copy, and the folder synced.
bool put_durably(int fd) {
  const bench_files& f = files();
  bool done = fsync(fd) == 0;
  done = close(fd) == 0 && done && std::rename(f.scratch.c_str(), f.copy.c_str()) == 0;
  int folder = open(f.folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (folder < 0) return false;
  done = fsync(folder) == 0 && done;
  close(folder);
  return done;
}

// The least a save that must survive a crash costs, for bytes in memory.
bool durable_floor() {
  const bench_files& f = files();
  int fd = open(f.scratch.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (fd < 0) return false;
  std::size_t done = 0;
  while (done < f.small_bytes.size()) {
    ssize_t written = write(fd, f.small_bytes.data() + done, f.small_bytes.size() - done);
    if (written <= 0) break;
    done += static_cast<std::size_t>(written);
  }
  return put_durably(fd) && done == f.small_bytes.size();
}

// The same for a file copied by the kernel from the old one.
bool durable_kernel_copy() {
  const bench_files& f = files();
  int in = open(f.large.c_str(), O_RDONLY);
  if (in < 0) return false;
  int out = open(f.scratch.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (out < 0) {
    close(in);
    return false;
  }
  long long left = static_cast<long long>(f.large_size);
  while (left > 0) {
    ssize_t copied = copy_file_range(in, nullptr, out, nullptr, static_cast<std::size_t>(left), 0);
    if (copied <= 0) break;
    left -= copied;
  }
  close(in);
  return put_durably(out) && left == 0;
}

bool load_and_save(const std::string& path) {
  CRGSaveGame savegame;
  return savegame.load(path.c_str()) && savegame.save(files().copy.c_str());
}

ratio_spread measured_small, measured_large, measured_list;

void small_vs_durable_floor(benchmark::State& state) {
  run_pairs(state, {[] { return load_and_save(files().small); }, durable_floor}, measured_small);
}

void large_vs_durable_kernel_copy(benchmark::State& state) {
  run_pairs(state, {[] { return load_and_save(files().large); }, durable_kernel_copy},
            measured_large);
}

void list_vs_reading(benchmark::State& state) {
  const std::string large = files().large;
  run_pairs(state,
            {[large] { return run_child({KESTREL_CLI_PROGRAM, "list", large}).ok; },
             [large] { return run_child({"cat", large}).ok; }},
            measured_list);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Peak memory of a whole set on the large file, measured first: a process
  // started by this one keeps this one's peak as the start of its own.
  const bench_files& f = files();
  const child_run set = run_child({KESTREL_CLI_PROGRAM, "set", f.large, "2", "total=5"});

  benchmark::RegisterBenchmark("load_save_1mb_vs_durable_floor", small_vs_durable_floor)
      ->Unit(benchmark::kMicrosecond)
      ->UseManualTime()
      ->Iterations(SMALL.pairs);
  benchmark::RegisterBenchmark("load_save_50mb_vs_durable_kernel_copy",
                               large_vs_durable_kernel_copy)
      ->Unit(benchmark::kMillisecond)
      ->UseManualTime()
      ->Iterations(LARGE.pairs);
  benchmark::RegisterBenchmark("list_50mb_vs_cat", list_vs_reading)
      ->Unit(benchmark::kMillisecond)
      ->UseManualTime()
      ->Iterations(LIST_PAIRS);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  std::string what = "savegame of " + std::to_string(f.small_size) +
                     " bytes, load+save / durable floor (write, fsync, rename, fsync of the folder)";
  print_ratio(what.c_str(), measured_small, SMALL.goal);
  what = "savegame of " + std::to_string(f.large_size) +
         " bytes (49 MB after its end record), load+save / durable kernel copy";
  print_ratio(what.c_str(), measured_large, LARGE.goal);
  if (set.ok)
    std::printf("  peak memory of kestrel-cli set on it: %.1f MB (goal: at most %.0f MB)\n",
                static_cast<double>(set.peak_kb) / 1024, static_cast<double>(PEAK_GOAL_KB) / 1024);
  else
    std::printf("  peak memory of kestrel-cli set on it: not measured (the set failed)\n");
  print_ratio("kestrel-cli list of it / cat of it, whole processes", measured_list, LIST_GOAL);
  return measured_small.failed || measured_large.failed || measured_list.failed || !set.ok ? 1 : 0;
}
