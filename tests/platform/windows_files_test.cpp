// The Windows side of the file pieces and the registry: what the POSIX
// suites check through the table of system calls, checked here through the
// table of Windows calls, with the same promises. Wine is not Windows: it
// grants rights that Windows refuses, accepts paths beyond MAX_PATH in the
// plain form and lets a file be renamed over while another handle is open;
// these cases check our own code's part, not those.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>
#include <windows.h>

#include "platform/atomic_file.h"
#include "platform/append_only_file.h"
#include "platform/entry_removal.h"
#include "platform/file_lock.h"
#include "platform/filecopy.h"
#include "platform/instance_lock.h"
#include "platform/registry.h"
#include "platform/windows/piecewise_copy.h"
#include "tests/support/temp_dir.h"
#include "tests/support/windows_call_faults.h"

namespace fs = std::filesystem;

namespace {

bool replace_with(const std::string& target, const std::string& text) {
  file_replacement replacement;
  std::FILE* stream = replacement.open(target.c_str());
  if (stream == nullptr) return false;
  std::fwrite(text.data(), 1, text.size(), stream);
  return replacement.commit();
}

// ---- Replacing a file -------------------------------------------------------

TEST(WindowsReplacement, PutsTheNewContentInPlaceAndLeavesNothingBeside) {
  TempDir temp;
  const std::string target = temp.file("game.sav");
  ASSERT_TRUE(replace_with(target, "first\n"));
  ASSERT_TRUE(replace_with(target, "second, longer\r\n"));
  // Binary: the line ends stay as written.
  EXPECT_EQ(read_whole_file(target), "second, longer\r\n");
  EXPECT_EQ(temp.names(), std::set<std::string>{"game.sav"});
}

TEST(WindowsReplacement, DiscardLeavesTheTargetAsItWas) {
  TempDir temp;
  const std::string target = temp.file("game.sav");
  write_whole_file(target, "old");
  {
    file_replacement replacement;
    std::FILE* stream = replacement.open(target.c_str());
    ASSERT_NE(stream, nullptr);
    std::fputs("new", stream);
  }
  EXPECT_EQ(read_whole_file(target), "old");
  EXPECT_EQ(temp.names(), std::set<std::string>{"game.sav"});
}

// A failure of either step of the commit leaves the old file whole and no
// temporary beside it, and says why.
struct commit_fault {
  const char* name;
  void (*fail)(windows_call_table& table);
};

const commit_fault COMMIT_FAULTS[] = {
    {"Flush",
     [](windows_call_table& table) {
       table.flush_file_buffers = [](HANDLE) -> BOOL {
         SetLastError(ERROR_DISK_FULL);
         return FALSE;
       };
     }},
    {"Rename",
     [](windows_call_table& table) {
       table.move_file = [](LPCWSTR, LPCWSTR, DWORD) -> BOOL {
         SetLastError(ERROR_ACCESS_DENIED);
         return FALSE;
       };
     }},
};

class WindowsCommitFault : public testing::TestWithParam<commit_fault> {};

TEST_P(WindowsCommitFault, LeavesTheOldFileAndNothingBeside) {
  TempDir temp;
  const std::string target = temp.file("game.sav");
  write_whole_file(target, "old");
  windows_calls_restored restored;
  windows_call_table table = windows_calls;
  GetParam().fail(table);
  set_windows_calls(table);
  errno = 0;
  EXPECT_FALSE(replace_with(target, "new"));
  EXPECT_NE(errno, 0);
  restore_windows_calls();
  EXPECT_EQ(read_whole_file(target), "old");
  EXPECT_EQ(temp.names(), std::set<std::string>{"game.sav"});
}

INSTANTIATE_TEST_SUITE_P(Steps, WindowsCommitFault, testing::ValuesIn(COMMIT_FAULTS),
                         [](const testing::TestParamInfo<commit_fault>& info) {
                           return std::string(info.param.name);
                         });

// At every failure of the calls beneath, the savegame is the old file or
// the new one, nothing is left beside it, and a save that did not put the
// new file in place says it failed.
TEST(WindowsReplacement, EveryFaultLeavesTheOldFileOrTheNewAndNothingBeside) {
  const int tried = for_every_fault_point("replacement", [](const fault_point* point) {
    TempDir temp;
    const std::string target = temp.file("game.sav");
    write_whole_file(target, "old");
    bool saved;
    {
      faults_armed armed(point);
      saved = replace_with(target, "new content");
    }
    const std::string where = point != nullptr ? point->name() : "no fault";
    const std::string content = read_whole_file(target);
    EXPECT_TRUE(content == "old" || content == "new content") << where;
    if (saved) {
      EXPECT_EQ(content, "new content") << where;
    }
    EXPECT_EQ(temp.names(), std::set<std::string>{"game.sav"}) << where;
  });
  EXPECT_GT(tried, 0);
}

// Paths of MAX_PATH characters or more go in the "\\?\" form. Wine takes the
// plain form too, so this shows that the long form reaches the same file.
TEST(WindowsReplacement, WorksBelowAFolderBeyondMaxPath) {
  TempDir temp;
  fs::path folder = temp.path();
  while (folder.string().size() < MAX_PATH + 20) folder /= std::string(60, 'f');
  ASSERT_TRUE(fs::create_directories(folder));
  const std::string target = (folder / "game.sav").string();
  ASSERT_TRUE(replace_with(target, "deep"));
  EXPECT_EQ(read_whole_file(target), "deep");
}

// ---- The savegame lock --------------------------------------------------------

TEST(WindowsLock, OneHolderAtATimeWhileTheFileStaysReadable) {
  TempDir temp;
  const std::string path = temp.file("game.sav");
  write_whole_file(path, "content");
  file_lock first;
  ASSERT_TRUE(first.lock(path.c_str()));
  file_lock second;
  errno = 0;
  EXPECT_FALSE(second.try_lock(path.c_str()));
  EXPECT_EQ(errno, EWOULDBLOCK);
  // Windows' locks keep every other handle from the bytes they cover: the
  // lock is on a file of its own, so the savegame stays readable.
  EXPECT_EQ(read_whole_file(path), "content");
  first.release();
  EXPECT_TRUE(second.try_lock(path.c_str()));
}

// The editor saves while it holds the lock: the new file is renamed over
// the locked one, which Windows (and Wine) refuse while a handle on it is
// open, so the lock holds none.
TEST(WindowsLock, ASaveReplacesTheLockedFile) {
  TempDir temp;
  const std::string path = temp.file("game.sav");
  write_whole_file(path, "old");
  file_lock lock;
  ASSERT_TRUE(lock.lock(path.c_str()));
  EXPECT_TRUE(replace_with(path, "new"));
  EXPECT_EQ(read_whole_file(path), "new");
  EXPECT_EQ(temp.names(), std::set<std::string>{"game.sav"});
}

TEST(WindowsLock, MissingFileFailsWithItsReason) {
  TempDir temp;
  file_lock lock;
  errno = 0;
  EXPECT_FALSE(lock.lock(temp.file("missing.sav").c_str()));
  EXPECT_EQ(errno, ENOENT);
}

// ---- The installer's copy -------------------------------------------------------

// The copies run through the call table's copy: the system's CopyFileExW,
// or under Wine (whose CopyFileExW never calls a progress routine) the
// copy in pieces.
class WindowsCopy : public testing::Test {
 protected:
  void TearDown() override { restore_windows_calls(); }
};

// The copy in pieces on its own, as CopyFileExW is called.
struct piece_routine {
  std::vector<LONGLONG> done;
  std::vector<DWORD> reasons;
  std::vector<DWORD> answers;  // one for each call; PROGRESS_CONTINUE after the last
  LONGLONG in_all = 0;
};

DWORD CALLBACK note_piece(LARGE_INTEGER in_all, LARGE_INTEGER done, LARGE_INTEGER, LARGE_INTEGER, DWORD,
                          DWORD reason, HANDLE, HANDLE, LPVOID data) {
  piece_routine& routine = *static_cast<piece_routine*>(data);
  routine.in_all = in_all.QuadPart;
  routine.done.push_back(done.QuadPart);
  routine.reasons.push_back(reason);
  const std::size_t call = routine.done.size() - 1;
  return call < routine.answers.size() ? routine.answers[call] : PROGRESS_CONTINUE;
}

// A source of two pieces and 7 bytes copied in pieces, the routine
// answering with answers; whether it was copied, and the last error.
struct piece_copy {
  TempDir temp;
  const std::string bytes = std::string(2 * COPY_PIECE_SIZE + 7, 'p');
  piece_routine routine;
  bool copied = false;
  DWORD error = ERROR_SUCCESS;

  explicit piece_copy(std::vector<DWORD> answers) {
    write_whole_file(temp.file("source"), bytes);
    const std::wstring from = fs::path(temp.file("source")).wstring();
    const std::wstring to = fs::path(temp.file("copy")).wstring();
    routine.answers = std::move(answers);
    SetLastError(ERROR_SUCCESS);
    copied = copy_file_in_pieces(from.c_str(), to.c_str(), note_piece, &routine, nullptr, 0) != 0;
    error = GetLastError();
  }
};

TEST(WindowsPiecewiseCopy, ToldBeforeTheFirstPieceAndAfterEach) {
  piece_copy copy({});
  ASSERT_TRUE(copy.copied);
  const LONGLONG piece = static_cast<LONGLONG>(COPY_PIECE_SIZE);
  EXPECT_EQ(copy.routine.in_all, static_cast<LONGLONG>(copy.bytes.size()));
  EXPECT_EQ(copy.routine.done, (std::vector<LONGLONG>{0, piece, 2 * piece, 2 * piece + 7}));
  EXPECT_EQ(copy.routine.reasons, (std::vector<DWORD>{CALLBACK_STREAM_SWITCH, CALLBACK_CHUNK_FINISHED,
                                                      CALLBACK_CHUNK_FINISHED, CALLBACK_CHUNK_FINISHED}));
  EXPECT_TRUE(read_whole_file(copy.temp.file("copy")) == copy.bytes);
}

// What the routine answers after the first piece: whether the copy is made,
// the last error and the calls it saw.
TEST(WindowsPiecewiseCopy, AnswersOfItsProgressRoutine) {
  struct answer_case {
    const char* name;
    DWORD answer;
    bool copied;
    std::size_t calls;
  };
  const answer_case cases[] = {
      {"cancel", PROGRESS_CANCEL, false, 2},
      {"stop", PROGRESS_STOP, false, 2},
      {"quiet", PROGRESS_QUIET, true, 2},
  };
  for (const answer_case& c : cases) {
    piece_copy copy({PROGRESS_CONTINUE, c.answer});
    EXPECT_EQ(copy.copied, c.copied) << c.name;
    EXPECT_EQ(copy.routine.done.size(), c.calls) << c.name;
    if (copy.copied) {
      EXPECT_TRUE(read_whole_file(copy.temp.file("copy")) == copy.bytes) << c.name;
    } else {
      EXPECT_EQ(copy.error, static_cast<DWORD>(ERROR_REQUEST_ABORTED)) << c.name;
      EXPECT_EQ(copy.temp.names(), (std::set<std::string>{"source"})) << c.name;
    }
  }
}

TEST(WindowsPiecewiseCopy, CancelFlagSetStopsBeforeAnyPiece) {
  TempDir temp;
  write_whole_file(temp.file("source"), "bytes");
  const std::wstring from = fs::path(temp.file("source")).wstring();
  const std::wstring to = fs::path(temp.file("copy")).wstring();
  BOOL cancel = TRUE;
  piece_routine routine;
  EXPECT_FALSE(copy_file_in_pieces(from.c_str(), to.c_str(), note_piece, &routine, &cancel, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_REQUEST_ABORTED));
  EXPECT_TRUE(routine.done.empty());
  EXPECT_EQ(temp.names(), (std::set<std::string>{"source"}));
}

TEST(WindowsPiecewiseCopy, KeepsATakenNameWhenToldAndTheReadOnlyAttribute) {
  TempDir temp;
  write_whole_file(temp.file("source"), "new");
  write_whole_file(temp.file("taken"), "older");
  const std::wstring from = fs::path(temp.file("source")).wstring();
  const std::wstring taken = fs::path(temp.file("taken")).wstring();
  EXPECT_FALSE(copy_file_in_pieces(from.c_str(), taken.c_str(), nullptr, nullptr, nullptr,
                                   COPY_FILE_FAIL_IF_EXISTS));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
  EXPECT_EQ(read_whole_file(temp.file("taken")), "older");

  ASSERT_TRUE(SetFileAttributesW(from.c_str(), FILE_ATTRIBUTE_READONLY));
  const std::wstring copy = fs::path(temp.file("copy")).wstring();
  ASSERT_TRUE(copy_file_in_pieces(from.c_str(), copy.c_str(), nullptr, nullptr, nullptr, 0));
  EXPECT_NE(GetFileAttributesW(copy.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
  EXPECT_EQ(read_whole_file(temp.file("copy")), "new");
  SetFileAttributesW(from.c_str(), FILE_ATTRIBUTE_NORMAL);
  SetFileAttributesW(copy.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(WindowsCopy, ToldInPiecesEndingWithTheWhole) {
  TempDir temp;
  const std::string source = temp.file("source");
  write_whole_file(source, std::string(2 * COPY_PIECE_SIZE + 100, 'c'));
  std::vector<long long> told;
  long long whole = 0;
  ASSERT_TRUE(copy_file_keeping_mode(source.c_str(), temp.file("copy").c_str(),
                                     [&](long long done, long long in_all) {
                                       told.push_back(done);
                                       whole = in_all;
                                       return true;
                                     }));
  EXPECT_EQ(whole, static_cast<long long>(2 * COPY_PIECE_SIZE + 100));
  // Told once a piece of the toolset's size is done, not after every chunk.
  const long long piece = static_cast<long long>(COPY_PIECE_SIZE);
  EXPECT_EQ(told, (std::vector<long long>{piece, 2 * piece, whole}));
  EXPECT_EQ(fs::file_size(temp.file("copy")), static_cast<std::uintmax_t>(whole));
  EXPECT_EQ(temp.names(), (std::set<std::string>{"copy", "source"}));
}

TEST_F(WindowsCopy, StoppedByItsProgressLeavesNothing) {
  TempDir temp;
  const std::string source = temp.file("source");
  write_whole_file(source, std::string(2 * COPY_PIECE_SIZE, 'c'));
  write_whole_file(temp.file("copy"), "older");
  errno = 0;
  EXPECT_FALSE(copy_file_keeping_mode(source.c_str(), temp.file("copy").c_str(),
                                      [](long long, long long) { return false; }));
  EXPECT_EQ(errno, ECANCELED);
  // Compared by size: a failure prints no copy of megabytes.
  EXPECT_EQ(fs::file_size(temp.file("copy")), 5u);
  EXPECT_EQ(temp.names(), (std::set<std::string>{"copy", "source"}));
}

TEST_F(WindowsCopy, ThatMayNotReplaceLeavesATakenName) {
  TempDir temp;
  write_whole_file(temp.file("source"), "new");
  write_whole_file(temp.file("taken"), "older");
  errno = 0;
  EXPECT_FALSE(copy_file_keeping_mode(temp.file("source").c_str(), temp.file("taken").c_str(),
                                      copy_progress(), on_taken_name::fail));
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(read_whole_file(temp.file("taken")), "older");
  EXPECT_EQ(temp.names(), (std::set<std::string>{"source", "taken"}));
}

TEST_F(WindowsCopy, FailedCopyLeavesTheDestinationAsItWas) {
  TempDir temp;
  write_whole_file(temp.file("source"), "new");
  write_whole_file(temp.file("copy"), "older");
  windows_calls_restored restored;
  windows_call_table table = windows_calls;
  table.copy_file = [](LPCWSTR, LPCWSTR, LPPROGRESS_ROUTINE, LPVOID, LPBOOL, DWORD) -> BOOL {
    SetLastError(ERROR_DISK_FULL);
    return FALSE;
  };
  set_windows_calls(table);
  errno = 0;
  EXPECT_FALSE(copy_file_keeping_mode(temp.file("source").c_str(), temp.file("copy").c_str()));
  EXPECT_EQ(errno, ENOSPC);
  restore_windows_calls();
  EXPECT_EQ(read_whole_file(temp.file("copy")), "older");
  EXPECT_EQ(temp.names(), (std::set<std::string>{"copy", "source"}));
}

// At every failure, the destination is the old file or the whole copy and
// nothing is left beside it; a copy that says it is done is whole.
TEST_F(WindowsCopy, EveryFaultLeavesTheOldFileOrTheWholeCopy) {
  const std::string copied(3 * COPY_PIECE_SIZE / 2, 'n');
  const int tried = for_every_fault_point("copy", [&](const fault_point* point) {
    TempDir temp;
    write_whole_file(temp.file("source"), copied);
    write_whole_file(temp.file("copy"), "older");
    bool done;
    {
      faults_armed armed(point);
      done = copy_file_keeping_mode(temp.file("source").c_str(), temp.file("copy").c_str(),
                                    [](long long, long long) { return true; });
    }
    const std::string where = point != nullptr ? point->name() : "no fault";
    const std::string content = read_whole_file(temp.file("copy"));
    // Compared without printing megabytes.
    EXPECT_TRUE(content == "older" || content == copied) << where;
    if (done) {
      EXPECT_TRUE(content == copied) << where;
    }
    EXPECT_EQ(temp.names(), (std::set<std::string>{"copy", "source"})) << where;
  });
  EXPECT_GT(tried, 0);
}

// ---- The setup log's file ---------------------------------------------------------

TEST(WindowsAppendOnly, APieceCutShortIsTakenOffAgain) {
  TempDir temp;
  const std::string path = temp.file("install.log");
  append_only_file log;
  ASSERT_TRUE(log.create(path.c_str()));
  ASSERT_TRUE(log.append("whole line\n"));
  {
    windows_calls_restored restored;
    windows_call_table table = windows_calls;
    // Half of the piece goes in, then the disk is full.
    table.write_file = [](HANDLE file, LPCVOID data, DWORD size, LPDWORD written,
                          LPOVERLAPPED at) -> BOOL {
      if (size < 2) {
        SetLastError(ERROR_DISK_FULL);
        return FALSE;
      }
      return original_windows_calls().write_file(file, data, size / 2, written, at);
    };
    set_windows_calls(table);
    errno = 0;
    EXPECT_FALSE(log.append("a line that will not fit\n"));
    EXPECT_EQ(errno, ENOSPC);
  }
  ASSERT_TRUE(log.append("next\n"));
  log.close();
  EXPECT_EQ(read_whole_file(path), "whole line\nnext\n");

  append_only_file again;
  errno = 0;
  EXPECT_FALSE(again.create(path.c_str()));
  EXPECT_EQ(errno, EEXIST);
}

// At every failure, the log holds whole lines only: those whose append
// said so, in their order.
TEST(WindowsAppendOnly, EveryFaultLeavesWholeLinesOnly) {
  const std::vector<std::string> lines = {"[Setup]\n", "File=chart.txt\n", "File=stars.txt\n"};
  const int tried = for_every_fault_point("log", [&](const fault_point* point) {
    TempDir temp;
    const std::string path = temp.file("install.log");
    std::string expected;
    {
      faults_armed armed(point);
      append_only_file log;
      if (log.create(path.c_str()))
        for (const std::string& line : lines)
          if (log.append(line)) expected += line;
    }
    const std::string where = point != nullptr ? point->name() : "no fault";
    if (fs::exists(path)) {
      EXPECT_EQ(read_whole_file(path), expected) << where;
    } else {
      EXPECT_EQ(expected, "") << where;
    }
  });
  EXPECT_GT(tried, 0);
}

// At every failure, the entry is there or gone, and the result says which.
TEST(WindowsEntryRemoval, EveryFaultLeavesTheEntryAsTheResultSays) {
  const int tried = for_every_fault_point("removal", [](const fault_point* point) {
    TempDir temp;
    fs::create_directories(temp.path() / "apps" / "data");
    write_whole_file(temp.file("apps/data/stars.txt"), "stars");
    removal result;
    {
      faults_armed armed(point);
      result = remove_entry(temp.path().string(), {"apps", "data", "stars.txt"}, false);
    }
    const std::string where = point != nullptr ? point->name() : "no fault";
    EXPECT_EQ(fs::exists(temp.path() / "apps" / "data" / "stars.txt"),
              result.result != removal_result::removed)
        << where;
    if (result.result == removal_result::failed) {
      EXPECT_NE(result.error, 0) << where;
    }
  });
  EXPECT_GT(tried, 0);
}

// ---- One setup of a title at a time -------------------------------------------------

TEST(WindowsInstanceLock, SecondHolderWaitsUntilTheFirstLetsGo) {
  instance_lock first;
  ASSERT_EQ(first.try_take("Star Chart\\setup"), instance_lock::attempt::taken);
  instance_lock second;
  EXPECT_EQ(second.try_take("Star Chart\\setup"), instance_lock::attempt::busy);
  EXPECT_EQ(second.try_take("Another title"), instance_lock::attempt::taken);
  first.release();
  instance_lock third;
  EXPECT_EQ(third.try_take("Star Chart\\setup"), instance_lock::attempt::taken);
}

// ---- The game's key ---------------------------------------------------------------

constexpr wchar_t GAME_KEY[] = L"SOFTWARE\\Bethesda\\Redguard\\1.00.000";

// Writes a value of the game's key in one view of the machine's registry
// (the test's prefix copy lets anyone write there), and takes the key out
// again at the end.
class game_key {
 public:
  explicit game_key(REGSAM view) : view_(view) {
    RegCreateKeyExW(HKEY_LOCAL_MACHINE, GAME_KEY, 0, nullptr, 0, KEY_SET_VALUE | view, nullptr, &key_,
                    nullptr);
  }
  ~game_key() {
    if (key_ != nullptr) RegCloseKey(key_);
    RegDeleteKeyExW(HKEY_LOCAL_MACHINE, GAME_KEY, view_, 0);
  }
  game_key(const game_key&) = delete;
  game_key& operator=(const game_key&) = delete;

  bool set_text(const wchar_t* name, const std::wstring& text) {
    return key_ != nullptr &&
           RegSetValueExW(key_, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
  }
  bool set_number(const wchar_t* name, DWORD number) {
    return key_ != nullptr && RegSetValueExW(key_, name, 0, REG_DWORD,
                                             reinterpret_cast<const BYTE*>(&number),
                                             sizeof number) == ERROR_SUCCESS;
  }

 private:
  REGSAM view_;
  HKEY key_ = nullptr;
};

struct read_value {
  registry_status status;
  std::uint32_t type = 0;
  std::string data;
};

read_value query(const registry_key& key, const char* name, std::uint32_t room = 256) {
  read_value value;
  std::vector<unsigned char> buffer(room);
  std::uint32_t size = room;
  value.status = key.query_value(name, &value.type, buffer.data(), &size);
  if (value.status == registry_status::ok)
    value.data.assign(reinterpret_cast<const char*>(buffer.data()), size);
  return value;
}

TEST(WindowsRegistry, TheGamesTextComesAsUtf8WithItsZero) {
  game_key written(KEY_WOW64_32KEY);
  ASSERT_TRUE(written.set_text(L"Installed Path", L"C:\\Spiele\\Rotw\u00e4chter"));
  ASSERT_TRUE(written.set_number(L"Version", 7));
  registry_key key;
  ASSERT_EQ(key.open_machine_key("SOFTWARE\\Bethesda\\Redguard\\1.00.000"), registry_status::ok);
  read_value path = query(key, "installed path");
  EXPECT_EQ(path.status, registry_status::ok);
  EXPECT_EQ(path.type, REGISTRY_SZ);
  EXPECT_EQ(path.data, std::string("C:\\Spiele\\Rotw\xc3\xa4" "chter") + '\0');
  read_value version = query(key, "Version");
  EXPECT_EQ(version.type, REGISTRY_DWORD);
  EXPECT_EQ(version.data, std::string("\x07\0\0\0", 4));
  EXPECT_EQ(query(key, "Missing").status, registry_status::no_value);
  // A text longer than the room given is no value to take: its size is told.
  std::uint32_t size = 4;
  unsigned char small[4];
  EXPECT_EQ(key.query_value("Installed Path", nullptr, small, &size), registry_status::more_data);
  EXPECT_EQ(size, path.data.size());
}

TEST(WindowsRegistry, The64BitViewWhenThe32BitOneHasNoKey) {
  game_key written(KEY_WOW64_64KEY);
  ASSERT_TRUE(written.set_text(L"Installed Path", L"D:\\Redguard"));
  registry_key key;
  ASSERT_EQ(key.open_machine_key("SOFTWARE\\Bethesda\\Redguard\\1.00.000"), registry_status::ok);
  EXPECT_EQ(query(key, "Installed Path").data, std::string("D:\\Redguard") + '\0');
}

TEST(WindowsRegistry, NoKeyAndAFailedQuery) {
  registry_key key;
  EXPECT_EQ(key.open_machine_key("SOFTWARE\\Bethesda\\Nothing Here"), registry_status::no_key);
  game_key written(KEY_WOW64_32KEY);
  ASSERT_TRUE(written.set_text(L"Installed Path", L"C:\\Redguard"));
  ASSERT_EQ(key.open_machine_key("SOFTWARE\\Bethesda\\Redguard\\1.00.000"), registry_status::ok);
  windows_calls_restored restored;
  windows_call_table table = windows_calls;
  table.query_registry_value = [](HKEY, LPCWSTR, LPDWORD, LPDWORD, LPBYTE, LPDWORD) -> LSTATUS {
    return ERROR_ACCESS_DENIED;
  };
  set_windows_calls(table);
  EXPECT_EQ(query(key, "Installed Path").status, registry_status::no_value);
}

}  // namespace
