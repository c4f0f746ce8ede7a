// The install and the uninstall at every fault point: each runs once for
// every call of each kind of the system calls that it makes, with that one
// call failing, and after each what the run promises is checked: an install
// leaves no file cut short under its name and nothing temporary, its log
// names all that it made, "complete" means every
// file is in, and the uninstall through its log then leaves the folders as
// before the install; an uninstall that met a fault says so, and a second
// one without faults finishes the job.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "platform/filecopy.h"
#include "setup/engine/install.h"
#include "setup/engine/rollback.h"
#include "setup/engine/setup_log.h"
#include "setup/engine/setup_type.h"
#include "setup/engine/uninstall.h"
#include "setup/engine/uninstall_entry.h"
#include "setup/engine/uninstall_log.h"
#include "tests/setup/setup_fixture.h"
#include "tests/support/fault_loop.h"
#include "tests/support/folder_tree.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"
#ifdef _WIN32
#include "platform/process.h"
#include "platform/user_registry.h"
#include "tests/support/run_program.h"
#endif

namespace fs = std::filesystem;

namespace {

// The package's files, in sub-folders too, with their content.
const std::vector<std::pair<std::string, std::string>> PACKAGE = {
    {"readme.txt", "Star Chart\n"},
    // Copied in two pieces.
    {"data/stars.txt", std::string(COPY_PIECE_SIZE + 100000, '*')},
    {"data/deep/more.txt", "Sirius\nVega\n"},
};

// One install's folders, the package its current folder, with the
// uninstaller beside its setup.ini.
class install_folders {
 public:
  TempDir temp;
  const std::string source = temp.file("source");
  const std::string windows = temp.file("windows");
  const std::string programs = temp.file("programs");
  const std::string install = temp.file("Apps") + "/Star Chart/";
  ScopedEnv windows_env{"SETUP_WINDOWS_DIR", windows.c_str()};
  ScopedEnv system_env{"SETUP_SYSTEM_DIR", temp.file("system").c_str()};
  ScopedEnv programs_env{"SETUP_PROGRAMS_DIR", programs.c_str()};
  ScopedEnv home_env{"HOME", temp.file("home").c_str()};
  fs::path saved_folder = fs::current_path();

  install_folders() {
    for (const char* folder : {"source", "windows", "system", "programs", "home"})
      fs::create_directories(temp.file(folder));
    std::string config = "apptitle = Star Chart\nemail = help@example.org\ninstallpath = " +
                         install + "\n";
    for (const auto& [name, content] : PACKAGE) {
      fs::create_directories((fs::path(source) / name).parent_path());
      write_whole_file(source + "/" + name, content);
      config += "file = " + name + "\n";
    }
    // Bits that the umask takes from a new file, which the copy then sets.
    fs::permissions(source + "/" + PACKAGE[0].first, fs::perms(0666));
    write_whole_file(source + "/setup.ini", config);
    write_whole_file(source + "/" + UNINSTALLER, "#!/bin/sh\nexit 0\n");
    fs::permissions(source + "/" + UNINSTALLER, fs::perms::owner_all);
    fs::current_path(source);
  }
  ~install_folders() { fs::current_path(saved_folder); }
  install_folders(const install_folders&) = delete;
  install_folders& operator=(const install_folders&) = delete;

  folder_tree tree() const { return tree_of(temp.path()); }

  // The setup logs that the install left, where it puts them.
  std::vector<std::string> logs() const {
    std::vector<std::string> found;
    for (const std::string& folder : {windows + "/" + SETUP_LOG_FOLDER, windows}) {
      std::error_code error;
      for (const auto& entry : fs::directory_iterator(folder, error))
        if (entry.path().extension() == ".log") found.push_back(entry.path().string());
    }
    return found;
  }
};

struct install_attempt {
  install_result result;
  bool shortcut = false;  // the shortcut page made its shortcut
};

// The run as setup-cli --yes makes it: the install, then the shortcut below
// the Programs folder, then the sync and the log closed. With kill, the
// process is killed at the point instead.
install_attempt run_setup(const std::string& programs, const fault_point* point, bool kill = false) {
  SETUP_TYPE setup;
  install_attempt run;
  EXPECT_TRUE(setup.load_config("setup.ini"));
  ScriptedFrontend frontend;
  faults_armed armed(point, kill);
  run.result = run_install(setup, frontend);
  if (run.result.outcome == install_outcome::complete) {
    run.shortcut = setup.shortcut.create_shortcut((programs + "/Star Chart").c_str());
    make_install_durable(setup);
  }
  setup.log.close_setup_log();
  return run;
}

install_attempt run_setup(install_folders& folders, const fault_point* point) {
  return run_setup(folders.programs, point);
}

// The path of an entry of a tree line ("d name", "f name=content").
std::string path_of(const install_folders& folders, const std::string& line) {
  std::string name = line.substr(2);
  if (line[0] == 'f') name = name.substr(0, name.find('='));
  return folders.temp.file(name);
}

// One form of a path, to compare two: without a trailing separator, and on
// Windows with backslashes throughout, where the install joins names with
// '/' to folders that the system gives with '\'.
std::string comparable(const std::string& path) {
  std::string form = fs::path(path).lexically_normal().string();
  while (form.size() > 1 && (form.back() == '/' || form.back() == '\\')) form.pop_back();
  return form;
}

// Whether a message names path, with either separator between its names.
bool names(std::string message, std::string path) {
  for (std::string* text : {&message, &path})
    for (char& c : *text)
      if (c == '\\') c = '/';
  return message.find(path) != std::string::npos;
}

// The keys of the install's entries in the system's list of programs that
// its log names: one on Windows, none on Linux, which keeps no such list.
std::vector<std::string> listed_keys_of(const uninstall_log& log) {
  std::vector<std::string> keys;
  for (const std::string& logged : log.user_keys) {
    const std::string key = key_below_user_root(logged);
    if (!key.empty()) keys.push_back(key);
  }
  return keys;
}

// Whether the system's list of programs holds an entry with the key. The
// registry is no folder: the folder trees that the loops compare do not
// see an entry left behind, this does.
bool listed(const std::string& key) {
#ifdef _WIN32
  std::string title;
  return user_text(key, "DisplayName", title);
#else
  (void)key;
  return false;
#endif
}

void expect_unlisted(const std::vector<std::string>& keys, const char* when) {
  for (const std::string& key : keys) EXPECT_FALSE(listed(key)) << when << " left the entry " << key;
}

// Checks what an install run promises, and uninstalls through its log.
void check_install(install_folders& folders, const folder_tree& before,
                   const install_attempt& run) {
  const folder_tree after = folders.tree();
  std::vector<std::string> made;
  for (const std::string& line : after)
    if (before.count(line) == 0) made.push_back(path_of(folders, line));
  for (const std::string& line : before)
    EXPECT_EQ(after.count(line), 1u) << "the install changed or removed " << line;

  for (const std::string& path : made)
    EXPECT_NE(fs::path(path).filename().string()[0], '.') << "a temporary is left: " << path;
  bool every_file = true;
  for (const auto& [name, content] : PACKAGE) {
    const std::string installed = folders.install + name;
    if (!fs::exists(installed)) {
      every_file = false;
      continue;
    }
    EXPECT_EQ(read_whole_file(installed), content) << "cut short under its name: " << installed;
  }
  const install_outcome outcome = run.result.outcome;
  if (outcome == install_outcome::complete) {
    EXPECT_TRUE(every_file) << "complete, but a file is missing";
  } else {
    EXPECT_NE(run.result.error, 0) << "a failed run without its error";
  }

  const std::vector<std::string> logs = folders.logs();
  ASSERT_LE(logs.size(), 1u);
  if (logs.empty()) {
    // Without a log the run says so, and leaves neither a script nor the
    // uninstaller's copy; a run that failed before it made anything is
    // the one that needs no warning.
    EXPECT_TRUE(run.result.no_setup_log || made.empty()) << "no log, and no warning";
    EXPECT_FALSE(fs::exists(folders.install + UNINSTALL_SCRIPT));
    EXPECT_FALSE(fs::exists(folders.windows + "/" + SETUP_LOG_FOLDER));
    return;
  }
  EXPECT_FALSE(run.result.no_setup_log) << "a log, but the warning that there is none";

  const std::string log_path = logs.front();
  const log_reading reading = read_uninstall_log(log_path);
  ASSERT_EQ(reading.problem, log_problem::none) << reading.detail;
  // An entry is logged before it is made: a line may name what a fault
  // then kept from being made, which the uninstall passes over.
  std::set<std::string> logged;
  for (const logged_entry& entry : reading.log.entries)
    logged.insert(comparable(entry.path));
  const std::string copy = fs::path(log_path).parent_path().string() + "/" + UNINSTALLER;
  for (const std::string& path : made)
    EXPECT_TRUE(logged.count(comparable(path)) != 0 || comparable(path) == comparable(copy))
        << "made, but not logged: " << path;
  // Listed exactly when there is something to uninstall it with.
  const std::vector<std::string> keys = listed_keys_of(reading.log);
  if (outcome == install_outcome::complete && !run.result.no_uninstaller && system_lists_programs()) {
    ASSERT_EQ(keys.size(), 1u) << "complete, but no entry in the list of programs logged";
    EXPECT_TRUE(listed(keys.front())) << "complete, but not in the list of programs";
  } else if (run.result.no_uninstaller) {
    EXPECT_TRUE(keys.empty()) << "listed, but nothing to uninstall it with";
  }

  const uninstall_report report = uninstall(reading.log, log_path, folders.windows);
  EXPECT_EQ(uninstall_exit_status(report), UNINSTALL_DONE) << uninstall_summary(reading.log, report);
  EXPECT_EQ(folders.tree(), before) << "the uninstall through the log left the folders changed";
  expect_unlisted(keys, "the uninstall through the log");
}

}  // namespace

// The ways a copy may take on this file system: on Linux the kernel's copy,
// sendfile where that is refused, reading and writing where both are; and
// the kernel's copy on a file system without unnamed files, where each copy
// gets a temporary name first. On Windows there is one: CopyFileExW into a
// temporary beside, moved into place.
enum class copy_way { kernel_copy, kernel_send, reading, named_temporaries, copy_file_ex };

#ifdef _WIN32
const copy_way COPY_WAYS[] = {copy_way::copy_file_ex};
#else
const copy_way COPY_WAYS[] = {copy_way::kernel_copy, copy_way::kernel_send, copy_way::reading,
                              copy_way::named_temporaries};
#endif

class InstallFaultLoop : public testing::TestWithParam<copy_way> {
 protected:
  void SetUp() override {
#ifndef _WIN32
    if (GetParam() == copy_way::named_temporaries) act_without_unnamed_files();
    else if (GetParam() != copy_way::kernel_copy)
      act_without_kernel_copy(GetParam() == copy_way::reading);
#endif
  }
  void TearDown() override { restore_system_calls(); }
};

INSTANTIATE_TEST_SUITE_P(Ways, InstallFaultLoop, testing::ValuesIn(COPY_WAYS),
                         [](const testing::TestParamInfo<copy_way>& info) {
                           return info.param == copy_way::kernel_copy         ? "KernelCopy"
                                  : info.param == copy_way::kernel_send       ? "KernelSend"
                                  : info.param == copy_way::reading           ? "Reading"
                                  : info.param == copy_way::named_temporaries ? "NamedTemporaries"
                                                                              : "CopyFileEx";
                         });

TEST_P(InstallFaultLoop, EveryRunKeepsItsLogTrueAndTheUninstallLeavesTheFoldersAsBefore) {
  int missed = 0;
  const char* way = GetParam() == copy_way::kernel_copy         ? "the kernel's copy"
                    : GetParam() == copy_way::kernel_send       ? "sendfile"
                    : GetParam() == copy_way::reading           ? "reading and writing"
                    : GetParam() == copy_way::named_temporaries ? "the kernel's copy into named temporaries"
                                                                : "CopyFileExW";
  const int tried = for_every_fault_point(
      std::string("install of a package with sub-folders, its script, uninstaller and "
                  "shortcut, copied by ") + way,
      [&](const fault_point* point) {
        SCOPED_TRACE(point != nullptr ? point->name() : "no fault");
        install_folders folders;
        const folder_tree before = folders.tree();
        const install_attempt run = run_setup(folders, point);
        if (point == nullptr) {
          EXPECT_EQ(run.result.outcome, install_outcome::complete);
          EXPECT_TRUE(run.shortcut);
        } else if (!faults_armed::hit()) {
          ++missed;
        }
        check_install(folders, before, run);
      });
  EXPECT_GT(tried, 0);
  EXPECT_EQ(missed, 0) << "points of the counting run that a later run never reached";
}

// The setup run killed at point, in a process of its own in folders (its
// current folder and the SETUP_* folders are this process's): true when it
// was killed there. Linux forks this process; Windows, which cannot, starts
// this test program again for the one case below that runs the setup.
#ifdef _WIN32
constexpr const char* KILL_POINT_VARIABLE = "KILLED_SETUP_POINT";

bool killed_run(install_folders& folders, const fault_point& point) {
  const program_run run = run_program(
      running_program_path(), "--gtest_also_run_disabled_tests --gtest_filter=DISABLED_KilledSetup.*",
      std::string(KILL_POINT_VARIABLE) + "=" + std::to_string(point.kind) + ":" + std::to_string(point.call) +
          " SETUP_PROGRAMS_DIR=" + shell_word(folders.programs));
  return run.exit_status == static_cast<int>(fault_detail::KILLED_STATUS);
}
#else
bool killed_run(install_folders& folders, const fault_point& point) {
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    run_setup(folders.programs, &point, true);
    _exit(0);
  }
  int status = 0;
  return waitpid(child, &status, 0) == child && WIFSIGNALED(status);
}
#endif

// A run killed before each call of the table in turn, as by kill -9 or a
// power cut: whatever it left, the uninstall through its log leaves the
// folders (and the list of programs) as before the setup; where it left no
// log (killed before the log had its name), a second run and its uninstall
// do.
TEST(InstallKillLoop, WhatAKilledRunLeftIsRemovedByItsUninstallOrASecondRun) {
  int missed = 0;
  const int tried = for_every_fault_point(
      "install killed before each call", [&](const fault_point* point) {
        SCOPED_TRACE(point != nullptr ? "killed before " + point->name() : "not killed");
        install_folders folders;
        const folder_tree before = folders.tree();
        if (point == nullptr) {
          ASSERT_EQ(run_setup(folders, nullptr).result.outcome, install_outcome::complete);
        } else if (!killed_run(folders, *point)) {
          ++missed;
        }
        std::vector<std::string> logs = folders.logs();
        if (logs.empty()) {
          ASSERT_EQ(run_setup(folders, nullptr).result.outcome, install_outcome::complete);
          logs = folders.logs();
        }
        ASSERT_EQ(logs.size(), 1u);
        const log_reading reading = read_uninstall_log(logs.front());
        ASSERT_EQ(reading.problem, log_problem::none) << reading.detail;
        const uninstall_report report = uninstall(reading.log, logs.front(), folders.windows);
        EXPECT_EQ(uninstall_exit_status(report), UNINSTALL_DONE)
            << uninstall_summary(reading.log, report);
        EXPECT_EQ(folders.tree(), before) << "what the killed run left was not all removed";
        // A killed run may have listed the install before its log named
        // the entry.
        expect_unlisted({std::string(UNINSTALL_LIST_KEY) + "\\Star Chart"}, "the uninstall after a killed run");
      });
  EXPECT_GT(tried, 0);
  EXPECT_EQ(missed, 0) << "points of the counting run that a killed run never reached";
}

#ifdef _WIN32
// The killed run of the loop above, in the process that it starts; never
// run on its own.
TEST(DISABLED_KilledSetup, RunsUntilKilledAtThePoint) {
  const char* given = std::getenv(KILL_POINT_VARIABLE);
  ASSERT_NE(given, nullptr);
  fault_point point;
  ASSERT_EQ(std::sscanf(given, "%zu:%d", &point.kind, &point.call), 2);
  run_setup(std::getenv("SETUP_PROGRAMS_DIR"), &point, true);
}
#endif

// Every log a run left, uninstalled in turn (a log that something kept is
// tried once more, after the others): the folders are then as before, but
// for what the run said stays (said names it).
void uninstall_every_log(install_folders& folders, const folder_tree& before,
                         const std::string& said) {
  for (int round = 0; round < 2; ++round) {
    for (const std::string& log_path : folders.logs()) {
      const log_reading reading = read_uninstall_log(log_path);
      ASSERT_EQ(reading.problem, log_problem::none) << reading.detail;
      uninstall(reading.log, log_path, folders.windows);
    }
  }
  EXPECT_TRUE(folders.logs().empty()) << "a log stayed after its uninstall";
  for (const std::string& line : folders.tree()) {
    if (before.count(line) == 0) {
      EXPECT_TRUE(names(said, path_of(folders, line)))
          << "left, and the run did not say so: " << line << "\n" << said;
    }
  }
  for (const std::string& line : before)
    EXPECT_EQ(folders.tree().count(line), 1u) << "removed, though it was there before: " << line;
}

// An upgrade over an earlier install, and the take-back of a cancelled
// install, with each call of the table failing once in turn: whatever the
// fault left, the uninstall through the logs it left finishes the job.
// Each of the two on its own, so that they run side by side.
class UpgradeAndRollbackFaultLoop : public testing::TestWithParam<bool> {};

INSTANTIATE_TEST_SUITE_P(Runs, UpgradeAndRollbackFaultLoop, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "Upgrade" : "TakeBack";
                         });

TEST_P(UpgradeAndRollbackFaultLoop, WhatAFaultLeftIsRemovedThroughTheLogs) {
  const bool upgrade = GetParam();
  int missed = 0;
  const int tried = for_every_fault_point(
      upgrade ? "upgrade over an earlier install" : "take-back of a cancelled install",
      [&](const fault_point* point) {
        SCOPED_TRACE(point != nullptr ? point->name() : "no fault");
        install_folders folders;
        const folder_tree before = folders.tree();
        if (upgrade) {
          ASSERT_EQ(run_setup(folders, nullptr).result.outcome, install_outcome::complete);
        }
        SETUP_TYPE setup;
        ASSERT_TRUE(setup.load_config("setup.ini"));
        ScriptedFrontend frontend;
        if (!upgrade) frontend.cancel_on_pass = 1;
        install_result result;
        std::string said;
        {
          faults_armed armed(point);
          result = run_install(setup, frontend);
          if (!upgrade && !result.log.empty()) said = roll_back_install(setup, result.log).summary;
          setup.log.close_setup_log();
        }
        if (point != nullptr && !faults_armed::hit()) ++missed;
        // A run that could make no log says that nothing can uninstall it.
        if (result.no_setup_log) return;
        uninstall_every_log(folders, before, said + result.earlier_kept);
      });
  EXPECT_GT(tried, 0);
  EXPECT_EQ(missed, 0);
}

TEST(UninstallFaultLoop, RunThatMetAFaultSaysSoAndASecondRunFinishesTheJob) {
  int missed = 0;
  const int tried = for_every_fault_point(
      "uninstall of that package", [&](const fault_point* point) {
        SCOPED_TRACE(point != nullptr ? point->name() : "no fault");
        install_folders folders;
        const folder_tree before = folders.tree();
        const install_attempt run = run_setup(folders, nullptr);
        ASSERT_EQ(run.result.outcome, install_outcome::complete);
        ASSERT_EQ(folders.logs().size(), 1u);
        const std::string log_path = folders.logs().front();
        const std::vector<std::string> keys = listed_keys_of(read_uninstall_log(log_path).log);
        ASSERT_EQ(keys.size(), system_lists_programs() ? 1u : 0u);

        int status = UNINSTALL_FAILED;
        std::string summary;
        {
          faults_armed armed(point);
          const log_reading reading = read_uninstall_log(log_path);
          if (reading.problem == log_problem::none) {
            const uninstall_report report = uninstall(reading.log, log_path, folders.windows);
            status = uninstall_exit_status(report);
            summary = uninstall_summary(reading.log, report);
          }
        }
        if (point != nullptr && !faults_armed::hit()) ++missed;
        if (status == UNINSTALL_DONE) {
          EXPECT_EQ(folders.tree(), before) << "status 0, but not everything went: " << summary;
          expect_unlisted(keys, "status 0, but the run");
          return;
        }
        EXPECT_NE(point, nullptr) << summary;
        // The uninstaller's copy and the folder that holds the log go after
        // the log, so a fault there leaves them and no log: the run has
        // said so, naming what stayed.
        if (!fs::exists(log_path)) {
          const std::string log_folder = folders.windows + "/" + SETUP_LOG_FOLDER;
          const std::string copy = log_folder + "/" + UNINSTALLER;
          folder_tree left = folders.tree();
          for (auto line = left.begin(); line != left.end();) {
            const std::string path = comparable(path_of(folders, *line));
            if (path != comparable(log_folder) && path != comparable(copy)) {
              ++line;
              continue;
            }
            if (path == comparable(copy) || !fs::exists(copy)) {
              EXPECT_TRUE(names(summary, path)) << "not named: " << summary;
            }
            line = left.erase(line);
          }
          EXPECT_EQ(left, before) << "no log to run again, yet: " << summary;
          expect_unlisted(keys, "no log to run again, yet the run");
          return;
        }
        const log_reading again = read_uninstall_log(log_path);
        ASSERT_EQ(again.problem, log_problem::none)
            << "the first run ended with status " << status << " but left no log to run again";
        const uninstall_report second = uninstall(again.log, log_path, folders.windows);
        EXPECT_EQ(uninstall_exit_status(second), UNINSTALL_DONE)
            << uninstall_summary(again.log, second);
        EXPECT_EQ(folders.tree(), before) << "the second run left the folders changed";
        expect_unlisted(keys, "the second run");
      });
  EXPECT_GT(tried, 0);
  EXPECT_EQ(missed, 0) << "points of the counting run that a later run never reached";
}
