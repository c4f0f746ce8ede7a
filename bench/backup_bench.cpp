// kestrel-cli set, whose backup is the old file itself where the backups'
// folder shares the savegame's file system, against one durable copy of the
// file (a new file copied by the kernel, fsync, rename over the old one,
// fsync of the folder), both as whole processes in interleaved pairs; on
// about 1 MB laid out like the game's files and on 50 MB, 49 MB of them
// after the end record. Beside each, the same set with its backup copied
// (the backups' folder on another file system, /dev/shm), so that the
// difference shows, and on 1 MB without a backup, the save's own share; and
// the peak memory of set on the large file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "bench/child_run.h"
#include "bench/game_layout.h"
#include "bench/paired_ratio.h"
#include "platform/posix/journal_order.h"
#include "tests/support/savegame_fixtures.h"

namespace fs = std::filesystem;

namespace {

constexpr double GOAL = 1.20;
constexpr long PEAK_GOAL_KB = 16 * 1024;
constexpr int SMALL_PAIRS = 41;
constexpr int LARGE_PAIRS = 9;
constexpr char COPY_ARGUMENT[] = "--durable-copy";

// The baseline's process: copies source to source + ".new" by the kernel,
// syncs it, renames it over source and syncs the folder.
int durable_copy(const std::string& source) {
  const std::string scratch = source + ".new";
  const int in = open(source.c_str(), O_RDONLY);
  if (in < 0) return 1;
  struct stat info {};
  const int out = open(scratch.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (out < 0 || fstat(in, &info) != 0) return 1;
  long long left = info.st_size;
  while (left > 0) {
    const ssize_t copied = copy_file_range(in, nullptr, out, nullptr, static_cast<std::size_t>(left), 0);
    if (copied <= 0) break;
    left -= copied;
  }
  close(in);
  bool done = left == 0 && fsync(out) == 0;
  done = close(out) == 0 && done && std::rename(scratch.c_str(), source.c_str()) == 0;
  const int folder = open(fs::path(source).parent_path().c_str(), O_RDONLY | O_DIRECTORY);
  done = folder >= 0 && fsync(folder) == 0 && done;
  if (folder >= 0) close(folder);
  return done ? 0 : 1;
}

bool write_file(const std::string& path, const std::string& bytes) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  return std::fclose(out) == 0 && written;
}

struct bench_files {
  fs::path folder, elsewhere;
  std::string small, large, small_copy, large_copy;
  std::string linked_data, copied_data;  // the two XDG_DATA_HOME folders
  bool other_file_system = false;

  bench_files() {
    folder = fs::temp_directory_path() / ("backup-bench-" + std::to_string(getpid()));
    elsewhere = fs::path("/dev/shm") / ("backup-bench-" + std::to_string(getpid()));
    fs::create_directories(folder);
    std::error_code error;
    fs::create_directories(elsewhere, error);
    struct stat here {}, there {};
    other_file_system = !error && stat(folder.c_str(), &here) == 0 && stat(elsewhere.c_str(), &there) == 0 &&
                        here.st_dev != there.st_dev;
    small = (folder / "small.sav").string();
    large = (folder / "large.sav").string();
    small_copy = (folder / "small-copy.sav").string();
    large_copy = (folder / "large-copy.sav").string();
    linked_data = (folder / "data").string();
    copied_data = (elsewhere / "data").string();
    const std::string small_bytes = records_of_about_1mb().end();
    write_file(small, small_bytes);
    write_file(small_copy, small_bytes);
    // Written a piece at a time, so that this process's peak memory stays
    // small: a process it starts may start from it.
    const std::string records = records_of_about_1mb().raw("END ").bytes();
    for (const std::string& path : {large, large_copy}) {
      write_file(path, records);
      std::FILE* out = std::fopen(path.c_str(), "ab");
      const std::string piece = patterned_payload(1024 * 1024, 3);
      for (int i = 0; i < 49 && out != nullptr; ++i) std::fwrite(piece.data(), 1, piece.size(), out);
      if (out != nullptr) std::fclose(out);
    }
  }
  ~bench_files() {
    std::error_code error;
    fs::remove_all(folder, error);
    fs::remove_all(elsewhere, error);
  }
};

const bench_files& files() {
  static const bench_files instance;
  return instance;
}

std::string self_path;
int total = 0;

// kestrel-cli set on path with its backups below data.
bool set_with_backup(const std::string& path, const std::string& data) {
  setenv("XDG_DATA_HOME", data.c_str(), 1);
  return run_child({KESTREL_CLI_PROGRAM, "set", path, "2", "total=" + std::to_string(++total)}).ok;
}

// The same without any backup: what the save alone costs beside the copy.
bool set_without_backup(const std::string& path) {
  return run_child({KESTREL_CLI_PROGRAM, "set", "--no-backup", path, "2", "total=" + std::to_string(++total)}).ok;
}

bool copy_durably(const std::string& path) { return run_child({self_path, COPY_ARGUMENT, path}).ok; }

ratio_spread small_linked, small_copied, large_linked, large_copied, small_bare;

void run_case(benchmark::State& state, const std::string& path, const std::string& copy_of_it,
              const std::string& data, ratio_spread& result) {
  run_pairs(state, {[&] { return set_with_backup(path, data); }, [&] { return copy_durably(copy_of_it); }}, result);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], COPY_ARGUMENT) == 0) return durable_copy(argv[2]);
  self_path = fs::absolute(argv[0]).string();
  benchmark::Initialize(&argc, argv);
  const bench_files& f = files();
  // Peak memory of a whole set on the large file, with its backup linked.
  setenv("XDG_DATA_HOME", f.linked_data.c_str(), 1);
  const child_run peak = run_child({KESTREL_CLI_PROGRAM, "set", f.large, "2", "total=1"});
  benchmark::RegisterBenchmark("set_1mb_linked", [&](benchmark::State& s) {
    run_case(s, f.small, f.small_copy, f.linked_data, small_linked);
  })->UseManualTime()->Iterations(SMALL_PAIRS);
  benchmark::RegisterBenchmark("set_50mb_linked", [&](benchmark::State& s) {
    run_case(s, f.large, f.large_copy, f.linked_data, large_linked);
  })->UseManualTime()->Iterations(LARGE_PAIRS);
  benchmark::RegisterBenchmark("set_1mb_no_backup", [&](benchmark::State& s) {
    run_pairs(s, {[&] { return set_without_backup(f.small); }, [&] { return copy_durably(f.small_copy); }},
              small_bare);
  })->UseManualTime()->Iterations(SMALL_PAIRS);
  if (f.other_file_system) {
    benchmark::RegisterBenchmark("set_1mb_copied", [&](benchmark::State& s) {
      run_case(s, f.small, f.small_copy, f.copied_data, small_copied);
    })->UseManualTime()->Iterations(SMALL_PAIRS);
    benchmark::RegisterBenchmark("set_50mb_copied", [&](benchmark::State& s) {
      run_case(s, f.large, f.large_copy, f.copied_data, large_copied);
    })->UseManualTime()->Iterations(LARGE_PAIRS);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  print_ratio("kestrel-cli set on 1 MB, backup linked / one durable copy, whole processes", small_linked, GOAL);
  print_ratio("  the same with the backup copied", small_copied, GOAL);
  print_ratio("  the same with --no-backup", small_bare, GOAL);
  print_ratio("kestrel-cli set on 50 MB, backup linked / one durable copy, whole processes", large_linked, GOAL);
  print_ratio("  the same with the backup copied", large_copied, GOAL);
  if (!f.other_file_system) std::printf("  (no other file system at /dev/shm: the copied backup was not measured)\n");
  // Where the journal commits in order, the linked backup leaves out the
  // syncs of the old file and of the backups' folder; elsewhere it makes
  // both, and its ratio reads higher.
  const int folder = open(f.folder.c_str(), O_RDONLY | O_DIRECTORY);
  std::printf("  (the savegame's file system %s)\n",
              folder >= 0 && names_committed_in_order(folder)
                  ? "commits in order: no sync of the old file or of the backups' folder"
                  : "is not known to commit in order: the old file and the backups' folder are synced");
  if (folder >= 0) close(folder);
  if (peak.ok)
    std::printf("peak memory of kestrel-cli set on 50 MB: %.1f MB (goal: at most %.0f MB)\n",
                static_cast<double>(peak.peak_kb) / 1024, static_cast<double>(PEAK_GOAL_KB) / 1024);
  else
    std::printf("peak memory of kestrel-cli set on 50 MB: not measured (the set failed)\n");
  return small_linked.failed || large_linked.failed || small_copied.failed || large_copied.failed || !peak.ok ? 1
                                                                                                            : 0;
}
