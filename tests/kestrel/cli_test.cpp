#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "kestrel/cli/cli_commands.h"
#include "kestrel/rgsavegame.h"
#include "tests/kestrel/savegame_fixtures.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

struct cli_run {
  int status;
  std::string out;
  std::string err;
};

cli_run run(const std::vector<std::string>& arguments) {
  std::ostringstream out, err;
  int status = run_cli(arguments, out, err);
  return {status, out.str(), err.str()};
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A copy of the example savegame in folder, for commands that change it.
std::string example_copy(const TempDir& folder) {
  std::string name = folder.file("game.sav");
  write_whole_file(name, example_savegame());
  return name;
}

}  // namespace

TEST(BundledExample, IsWhatTheFixtureBuilds) {
  EXPECT_EQ(read_whole_file(EXAMPLE_SAVEGAME), example_savegame())
      << "examples/ is stale: run make-savegame-samples example examples/redguard.sav";
}

TEST(CliList, PrintsEveryItemInAlignedColumns) {
  cli_run result = run({"list", EXAMPLE_SAVEGAME});
  ASSERT_EQ(result.status, CLI_OK) << result.err;
  std::vector<std::string> lines = lines_of(result.out);
  ASSERT_EQ(lines.size(), 1u + 86u);
  // Right-aligned numbers end in the same column on every line.
  for (const std::string& line : lines) EXPECT_EQ(line.size(), lines[0].size()) << line;
  EXPECT_EQ(lines[0].find("index"), 0u);
  EXPECT_NE(lines[0].find("unknown"), std::string::npos);

  std::istringstream gold(lines[1 + 2].substr(lines[1 + 2].find("gold") + 4));
  long total, max, count, unknown;
  gold >> total >> max >> count >> unknown;
  EXPECT_EQ(std::vector<long>({total, max, count, unknown}), std::vector<long>({250, 9999, 250, 0}));
  EXPECT_NE(lines[1 + 10].find("   10  10 -  silver key "), std::string::npos) << lines[1 + 10];
  EXPECT_NE(lines[1 + 84].find("   84  83 - wanted poster "), std::string::npos) << lines[1 + 84];
}

TEST(CliRecords, PrintsTagsAsStoredAndLengthsInFileOrder) {
  TempDir folder;
  std::string name = folder.file("odd.sav");
  write_whole_file(name, SavegameBytes()
                             .record("svgm", "abc")
                             .record(std::string("A\0BC", 4), "")
                             .record("\x1b[2J", "x")
                             .items(example_items(), "SvIt")
                             .end("end "));
  cli_run result = run({"records", name});
  ASSERT_EQ(result.status, CLI_OK) << result.err;
  EXPECT_EQ(result.out,
            "tag     length\n"
            "\"svgm\"  3\n"
            "\"A\\x00\\x00\\x00\"  0\n"
            "\"\\x1b[2J\"  1\n"
            "\"SvIt\"  1896\n"
            "\"end \"  -\n");
}

TEST(CliSet, ChangesOnlyTheNamedFieldsAndSavesInPlace) {
  TempDir folder;
  std::string name = example_copy(folder);
  cli_run result = run({"set", name, "2", "total=-5", "unknown=2147483647"});
  ASSERT_EQ(result.status, CLI_OK) << result.err;
  EXPECT_NE(result.out.find("2 - gold"), std::string::npos);

  CRGSaveGame savegame;
  ASSERT_TRUE(savegame.load(name.c_str()));
  const CRGItem& gold = *savegame.get_item(2);
  EXPECT_EQ(gold.total, -5);
  EXPECT_EQ(gold.max, 9999);
  EXPECT_EQ(gold.count, 250);
  EXPECT_EQ(gold.unknown, 2147483647);
  // Everything but those two values is as it was.
  ItemPayload items = example_items();
  items.items[2].total = -5;
  items.items[2].unknown = 2147483647;
  std::string expected = example_savegame();
  std::string old_items = example_items().bytes();
  expected.replace(expected.find(old_items), old_items.size(), items.bytes());
  EXPECT_EQ(read_whole_file(name), expected);
}

TEST(CliArguments, BadOnesGiveUsageAndExitStatus2) {
  TempDir folder;
  std::string name = example_copy(folder);
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"frobnicate", name},
      {"list"},
      {"list", name, name},
      {"records"},
      {"set", name},
      {"set", name, "2"},
      {"set", name, "86", "total=1"},
      {"set", name, "-1", "total=1"},
      {"set", name, "two", "total=1"},
      {"set", name, "2", "total"},
      {"set", name, "2", "weight=1"},
      {"set", name, "2", "total=1", "total=2"},
      {"set", name, "2", "total=2147483648"},
      {"set", name, "2", "total=1x"},
      {"set", name, "2", "total="},
      {"set", name, "2", "total= 1"},
  };
  for (const std::vector<std::string>& arguments : cases) {
    cli_run result = run(arguments);
    std::string shown = testing::PrintToString(arguments);
    EXPECT_EQ(result.status, CLI_USAGE) << shown;
    EXPECT_NE(result.err.find("Usage: kestrel-cli"), std::string::npos) << shown;
    EXPECT_EQ(result.out, "") << shown;
  }
  EXPECT_EQ(read_whole_file(name), example_savegame());
}

TEST(CliFailures, PrintTheRegistryMessageAndExitStatus1) {
  TempDir folder;
  std::string not_savegame = folder.file("not.sav");
  write_whole_file(not_savegame, "MZ\x90 not a savegame");
  std::string no_items = folder.file("no-items.sav");
  write_whole_file(no_items, SavegameBytes().record("SVGM", "").end());
  std::string too_many = folder.file("too-many.sav");
  write_whole_file(too_many, opaque_records(100).end());
  std::string missing = folder.file("missing.sav");
  struct {
    std::vector<std::string> arguments;
    std::string message;
  } cases[] = {
      {{"list", missing}, "Failed to open file!"},
      {{"records", not_savegame}, "File is not a Redguard savegame format!"},
      {{"records", too_many}, "Savegame file has too many records!"},
      {{"list", no_items}, "Savegame file holds no item record!"},
      {{"set", no_items, "0", "total=1"}, "Savegame file holds no item record!"},
      {{"set", missing, "0", "total=1"}, "Failed to open file!"},
      {{"set", folder.file("nowhere/x.sav"), "0", "total=1"}, "Failed to open file!"},
  };
  for (const auto& c : cases) {
    cli_run result = run(c.arguments);
    EXPECT_EQ(result.status, CLI_FAILED) << c.message;
    EXPECT_EQ(result.err, "kestrel-cli: " + c.arguments[1] + ": " + c.message + "\n");
    EXPECT_EQ(result.out, "");
  }
  EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST(CliProgram, AnswersHelpVersionAndCommands) {
  struct {
    std::string arguments;
    int status;
    std::string out_begins;
  } cases[] = {
      {"--help", 0, "Usage: kestrel-cli list FILE\n"},
      {"--version", 0, "kestrel-cli 1."},
      {std::string("list '") + EXAMPLE_SAVEGAME + "'", 0, "index  label"},
      {"", 2, ""},
  };
  for (const auto& c : cases) {
    program_run result = run_program(KESTREL_CLI_PROGRAM, c.arguments);
    EXPECT_EQ(result.exit_status, c.status) << c.arguments << result.err;
    EXPECT_EQ(result.out.substr(0, c.out_begins.size()), c.out_begins) << c.arguments;
  }
}
