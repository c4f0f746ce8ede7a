#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <string>

#include "lib/generr.h"
#include "setup/setuperr.h"
#include "setup/shortcut.h"
#include "tests/setup/setup_fixture.h"
#include "tests/support/run_program.h"

namespace fs = std::filesystem;

namespace {

// ---- Reading a desktop entry back, by the Desktop Entry rules --------------

// A value of the type string: \s, \n, \t, \r and \\ stand for their
// characters.
std::string unescape_string(const std::string& value) {
  std::string text;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '\\' || i + 1 == value.size()) {
      text += value[i];
      continue;
    }
    char next = value[++i];
    const std::map<char, char> escapes = {{'s', ' '}, {'n', '\n'}, {'t', '\t'}, {'r', '\r'}, {'\\', '\\'}};
    auto found = escapes.find(next);
    text += found != escapes.end() ? found->second : next;
  }
  return text;
}

// The program and arguments an Exec value (already string-unescaped) gives:
// words split at blanks, double-quoted words with \", \`, \$ and \\, and %%
// for a percent sign. Any other field code fails the test.
lines exec_words(const std::string& exec) {
  lines words;
  std::string word;
  bool in_word = false, quoted = false;
  for (std::size_t i = 0; i < exec.size(); ++i) {
    char c = exec[i];
    if (quoted) {
      if (c == '"') {
        quoted = false;
      } else if (c == '\\' && i + 1 < exec.size()) {
        word += exec[++i];
      } else {
        word += c;
      }
    } else if (c == ' ') {
      if (in_word) words.push_back(word);
      word.clear();
      in_word = false;
      continue;
    } else if (c == '"') {
      quoted = true;
    } else {
      word += c;
    }
    in_word = true;
  }
  EXPECT_FALSE(quoted) << "unterminated quote in " << exec;
  if (in_word) words.push_back(word);
  for (std::string& w : words) {
    std::string plain;
    for (std::size_t i = 0; i < w.size(); ++i) {
      if (w[i] == '%') {
        EXPECT_TRUE(i + 1 < w.size() && w[i + 1] == '%') << "field code in " << exec;
        ++i;
      }
      plain += w[i];
    }
    w = plain;
  }
  return words;
}

// The keys of the [Desktop Entry] group with their string-unescaped values.
std::map<std::string, std::string> entry_keys(const std::string& file) {
  std::map<std::string, std::string> keys;
  lines all = file_lines(file);
  EXPECT_FALSE(all.empty());
  if (!all.empty()) {
    EXPECT_EQ(all[0], "[Desktop Entry]");
  }
  for (const std::string& line : all) {
    std::size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    // Readers ignore blanks around the '='.
    std::size_t key_end = line.find_last_not_of(' ', equals - 1) + 1;
    std::size_t value_start = std::min(line.find_first_not_of(' ', equals + 1), line.size());
    keys[line.substr(0, key_end)] = unescape_string(line.substr(value_start));
  }
  return keys;
}

std::string shell_word(const std::string& text) {
  std::string word = "'";
  for (char c : text) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return word + "'";
}

class ShortcutTest : public SetupTest {
 protected:
  // desktop-file-validate's verdict: empty when the entry is valid.
  std::string validation_errors(const std::string& file) {
    program_run run = run_program(DESKTOP_FILE_VALIDATE, shell_word(file));
    if (run.exit_status == 0) return "";
    return "status " + std::to_string(run.exit_status) + ": " + run.out + run.err;
  }
};

// ---- The folder of the shortcut --------------------------------------------

struct folder_case {
  const char* name;
  const char* folder;  // below the Programs folder
  lines made;          // folders created, below the Programs folder
  const char* link;    // below the Programs folder
};

void PrintTo(const folder_case& c, std::ostream* out) { *out << c.name; }

class ShortcutFolder : public ShortcutTest, public testing::WithParamInterface<folder_case> {};

TEST_P(ShortcutFolder, IsCreatedAndLoggedBeforeTheLink) {
  configure({"exename = chart.exe"});
  std::string log = open_log();
  const std::string base = programs + "/";
  ASSERT_TRUE(setup->create_shortcut((base + GetParam().folder).c_str()));
  lines expected;
  for (const std::string& folder : GetParam().made) expected.push_back("MkDir=" + base + folder);
  expected.push_back("MkFile=" + base + GetParam().link);
  EXPECT_EQ(logged_after_opening(log), expected);
  EXPECT_TRUE(fs::is_regular_file(base + GetParam().link));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShortcutFolder,
    testing::Values(
        folder_case{"NamedAfterTheTitle", "Star Chart", {"Star Chart"},
                    "Star Chart/Star Chart.desktop"},
        folder_case{"TheProgramsFolderItself", "", {}, "Star Chart.desktop"},
        folder_case{"TwoLevelsDown", "Tools/Chart", {"Tools", "Tools/Chart"},
                    "Tools/Chart/Star Chart.desktop"},
        folder_case{"EndingInASeparator", "Chart/", {"Chart"}, "Chart/Star Chart.desktop"}),
    [](const testing::TestParamInfo<folder_case>& info) { return info.param.name; });

// ---- The desktop entry -----------------------------------------------------

// Install paths that a launcher would take apart unless the entry quotes and
// escapes them.
class ShortcutTarget : public ShortcutTest, public testing::WithParamInterface<const char*> {};

TEST_P(ShortcutTarget, ExecGivesBackTheExactProgramAndTheEntryIsValid) {
  configure({"exename = chart.exe"});
  install = temp.file(GetParam()) + "/";
  setup->set_install_path(install.c_str());
  ASSERT_TRUE(setup->create_shortcut(programs.c_str()));
  const std::string link = programs + "/Star Chart.desktop";
  auto keys = entry_keys(link);
  EXPECT_EQ(keys["Type"], "Application");
  EXPECT_EQ(keys["Name"], "Star Chart");
  EXPECT_EQ(keys["Comment"], "Star Chart");
  EXPECT_EQ(exec_words(keys["Exec"]), lines{install + "chart.exe"});
  EXPECT_EQ(keys["Path"], install);
  EXPECT_EQ(validation_errors(link), "");
}

INSTANTIATE_TEST_SUITE_P(Paths, ShortcutTarget,
                         testing::Values("Star Chart", "Bob's \"Chart\" $HOME",
                                         "100% `tick` back\\slash", "  leading blanks",
                                         "tab\there; #hash & <more> | (x) *?~"));

TEST_F(ShortcutTest, WithoutAProgramTheEntryOpensTheInstallFolder) {
  install = temp.file("Star $Chart") + "/";
  configure({});
  ASSERT_TRUE(setup->create_shortcut(programs.c_str()));
  const std::string link = programs + "/Star Chart.desktop";
  auto keys = entry_keys(link);
  EXPECT_EQ(exec_words(keys["Exec"]), (lines{"xdg-open", install}));
  EXPECT_EQ(keys["Path"], install);
  EXPECT_EQ(validation_errors(link), "");
}

TEST_F(ShortcutTest, LeadingBlanksOfAValueSurviveAReader) {
  configure({"exename = chart"});
  setup->set_install_path("  relative");
  ASSERT_TRUE(setup->create_shortcut(programs.c_str()));
  auto keys = entry_keys(programs + "/Star Chart.desktop");
  EXPECT_EQ(keys["Path"], "  relative/");
  EXPECT_EQ(exec_words(keys["Exec"]), lines{"  relative/chart"});
}

TEST_F(ShortcutTest, TitleWithSpecialCharactersStaysValid) {
  ASSERT_TRUE(load({"apptitle = Chart \\ Tool", "installpath = " + install, "exename = c"}));
  ASSERT_TRUE(setup->create_shortcut(programs.c_str()));
  const std::string link = programs + "/Chart \\ Tool.desktop";
  EXPECT_EQ(entry_keys(link)["Name"], "Chart \\ Tool");
  EXPECT_EQ(validation_errors(link), "");
}

// ---- Failures --------------------------------------------------------------

TEST_F(ShortcutTest, FolderThatCannotBeMadeFailsWith907) {
  configure({});
  write_whole_file(programs + "/Tools", "in the way");
  error_code = 0;
  EXPECT_FALSE(setup->create_shortcut((programs + "/Tools/Chart").c_str()));
  EXPECT_EQ(error_code, SETUP_ERR_MAKE_DIR);
  error_code = 0;
  EXPECT_FALSE(setup->create_shortcut(""));
  EXPECT_EQ(error_code, ERR_NULL_POINTER);
}

TEST_F(ShortcutTest, LinkThatCannotBeWrittenFailsWith906AfterItsLogLine) {
  configure({});
  std::string log = open_log();
  fs::create_directories(programs + "/Star Chart.desktop");
  error_code = 0;
  EXPECT_FALSE(setup->create_shortcut(programs.c_str()));
  EXPECT_EQ(error_code, SETUP_ERR_SHORTCUT);
  EXPECT_EQ(logged_after_opening(log), lines{"MkFile=" + programs + "/Star Chart.desktop"});
}

}  // namespace
