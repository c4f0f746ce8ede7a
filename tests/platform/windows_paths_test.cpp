// The paths the Windows pieces hand to the W functions. Wine takes a plain
// path of any length, so these cases check the conversion itself: Windows
// refuses the plain form from MAX_PATH characters on.
#include <gtest/gtest.h>

#include <string>

#include "platform/dirs.h"
#include "platform/windows/wide_text.h"
#include "tests/support/case_name.h"

namespace {

struct PathCase {
  const char* name;
  std::string path;
  std::wstring wide;
};

class WidePath : public testing::TestWithParam<PathCase> {};

TEST_P(WidePath, LiftsTheLengthLimitOnlyWhereItWouldBite) {
  EXPECT_EQ(to_wide_path(GetParam().path), GetParam().wide);
}

// Two names of 150 characters: with a drive more than MAX_PATH in all.
const std::string long_name = std::string(150, 'n') + "/" + std::string(150, 'm');
const std::wstring long_wide = std::wstring(150, L'n') + L"\\" + std::wstring(150, L'm');

INSTANTIATE_TEST_SUITE_P(
    Table, WidePath,
    testing::Values(
        PathCase{"ShortStaysAsItIs", "C:\\Games/Redguard", L"C:\\Games/Redguard"},
        PathCase{"BeyondAsciiInUtf16", "C:\\Sterne \xc3\xa4", L"C:\\Sterne \u00e4"},
        PathCase{"LongDrivePath", "C:\\a/" + long_name + "/b",
                 L"\\\\?\\C:\\a\\" + long_wide + L"\\b"},
        PathCase{"LongPathWorksOutDots", "C:\\a\\.\\x\\..\\" + long_name,
                 L"\\\\?\\C:\\a\\" + long_wide},
        PathCase{"LongShare", "\\\\server\\share\\" + long_name,
                 L"\\\\?\\UNC\\server\\share\\" + long_wide},
        PathCase{"AlreadyInTheLongForm", "\\\\?\\C:\\x", L"\\\\?\\C:\\x"}),
    case_name{});

TEST(OverlongName, IsAComponentBeyond255Characters) {
  EXPECT_FALSE(has_overlong_name("C:\\" + std::string(255, 'x') + "\\y"));
  EXPECT_TRUE(has_overlong_name("C:\\" + std::string(256, 'x') + "\\y"));
  // Counted in UTF-16 units, as the file system counts them: 200 two-byte
  // characters are 200 units.
  std::string umlauts;
  for (int i = 0; i < 200; ++i) umlauts += "\xc3\xa4";
  EXPECT_FALSE(has_overlong_name("C:/" + umlauts));
}

struct RootCase {
  const char* name;
  std::string path;
  std::string root;
};

class PathRoot : public testing::TestWithParam<RootCase> {};

TEST_P(PathRoot, IsTheDriveOrTheShare) { EXPECT_EQ(path_root(GetParam().path), GetParam().root); }

INSTANTIATE_TEST_SUITE_P(
    Table, PathRoot,
    testing::Values(RootCase{"Drive", "C:\\Games", "C:\\"}, RootCase{"DriveSlash", "d:/x", "d:/"},
                    RootCase{"Share", "\\\\server\\share", "\\\\"},
                    RootCase{"DriveRelative", "C:games", ""},
                    RootCase{"CurrentDriveRoot", "\\games", ""},
                    RootCase{"Relative", "games\\x", ""}, RootCase{"Empty", "", ""}),
    case_name{});

}  // namespace
