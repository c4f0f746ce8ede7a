#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "kestrel/rgerrors.h"
#include "kestrel/rgsavegame.h"
#include "lib/generr.h"
#include "tests/kestrel/savegame_fixtures.h"
#include "tests/support/temp_dir.h"

namespace {

// What saving the table writes.
std::string saved_bytes(CRGSaveGame& savegame) {
  TempDir folder;
  std::string name = folder.file("saved.sav");
  EXPECT_TRUE(savegame.save(name.c_str())) << "error_code " << error_code;
  return read_whole_file(name);
}

// Loads bytes through a file of their own.
bool load_bytes(CRGSaveGame& savegame, const std::string& bytes) {
  TempDir folder;
  std::string name = folder.file("loaded.sav");
  write_whole_file(name, bytes);
  return savegame.load(name.c_str());
}

// Where the first value of item i of the first item record lies in a file
// whose item record follows a record of svgm_payload bytes.
std::size_t item_offset(std::size_t svgm_payload, int i) {
  return 8 + svgm_payload + 8 + ItemPayload::entry_offset(i);
}

}  // namespace

// ---- Every fixture: loads and saves back, or fails with its code ----------

void PrintTo(const savegame_fixture& fixture, std::ostream* out) { *out << fixture.name; }

class SavegameFixture : public testing::TestWithParam<savegame_fixture> {};

TEST_P(SavegameFixture, LoadsAndSavesBackOrFailsLeavingTheTableAsItWas) {
  const savegame_fixture& fixture = GetParam();
  // A table loaded before, which a failed load must leave as it was.
  const std::string previous = SavegameBytes().record("SVGM", "before").items(example_items()).end();
  CRGSaveGame savegame;
  ASSERT_TRUE(load_bytes(savegame, previous));

  error_code = 0;
  bool loaded = load_bytes(savegame, fixture.bytes);
  if (fixture.code == 0) {
    ASSERT_TRUE(loaded) << "error_code " << error_code;
    EXPECT_EQ(saved_bytes(savegame), fixture.saved.empty() ? fixture.bytes : fixture.saved);
  } else {
    EXPECT_FALSE(loaded);
    EXPECT_EQ(error_code, fixture.code);
    EXPECT_EQ(saved_bytes(savegame), previous);
  }
}

INSTANTIATE_TEST_SUITE_P(All, SavegameFixture, testing::ValuesIn(savegame_fixtures()),
                         [](const testing::TestParamInfo<savegame_fixture>& info) {
                           return info.param.name;
                         });

TEST(SavegameCodes, HaveTheirMessages) {
  EXPECT_STREQ(err_handler.get_error_msg(ERR_NOT_SAVEGAME), "File is not a Redguard savegame format!");
  EXPECT_STREQ(err_handler.get_error_msg(ERR_TOO_MANY_RECORDS), "Savegame file has too many records!");
  EXPECT_STREQ(err_handler.get_error_msg(ERR_BAD_ITEM_LENGTH), "Savegame item record has a bad length!");
}

// ---- Loading --------------------------------------------------------------

TEST(SavegameLoad, SmallestFileIsTwoRecords) {
  CRGSaveGame savegame;
  ASSERT_TRUE(load_bytes(savegame, std::string("SVGM\0\0\0\0END ", 12)));
  ASSERT_EQ(savegame.num_records, 2);
  EXPECT_STREQ(savegame.records[0]->tag, "SVGM");
  EXPECT_EQ(savegame.records[0]->length, 0u);
  EXPECT_TRUE(savegame.records[1]->is_end());
  EXPECT_EQ(savegame.records[2], nullptr);
}

TEST(SavegameLoad, HundredRecordsAreTheLimit) {
  CRGSaveGame savegame;
  ASSERT_TRUE(load_bytes(savegame, opaque_records(99).end()));
  EXPECT_EQ(savegame.num_records, MAX_RECORDS);
}

TEST(SavegameLoad, NullPathOrMissingFileKeepsTheTable) {
  TempDir folder;
  CRGSaveGame savegame;
  ASSERT_TRUE(load_bytes(savegame, example_savegame()));
  struct {
    const char* path;
    std::int32_t code;
  } cases[] = {{nullptr, ERR_NULL_POINTER}, {"/nonexistent/folder/x.sav", ERR_OPEN_FILE}};
  for (const auto& c : cases) {
    error_code = 0;
    EXPECT_FALSE(savegame.load(c.path));
    EXPECT_EQ(error_code, c.code);
    EXPECT_EQ(saved_bytes(savegame), example_savegame());
  }
}

TEST(SavegameLoad, ItemTagInAnyCaseIsTheItemRecord) {
  CRGSaveGame savegame;
  ASSERT_TRUE(load_bytes(savegame, SavegameBytes().record("sVgM", "").items(example_items(), "sViT").end("eNd ")));
  ASSERT_NE(savegame.get_item(2), nullptr);
  EXPECT_EQ(savegame.get_item(2)->total, 250);
  EXPECT_STREQ(savegame.records[1]->tag, "sViT");
}

// A pipe cannot say how many bytes are left; its records are still read,
// and a length field beyond its end still fails.
TEST(SavegameLoad, ReadsFromAPipe) {
  TempDir folder;
  std::string pipe = folder.file("pipe");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  struct {
    std::string bytes;
    bool loads;
  } cases[] = {
      {example_savegame(), true},
      {SavegameBytes().record("SVGM", "").header("OPAQ", 0xfffffff0u).raw("12345"), false},
  };
  for (const auto& c : cases) {
    std::thread writer([&] { write_whole_file(pipe, c.bytes); });
    CRGSaveGame savegame;
    error_code = 0;
    bool loaded = savegame.load(pipe.c_str());
    writer.join();
    EXPECT_EQ(loaded, c.loads);
    if (c.loads) EXPECT_EQ(saved_bytes(savegame), c.bytes);
    else EXPECT_EQ(error_code, ERR_READ_FILE);
  }
}

// A damaged length field must not cost memory: with the address space held
// to what the process has plus 256 MiB, a record claiming 4 GiB still fails
// with 52 because nothing is allocated for it.
TEST(SavegameLoad, LengthBeyondTheFileAllocatesNothing) {
  TempDir folder;
  std::string name = folder.file("damaged.sav");
  write_whole_file(name, SavegameBytes().record("SVGM", "").header("OPAQ", 0xfffffff0u).raw("12345"));
  pid_t child = fork();
  if (child == 0) {
    std::ifstream statm("/proc/self/statm");
    unsigned long long pages = 0;
    statm >> pages;
    rlim_t allowed = pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (rlim_t{256} << 20);
    rlimit limit{allowed, allowed};
    if (pages == 0 || setrlimit(RLIMIT_AS, &limit) != 0) _exit(12);
    CRGSaveGame savegame;
    bool loaded = savegame.load(name.c_str());
    _exit(!loaded && error_code == ERR_READ_FILE ? 0 : 11);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the load died";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// ---- Records --------------------------------------------------------------

TEST(SavegameRecord, SetTagKeepsFourCharactersAndZerosAfterTheFirstZero) {
  struct {
    std::string text;
    std::string stored;  // all five places
  } cases[] = {
      {"SVGM", std::string("SVGM\0", 5)},
      {"AB", std::string("AB\0\0\0", 5)},
      {std::string("A\0BC", 4), std::string("A\0\0\0\0", 5)},
      {"TOOLONG", std::string("TOOL\0", 5)},
  };
  for (const auto& c : cases) {
    CRGRecord record;
    std::memset(record.tag, 'x', sizeof record.tag);
    std::string text = c.text + std::string(1, '\0');
    record.set_tag(text.c_str());
    EXPECT_EQ(std::string(record.tag, 5), c.stored) << c.text;
  }
}

TEST(SavegameRecord, EndTagInAnyCaseAndNothingElse) {
  struct {
    std::string tag;
    bool end;
  } cases[] = {{"END ", true}, {"end ", true}, {"eNd ", true},
               {std::string("END\0", 4), false}, {"ENDS", false}, {" END", false}};
  for (const auto& c : cases) {
    CRGRecord record;
    record.set_tag(c.tag.c_str());
    EXPECT_EQ(record.is_end(), c.end) << c.tag;
  }
}

// ---- Items ----------------------------------------------------------------

TEST(SavegameItems, ItemRecordIsTaggedWith1896BigEndian) {
  std::string file = SavegameBytes().record("SVGM", "").items(example_items()).end();
  EXPECT_EQ(file.substr(8, 8), std::string("\x53\x56\x49\x54\x00\x00\x07\x68", 8));
  EXPECT_EQ(file.size(), 8u + 1904u + 4u);
}

TEST(SavegameItems, ValuesAreLittleEndianAndOnlyTheChangedBytesMove) {
  ItemPayload items;
  items.items[0].total = 1;
  items.items[85].unknown = -1;
  const std::string file = SavegameBytes().record("SVGM", "").items(items).end();
  CRGSaveGame savegame;
  ASSERT_TRUE(load_bytes(savegame, file));
  EXPECT_EQ(file.substr(item_offset(0, 0), 4), std::string("\x01\x00\x00\x00", 4));
  EXPECT_EQ(savegame.get_item(0)->total, 1);
  EXPECT_EQ(savegame.get_item(85)->unknown, -1);

  savegame.get_item(3)->count = 0x01020304;
  std::string expected = file;
  expected.replace(item_offset(0, 3) + 8, 4, "\x04\x03\x02\x01");
  EXPECT_EQ(saved_bytes(savegame), expected);
}

TEST(SavegameItems, FieldsLieInTheirOrder) {
  ItemPayload items;
  items.items[7] = {1, 2, 3, 4, 5, 6};
  CRGSaveGame savegame;
  ASSERT_TRUE(load_bytes(savegame, SavegameBytes().record("SVGM", "").items(items).end()));
  const CRGItem& item = *savegame.get_item(7);
  EXPECT_EQ(item.total, 1);
  EXPECT_EQ(item.max, 2);
  EXPECT_EQ(item.count, 3);
  EXPECT_EQ(item.unknown, 4);
  EXPECT_EQ(item.extra_long, 5);
  EXPECT_EQ(item.extra_short, 6);
  EXPECT_EQ(savegame.get_item(6)->extra_short, 0);
  EXPECT_EQ(savegame.get_item(8)->total, 0);
}

TEST(SavegameItems, GetItemStaysInsideTheTable) {
  CRGSaveGame savegame;
  EXPECT_EQ(savegame.get_item(0), nullptr);  // nothing loaded
  ASSERT_TRUE(load_bytes(savegame, example_savegame()));
  struct {
    int index;
    bool found;
  } cases[] = {{-1, false}, {0, true}, {85, true}, {86, false}, {INT32_MIN, false}};
  for (const auto& c : cases) EXPECT_EQ(savegame.get_item(c.index) != nullptr, c.found) << c.index;

  ASSERT_TRUE(load_bytes(savegame, SavegameBytes().record("SVGM", "").record("OPAQ", "x").end()));
  EXPECT_EQ(savegame.get_item(0), nullptr);  // no item record
}

TEST(SavegameItems, GetItemReachesTheFirstOfTwoItemRecords) {
  ItemPayload first = example_items(), second = example_items();
  second.items[2].total = 7;
  const std::string file = SavegameBytes().record("SVGM", "").items(first).items(second).end();
  CRGSaveGame savegame;
  ASSERT_TRUE(load_bytes(savegame, file));
  EXPECT_EQ(savegame.get_item(2)->total, 250);

  savegame.get_item(2)->total = 251;
  std::string expected = file;
  expected[item_offset(0, 2)] = static_cast<char>(251);
  EXPECT_EQ(saved_bytes(savegame), expected);
}
