// kestrel-cli export, import and diff, and set on a range of items.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "kestrel/backups.h"
#include "kestrel/cli/json_commands.h"
#include "kestrel/itemlabels.h"
#include "kestrel/rgsavegame.h"
#include "tests/support/savegame_fixtures.h"
#include "tests/kestrel/cli_run.h"
#include "tests/support/lines.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Builds the file a command is expected to leave: the example savegame with the totals of the
// given items replaced and all other fields as they were. For instance, {{2, -1}, {40, 9}} changes
// two totals. The results are compared byte for byte.
std::string with(std::initializer_list<std::pair<int, std::int32_t>> totals) {
  ItemPayload items = example_items();
  for (const auto& [index, total] : totals) items.items[index].total = total;
  return example_savegame(items);
}

}  // namespace

// Members are initialised in the order they are declared, so folder has to stay first: the other
// three take their paths from it.
class JsonCommands : public testing::Test {
 protected:
  // Each test gets a new fixture, so each starts from an unchanged example savegame whatever the
  // one before wrote.
  void SetUp() override { write_whole_file(path, example_savegame()); }
  TempDir folder;
  ScopedEnv data_home{"XDG_DATA_HOME", folder.file("data").c_str()};
  std::string path = folder.file("game.sav");
  std::string json_file = folder.file("changes.json");
};

TEST_F(JsonCommands, ExportWritesEveryItemInTheFormsOrderAndImportTakesItBack) {
  const cli_run exported = run({"export", path});
  ASSERT_EQ(exported.status, 0) << exported.err;
  const nlohmann::json document = nlohmann::json::parse(exported.out);
  EXPECT_EQ(document["file"], path);
  ASSERT_EQ(document["items"].size(), 86u);
  // Comparing JSON objects ignores the order of their keys, so this checks names and values only.
  // The order is checked on the printed text below.
  EXPECT_EQ(document["items"][2], (nlohmann::json{{"index", 2}, {"label", "2 - gold"}, {"total", 250},
                                                  {"max", 9999}, {"count", 250}, {"unknown", 0}}));
  // The fields in the form's order.
  const std::string first = exported.out.substr(exported.out.find("\"index\": 0"));
  // The text begins at item 0, so the first match of each name is that item's own field, and
  // comparing positions compares the order in which they were printed.
  EXPECT_LT(first.find("\"label\""), first.find("\"total\""));
  EXPECT_LT(first.find("\"total\""), first.find("\"max\""));
  EXPECT_LT(first.find("\"count\""), first.find("\"unknown\""));
  // Exported from one file, imported into another, the items are the same.
  const std::string other = folder.file("other.sav");
  // The target differs from the export in items 2 and 40, so an import that wrote nothing would
  // fail the comparison below.
  write_whole_file(other, with({{2, 1}, {40, -7}}));
  write_whole_file(json_file, exported.out);
  ASSERT_EQ(run({"import", other, json_file}).status, 0);
  EXPECT_EQ(read_whole_file(other), example_savegame());
  EXPECT_EQ(list_backups(other).size(), 1u);  // the same save as set
}

TEST_F(JsonCommands, ImportSetsTheFieldsNamedAndLeavesTheRest) {
  // Uses a negative total and the largest 32-bit value, 2147483647. The fields max, count and
  // unknown are not named and so must keep their values.
  write_whole_file(json_file, R"({"items": [{"index": 2, "total": -1}, {"index": 40, "total": 2147483647}]})");
  const cli_run imported = run({"import", path, json_file});
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(read_whole_file(path), with({{2, -1}, {40, 2147483647}}));
}

TEST_F(JsonCommands, ImportThatFailsSaysWhereAndWhyAndChangesNothing) {
  struct {
    const char* json;
    const char* message;
  } const cases[] = {
      {R"({"items": [{"index": 2, "weight": 1}]})", "items[0].weight: no such field"},
      {R"({"items": [{"index": 2, "total": 1}, {"index": 86, "total": 1}]})", "items[1].index: missing or not an index from 0 to 85 (86)"},
      {R"({"items": [{"total": 1}]})", "items[0].index: missing"},
      {R"({"items": [{"index": 2, "total": 2147483648}]})", "items[0].total: 2147483648 is not a whole number in 32 bits"},
      {R"({"items": [{"index": 2, "total": -2147483649}]})", "items[0].total: -2147483649 is not a whole number in 32 bits"},
      {R"({"items": [{"index": 2, "total": 1.5}]})", "items[0].total: 1.5 is not a whole number"},
      {R"({"items": [{"index": 2, "total": "7"}]})", "items[0].total: \"7\" is not a whole number"},
      {R"({"items": [3]})", "items[0]: not an object"},
      {R"([{"index": 2}])", "the top level must be an object"},
      {R"({"items": [{"index": 2, "total": 1})", "byte 36: not JSON"},
      {"", "byte 1: not JSON"},
      {R"({"items": [{"index": 2, "total": 1e999}]})", "not JSON that can be read"},
      // Keys given twice are refused where they stand, not taken last-wins.
      {R"({"items": [{"index": 2, "total": 1, "total": 5}]})", "items[0].total: given twice"},
      {R"({"items": [{"index": 2, "total": 1}, {"index": 3, "index": 2}]})", "items[1].index: given twice"},
      {R"({"items": [], "items": [{"index": 2, "total": 1}]})", "items: given twice"},
      // A value is named by its place and kind, never repeated whole.
      {R"({"items": [{"index": 2, "total": [1, 2, 3]}]})", "items[0].total: an array is not a whole number"},
      {R"({"items": [{"index": {"a": 1}}]})", "items[0].index: missing or not an index from 0 to 85 (an object)"},
  };
  for (const auto& c : cases) {
    write_whole_file(json_file, c.json);
    const cli_run result = run({"import", path, json_file});
    EXPECT_EQ(result.status, 1) << c.json;
    EXPECT_EQ(result.err.rfind("kestrel-cli: " + json_file + ": " + c.message, 0), 0u) << c.json << "\n" << result.err;
    EXPECT_EQ(read_whole_file(path), example_savegame()) << c.json;
  }
  EXPECT_TRUE(list_backups(path).empty());
  // A JSON file that cannot be read is named with the reason.
  fs::create_directory(folder.file("a folder.json"));
  struct {
    std::string input, reason;
  } const unreadable[] = {
      {folder.file("missing.json"), "cannot be read (No such file or directory)"},
      {folder.file("a folder.json"), "cannot be read (Is a directory)"},
  };
  for (const auto& c : unreadable) {
    const cli_run result = run({"import", path, c.input});
    EXPECT_EQ(result.status, 1) << c.input;
    EXPECT_EQ(result.err, "kestrel-cli: " + c.input + ": " + c.reason + "\n") << c.input;
    EXPECT_EQ(read_whole_file(path), example_savegame()) << c.input;
  }
  EXPECT_EQ(run({"import", path}).status, 2);
}

// Input made to hurt: each is refused at once with a short message that
// names the place, and the savegame stays as it was.
TEST_F(JsonCommands, ImportRefusesHostileInputBriefly) {
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  const std::string long_text(100000, 'x');
  std::string levels;  // the place of the first level too deep, "[0][0]..."
  for (int level = 0; level < 13; ++level) levels += "[0]";
  struct {
    std::string json;
    std::string message;
  } const cases[] = {
      {R"({"items": [{"index": 2, "total": )" + deep + "}]}",
       "items[0].total" + levels + ": nested deeper than 16 levels"},
      {deep, "[0][0][0]" + levels + ": nested deeper than 16 levels"},
      {R"({"items": [{"index": 2, "total": ")" + long_text + "\"}]}",
       "items[0].total: \"" + std::string(39, 'x') + "... is not a whole number"},
      {R"({"items": [{"index": 2, ")" + long_text + "\": 1}]}", "items[0]." + std::string(40, 'x') + "...: no such field"},
      {R"({"items": [{"index": 2, "total": ")" + long_text, "byte 100035: not JSON"},
      {R"({"items": [{"index": 2, "\u001b[2J": 1}]})", "items[0].\\x1b[2J: no such field"},
  };
  for (const auto& c : cases) {
    write_whole_file(json_file, c.json);
    const cli_run result = run({"import", path, json_file});
    EXPECT_EQ(result.status, 1) << c.message;
    EXPECT_EQ(result.err.rfind("kestrel-cli: " + json_file + ": " + c.message, 0), 0u) << c.message << "\n"
                                                                                       << result.err.substr(0, 300);
    EXPECT_LT(result.err.size(), 400u) << c.message;
    EXPECT_EQ(read_whole_file(path), example_savegame());
  }
  // A file far larger than any export (sparse: it costs no disk) is not
  // read whole.
  const std::string huge = folder.file("huge.json");
  write_whole_file(huge, "{");
  fs::resize_file(huge, std::uintmax_t{1} << 30);
  const cli_run result = run({"import", path, huge});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "kestrel-cli: " + huge + ": is larger than 4 MB; an export of a savegame is about 10 KB\n");
  EXPECT_EQ(read_whole_file(path), example_savegame());
}

// The exit status follows diff: 0 for no difference, 1 for differences and 2 for trouble, with
// nothing on standard output in the last case.
TEST_F(JsonCommands, DiffPrintsEachDifferingFieldAndExitsAsDiffDoes) {
  const std::string other = folder.file("other.sav");
  write_whole_file(other, with({{2, -1}, {40, 9}}));
  struct {
    std::vector<std::string> arguments;
    int status;
    std::string out;
  } const cases[] = {
      {{"diff", path, path}, 0, ""},
      {{"diff", path, other}, 1, "2  2 - gold  total  250 -> -1\n40  " + std::string(item_labels[40]) + "  total  0 -> 9\n"},
      {{"diff", path, folder.file("missing.sav")}, 2, ""},
      {{"diff", path}, 2, ""},
  };
  for (const auto& c : cases) {
    const cli_run result = run(c.arguments);
    EXPECT_EQ(result.status, c.status) << testing::PrintToString(c.arguments) << result.err;
    EXPECT_EQ(result.out, c.out);
  }
}

TEST_F(JsonCommands, SetTakesARangeOrAll) {
  struct {
    std::string items;
    // Both ends are included, so "10-12" must print 3 lines, "85-85" one and "all" 86.
    int first, last;
  } const cases[] = {{"10-12", 10, 12}, {"all", 0, 85}, {"85-85", 85, 85}};
  for (const auto& c : cases) {
    // Restores the example first, so that values set by the previous range cannot be taken for
    // this one's.
    write_whole_file(path, example_savegame());
    const cli_run result = run({"set", path, c.items, "unknown=-3"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(split_lines(result.out).size(), static_cast<std::size_t>(c.last - c.first + 1));
    CRGSaveGame savegame;
    ASSERT_TRUE(savegame.load(path.c_str()));
    // The check compares two truth values and so works both ways: items inside the range must hold
    // -3, and items outside it must not.
    for (int index = 0; index < NUM_ITEMS; ++index)
      EXPECT_EQ(savegame.get_item(index)->unknown == -3, index >= c.first && index <= c.last) << c.items << " " << index;
  }
  // Covers a reversed range, an end past the last index 85, a missing start or end, letters, and
  // "all" in capitals. Each is refused as a usage error with status 2.
  for (const char* bad : {"12-10", "10-86", "-1", "10-", "a-b", "ALL"}) {
    EXPECT_EQ(run({"set", path, bad, "total=1"}).status, 2) << bad;
  }
}
