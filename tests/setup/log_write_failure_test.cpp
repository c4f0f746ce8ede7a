// A setup log entry that cannot be written, seen through setup-cli --yes:
// one of the opening lines makes the run go on as without a log (no log, no
// script, the warning); any later entry stops the run as a fatal error with
// the write error, and what the entry stood for is not left behind. A copy
// that cannot be read back is removed before its fatal error.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

#include "setup/cli/cli_wizard.h"
#include "setup/wizard/wizard_text.h"
#include "tests/setup/setup_fixture.h"
#include "tests/support/case_name.h"
#include "tests/support/system_call_faults.h"

namespace fs = std::filesystem;

namespace {

// A line of the one write that fails, as on a full disk: the opening lines
// of the log go in one write, every later entry in one of its own.
std::string failing_write;

ssize_t write_failing_one(int fd, const void* data, std::size_t size) {
  const std::string written(static_cast<const char*>(data), size);
  if (!failing_write.empty() && (written.rfind(failing_write, 0) == 0 ||
                                 written.find("\n" + failing_write) != std::string::npos)) {
    errno = ENOSPC;
    return -1;
  }
  return original_posix_calls().write(fd, data, size);
}

// The file whose check after the copy fails.
std::string unreadable;

int access_failing_one(int folder, const char* path, int mode, int flags) {
  if (mode == R_OK && unreadable == path) {
    errno = EACCES;
    return -1;
  }
  return original_posix_calls().faccessat(folder, path, mode, flags);
}

struct failure_case {
  const char* name;
  // The failing write's start, or (when it begins with '!') the copy that
  // cannot be read back; "@" stands for the install folder, "&" for the
  // folder above it, which the install makes too, "#" for the Programs
  // folder.
  std::string fault;
  bool fatal;
  std::string detail;   // the fatal error's detail
  std::string message;  // and its message
  std::string reason;   // the path named after it ("$" for the setup log) and the reason
  std::string absent;   // what is not left behind, below the test folder
};

void PrintTo(const failure_case& c, std::ostream* out) { *out << c.name; }

class LogWriteFailure : public SetupTest, public testing::WithParamInterface<failure_case> {
 protected:
  void SetUp() override {
    SetupTest::SetUp();
    configure({"email = stars@example.org", "file = readme.txt", "file = chart.txt",
               "file = data\\stars.txt"});
    source_file("readme.txt", "Read me.");
    source_file("chart.txt", "* . *");
    source_file("data/stars.txt", "Sirius\nVega\n");
  }
  void TearDown() override {
    restore_posix_calls();
    failing_write.clear();
    unreadable.clear();
    SetupTest::TearDown();
  }

  std::string placed(std::string text) const {
    for (auto [mark, folder] : {std::pair<char, std::string>{'@', install},
                                {'&', apps}, {'#', programs + "/"},
                                {'$', windows + "/UnInstal/Star Chart.log"}})
      for (std::size_t at; (at = text.find(mark)) != std::string::npos;)
        text.replace(at, 1, folder);
    return text;
  }
};

}  // namespace

TEST_P(LogWriteFailure, KeepsTheLogTrueToWhatIsThere) {
  const failure_case& c = GetParam();
  posix_call_table table = posix_calls;
  if (c.fault[0] == '!') {
    unreadable = placed(c.fault.substr(1));
    table.faccessat = access_failing_one;
    // The copy's bits alone prove a copy readable, when they let its owner
    // read it: the source's bits here leave the check to the look at it.
    const std::string copied = (fs::path(source) / fs::path(unreadable).filename()).string();
    fs::permissions(copied, fs::perms::owner_write);
  } else {
    failing_write = placed(c.fault);
    table.write = write_failing_one;
  }
  set_posix_calls(table);
  std::istringstream in;
  std::ostringstream out, err;
  const int status = run_setup_cli({"--yes"}, in, out, err, *setup);
  restore_posix_calls();

  const std::string log = windows + "/UnInstal/Star Chart.log";
  EXPECT_FALSE(fs::exists(placed(c.absent))) << placed(c.absent);
  if (!c.fatal) {
    EXPECT_EQ(status, SETUP_CLI_DONE);
    EXPECT_EQ(err.str(), "[Setup Warning]\n" + std::string(NO_SETUP_LOG_WARNING) + "\n");
    EXPECT_TRUE(fs::exists(install + "data/stars.txt"));
    EXPECT_FALSE(fs::exists(install + "uninstal.sh"));
    EXPECT_FALSE(fs::exists(windows + "/UnInstal"));
    return;
  }
  EXPECT_EQ(status, SETUP_CLI_FAILED);
  const lines shown = split_lines(err.str());
  ASSERT_GE(shown.size(), 3u) << err.str();
  EXPECT_EQ(shown[0], "[Setup Error]");
  EXPECT_EQ(shown[1], c.detail);
  EXPECT_EQ(shown[2], "     Reported Error: " + c.message + "  " + placed(c.reason));
  // The log names nothing that is not there.
  if (fs::exists(log)) {
    for (const std::string& line : file_lines(log)) {
      const std::size_t equals = line.find('=');
      if (line.rfind("Mk", 0) != 0) continue;
      EXPECT_TRUE(fs::exists(line.substr(equals + 1))) << line;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Entries, LogWriteFailure,
    testing::Values(
        failure_case{"HeaderLine", "; Setup log file for", false, "", "", "", "@uninstal.sh"},
        failure_case{"TitleLine", "AppTitle=", false, "", "", "", "@uninstal.sh"},
        failure_case{"EMailLine", "EMail=", false, "", "", "", "@uninstal.sh"},
        failure_case{"InstallFolder", "MkDir=&", true, "Error installing application!",
                     "Could not write to file!", "$: No space left on device", "&"},
        failure_case{"Script", "MkFile=@uninstal.sh", true, "Error installing application!",
                     "Could not write to file!", "$: No space left on device", "@uninstal.sh"},
        failure_case{"File", "MkFile=@chart.txt", true, "Error installing file 'chart.txt'!",
                     "Could not write to file!", "$: No space left on device", "@chart.txt"},
        failure_case{"SubFolder", "MkDir=@data", true, "Error installing file 'data\\stars.txt'!",
                     "Could not write to file!", "$: No space left on device", "@data"},
        failure_case{"Shortcut", "MkFile=#Star Chart/", true, "Error creating application Shortcuts!",
                     "Could not write to file!", "$: No space left on device",
                     "#Star Chart/Star Chart.desktop"},
        failure_case{"CopyNotReadable", "!@chart.txt", true, "Error installing file 'chart.txt'!",
                     "Error copying file to destination directory!", "@chart.txt: Permission denied",
                     "@chart.txt"}),
    case_name());
