#include <gtest/gtest.h>

#include <string>

#include "setup/engine/setup_config.h"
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

namespace {

// A package whose names Windows takes, with one of them replaced.
setup_config package(const std::string& install_path, const std::string& title,
                     const std::string& file) {
  setup_config config;
  config.install_path = install_path;
  config.app_title = title;
  config.files.push_back({"chart.exe", PATH_INSTALL});
  config.files.push_back({file, PATH_INSTALL});
  return config;
}

struct PackageCase {
  const char* name;
  setup_config config;
  std::string refusal;
};

class WindowsNamesOfAPackage : public testing::TestWithParam<PackageCase> {};

TEST_P(WindowsNamesOfAPackage, RefuseTheFirstNameWindowsRefuses) {
  EXPECT_EQ(windows_names_refusal(GetParam().config), GetParam().refusal);
}

INSTANTIATE_TEST_SUITE_P(
    Table, WindowsNamesOfAPackage,
    testing::Values(
        PackageCase{"AllTaken", package("C:\\Games\\Star Chart\\", "Star Chart", "data\\chart.dat"), ""},
        PackageCase{"InstallFolder", package("C:\\Games\\Star Chart.\\", "Star Chart", "chart.dat"),
                    "The install folder C:\\Games\\Star Chart.\\ cannot be made: \"Star Chart.\" "
                    "ends in a dot, which Windows drops from a name."},
        PackageCase{"Title", package("C:\\Games\\", "Star Chart: Deluxe", "chart.dat"),
                    "The title \"Star Chart: Deluxe\" cannot name the setup log and the shortcut: "
                    "it holds ':', which Windows refuses in a name."},
        PackageCase{"DeviceTitle", package("C:\\Games\\", "Con", "chart.dat"),
                    "The title \"Con\" cannot name the setup log and the shortcut: it is a device "
                    "name of Windows."},
        PackageCase{"FileName", package("C:\\Games\\", "Star Chart", "data\\aux.dat"),
                    "The file data\\aux.dat cannot be installed: \"aux.dat\" is a device name of "
                    "Windows."},
        PackageCase{"InstallFolderBeforeTitle", package("C:\\nul\\", "a|b", "chart.dat"),
                    "The install folder C:\\nul\\ cannot be made: \"nul\" is a device name of "
                    "Windows."}),
    case_name{});

}  // namespace
