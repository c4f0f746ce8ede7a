// Time from process start to the main window shown: the editor with the
// bundled savegame against a bare Qt program whose QMainWindow shows one
// line of text, both started the same way on the offscreen platform, in
// pairs taken in turns; the summary gives the median ratio and its spread,
// and the goal is judged on it. A window with a word in it loads the font
// configuration, as the editor's must; a second line, for information,
// takes as its baseline an empty main window, which never does.
//
// Each probe prints the monotonic clock when its window is exposed and
// drawn; a job runs from just before the probe is started to that moment,
// and the probe is waited for (and its end not timed) before the next job
// starts.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "bench/large_home.h"
#include "bench/paired_ratio.h"

namespace fs = std::filesystem;

namespace {

constexpr int PAIRS = 41;
constexpr double GOAL = 1.30;

// Both probes write their settings and the desktop's registration into a
// folder of their own. The home is the large one of bench/large_home.h, so
// that the editor starts where the look-up for installs has much to read
// (it runs beside the window, not before it).
struct environment {
  fs::path folder;
  large_home::home home{fs::temp_directory_path() /
                        ("kestrel-startup-bench-home-" + std::to_string(getpid()))};
  environment() {
    folder = fs::temp_directory_path() / ("kestrel-startup-bench-" + std::to_string(getpid()));
    fs::create_directories(folder / "runtime");
    fs::permissions(folder / "runtime", fs::perms::owner_all);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    setenv("XDG_DATA_HOME", folder.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (folder / "runtime").c_str(), 1);
    setenv("WINEPREFIX", (folder / "no-prefix").c_str(), 1);
    setenv("HOME", home.folder.c_str(), 1);
    unsetenv("XDG_CACHE_HOME");
  }
  ~environment() { fs::remove_all(folder); }
};

// The probe started last, read up to its window shown, ended by reset.
std::FILE* running = nullptr;

bool end_probe() {
  if (running == nullptr) return true;
  const int status = pclose(running);
  running = nullptr;
  return status == 0;
}

// Starts command and waits for the line that says its window is up.
bool start_probe(const std::string& command) {
  if (!end_probe()) return false;
  running = popen(("exec " + command).c_str(), "r");
  long long shown = 0;
  return running != nullptr && std::fscanf(running, "%lld", &shown) == 1;
}

const std::string KESTREL = "'" STARTUP_PROBE_KESTREL "' '" EXAMPLE_SAVEGAME "'";
const std::string BARE = "'" STARTUP_PROBE_BARE "'";
const std::string BARE_WITH_TEXT = "'" STARTUP_PROBE_BARE "' --text";

ratio_spread against_window_with_text, against_empty_window;

void kestrel_vs_bare_window_with_text(benchmark::State& state) {
  run_pairs(state,
            {[] { return start_probe(KESTREL); }, [] { return start_probe(BARE_WITH_TEXT); }, end_probe},
            against_window_with_text);
}

void kestrel_vs_empty_bare_window(benchmark::State& state) {
  run_pairs(state, {[] { return start_probe(KESTREL); }, [] { return start_probe(BARE); }, end_probe},
            against_empty_window);
}

BENCHMARK(kestrel_vs_bare_window_with_text)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(PAIRS);
BENCHMARK(kestrel_vs_empty_bare_window)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(PAIRS);

}  // namespace

int main(int argc, char** argv) {
  environment scratch;
  if (!scratch.home.ok) {
    std::printf("the large home could not be made in %s\n", scratch.home.folder.c_str());
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  end_probe();
  print_ratio("start-up to the main window shown, kestrel with a savegame / bare Qt main window showing one line of text",
              against_window_with_text, GOAL);
  print_ratio("  for information, the same / an empty bare Qt main window (no font configuration read)",
              against_empty_window, NO_GOAL);
  return against_empty_window.failed || against_window_with_text.failed ? 1 : 0;
}
