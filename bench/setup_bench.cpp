// Installs a tree of files through the setup engine against the floor of
// that tree, in interleaved pairs in the same run, and prints the median
// ratio with its spread:
// - 100 files of 4 KB (the most one configuration lists) against the safe
//   floor: each file copied into an unnamed file that is linked into place,
//   and one log line written per file;
// - the same install made durable (one syncfs per file system, then the
//   log) against the safe floor followed by one syncfs;
// - one file of 4 KB against the safe floor, and an install of no file
//   against the same floor (what an install costs before its first file);
// - 2,000 files of 4 KB in 200 folders, named by one folder line, against
//   cp -r of the same tree, and the safe floor of that tree against the
//   same cp -r;
// - 200 files of 5 MB against std::filesystem::copy;
// - 100 files of 10 MB on a copy-on-write file system (btrfs in a loop file,
//   made when the bench runs as root with btrfs-progs; else it says why it
//   skipped) against cp -r --reflink=auto, both as whole processes.
// When strace is there, it also counts the system calls of one install and
// of one copy and prints them per file.
//
// Everything is written below $SETUP_BENCH_DIR (default: the temporary
// folder) and removed at the end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "bench/child_run.h"
#include "bench/paired_ratio.h"
#include "bench/setup_trees.h"
#include "lib/genstrin.h"
#include "setup/engine/install.h"
#include "setup/engine/setup_type.h"
#include "tests/support/copy_on_write_folder.h"

namespace fs = std::filesystem;

namespace {

using namespace setup_bench;

// The tree without files measures what an install costs besides its files,
// so that the system calls per file leave it out.
constexpr tree_case EMPTY_TREE = {"empty", 0, 0, 0, 0, floor_kind::filesystem_copy};
constexpr tree_case TREES[] = {
    {"small", 100, 4 * 1024, 101, 1.10, floor_kind::safe_floor},
    {"synced", 100, 4 * 1024, 31, 1.10, floor_kind::synced_floor},
    {"one", 1, 4 * 1024, 201, 1.10, floor_kind::safe_floor},
    {"folders", 2000, 4 * 1024, 31, 1.20, floor_kind::tree_copy, 200},
    {"large", 200, 5 * 1024 * 1024, 21, 1.05, floor_kind::filesystem_copy},
    {"cow", 100, 10 * 1024 * 1024, 15, 1.10, floor_kind::reflink_copy},
};

// The tree of 200 folders, given as one folder line.
constexpr std::size_t FOLDER_TREE = 3;
static_assert(std::string_view(TREES[FOLDER_TREE].name) == "folders");

__attribute__((init_priority(101))) BenchFolders folders;

// One file of the safe floor: copied by the kernel into an unnamed file in
// the destination's folder, linked under its name, and its line logged.
bool safe_copy(const std::string& from, const std::string& to, int log) {
  const std::string folder = fs::path(to).parent_path().string();
  int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  int out = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  struct stat info {};
  bool done = in >= 0 && out >= 0 && fstat(in, &info) == 0;
  for (long long left = info.st_size; done && left > 0;) {
    ssize_t copied = copy_file_range(in, nullptr, out, nullptr, static_cast<std::size_t>(left), 0);
    done = copied > 0;
    left -= copied;
  }
  // By the descriptor where the kernel allows it, else through /proc.
  if (done && linkat(out, "", AT_FDCWD, to.c_str(), AT_EMPTY_PATH) != 0) {
    const std::string by_proc = "/proc/self/fd/" + std::to_string(out);
    done = linkat(AT_FDCWD, by_proc.c_str(), AT_FDCWD, to.c_str(), AT_SYMLINK_FOLLOW) == 0;
  }
  const std::string line = "MkFile=" + to + "\n";
  done = done && write(log, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  if (in >= 0) close(in);
  if (out >= 0) close(out);
  return done;
}

// The least a copy costs that never shows a file cut short under its name
// and logs it: each file as safe_copy puts it, and each folder of a tree
// made and logged.
bool safe_floor(const tree_case& tree) {
  const fs::path install = folders.made_install(tree);
  if (install.empty()) return false;
  const std::string log_path = (install / "floor.log").string();
  int log = open(log_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0644);
  if (log < 0) return false;
  bool done = true;
  const fs::path source = folders.source(tree);
  for (auto it = fs::recursive_directory_iterator(source); done && it != fs::recursive_directory_iterator();
       ++it) {
    const std::string to = (install / it->path().lexically_relative(source)).string();
    if (it->is_directory()) {
      const std::string line = "MkDir=" + to + "\n";
      done = write(log, line.data(), line.size()) == static_cast<ssize_t>(line.size()) &&
             mkdir(to.c_str(), 0777) == 0;
    } else {
      done = safe_copy(it->path().string(), to, log);
    }
  }
  if (done && tree.floor == floor_kind::synced_floor) done = syncfs(log) == 0;
  close(log);
  return done;
}

// cp -r --reflink=auto, a process of its own.
bool reflink_copy(const tree_case& tree) {
  return run_child({"cp", "-r", "--reflink=auto", folders.source(tree).string(),
                    folders.install(tree).string()})
      .ok;
}

// cp -r of the tree, a process of its own.
bool tree_copy(const tree_case& tree) {
  return run_child({"cp", "-r", folders.source(tree).string(), folders.install(tree).string()}).ok;
}

// setup-cli --yes installing the tree, a process as cp is, started in the
// tree's folder as setup is in its package's.
bool setup_cli_install(const tree_case& tree) {
  std::error_code error;
  fs::current_path(folders.source(tree), error);
  if (error) return false;
  return run_child({SETUP_CLI_PROGRAM, "--yes", "--config", folders.config(tree, 0).string()}).ok;
}

ratio_spread measured[std::size(TREES)];

// The safe floor of the tree of folders against cp -r of it, as its install
// is: what the promise of no file cut short under its name costs on its own.
ratio_spread tree_floor;

void safe_floor_vs_tree_copy(benchmark::State& state) {
  const tree_case& tree = TREES[FOLDER_TREE];
  paired_jobs jobs{[&] { return safe_floor(tree); }, [&] { return tree_copy(tree); },
                   [&] { return folders.clear_destinations(tree); }};
  run_pairs(state, jobs, tree_floor);
}

// The tree of one file, whose floor the install's fixed work is held against.
constexpr std::size_t ONE_FILE = 2;
static_assert(std::string_view(TREES[ONE_FILE].name) == "one");

// What an install does whatever its files: the configuration read, the
// earlier install and the room looked for, the log opened with its opening
// lines, the install folder made and logged. Held against the safe floor
// of one file, it shows how much of that floor the install's own fixed work
// takes before its first file.
ratio_spread fixed_work;

void fixed_work_vs_one_file_floor(benchmark::State& state) {
  const tree_case& one = TREES[ONE_FILE];
  paired_jobs jobs{[&] { return engine_install(folders, EMPTY_TREE); }, [&] { return safe_floor(one); },
                   [&] { return folders.clear_destinations(EMPTY_TREE) && folders.clear_destinations(one); }};
  run_pairs(state, jobs, fixed_work);
}

void install_vs_copy(benchmark::State& state, int index) {
  const tree_case& tree = TREES[index];
  paired_jobs jobs{[&] { return engine_install(folders, tree); }, [&] { return filesystem_copy(folders, tree); },
                   [&] { return folders.clear_destinations(tree); }};
  if (tree.floor == floor_kind::safe_floor || tree.floor == floor_kind::synced_floor)
    jobs.baseline = [&] { return safe_floor(tree); };
  if (tree.floor == floor_kind::tree_copy) jobs.baseline = [&] { return tree_copy(tree); };
  if (tree.floor == floor_kind::reflink_copy) {
    jobs.job = [&] { return setup_cli_install(tree); };
    jobs.baseline = [&] { return reflink_copy(tree); };
    // The removal of a copy leaves the file system work to do (its shared
    // extents freed); it is done before either side starts, not during it.
    jobs.reset = [&] {
      const bool cleared = folders.clear_destinations(tree);
      ::sync();
      return cleared;
    };
  }
  run_pairs(state, jobs, measured[index]);
  state.SetBytesProcessed(state.iterations() * tree.files *
                          static_cast<std::int64_t>(tree.file_size));
}

// ---- System calls per file -------------------------------------------------

// The calls of the "total" line of a summary of strace -c; -1 without one.
long total_calls(const fs::path& summary) {
  std::ifstream in(summary);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::vector<std::string> columns;
    for (std::string word; words >> word;) columns.push_back(word);
    // % time, seconds, usecs/call, calls, [errors,] "total"
    if (columns.size() >= 5 && columns.back() == "total") return std::atol(columns[3].c_str());
  }
  return -1;
}

// The system calls of this program run again under strace to install (or
// copy) one tree once, start-up included; -1 when that could not be counted.
long counted_calls(const char* job, const tree_case& tree) {
  if (!folders.clear_destinations(tree)) return -1;
  std::error_code error;
  fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (error) return -1;
  fs::path summary = folders.root / "calls.txt";
  std::string command = std::string(CHILD_ROOT_VARIABLE) + "=" + shell_quoted(folders.root) +
                        " strace -f -c -o " + shell_quoted(summary) + " " + shell_quoted(self) +
                        " --count-calls " + job + " " + tree.name + " >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return -1;
  return total_calls(summary);
}

struct calls_per_file {
  double install = -1, copy = -1;
};

// What one more file costs: the calls for the tree less those for no files.
calls_per_file count_calls(const tree_case& tree) {
  calls_per_file result;
  if (std::system("command -v strace >/dev/null 2>&1") != 0) return result;
  auto per_file = [&](const char* job) {
    long with_files = counted_calls(job, tree), without = counted_calls(job, EMPTY_TREE);
    if (with_files < 0 || without < 0) return -1.0;
    return static_cast<double>(with_files - without) / tree.files;
  };
  result.install = per_file("install");
  result.copy = per_file("copy");
  return result;
}

const tree_case* tree_named(const char* name) {
  if (std::strcmp(name, EMPTY_TREE.name) == 0) return &EMPTY_TREE;
  for (const tree_case& tree : TREES)
    if (std::strcmp(name, tree.name) == 0) return &tree;
  return nullptr;
}

// --count-calls install|copy <tree>: one job alone, for strace to count.
int run_counted_job(const char* job, const char* name) {
  const tree_case* tree = tree_named(name);
  if (tree == nullptr) return 2;
  bool done = std::strcmp(job, "install") == 0 ? engine_install(folders, *tree) : filesystem_copy(folders, *tree);
  return done ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--count-calls") == 0)
    return run_counted_job(argv[2], argv[3]);

  benchmark::Initialize(&argc, argv);
  folders.prepare(EMPTY_TREE);
  // The copy-on-write tree lies on a btrfs file system of its own, where
  // one can be made. The install's check of the room counts the copies in
  // full, although shared extents take none: it holds the tree twice.
  copy_on_write_folder cow(folders.root, 2600);
  for (std::size_t i = 0; i < std::size(TREES); ++i) {
    if (TREES[i].floor == floor_kind::reflink_copy && cow.path().empty()) continue;
    folders.prepare(TREES[i]);
    std::string name = std::string("install_vs_copy/") + TREES[i].name;
    benchmark::RegisterBenchmark(name.c_str(), install_vs_copy, static_cast<int>(i))
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(TREES[i].pairs);
  }
  benchmark::RegisterBenchmark("safe_floor_vs_tree_copy", safe_floor_vs_tree_copy)
      ->Unit(benchmark::kMillisecond)
      ->UseManualTime()
      ->Iterations(TREES[FOLDER_TREE].pairs);
  benchmark::RegisterBenchmark("fixed_work_vs_one_file_floor", fixed_work_vs_one_file_floor)
      ->Unit(benchmark::kMillisecond)
      ->UseManualTime()
      ->Iterations(TREES[ONE_FILE].pairs);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  fs::current_path(folders.root.parent_path());

  bool failed = false;
  for (std::size_t i = 0; i < std::size(TREES); ++i) {
    const tree_case& tree = TREES[i];
    char what[128];
    bool megabytes = tree.file_size >= 1024 * 1024;
    const char* floor = tree.floor == floor_kind::safe_floor
                            ? "safe floor (unnamed file linked, one log line)"
                        : tree.floor == floor_kind::synced_floor
                            ? "safe floor and one syncfs (both made durable)"
                        : tree.floor == floor_kind::tree_copy
                            ? "cp -r (one folder line for the tree of 200 folders)"
                            : tree.floor == floor_kind::reflink_copy
                                  ? "cp -r --reflink=auto on btrfs (setup-cli --yes, whole processes)"
                                  : "std::filesystem::copy";
    std::snprintf(what, sizeof what, "%d files of %zu %s, setup engine / %s", tree.files,
                  tree.file_size / (megabytes ? 1024 * 1024 : 1024), megabytes ? "MB" : "KB",
                  floor);
    if (tree.floor == floor_kind::reflink_copy && cow.path().empty()) {
      std::printf("%s: skipped, %s\n", what, cow.why().c_str());
      continue;
    }
    print_ratio(what, measured[i], tree.goal);
    failed = failed || measured[i].failed;
    if (&tree == &TREES[FOLDER_TREE] && tree_floor.pairs > 0)
      print_ratio("  the safe floor of the same tree (each folder made and logged) / cp -r",
                  tree_floor, NO_GOAL);
    if (&tree == &TREES[ONE_FILE] && fixed_work.pairs > 0)
      print_ratio("  an install of no file (its configuration, the looks for an earlier install and "
                  "the room, the log's opening lines, the install folder) / the same floor",
                  fixed_work, NO_GOAL);
    if (measured[i].pairs == 0 || tree.floor == floor_kind::reflink_copy) continue;
    calls_per_file calls = count_calls(tree);
    if (calls.install < 0 || calls.copy < 0) {
      std::printf("  system calls per file: not counted (no strace)\n");
    } else {
      std::printf("  system calls per file: %.1f for the install, %.1f for std::filesystem::copy "
                  "(strace -c -f; goal: about 12)\n",
                  calls.install, calls.copy);
    }
  }
  return failed ? 1 : 0;
}
