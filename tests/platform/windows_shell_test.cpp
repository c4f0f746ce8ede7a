// The Windows shell's services under Wine: the shortcut, the user's part of
// the registry and the known folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include "platform/process.h"
#include "platform/shell_link.h"
#include "platform/special_dirs.h"
#include "platform/user_registry.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// What a shortcut file holds, read back through the shell as Explorer
// reads it.
struct read_link {
  bool loaded = false;
  std::wstring target, arguments, folder, description;
};

read_link load_link(const std::string& path) {
  read_link read;
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  IShellLinkW* link = nullptr;
  IPersistFile* file = nullptr;
  wchar_t text[MAX_PATH * 2] = {};
  if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                 reinterpret_cast<void**>(&link))) &&
      SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
      SUCCEEDED(file->Load(fs::path(path).wstring().c_str(), STGM_READ))) {
    read.loaded = true;
    if (SUCCEEDED(link->GetPath(text, MAX_PATH * 2, nullptr, SLGP_RAWPATH))) read.target = text;
    if (SUCCEEDED(link->GetArguments(text, MAX_PATH * 2))) read.arguments = text;
    if (SUCCEEDED(link->GetWorkingDirectory(text, MAX_PATH * 2))) read.folder = text;
    if (SUCCEEDED(link->GetDescription(text, MAX_PATH * 2))) read.description = text;
  }
  if (file != nullptr) file->Release();
  if (link != nullptr) link->Release();
  CoUninitialize();
  return read;
}

TEST(WindowsShellLink, IsReadBackAsWritten) {
  TempDir temp;
  const std::string program = temp.file("Star Chart\\chart.exe");
  fs::create_directories(temp.file("Star Chart"));
  write_whole_file(program, "MZ");
  shell_link link{program, "\"Kar\u00e9n's chart.txt\" /quiet", temp.file("Star Chart"),
                  "Star Chart \u2014 the night sky"};
  const std::string path = temp.file("Star Chart.lnk");
  std::string problem;
  ASSERT_TRUE(write_shell_link(path, link, problem)) << problem;
  read_link read = load_link(path);
  ASSERT_TRUE(read.loaded);
  EXPECT_EQ(fs::path(read.target), fs::path(program));
  EXPECT_EQ(read.arguments, L"\"Kar\u00e9n's chart.txt\" /quiet");
  EXPECT_EQ(fs::path(read.folder), fs::path(temp.file("Star Chart")));
  EXPECT_EQ(read.description, L"Star Chart \u2014 the night sky");
}

// Wine would save a shortcut at any length; Windows' shell refuses one
// beyond MAX_PATH, so our own check says so first.
TEST(WindowsShellLink, PathBeyondMaxPathIsRefusedInWords) {
  TempDir temp;
  const std::string path = temp.file(std::string(MAX_PATH, 'l') + ".lnk");
  std::string problem;
  EXPECT_FALSE(write_shell_link(path, shell_link{"C:\\windows\\notepad.exe", "", "C:\\", ""}, problem));
  EXPECT_NE(problem.find("longer than Windows allows"), std::string::npos) << problem;
}

constexpr char UNINSTALL_KEY[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Kestrel Test Star Chart";

TEST(WindowsUserRegistry, ValuesAreReadBackAndTheKeyGoesWithAllBelowIt) {
  std::string problem;
  ASSERT_TRUE(set_user_text(UNINSTALL_KEY, "DisplayName", "Star Chart f\u00fcr alle", problem)) << problem;
  ASSERT_TRUE(set_user_number(UNINSTALL_KEY, "NoModify", 1, problem)) << problem;
  ASSERT_TRUE(set_user_text(std::string(UNINSTALL_KEY) + "\\Deeper", "", "below", problem)) << problem;
  std::string text;
  ASSERT_TRUE(user_text(UNINSTALL_KEY, "DisplayName", text));
  EXPECT_EQ(text, "Star Chart f\u00fcr alle");
  EXPECT_FALSE(user_text(UNINSTALL_KEY, "NoModify", text));  // a number, no text
  EXPECT_FALSE(user_text(UNINSTALL_KEY, "Missing", text));

  ASSERT_TRUE(remove_user_key(UNINSTALL_KEY, problem)) << problem;
  EXPECT_FALSE(user_text(UNINSTALL_KEY, "DisplayName", text));
  EXPECT_FALSE(user_text(std::string(UNINSTALL_KEY) + "\\Deeper", "", text));
  // A key that is not there is as removed as it gets.
  EXPECT_TRUE(remove_user_key(UNINSTALL_KEY, problem)) << problem;
}

TEST(WindowsKnownFolders, AreTheShellsFoldersOfTheUser) {
  for (const std::string& folder : {home_directory(), user_data_directory(), user_config_directory(),
                                    user_start_menu_programs_directory()}) {
    EXPECT_FALSE(folder.empty());
    EXPECT_TRUE(fs::is_directory(fs::path(folder))) << folder;
  }
  // Below the local application data, where Windows puts it (and where it
  // is taken from under Wine, which does not know it).
  EXPECT_EQ(fs::path(user_program_files_directory()).parent_path(), fs::path(user_data_directory()));
  EXPECT_NE(user_data_directory(), user_config_directory());
}

// ---- Helper programs ------------------------------------------------------------

TEST(WindowsProcess, FoundOnThePathAndRunWithItsStatus) {
  const std::string cmd = find_program("cmd");
  ASSERT_FALSE(cmd.empty());
  EXPECT_EQ(fs::path(cmd).filename().string().size(), 7u);  // cmd.exe, in whatever case
  EXPECT_EQ(find_program("no-such-program-here"), "");
  EXPECT_EQ(fs::path(running_program_path()).filename(), fs::path("platform_tests.exe"));

  EXPECT_TRUE(run_with_time_limit({"cmd", "/c", "exit 0"}, 20, run_mode::wait));
  EXPECT_FALSE(run_with_time_limit({"cmd", "/c", "exit 3"}, 20, run_mode::wait));
  EXPECT_FALSE(run_with_time_limit({"no-such-program-here"}, 20, run_mode::wait));
}

// Each argument reaches the program as one, blanks, quotes and backslashes
// and all, as its C runtime splits the command line.
TEST(WindowsProcess, ArgumentsArriveWhole) {
  TempDir temp;
  const std::string out = temp.file("arguments.txt");
  const std::vector<std::string> arguments = {"plain", "with blank", "say \"hi\"", "folder\\",
                                              "trailing\\\\", "", "a\\\"b"};
  std::vector<std::string> command = {ARGUMENTS_PROGRAM, out};
  command.insert(command.end(), arguments.begin(), arguments.end());
  ASSERT_TRUE(run_with_time_limit(command, 20, run_mode::wait));
  std::string expected;
  for (const std::string& argument : arguments) expected += argument + "\n";
  EXPECT_EQ(read_whole_file(out), expected);
}

}  // namespace
