#include <gtest/gtest.h>

#include <string>

#include "setup/engine/windows_names.h"
#include "tests/support/case_name.h"

namespace {

struct NameCase {
  const char* name;
  std::string text;
  std::string problem;  // empty: Windows takes it
};

class WindowsNames : public testing::TestWithParam<NameCase> {};

TEST_P(WindowsNames, AreRefusedWithTheReason) {
  EXPECT_EQ(windows_name_problem(GetParam().text), GetParam().problem);
}

const std::string device = "is a device name of Windows";

INSTANTIATE_TEST_SUITE_P(
    Table, WindowsNames,
    testing::Values(
        NameCase{"Plain", "Star Chart", ""}, NameCase{"WithExtension", "chart.dat", ""},
        NameCase{"BeyondAscii", "Sternkarte \xc3\xa4", ""},
        NameCase{"DevicePrefixIsNoDevice", "CONSOLE.txt", ""},
        NameCase{"ComZeroIsNoDevice", "COM0", ""}, NameCase{"LptTenIsNoDevice", "LPT10", ""},
        NameCase{"Con", "CON", device}, NameCase{"NulAnyCase", "nul", device},
        NameCase{"AuxWithExtension", "Aux.txt", device},
        NameCase{"PrnWithTwoExtensions", "prn.tar.gz", device},
        NameCase{"Com9", "com9", device}, NameCase{"Lpt1", "LPT1.log", device},
        NameCase{"DeviceWithSpacesBeforeTheDot", "nul .txt", device},
        NameCase{"TrailingDot", "Readme.", "ends in a dot, which Windows drops from a name"},
        NameCase{"TrailingSpace", "Readme ", "ends in a space, which Windows drops from a name"},
        NameCase{"LessThan", "a<b", "holds '<', which Windows refuses in a name"},
        NameCase{"GreaterThan", "a>b", "holds '>', which Windows refuses in a name"},
        NameCase{"Colon", "Star Chart: Deluxe", "holds ':', which Windows refuses in a name"},
        NameCase{"Quote", "\"q\"", "holds '\"', which Windows refuses in a name"},
        NameCase{"Bar", "a|b", "holds '|', which Windows refuses in a name"},
        NameCase{"Question", "why?", "holds '?', which Windows refuses in a name"},
        NameCase{"Star", "*.dat", "holds '*', which Windows refuses in a name"},
        NameCase{"ControlCharacter", "tab\there",
                 "holds a control character, which Windows refuses in a name"},
        NameCase{"Empty", "", "is empty"}),
    case_name{});

struct PathCase {
  const char* name;
  std::string path;
  std::string problem;
};

class WindowsPaths : public testing::TestWithParam<PathCase> {};

TEST_P(WindowsPaths, NameTheFirstRefusedComponent) {
  EXPECT_EQ(windows_path_problem(GetParam().path), GetParam().problem);
}

INSTANTIATE_TEST_SUITE_P(
    Table, WindowsPaths,
    testing::Values(
        PathCase{"DriveAndFolders", "C:\\Games\\Star Chart\\", ""},
        PathCase{"DriveAlone", "D:", ""},
        PathCase{"LinuxPath", "/home/player/Star Chart/", ""},
        PathCase{"DotsAndDoubledSeparators", "./a//b/../c", ""},
        PathCase{"DeviceInTheMiddle", "C:\\Games\\aux\\Star Chart",
                 "\"aux\" is a device name of Windows"},
        PathCase{"ColonAfterTheDrive", "C:\\Games\\a:b",
                 "\"a:b\" holds ':', which Windows refuses in a name"},
        PathCase{"DriveLaterIsNoDrive", "Games\\C:", "\"C:\" holds ':', which Windows refuses in a name"},
        PathCase{"FirstOfTwoProblems", "con/b.", "\"con\" is a device name of Windows"},
        PathCase{"TrailingSpaceFolder", "/games/Star Chart /",
                 "\"Star Chart \" ends in a space, which Windows drops from a name"}),
    case_name{});

}  // namespace
