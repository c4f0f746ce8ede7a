// A folder of a folder line's tree that the system refuses to list (no
// right to read it, a failing disk): the install stops at that folder with
// the folder and the system's reason, and never installs it as an empty
// one. The refusal comes through the table of system calls, the one way to
// have it on both systems (root reads every folder on Linux, and Wine gives
// no folder access lists to refuse with).
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "setup/engine/install.h"
#include "setup/engine/setup_errors.h"
#include "tests/setup/setup_fixture.h"
#include "tests/support/fault_loop.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/windows/windows_calls.h"
#else
#include <cerrno>
#include <fcntl.h>

#include "platform/posix/posix_calls.h"
#endif

namespace fs = std::filesystem;

namespace {

// The name of the refused folder, and how the refusal comes.
std::string refused;
bool refused_at_start = true;  // when opened; else part way through

bool names_refused(const std::string& path) {
  return !refused.empty() && path.find(refused) != std::string::npos;
}

#ifdef _WIN32
std::string narrow(LPCWSTR wide) {
  std::string text;
  for (; *wide != 0; ++wide) text += static_cast<char>(*wide);
  return text;
}

HANDLE refused_search = INVALID_HANDLE_VALUE;

HANDLE WINAPI find_first_refusing(LPCWSTR pattern, FINDEX_INFO_LEVELS level, LPVOID found,
                                  FINDEX_SEARCH_OPS search, LPVOID filter, DWORD flags) {
  if (refused_at_start && names_refused(narrow(pattern))) {
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  HANDLE opened = original_windows_calls().find_first_file(pattern, level, found, search, filter, flags);
  if (names_refused(narrow(pattern))) refused_search = opened;
  return opened;
}

BOOL WINAPI find_next_failing(HANDLE search, LPWIN32_FIND_DATAW found) {
  if (search != INVALID_HANDLE_VALUE && search == refused_search) {
    SetLastError(ERROR_READ_FAULT);
    return FALSE;
  }
  return original_windows_calls().find_next_file(search, found);
}

void refuse_listing() {
  windows_call_table table = windows_calls;
  table.find_first_file = find_first_refusing;
  table.find_next_file = find_next_failing;
  set_windows_calls(table);
}
#else
int open_refusing(const char* path, int flags, mode_t mode) {
  if ((flags & O_DIRECTORY) != 0 && names_refused(path)) {
    errno = EACCES;
    return -1;
  }
  return original_posix_calls().open(path, flags, mode);
}

void refuse_listing() {
  posix_call_table table = posix_calls;
  table.open = open_refusing;
  set_posix_calls(table);
}
#endif

struct refusal_case {
  const char* name;
  bool at_start;
  const char* reason;  // the system's reason, as the install gives it
};

// A path or a message with '/' between its names, as the install joins
// names on both systems to folders that Windows gives with '\\'.
std::string with_slashes(std::string text) {
  for (char& c : text)
    if (c == '\\') c = '/';
  return text;
}

class UnlistedFolder : public SetupTest, public testing::WithParamInterface<refusal_case> {
 public:
  void SetUp() override {
    SetupTest::SetUp();
    source_file("data/catalog.txt", "Sirius");
    source_file("data/maps/north.map", "Polaris");
    source_file("data/maps/deep/south.map", "Crux");
  }
  void TearDown() override {
    restore_system_calls();
    refused.clear();
    SetupTest::TearDown();
  }
};

}  // namespace

TEST_P(UnlistedFolder, StopsTheInstallThereWithTheFolderAndTheReason) {
  refused = "maps";
  refused_at_start = GetParam().at_start;
  configure({"file = data"});
  refuse_listing();
  ScriptedFrontend user;
  const install_result result = run_install(*setup, user);
  restore_system_calls();
  EXPECT_EQ(result.outcome, install_outcome::file_failed);
  EXPECT_EQ(result.error, SETUP_ERR_COPY);
  EXPECT_EQ(with_slashes(result.reason), with_slashes(source + "/data/maps: " + GetParam().reason));
  // What came before it is installed; the refused folder is not made.
  EXPECT_TRUE(fs::exists(install + "data/catalog.txt"));
  EXPECT_FALSE(fs::exists(install + "data/maps"));
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, UnlistedFolder,
#ifdef _WIN32
    testing::Values(refusal_case{"WhenOpened", true, "Permission denied"},
                    refusal_case{"PartWay", false, "Input/output error"}),
#else
    testing::Values(refusal_case{"WhenOpened", true, "Permission denied"}),
#endif
    [](const testing::TestParamInfo<refusal_case>& info) { return std::string(info.param.name); });
