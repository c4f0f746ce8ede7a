// Installs 200 files of 5 MB through the setup engine and copies the same
// files with std::filesystem::copy, in the same run, and prints how much
// longer the install takes than the plain copy. Goal: at most 1.1 times.
//
// Everything is written below $SETUP_BENCH_DIR (default: the temporary
// folder) and removed at the end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "setup/install.h"
#include "setup/setupconfig.h"

namespace fs = std::filesystem;

namespace {

constexpr int FILE_COUNT = 200;
constexpr std::size_t FILE_SIZE = 5 * 1024 * 1024;

// The bench's folders. Made before anything else starts (the lowest
// initialisation priority), so that setup_handler, which looks up its
// folders while the program starts, finds the overrides pointing here.
class BenchFolders {
 public:
  fs::path root, source, install, windows, system;

  BenchFolders() {
    const char* base = std::getenv("SETUP_BENCH_DIR");
    std::random_device random;
    std::error_code error;
    do {
      root = fs::path(base != nullptr && *base != '\0' ? base : fs::temp_directory_path()) /
             ("setup-bench-" + std::to_string(random()));
    } while (!fs::create_directories(root, error));
    source = root / "source";
    install = root / "install";
    windows = root / "windows";
    system = root / "system";
    for (const fs::path& folder : {source, windows, system}) fs::create_directories(folder);
    ::setenv("SETUP_WINDOWS_DIR", windows.c_str(), 1);
    ::setenv("SETUP_SYSTEM_DIR", system.c_str(), 1);
    ::setenv("SETUP_PROGRAMS_DIR", (root / "programs").c_str(), 1);
  }
  ~BenchFolders() {
    std::error_code error;
    fs::remove_all(root, error);
  }

  std::string file_name(int index) const { return "file" + std::to_string(index) + ".bin"; }

  // One configuration holds MAX_SETUP_FILES files at the most, so the files
  // are installed by several, one after the other.
  std::string config_name(int part) const { return "setup" + std::to_string(part) + ".ini"; }
  static constexpr int config_count() { return (FILE_COUNT + MAX_SETUP_FILES - 1) / MAX_SETUP_FILES; }

  // The source files and the configurations that install them.
  void prepare() const {
    std::vector<char> block(FILE_SIZE);
    std::mt19937 random(42);
    for (char& byte : block) byte = static_cast<char>(random());
    for (int part = 0; part < config_count(); ++part) {
      std::ofstream config(source / config_name(part));
      config << "apptitle = Bench\ninstallpath = " << install.string() << "\n";
      int first = part * MAX_SETUP_FILES;
      for (int i = first; i < std::min(FILE_COUNT, first + MAX_SETUP_FILES); ++i) {
        block[0] = static_cast<char>(i);  // no two files alike
        block[1] = static_cast<char>(i >> 8);
        std::ofstream(source / file_name(i), std::ios::binary).write(block.data(), block.size());
        config << "file = " << file_name(i) << "\n";
      }
    }
  }

  // What one install left, so that the next one starts afresh.
  void clear_destinations() const {
    fs::remove_all(install);
    fs::remove_all(windows / "UnInstal");
  }
};

__attribute__((init_priority(101))) BenchFolders folders;

class QuietFrontend : public install_frontend {
 public:
  void show_progress(const char*, const char*) override {}
  bool cancel_confirmed() override { return false; }
  overwrite_answer ask_overwrite(const char*) override { return overwrite_answer::abort; }
};

void BM_EngineInstall(benchmark::State& state) {
  QuietFrontend frontend;
  for (auto _ : state) {
    state.PauseTiming();
    folders.clear_destinations();
    state.ResumeTiming();
    for (int part = 0; part < BenchFolders::config_count(); ++part) {
      if (!setup_handler.load_config(folders.config_name(part).c_str())) {
        state.SkipWithError("a configuration of the bench could not be loaded");
        return;
      }
      install_result result = run_install(setup_handler, frontend);
      setup_handler.close_setup_log();
      if (result.outcome != install_outcome::complete) {
        state.SkipWithError("an install did not complete");
        return;
      }
    }
  }
  state.SetBytesProcessed(state.iterations() * FILE_COUNT * static_cast<std::int64_t>(FILE_SIZE));
}

void BM_FilesystemCopy(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    folders.clear_destinations();
    state.ResumeTiming();
    fs::create_directories(folders.install);
    for (int i = 0; i < FILE_COUNT; ++i)
      fs::copy(folders.source / folders.file_name(i), folders.install / folders.file_name(i));
  }
  state.SetBytesProcessed(state.iterations() * FILE_COUNT * static_cast<std::int64_t>(FILE_SIZE));
}

BENCHMARK(BM_FilesystemCopy)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_EngineInstall)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The console report, keeping each benchmark's time per iteration.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> seconds;

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (!run.error_occurred && run.iterations > 0)
        seconds[run.benchmark_name()] = run.real_accumulated_time / run.iterations;
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  folders.prepare();
  fs::current_path(folders.source);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  double engine = reporter.seconds["BM_EngineInstall/iterations:3/real_time"];
  double copy = reporter.seconds["BM_FilesystemCopy/iterations:3/real_time"];
  fs::current_path(folders.root.parent_path());
  if (engine <= 0 || copy <= 0) {
    std::fprintf(stderr, "both benchmarks must run for the ratio\n");
    return 1;
  }
  std::printf("setup engine install / std::filesystem::copy: %.3f (goal: at most 1.10)\n",
              engine / copy);
  return 0;
}
