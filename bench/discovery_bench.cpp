// kestrel-cli where in the large home of bench/large_home.h (three Steam
// libraries, 2,000 games, 200 Proton prefixes of a few MB each) against a
// find + grep script over the same files, whole processes in pairs taken in
// turns: first without the look-up's cache (removed before each run), then
// with the cache the run before left. Before timing, one run must find the
// game's install and end within its time (its JSON says "complete": true).
// The files' bytes are in the page cache for both sides alike: the first
// pairs read them there.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "bench/child_run.h"
#include "bench/large_home.h"
#include "bench/paired_ratio.h"

namespace fs = std::filesystem;

namespace {

constexpr int PAIRS = 15;
constexpr double GOAL = 1.5;

large_home::home* generated = nullptr;
ratio_spread without_cache, with_cache;

fs::path cache_folder() { return generated->folder / ".cache"; }

bool where() { return run_child({KESTREL_CLI_PROGRAM, "where"}).ok; }
bool find_and_grep() { return run_child({"sh", "-c", generated->find_and_grep()}).ok; }
bool drop_cache() {
  std::error_code error;
  fs::remove_all(cache_folder(), error);
  return !error;
}

// One run's JSON: the install found, the look-up whole.
bool finds_the_install() {
  std::FILE* out = popen("'" KESTREL_CLI_PROGRAM "' where --json", "r");
  if (out == nullptr) return false;
  std::string text;
  char chunk[4096];
  for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, out)) > 0;) text.append(chunk, got);
  const bool ended = pclose(out) == 0;
  const bool found = text.find("steamapps/common/Redguard/Redguard/SAVEGAME/") != std::string::npos;
  const bool whole = text.find("\"complete\": true") != std::string::npos;
  std::printf("where --json in the generated home: %s, %s\n", found ? "the install found" : "NO INSTALL FOUND",
              whole ? "complete" : "STOPPED AT ITS TIME");
  return ended && found && whole;
}

void where_vs_find_and_grep_without_cache(benchmark::State& state) {
  run_pairs(state, {where, find_and_grep, drop_cache}, without_cache);
}

void where_vs_find_and_grep_with_cache(benchmark::State& state) {
  run_pairs(state, {where, find_and_grep}, with_cache);
}

BENCHMARK(where_vs_find_and_grep_without_cache)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(PAIRS);
BENCHMARK(where_vs_find_and_grep_with_cache)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(PAIRS);

}  // namespace

int main(int argc, char** argv) {
  large_home::home home(fs::temp_directory_path() / ("kestrel-discovery-bench-" + std::to_string(getpid())));
  if (!home.ok) {
    std::printf("the large home could not be made in %s\n", home.folder.c_str());
    return 1;
  }
  generated = &home;
  setenv("HOME", home.folder.c_str(), 1);
  setenv("WINEPREFIX", (home.folder / ".wine").c_str(), 1);
  for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "KESTREL_SAVEGAME_DIR"})
    unsetenv(variable);
  if (!drop_cache() || !finds_the_install()) return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  print_ratio("kestrel-cli where in a home of 2,000 games and 200 prefixes / find + grep, without its cache",
              without_cache, GOAL);
  print_ratio("  the same, with the cache of the run before", with_cache, GOAL);
  return without_cache.failed || with_cache.failed ? 1 : 0;
}
