// setup-cli --unattended under strace. Killed at each system call of its
// run in turn, as by kill -9 or a power cut: strace counts the calls of one
// run by kind, and then every call of every kind is, in a run of its own,
// the one at which strace kills the program. Whatever a killed run left, the
// uninstall through the script it wrote, or (where it wrote none) a second
// run and the uninstall through that run's script, leaves the folders as
// before. Watched: nothing of the install is written after the sync that
// makes it durable before Complete.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/folder_tree.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// The runs that go side by side: each is one traced process at a time.
constexpr unsigned PARALLEL_RUNS = 4;

// A small package: a file line, and a folder line for a tree with a folder
// below a folder, so that the folders of a tree are killed at too.
class kill_folders {
 public:
  TempDir temp;
  // The lock of a setup lives outside the folders compared.
  TempDir runtime;
  const std::string package = temp.file("package");
  const std::string install = temp.file("Apps") + "/Star Chart/";

  kill_folders() {
    for (const char* folder : {"package/data/deep", "windows", "system", "programs", "home"})
      fs::create_directories(temp.file(folder));
    fs::permissions(runtime.path(), fs::perms::owner_all);
    write_whole_file(package + "/readme.txt", "Star Chart\n");
    write_whole_file(package + "/data/stars.txt", "Sirius\n");
    write_whole_file(package + "/data/deep/more.txt", "Vega\n");
    write_whole_file(package + "/setup.ini", "apptitle = Star Chart\ninstallpath = " + install +
                                                 "\nfile = readme.txt\nfile = data\n");
  }

  // The shell's start of a command run in the package with this run's
  // folders: the toolset's uninstaller is the one the build made.
  std::string environment() const {
    return "cd " + shell_word(package) + " && SETUP_WINDOWS_DIR=" + shell_word(temp.file("windows")) +
           " SETUP_SYSTEM_DIR=" + shell_word(temp.file("system")) +
           " SETUP_PROGRAMS_DIR=" + shell_word(temp.file("programs")) +
           " HOME=" + shell_word(temp.file("home")) + " XDG_RUNTIME_DIR=" +
           shell_word(runtime.path().string()) + " SETUP_UNINSTALLER=" + shell_word(UNINSTAL_PROGRAM) +
           " DISPLAY= WAYLAND_DISPLAY= ASAN_OPTIONS=detect_leaks=0";
  }

  program_run setup(const std::string& traced = "") const {
    return run_program(traced.empty() ? SETUP_CLI_PROGRAM : "strace",
                       traced.empty() ? "--unattended"
                                      : traced + " " + shell_word(SETUP_CLI_PROGRAM) + " --unattended",
                       environment());
  }

  std::string script() const { return install + "uninstal.sh"; }
  program_run uninstall() const { return run_program("sh", shell_word(script()) + " --yes", environment()); }
};

// The calls of each kind in a summary of strace -c: "% time, seconds,
// usecs/call, calls, [errors,] syscall" between the two dashed lines.
std::map<std::string, int> calls_by_kind(const std::string& summary) {
  std::map<std::string, int> calls;
  std::ifstream in(summary);
  std::string line;
  int dashes = 0;
  while (std::getline(in, line)) {
    if (line.rfind("------", 0) == 0) {
      ++dashes;
      continue;
    }
    if (dashes != 1) continue;
    std::istringstream words(line);
    std::vector<std::string> columns;
    for (std::string word; words >> word;) columns.push_back(word);
    if (columns.size() >= 5) calls[columns.back()] = std::stoi(columns[3]);
  }
  return calls;
}

struct kill_point {
  std::string kind;
  int number;  // the kind's call, from 1, at which the run is killed
};

// What went wrong after the run was killed at point; empty when nothing.
std::string check_kill(const kill_point& point, bool& killed) {
  kill_folders folders;
  const folder_tree before = tree_of(folders.temp.path());
  const program_run run = folders.setup("-f -o /dev/null -e inject=" + point.kind +
                                        ":signal=KILL:when=" + std::to_string(point.number));
  killed = run.exit_status != 0;
  std::string how;
  if (!fs::exists(folders.script())) {
    const program_run again = folders.setup();
    if (again.exit_status != 0) return "the second run failed: " + again.out + again.err;
    how = " (and a second run)";
  }
  const program_run removal = folders.uninstall();
  if (removal.exit_status != 0)
    return "the uninstall" + how + " ended with " + std::to_string(removal.exit_status) + ": " +
           removal.out + removal.err;
  const folder_tree after = tree_of(folders.temp.path());
  if (after == before) return "";
  std::string changed = "the uninstall" + how + " left the folders changed:";
  for (const std::string& line : after)
    if (before.count(line) == 0) changed += "\n  left: " + line.substr(0, 120);
  for (const std::string& line : before)
    if (after.count(line) == 0) changed += "\n  gone: " + line.substr(0, 120);
  return changed;
}

}  // namespace

TEST(InstallKilledAtEveryCall, WhatItLeftIsRemovedByItsScriptOrASecondRun) {
  if (std::system("command -v strace >/dev/null 2>&1") != 0) GTEST_SKIP() << "strace is not installed";
  std::vector<kill_point> points;
  {
    kill_folders counting;
    TempDir temp;
    const std::string summary = temp.file("calls");
    const program_run run = counting.setup("-f -c -o " + shell_word(summary));
    ASSERT_EQ(run.exit_status, 0) << run.out << run.err;
    for (const auto& [kind, calls] : calls_by_kind(summary))
      for (int number = 1; number <= calls; ++number) points.push_back({kind, number});
  }
  ASSERT_GT(points.size(), 100u) << "strace counted too few calls of a run";

  std::atomic<std::size_t> next{0};
  std::atomic<int> missed{0};
  std::mutex found_lock;
  std::vector<std::string> found;
  std::vector<std::thread> runs;
  for (unsigned i = 0; i < PARALLEL_RUNS; ++i) {
    runs.emplace_back([&] {
      for (std::size_t at; (at = next++) < points.size();) {
        bool killed = false;
        const std::string fault = check_kill(points[at], killed);
        if (!killed) ++missed;
        if (fault.empty()) continue;
        std::lock_guard<std::mutex> hold(found_lock);
        found.push_back("killed at " + points[at].kind + " #" + std::to_string(points[at].number) +
                        ": " + fault);
      }
    });
  }
  for (std::thread& run : runs) run.join();
  std::sort(found.begin(), found.end());
  std::string report;
  for (const std::string& fault : found) report += fault + "\n";
  EXPECT_TRUE(found.empty()) << found.size() << " of " << points.size() << " points:\n" << report;
  // A run's calls may differ a little from the counting run's (a futex more
  // or less), never by much.
  EXPECT_LE(missed.load(), static_cast<int>(points.size() / 20))
      << "points of the counting run that a killed run never reached";
}

// The calls that write something of the install, and those that make it
// durable: once the last sync is done, nothing but the terminal's text (the
// standard output and error) and pipes is written to; the sync covers the
// file system of the install.
TEST(InstallUnderStrace, NothingIsWrittenAfterTheSyncBeforeComplete) {
  if (std::system("command -v strace >/dev/null 2>&1") != 0) GTEST_SKIP() << "strace is not installed";
  kill_folders folders;
  TempDir temp;
  const std::string trace = temp.file("trace");
  const program_run run = folders.setup(
      "-f -y -e trace=write,pwrite64,linkat,renameat2,rename,mkdir,fchmod,chmod,syncfs,fsync,fdatasync "
      "-o " + shell_word(trace));
  ASSERT_EQ(run.exit_status, 0) << run.out << run.err;
  std::vector<std::string> calls;
  std::ifstream in(trace);
  for (std::string line; std::getline(in, line);) calls.push_back(line);
  std::size_t last_sync = calls.size();
  bool install_synced = false;
  for (std::size_t i = 0; i < calls.size(); ++i) {
    const std::string& call = calls[i];
    if (call.find("syncfs(") == std::string::npos && call.find("fsync(") == std::string::npos &&
        call.find("fdatasync(") == std::string::npos)
      continue;
    last_sync = i;
    if (call.find("syncfs(") != std::string::npos && call.find(folders.temp.path().string()) != std::string::npos)
      install_synced = true;
  }
  ASSERT_LT(last_sync, calls.size()) << "no sync at all";
  EXPECT_TRUE(install_synced) << "no syncfs of the install's file system";
  for (std::size_t i = last_sync + 1; i < calls.size(); ++i) {
    const std::string& call = calls[i];
    // A write to a file (-y shows its path) other than the standard output
    // and error, where the test collects the terminal's text; any other
    // call traced makes or changes an entry.
    const bool write = call.find("write(") != std::string::npos || call.find("pwrite64(") != std::string::npos;
    const bool to_a_file = call.find("</") != std::string::npos && call.find("</dev/") == std::string::npos &&
                           call.find("write(1<") == std::string::npos &&
                           call.find("write(2<") == std::string::npos;
    const bool exited = call.find("+++") != std::string::npos || call.find("---") != std::string::npos;
    EXPECT_TRUE(exited || (write && !to_a_file)) << "after the last sync: " << call;
  }
}
