// What the Windows build's benchmarks share: their two arguments and the
// end of their ratio lines.
#pragma once

#include <cstdio>
#include <cstdlib>

// Measured under Wine, against floors measured under Wine.
constexpr const char* WINE_NO_GOAL = "; no goal: Wine is not Windows";

// "PROGRAM [SIZE [PAIRS]]": the size of the large case (default_size unless
// given, at least least_size) and the pairs of each comparison (0 unless
// given: each comparison's own count). False, with usage told, for
// anything else.
struct bench_arguments {
  int size = 0;
  int pairs = 0;
};

inline bool read_bench_arguments(int argc, char** argv, int default_size, int least_size,
                                 const char* usage, bench_arguments& read) {
  read.size = argc > 1 ? std::atoi(argv[1]) : default_size;
  read.pairs = argc > 2 ? std::atoi(argv[2]) : 0;
  if (read.size >= least_size && read.pairs >= 0 && argc <= 3) return true;
  std::fprintf(stderr, "usage: %s\n", usage);
  return false;
}
