/*
 * Builds small Wine prefixes in temporary folders and checks how the registry's installed path
 * becomes a savegame folder on disk. The lookup tests write a registry value and folders, call
 * look_up_savegame_folder and compare its status and paths, or the text that
 * savegame_folder_problem makes of a failure. The start tests call find_savegame_folder, which
 * also changes the current folder of the process. The last tests list the numbered savegames
 * inside a folder. Environment variables and folders have to be in place before the call under
 * test.
 */
#include "kestrel/savegame_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/kestrel/wine_prefix_fixture.h"
#include "tests/support/case_name.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// The two Windows paths keep the spelling of the registry value, while folder takes the spelling
// found on disk. A missing folder still has all three.
struct folder_case {
  const char* name;
  std::string data;                  // the value's data as system.reg writes it
  std::vector<std::string> folders;  // made below the temporary folder
  savegame_folder_status status;
  std::string installed_path;
  // The installed path with "savegame\" added, after a backslash only where one is needed: "C:"
  // gives "C:\savegame\", a path that ends in a backslash gets no second one, and an empty path
  // gives just "savegame\".
  std::string windows_folder;
  std::string folder;  // below the temporary folder
};

// GoogleTest finds this by the argument's type, so it has to stay in the namespace of folder_case.
// It makes a failure show the case's name in place of the struct's bytes.
void PrintTo(const folder_case& c, std::ostream* out) { *out << c.name; }

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base beside the one of WinePrefixTest.
class SavegameFolder : public WinePrefixTest, public testing::WithParamInterface<folder_case> {};

TEST_P(SavegameFolder, IsTheInstalledPathsSavegameFolderOnDisk) {
  const folder_case& c = GetParam();
  installed(c.data);
  for (const std::string& folder : c.folders) make(folder);
  savegame_folder_lookup lookup = look_up_savegame_folder();
  EXPECT_EQ(lookup.status, c.status) << savegame_folder_problem(lookup);
  EXPECT_EQ(lookup.installed_path, c.installed_path);
  EXPECT_EQ(lookup.windows_folder, c.windows_folder);
  // Checked for a missing folder too: the parts that exist are spelled as on disk and the rest as
  // in the value. With only Games on disk, "C:\games\Redguard" gives
  // drive_c/Games/Redguard/savegame/.
  EXPECT_EQ(lookup.folder, root + "/" + c.folder);
}

const std::string GAME = "prefix/drive_c/Games/Redguard";
// The terminating zero makes it 80 bytes, the longest value the lookup takes; the 77 letters of
// ValueOf81Bytes go one over.
const std::string LONG_NAME(76, 'x');  // "C:\" and this make 79 characters

// Backslashes are escaped twice, for C++ and for system.reg: four here are two in the file and one
// in the value. A value without a drive is looked up from the start folder, as the empty one and
// the number show; the number's bytes are 07 00 00 00, and the text ends at the first zero. The
// climbing case also makes a savegame folder above drive_c, which a lookup that left the drive
// would find instead.
INSTANTIATE_TEST_SUITE_P(
    Values, SavegameFolder,
    testing::Values(
        folder_case{"ThroughTheDriveLink", "\"C:\\\\Games\\\\Redguard\"", {GAME + "/savegame"},
                    savegame_folder_status::found, "C:\\Games\\Redguard",
                    "C:\\Games\\Redguard\\savegame\\", GAME + "/savegame/"},
        folder_case{"TrailingBackslashIsNotDoubled", "\"C:\\\\Games\\\\Redguard\\\\\"",
                    {GAME + "/savegame"}, savegame_folder_status::found, "C:\\Games\\Redguard\\",
                    "C:\\Games\\Redguard\\savegame\\", GAME + "/savegame/"},
        folder_case{"PartsMatchedInAnyCase", "\"c:\\\\GAMES\\\\redguard\"", {GAME + "/SAVEGAME"},
                    savegame_folder_status::found, "c:\\GAMES\\redguard",
                    "c:\\GAMES\\redguard\\savegame\\", GAME + "/SAVEGAME/"},
        folder_case{"ForwardSlashes", "\"C:/Games/Redguard\"", {GAME + "/savegame"},
                    savegame_folder_status::found, "C:/Games/Redguard",
                    "C:/Games/Redguard\\savegame\\", GAME + "/savegame/"},
        folder_case{"MissingSavegameFolder", "\"C:\\\\Games\\\\Redguard\"", {GAME},
                    savegame_folder_status::no_folder, "C:\\Games\\Redguard",
                    "C:\\Games\\Redguard\\savegame\\", GAME + "/savegame/"},
        folder_case{"MissingPartAndTheRestAsWritten", "\"C:\\\\games\\\\Redguard\"",
                    {"prefix/drive_c/Games"}, savegame_folder_status::no_folder,
                    "C:\\games\\Redguard", "C:\\games\\Redguard\\savegame\\",
                    "prefix/drive_c/Games/Redguard/savegame/"},
        // Windows stops at the drive's root: "C:\.." is "C:\", never the
        // prefix's folder above drive_c.
        folder_case{"ClimbingAboveTheDriveStaysAtItsRoot",
                    "\"C:\\\\..\\\\Games\\\\..\\\\..\\\\Games\\\\Redguard\"",
                    {GAME + "/savegame", "prefix/Games/Redguard/savegame"},
                    savegame_folder_status::found, "C:\\..\\Games\\..\\..\\Games\\Redguard",
                    "C:\\..\\Games\\..\\..\\Games\\Redguard\\savegame\\",
                    GAME + "/savegame/"},
        folder_case{"DriveWithoutALink", "\"D:\\\\Games\"", {}, savegame_folder_status::no_folder,
                    "D:\\Games", "D:\\Games\\savegame\\", "prefix/dosdevices/d:/Games/savegame/"},
        folder_case{"EmptyValueStaysInTheStartFolder", "\"\"", {"start/SAVEGAME"},
                    savegame_folder_status::found, "", "savegame\\", "start/SAVEGAME/"},
        folder_case{"ValueOfNoBytes", "hex:", {"start/savegame"}, savegame_folder_status::found,
                    "", "savegame\\", "start/savegame/"},
        folder_case{"TextWithoutATerminator", "hex:43,3a", {"prefix/drive_c/savegame"},
                    savegame_folder_status::found, "C:", "C:\\savegame\\",
                    "prefix/drive_c/savegame/"},
        folder_case{"TextEndsAtItsFirstZero", "\"C:\\\\Games\\\\Redguard\\0junk\"",
                    {GAME + "/savegame"}, savegame_folder_status::found, "C:\\Games\\Redguard",
                    "C:\\Games\\Redguard\\savegame\\", GAME + "/savegame/"},
        folder_case{"NumberIsTakenAsItsBytes", "dword:00000007", {},
                    savegame_folder_status::no_folder, "\x07", "\x07\\savegame\\",
                    "start/\x07/savegame/"},
        folder_case{"ValueOf80Bytes", "\"C:\\\\" + LONG_NAME + "\"",
                    {"prefix/drive_c/" + LONG_NAME + "/savegame"}, savegame_folder_status::found,
                    "C:\\" + LONG_NAME, "C:\\" + LONG_NAME + "\\savegame\\",
                    "prefix/drive_c/" + LONG_NAME + "/savegame/"}),
    case_name());

TEST_F(WinePrefixTest, DriveLinkToAnAbsoluteFolderIsFollowed) {
  fs::create_directories(root + "/games/Redguard/savegame");
  // The link's target is absolute, so it takes the place of the path walked so far: the result
  // starts at root/games and not below dosdevices.
  fs::create_directory_symlink(root + "/games", prefix + "/dosdevices/d:");
  installed("\"D:\\\\Redguard\"");
  savegame_folder_lookup lookup = look_up_savegame_folder();
  EXPECT_EQ(lookup.status, savegame_folder_status::found);
  EXPECT_EQ(lookup.folder, root + "/games/Redguard/savegame/");
}

TEST_F(WinePrefixTest, DriveZIsTheLinuxRoot) {
  fs::create_directory_symlink("/", prefix + "/dosdevices/z:");
  make("Redguard/SaveGame");
  std::string windows = "Z:" + root + "/Redguard";
  std::string escaped;
  // Turns each slash into two backslashes, the escaped form of one in system.reg: "/tmp/a" is
  // written as "\\tmp\\a".
  for (char c : windows) escaped += c == '/' ? std::string("\\\\") : std::string(1, c);
  installed("\"" + escaped + "\"");
  savegame_folder_lookup lookup = look_up_savegame_folder();
  EXPECT_EQ(lookup.status, savegame_folder_status::found) << savegame_folder_problem(lookup);
  // The drive's root is "/" itself, so this also checks that joining it to the next part does not
  // double the slash.
  EXPECT_EQ(lookup.folder, root + "/Redguard/SaveGame/");
}

// ---- What is missing -------------------------------------------------------

struct problem_case {
  const char* name;
  std::string system_reg;  // empty: no prefix folder at all
  savegame_folder_status status;
  // Kept to a part because the full text can hold the prefix's path, which differs from run to
  // run.
  const char* message;     // a part of the problem's text
};

void PrintTo(const problem_case& c, std::ostream* out) { *out << c.name; }

// Does not use WinePrefixTest, since the case NoPrefix needs a prefix folder that was never made.
class SavegameFolderProblem : public testing::TestWithParam<problem_case> {};

TEST_P(SavegameFolderProblem, IsNamed) {
  const problem_case& c = GetParam();
  TempDir temp;
  const std::string prefix = temp.file("prefix");
  // Set even when the folder is not made, so that the lookup tests this path and not a prefix
  // below the user's HOME.
  ScopedEnv wine("WINEPREFIX", prefix.c_str());
  if (!c.system_reg.empty()) {
    fs::create_directories(prefix);
    write_whole_file(prefix + "/system.reg", c.system_reg);
  }
  savegame_folder_lookup lookup = look_up_savegame_folder();
  EXPECT_EQ(lookup.status, c.status);
  EXPECT_NE(savegame_folder_problem(lookup).find(c.message), std::string::npos)
      << savegame_folder_problem(lookup);
}

// A macro and not a constant, so that it joins the string literals beside it into one.
#define KEY_LINE "[Software\\\\Bethesda\\\\Redguard\\\\1.00.000] 1\n"

// The cases fail at successive steps: the folder, the key, the value, its length. Wine's
// system.reg holds the keys of HKEY_LOCAL_MACHINE without that name, so the message has more in
// front of the key than the file does. In the last case "C:\" with 77 letters and the terminating
// zero makes 81 bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, SavegameFolderProblem,
    testing::Values(
        problem_case{"NoPrefix", "", savegame_folder_status::no_prefix, "no Wine prefix"},
        problem_case{"NoKey", "WINE REGISTRY Version 2\n\n[Software\\\\Other] 1\n",
                     savegame_folder_status::no_key,
                     "no registry key HKEY_LOCAL_MACHINE\\SOFTWARE\\Bethesda\\Redguard\\1.00.000"},
        problem_case{"NotARegistryFile", "[" KEY_LINE "\"Installed Path\"=\"C:\\\\\"\n",
                     savegame_folder_status::no_key, "/system.reg"},
        problem_case{"NoValue", "WINE REGISTRY Version 2\n\n" KEY_LINE "\"Path\"=\"C:\\\\\"\n",
                     savegame_folder_status::no_value, "has no value \"Installed Path\""},
        problem_case{"ValueOf81Bytes",
                     "WINE REGISTRY Version 2\n\n" KEY_LINE
                     "\"Installed Path\"=\"C:\\\\" + std::string(77, 'x') + "\"\n",
                     savegame_folder_status::value_too_long, "holds 81 bytes, more than the 80"}),
    case_name());

// Both variables have to be cleared, since either one can lead to a prefix. This text holds no
// path, so it is compared whole.
TEST(SavegameFolderProblem, NoHomeAndNoPrefix) {
  ScopedEnv wine("WINEPREFIX", nullptr);
  ScopedEnv home("HOME", nullptr);
  savegame_folder_lookup lookup = look_up_savegame_folder();
  EXPECT_EQ(lookup.status, savegame_folder_status::no_prefix);
  EXPECT_EQ(savegame_folder_problem(lookup), "no Wine prefix: neither WINEPREFIX nor HOME is set");
}

// ---- The editor's start ----------------------------------------------------

// What find_savegame_folder returned, the current folder after it and what
// it printed.
struct start_result {
  std::string returned;
  std::string current;
  std::string printed;
};

// Both streams are captured around the call alone, so printed is empty only if the call wrote to
// neither. The current folder is read after the call, which may have changed it.
start_result start() {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  start_result result;
  result.returned = find_savegame_folder();
  result.printed = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
  result.current = fs::current_path().string();
  return result;
}

TEST_F(WinePrefixTest, StartEntersTheSavegameFolder) {
  installed("\"C:\\\\Games\\\\Redguard\"");
  make(GAME + "/SAVEGAME");
  start_result result = start();
  // The returned path ends in a slash, ready for a file name to be added; the current folder is
  // reported without one.
  EXPECT_EQ(result.returned, root + "/" + GAME + "/SAVEGAME/");
  EXPECT_EQ(result.current, root + "/" + GAME + "/SAVEGAME");
  EXPECT_EQ(result.printed, "");
}

TEST_F(WinePrefixTest, StartStaysInItsFolderWhenTheSavegameFolderIsMissing) {
  installed("\"C:\\\\Games\\\\Redguard\"");
  // Nothing was made below drive_c, so there is no folder to enter. The path where it should be is
  // returned all the same, unlike in the next test, where no value is there to build one from.
  start_result result = start();
  EXPECT_EQ(result.returned, root + "/" + GAME + "/savegame/");
  EXPECT_EQ(result.current, root + "/start");
  EXPECT_EQ(result.printed, "");
}

TEST_F(WinePrefixTest, StartWithoutTheValueKeepsNoFolder) {
  write_whole_file(prefix + "/system.reg", "WINE REGISTRY Version 2\n");
  start_result result = start();
  EXPECT_EQ(result.returned, "");
  EXPECT_EQ(result.current, root + "/start");
  EXPECT_EQ(result.printed, "");
}

// ---- The savegames in the folder -------------------------------------------

TEST(SavegameSlots, AreTheSlotFoldersWithTheirFileInAnyCaseSortedBySlot) {
  TempDir temp;
  // The slash at the end matters: names are added to this string directly, here and in the
  // expected paths.
  const std::string folder = temp.path().string() + "/";
  // Makes the parent folders first. For a path without a slash the parent is the folder itself, so
  // "SAVEGAME.003" becomes a plain file.
  auto save = [&](const std::string& path, const std::string& content) {
    fs::create_directories(fs::path(folder + path).parent_path());
    write_whole_file(folder + path, content);
  };
  // Saved in the order 10, 2, 1, so that the result must have been sorted by number. The lengths
  // of the contents are the sizes expected below.
  save("SAVEGAME.010/SAVEGAME.SAV", "ten bytes!");
  save("savegame.002/savegame.sav", "two");
  save("SaveGame.001/Savegame.Sav", "1");
  // A slot's number has exactly three digits: this entry has too few, the next has letters and the
  // one after it has too many.
  save("SAVEGAME.01/SAVEGAME.SAV", "two digits");
  save("SAVEGAME.ABC/SAVEGAME.SAV", "no number");
  save("SAVEGAME.0001/SAVEGAME.SAV", "four digits");
  save("SAVEGAME.003", "a file, not a folder");
  save("SAVEGAME.004/OTHER.SAV", "no savegame file");
  // A folder with the right name is no savegame: the entry inside the slot has to be a file.
  fs::create_directories(folder + "SAVEGAME.005/SAVEGAME.SAV");

  std::vector<savegame_slot> slots = savegame_slots(folder);
  ASSERT_EQ(slots.size(), 3u);
  EXPECT_EQ(slots[0].slot, 1);
  // The path is spelled as on disk, so it can be opened on a file system that tells upper from
  // lower case.
  EXPECT_EQ(slots[0].path, folder + "SaveGame.001/Savegame.Sav");
  EXPECT_EQ(slots[0].size, 1u);
  EXPECT_EQ(slots[1].slot, 2);
  EXPECT_EQ(slots[1].path, folder + "savegame.002/savegame.sav");
  EXPECT_EQ(slots[2].slot, 10);
  EXPECT_EQ(slots[2].size, 10u);
  // The time depends on the run, so the test asks only that one was filled in.
  EXPECT_GT(slots[2].modified, 0);
}

TEST(SavegameSlots, NoneInAFolderThatIsNotThere) {
  TempDir temp;
  // A folder that is not there gives an empty list and throws nothing, just like a folder without
  // savegames.
  EXPECT_TRUE(savegame_slots(temp.file("missing") + "/").empty());
}

}  // namespace
