// Installs a tree of files through the setup engine against the floor of
// that tree, in interleaved pairs in the same run, and prints the median
// ratio with its spread:
// - 100 files of 4 KB (the most one configuration lists) against the safe
//   floor as Windows makes it: each file copied by CopyFileExW into a
//   temporary beside its name, moved there by MoveFileExW (written
//   through), and one log line written per file;
// - LARGE_FILES files of 5 MB (200 unless given) against
//   std::filesystem::copy.
// Under Wine the floors are measured under Wine too, in the same run, and
// there is no goal: Wine is not Windows.
//
// setup_bench.exe [LARGE_FILES [PAIRS]]: PAIRS pairs for each comparison
// (101 and 21 unless given). Everything is written below $SETUP_BENCH_DIR
// (default: the temporary folder) and removed at the end.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <windows.h>

#include "bench/pair_timing.h"
#include "bench/windows/wine_bench.h"
#include "bench/setup_trees.h"

namespace fs = std::filesystem;
using namespace setup_bench;

namespace {

__attribute__((init_priority(101))) BenchFolders folders;

// The least a copy costs that never shows a file cut short under its name
// and logs it, with the calls Windows has for it.
bool safe_floor(const tree_case& tree) {
  const fs::path install = folders.made_install(tree);
  if (install.empty()) return false;
  HANDLE log = CreateFileW((install / "floor.log").c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                           CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (log == INVALID_HANDLE_VALUE) return false;
  bool done = true;
  for (const auto& entry : fs::directory_iterator(folders.source(tree))) {
    const fs::path to = install / entry.path().filename();
    const fs::path temporary = install / (entry.path().filename().string() + ".new");
    done = CopyFileExW(entry.path().c_str(), temporary.c_str(), nullptr, nullptr, nullptr, 0) != 0 &&
           MoveFileExW(temporary.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH) != 0;
    const std::string line = "MkFile=" + to.string() + "\r\n";
    DWORD written = 0;
    done = done && WriteFile(log, line.data(), static_cast<DWORD>(line.size()), &written, nullptr) != 0 &&
           written == line.size();
    if (!done) break;
  }
  CloseHandle(log);
  return done;
}

}  // namespace

int main(int argc, char** argv) {
  bench_arguments arguments;
  if (!read_bench_arguments(argc, argv, 200, 1, "setup_bench.exe [LARGE_FILES [PAIRS]]", arguments))
    return 2;
  const int large_files = arguments.size, pairs = arguments.pairs;
  const tree_case trees[] = {
      {"small", 100, 4 * 1024, pairs > 0 ? pairs : 101, 0, floor_kind::safe_floor},
      {"large", large_files, 5 * 1024 * 1024, pairs > 0 ? pairs : 21, 0, floor_kind::filesystem_copy},
  };
  bool failed = false;
  for (const tree_case& tree : trees) {
    folders.prepare(tree);
    paired_jobs jobs{[&] { return engine_install(folders, tree); },
                     [&] { return filesystem_copy(folders, tree); },
                     [&] { return folders.clear_destinations(tree); }};
    if (tree.floor == floor_kind::safe_floor) jobs.baseline = [&] { return safe_floor(tree); };
    const ratio_spread ratio = time_pairs(tree.pairs, jobs);
    char what[160];
    const bool megabytes = tree.file_size >= 1024 * 1024;
    std::snprintf(what, sizeof what, "%d files of %zu %s, setup engine / %s", tree.files,
                  tree.file_size / (megabytes ? 1024 * 1024 : 1024), megabytes ? "MB" : "KB",
                  tree.floor == floor_kind::safe_floor
                      ? "safe floor (CopyFileExW beside, MoveFileExW, one log line)"
                      : "std::filesystem::copy");
    print_ratio_line(what, ratio, WINE_NO_GOAL);
    failed = failed || ratio.failed;
  }
  // Out of the bench's folders before they are removed.
  std::error_code ignored;
  fs::current_path(folders.root.parent_path(), ignored);
  return failed ? 1 : 0;
}
