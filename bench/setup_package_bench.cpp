// A setup package (scripts/setup-pack) of a payload of 300 MB by default,
// or of the megabytes given as the first argument, timed as whole processes
// in pairs against its baseline in the same run, printing the median ratio
// with its spread:
// - the .run's unattended install against tar xf of the package's
//   .tar.zst (the same payload) into a fresh folder, and against the same
//   followed by a sync of its file system, as the install syncs;
// - the making of the package against makeself --sha256 of the same folder.
// The temporary folder of the .run lies on the file system of the install
// folder, below $SETUP_BENCH_DIR (default: the temporary folder), where
// everything is made and removed at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/child_run.h"
#include "bench/paired_ratio.h"

namespace fs = std::filesystem;

namespace {

constexpr int FILES = 30;  // the payload in as many files
constexpr double INSTALL_GOAL = 1.2;
constexpr double MAKING_GOAL = 1.2;

fs::path root;
std::size_t megabytes = 300;

fs::path package_folder() { return root / "in" / "bench-package"; }
fs::path made() { return root / "out" / "bench-package.run"; }

// Files of words of random letters and blanks, as text and program data
// compress: zstd makes about two thirds of them.
bool make_package_folder() {
  fs::create_directories(package_folder());
  std::ofstream ini(package_folder() / "setup.ini");
  ini << "apptitle = Bench Package\ninstallpath = ~/Bench Package\n";
  std::mt19937_64 random(29);
  const std::size_t size = megabytes * 1024 * 1024 / FILES;
  std::string bytes(size, ' ');
  for (int file = 0; file < FILES; ++file) {
    for (char& byte : bytes) {
      const unsigned value = static_cast<unsigned>(random() % 32);
      byte = value < 26 ? static_cast<char>('a' + value) : value < 31 ? ' ' : '\n';
    }
    const std::string name = "data" + std::to_string(file) + ".txt";
    std::ofstream(package_folder() / name, std::ios::binary) << bytes;
    ini << "file = " << name << "\n";
  }
  return static_cast<bool>(ini);
}

bool run_quietly(const std::vector<std::string>& arguments) { return run_child(arguments).ok; }

bool pack() {
  return run_quietly({SETUP_PACK_SCRIPT, "--programs", PACKAGE_PROGRAMS, "--output",
                      (root / "out").string(), package_folder().string()});
}

ratio_spread install_ratio, making_ratio;

// The install makes what it wrote durable (a sync of each file system
// written) before Complete; tar does not. The second baseline is tar
// followed by the same sync, so that the two lines part the unpacking from
// the durability.
ratio_spread synced_ratio;

void install(benchmark::State& state, bool synced_baseline) {
  const fs::path installed = root / "installed";
  const fs::path unpacked = root / "unpacked";
  paired_jobs jobs;
  jobs.reset = [&] {
    for (const char* folder : {"installed", "unpacked", "home", "windows", "programs", "tmp"})
      fs::remove_all(root / folder);
    for (const char* folder : {"home", "windows", "programs", "tmp", "unpacked"})
      fs::create_directories(root / folder);
    return true;
  };
  jobs.job = [&] {
    return run_quietly({"sh", made().string(), "--unattended", "--quiet", "--no-shortcut", "--dir",
                        installed.string()});
  };
  jobs.baseline = [&] {
    return run_quietly({"tar", "-xf", (root / "out" / "bench-package.tar.zst").string(), "-C",
                        unpacked.string()}) &&
           (!synced_baseline || run_quietly({"sync", "--file-system", unpacked.string()}));
  };
  run_pairs(state, jobs, synced_baseline ? synced_ratio : install_ratio);
}

void install_vs_tar(benchmark::State& state) { install(state, false); }
void install_vs_synced_tar(benchmark::State& state) { install(state, true); }

void making_vs_makeself(benchmark::State& state) {
  paired_jobs jobs;
  jobs.reset = [] {
    fs::remove_all(root / "out");
    fs::remove_all(root / "makeself.run");
    return true;
  };
  jobs.job = pack;
  jobs.baseline = [] {
    return run_quietly({"makeself", "--quiet", "--sha256", package_folder().string(),
                        (root / "makeself.run").string(), "Bench Package", "./setup-cli"});
  };
  run_pairs(state, jobs, making_ratio);
}

bool have(const char* program) {
  return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (argc > 1) megabytes = std::strtoul(argv[1], nullptr, 10);
  if (megabytes == 0) {
    std::fprintf(stderr, "usage: setup_package_bench [benchmark options] [MEGABYTES]\n");
    return 2;
  }
  const char* base = std::getenv("SETUP_BENCH_DIR");
  root = fs::path(base != nullptr ? base : fs::temp_directory_path().string()) / "setup-package-bench";
  fs::remove_all(root);
  // The .run's temporary folder, its home and the folders of the setup log
  // and the shortcuts, all here.
  setenv("TMPDIR", (root / "tmp").c_str(), 1);
  setenv("HOME", (root / "home").c_str(), 1);
  setenv("SETUP_WINDOWS_DIR", (root / "windows").c_str(), 1);
  setenv("SETUP_PROGRAMS_DIR", (root / "programs").c_str(), 1);
  fs::create_directories(root / "tmp");
  if (!make_package_folder() || !pack()) {
    std::printf("setup package of %zu MB: the package could not be made\n", megabytes);
    fs::remove_all(root);
    return 1;
  }
  const int pairs = megabytes >= 100 ? 15 : 31;
  benchmark::RegisterBenchmark("package_install_vs_tar", install_vs_tar)
      ->Unit(benchmark::kMillisecond)
      ->UseManualTime()
      ->Iterations(pairs);
  benchmark::RegisterBenchmark("package_install_vs_synced_tar", install_vs_synced_tar)
      ->Unit(benchmark::kMillisecond)
      ->UseManualTime()
      ->Iterations(pairs);
  const bool makeself = have("makeself");
  if (makeself) {
    benchmark::RegisterBenchmark("package_making_vs_makeself", making_vs_makeself)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(megabytes >= 100 ? 3 : 11);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  fs::remove_all(root);

  char what[160];
  std::snprintf(what, sizeof what,
                "setup package of %zu MB, sh .run --unattended / tar xf of its .tar.zst, whole processes",
                megabytes);
  print_ratio(what, install_ratio, INSTALL_GOAL);
  print_ratio("  the same / tar xf, then sync --file-system of the folder (the install's own durability)",
              synced_ratio, INSTALL_GOAL);
  std::snprintf(what, sizeof what, "  making it with setup-pack / makeself --sha256 of the same folder");
  if (makeself) {
    print_ratio(what, making_ratio, MAKING_GOAL);
  } else {
    std::printf("%s: skipped, makeself is not installed (scripts/bootstrap installs it)\n", what);
  }
  return install_ratio.failed || synced_ratio.failed || making_ratio.failed ? 1 : 0;
}
