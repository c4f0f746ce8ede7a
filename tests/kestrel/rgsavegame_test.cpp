#include <gtest/gtest.h>

#include <cerrno>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#ifndef _WIN32
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include "tests/support/child_process.h"
#endif

#include "kestrel/rgerrors.h"
#include "kestrel/rgsavegame.h"
#include "lib/generr.h"
#include "tests/support/savegame_fixtures.h"
#include "tests/support/case_name.h"
#include "tests/support/named_pipe.h"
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
    EXPECT_EQ(saved_bytes(savegame), fixture.bytes);
  } else {
    EXPECT_FALSE(loaded);
    EXPECT_EQ(error_code, fixture.code);
    // The code is registered, so the user is told what went wrong.
    EXPECT_STRNE(err_handler.get_error_msg(error_code), "Specified Error code not found.");
    EXPECT_EQ(saved_bytes(savegame), previous);
  }
}

INSTANTIATE_TEST_SUITE_P(All, SavegameFixture, testing::ValuesIn(savegame_fixtures()),
                         case_name());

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

// A named pipe with no writer would hold the read up for good: it is
// refused without being opened, and so is a save over it.
TEST(SavegameLoad, ANamedPipeIsRefusedUnopened) {
  TempDir folder;
  NamedPipe named_pipe(folder, "pipe");
  ASSERT_TRUE(named_pipe.made());
  const char* pipe = named_pipe.path().c_str();
  CRGSaveGame savegame;
  error_code = 0;
  EXPECT_FALSE(savegame.load(pipe));
  EXPECT_EQ(error_code, ERR_NOT_REGULAR_FILE);
  ASSERT_TRUE(load_bytes(savegame, example_savegame()));
  error_code = 0;
  EXPECT_FALSE(savegame.save(pipe));
  EXPECT_EQ(error_code, ERR_NOT_REGULAR_FILE);
}

// A damaged length field must not cost memory: with the address space held
// to what the process has plus 256 MiB, a record claiming 4 GiB still fails
// with 52 because nothing is allocated for it.
TEST(SavegameLoad, LengthBeyondTheFileAllocatesNothing) {
#ifdef _WIN32
  GTEST_SKIP() << "the address space is held in a child made by fork, which Windows has not";
#else
  TempDir folder;
  std::string name = folder.file("damaged.sav");
  write_whole_file(name, SavegameBytes().record("SVGM", "").header("OPAQ", 0xfffffff0u).raw("12345"));
  int status = in_child([&] {
    std::ifstream statm("/proc/self/statm");
    unsigned long long pages = 0;
    statm >> pages;
    rlim_t allowed = pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (rlim_t{256} << 20);
    rlimit limit{allowed, allowed};
    if (pages == 0 || setrlimit(RLIMIT_AS, &limit) != 0) return 12;
    CRGSaveGame savegame;
    bool loaded = savegame.load(name.c_str());
    return !loaded && error_code == ERR_READ_FILE ? 0 : 11;
  });
  ASSERT_NE(status, -1) << "the load died";
  EXPECT_EQ(status, 0);
#endif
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

TEST(SavegameItems, SavedItemRecordIsTaggedSvitWithLength1896BigEndian) {
  CRGSaveGame savegame;
  ASSERT_TRUE(load_bytes(savegame, SavegameBytes().record("SVGM", "").items(example_items()).end()));
  std::string saved = saved_bytes(savegame);
  EXPECT_EQ(saved.substr(8, 8), std::string("SVIT\x00\x00\x07\x68", 8));
  EXPECT_EQ(saved.size(), 8u + 8u + 1896u + 4u);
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

// ---- The file on disk -----------------------------------------------------

namespace {

namespace fs = std::filesystem;

// A write of the game's meanwhile: other bytes of the same size, at a later
// time (set, since two writes can fall into one tick of the file clock).
void rewrite_in_place(const std::string& path) {
  fs::file_time_type written = fs::last_write_time(path);
  std::string content = read_whole_file(path);
  content[9] ^= 1;
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  file.write(content.data(), static_cast<std::streamsize>(content.size()));
  file.close();
  fs::last_write_time(path, written + std::chrono::seconds(1));
}

// Another file with the same bytes and the same time under the name.
void replace_by_a_copy(const std::string& path) {
  fs::file_time_type written = fs::last_write_time(path);
  std::string copy = path + ".copy";
  fs::copy_file(path, copy);
  fs::last_write_time(copy, written);
  fs::rename(copy, path);
}

}  // namespace

TEST(SavegameOnDisk, ChangedOnDiskSaysWhetherTheFileIsStillTheOneLoaded) {
  struct {
    const char* what;
    void (*change)(const std::string& path);
    bool changed;
  } cases[] = {
      {"untouched", [](const std::string&) {}, false},
      {"saved by this table", nullptr, false},
      {"rewritten in place", rewrite_in_place, true},
      {"grown", [](const std::string& path) { std::ofstream(path, std::ios::app) << "x"; }, true},
      {"touched", [](const std::string& path) {
         fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(1));
       }, true},
      {"replaced by a copy", replace_by_a_copy, true},
      {"removed", [](const std::string& path) { fs::remove(path); }, true},
  };
  for (const auto& c : cases) {
    TempDir folder;
    std::string path = folder.file("game.sav");
    write_whole_file(path, example_savegame());
    CRGSaveGame savegame;
    ASSERT_TRUE(savegame.load(path.c_str()));
    if (c.change != nullptr) {
      c.change(path);
    } else {
      savegame.get_item(2)->total = 1;
      ASSERT_TRUE(savegame.save(path.c_str()));
    }
    EXPECT_EQ(savegame.changed_on_disk(path.c_str()), c.changed) << c.what;
  }
}

TEST(SavegameOnDisk, WithNothingLoadedAnyFileCountsAsChanged) {
  TempDir folder;
  std::string path = folder.file("game.sav");
  CRGSaveGame savegame;
  EXPECT_FALSE(savegame.changed_on_disk(path.c_str()));
  write_whole_file(path, example_savegame());
  EXPECT_TRUE(savegame.changed_on_disk(path.c_str()));
  ASSERT_TRUE(savegame.load(path.c_str()));
  savegame.clear();
  EXPECT_TRUE(savegame.changed_on_disk(path.c_str()));
}

// ---- Edits at the same moment ---------------------------------------------

#ifndef _WIN32
namespace {

// Waits until process waits for a lock on a file (/proc/locks shows such a
// waiter as "-> FLOCK ... pid"); false after ten seconds.
bool waits_for_a_lock(pid_t process) {
  const std::string pid = " " + std::to_string(process) + " ";
  for (int attempt = 0; attempt < 10000; ++attempt) {
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);)
      if (line.find("-> FLOCK") != std::string::npos && line.find(pid) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

}  // namespace

// The edit that waited while the file it waited for was replaced holds the
// new file, so that a third edit waits for it instead of running alongside.
TEST(SavegameLock, FollowsTheFileThatReplacedTheOneWaitedFor) {
  TempDir folder;
  std::string path = folder.file("game.sav");
  write_whole_file(path, example_savegame());
  // The second edit starts before the first takes its lock: a child made
  // afterwards would share the first one's open file, and its lock with it.
  int go[2], locked[2], finish[2];
  ASSERT_EQ(pipe(go), 0);
  ASSERT_EQ(pipe(locked), 0);
  ASSERT_EQ(pipe(finish), 0);
  pid_t second = fork();
  if (second == 0) {
    CRGSaveGame savegame;
    char answer = 0;
    if (read(go[0], &answer, 1) != 1) _exit(1);
    answer = savegame.lock(path.c_str()) ? 'y' : 'n';
    if (write(locked[1], &answer, 1) != 1) _exit(1);
    if (read(finish[0], &answer, 1) != 1) _exit(1);
    _exit(0);
  }
  // A check that fails must not leave the child waiting for ever.
  struct child_ender {
    pid_t child;
    ~child_ender() {
      kill(child, SIGKILL);
      waitpid(child, nullptr, 0);
    }
  } ender{second};
  CRGSaveGame first;
  bool ready = first.lock(path.c_str()) && first.load(path.c_str());
  ASSERT_EQ(write(go[1], "x", 1), 1);
  ASSERT_TRUE(ready);
  ASSERT_TRUE(waits_for_a_lock(second));
  first.get_item(2)->total = 1;
  ASSERT_TRUE(first.save(path.c_str()));
  first.unlock();

  char answer = 0;
  ASSERT_EQ(read(locked[0], &answer, 1), 1);
  EXPECT_EQ(answer, 'y');
  int third = open(path.c_str(), O_RDONLY);
  ASSERT_GE(third, 0);
  EXPECT_NE(flock(third, LOCK_EX | LOCK_NB), 0) << "the new file is not locked";
  EXPECT_EQ(errno, EWOULDBLOCK);
  close(third);
  EXPECT_EQ(write(finish[1], "x", 1), 1);
  for (int end : {go[0], go[1], locked[0], locked[1], finish[0], finish[1]}) close(end);
}
#else
// Windows' lock belongs to the savegame's name: the edit that waited while
// the file was replaced holds the name, and a third edit is refused while
// it does.
TEST(SavegameLock, HoldsTheNameThroughTheFileThatReplacedIt) {
  TempDir folder;
  std::string path = folder.file("game.sav");
  write_whole_file(path, example_savegame());
  CRGSaveGame first;
  ASSERT_TRUE(first.lock(path.c_str()) && first.load(path.c_str()));
  std::atomic<int> second_locked{-1};
  std::atomic<bool> finish{false};
  std::thread second([&] {
    CRGSaveGame savegame;
    second_locked = savegame.lock(path.c_str()) ? 1 : 0;
    while (!finish) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  });
  struct thread_ender {
    std::thread& thread;
    std::atomic<bool>& finish;
    ~thread_ender() {
      finish = true;
      thread.join();
    }
  } ender{second, finish};
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ASSERT_EQ(second_locked, -1) << "the second edit did not wait";
  first.get_item(2)->total = 1;
  ASSERT_TRUE(first.save(path.c_str()));
  first.unlock();
  for (int attempt = 0; attempt < 10000 && second_locked == -1; ++attempt)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_EQ(second_locked, 1);
  CRGSaveGame third;
  error_code = 0;
  EXPECT_FALSE(third.try_lock(path.c_str())) << "the new file is not locked";
  EXPECT_EQ(error_code, ERR_SAVEGAME_BUSY);
}
#endif

TEST(SavegameLock, FailsLikeAnOpenThatFails) {
  TempDir folder;
  struct {
    const char* path;
    std::int32_t code;
    int reason;
  } cases[] = {{nullptr, ERR_NULL_POINTER, 0}, {"/nonexistent/folder/x.sav", ERR_OPEN_FILE, ENOENT}};
  for (const auto& c : cases) {
    CRGSaveGame savegame;
    error_code = 0;
    EXPECT_FALSE(savegame.lock(c.path));
    EXPECT_EQ(error_code, c.code);
    EXPECT_EQ(savegame.system_error(), c.reason);
  }
}
