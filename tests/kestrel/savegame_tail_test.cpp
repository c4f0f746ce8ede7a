// The bytes after a savegame's end record: the load leaves them in the file
// it read and holds none of them; the save copies them from that file, by
// the kernel, also when another file has taken its name meanwhile. Windows
// holds them in memory instead (an open file there would stand in the way
// of the save that replaces it): the save writes the bytes held.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "kestrel/rgsavegame.h"
#include "lib/generr.h"
#include "tests/support/savegame_fixtures.h"
#ifndef _WIN32
#include "tests/support/system_call_faults.h"
#endif
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

const std::string TAIL = patterned_payload(3 * 1024 * 1024 + 17, 9);

std::string savegame_with_tail() {
  return SavegameBytes().record("SVGM", "head").items(example_items()).raw("END ").raw(TAIL).bytes();
}

#ifndef _WIN32
// The kernel's copies, and the bytes they moved.
long long range_bytes = 0;
int range_calls = 0;

void count_kernel_copies() {
  range_bytes = 0;
  range_calls = 0;
  posix_call_table table = posix_calls;
  table.copy_file_range = [](int in, off_t* in_at, int out, off_t* out_at, std::size_t count,
                             unsigned flags) {
    ++range_calls;
    ssize_t copied = original_posix_calls().copy_file_range(in, in_at, out, out_at, count, flags);
    if (copied > 0) range_bytes += copied;
    return copied;
  };
  set_posix_calls(table);
}
#else
void count_kernel_copies() {}
void restore_posix_calls() {}
#endif

}  // namespace

TEST(SavegameTail, LoadHoldsNoneOfItAndTheSaveCopiesItFromTheLoadedFile) {
  TempDir folder;
  const std::string original = folder.file("game.sav");
  const std::string bytes = savegame_with_tail();
  write_whole_file(original, bytes);
  CRGSaveGame savegame;
  ASSERT_TRUE(savegame.load(original.c_str()));
  EXPECT_EQ(savegame.after_end.size(), static_cast<long long>(TAIL.size()));

  // Another file takes the name: the tail still comes from the one loaded.
  const std::string other = folder.file("other.sav");
  write_whole_file(other, SavegameBytes().record("SVGM", "another").raw("END ").raw("other tail"));
  fs::rename(other, original);

  count_kernel_copies();
  const std::string saved = folder.file("saved.sav");
  const bool ok = savegame.save(saved.c_str());
  restore_posix_calls();
  ASSERT_TRUE(ok) << error_code;
  EXPECT_TRUE(read_whole_file(saved) == bytes);
#ifndef _WIN32
  EXPECT_EQ(range_bytes, static_cast<long long>(TAIL.size())) << "in " << range_calls << " calls";
#endif

  // Saved twice, over its own file: the tail is kept from the first load.
  ASSERT_TRUE(savegame.save(saved.c_str()));
  EXPECT_TRUE(read_whole_file(saved) == bytes);
}

#ifndef _WIN32
TEST(SavegameTail, WhereTheKernelCannotCopyTheBytesAreReadAndWritten) {
  TempDir folder;
  const std::string original = folder.file("game.sav");
  write_whole_file(original, savegame_with_tail());
  CRGSaveGame savegame;
  ASSERT_TRUE(savegame.load(original.c_str()));
  posix_call_table table = posix_calls;
  table.copy_file_range = [](int, off_t*, int, off_t*, std::size_t, unsigned) -> ssize_t {
    errno = EXDEV;
    return -1;
  };
  set_posix_calls(table);
  const bool ok = savegame.save(original.c_str());
  restore_posix_calls();
  ASSERT_TRUE(ok);
  EXPECT_TRUE(read_whole_file(original) == savegame_with_tail());
}
#endif

// A loaded file cut short since never gives a cut save: on Linux, where the
// bytes stay in that file, the save fails and keeps the target; Windows
// holds them from the load on, and writes them whole.
TEST(SavegameTail, ALoadedFileCutShortSinceGivesNoCutSave) {
  TempDir folder;
  const std::string original = folder.file("game.sav");
  write_whole_file(original, savegame_with_tail());
  CRGSaveGame savegame;
  ASSERT_TRUE(savegame.load(original.c_str()));
  // Cut in place, not replaced: the kept bytes are no longer all there.
  fs::resize_file(original, 100);
  const std::string target = folder.file("target.sav");
  write_whole_file(target, "old");
#ifdef _WIN32
  ASSERT_TRUE(savegame.save(target.c_str())) << error_code;
  EXPECT_TRUE(read_whole_file(target) == savegame_with_tail());
#else
  EXPECT_FALSE(savegame.save(target.c_str()));
  EXPECT_EQ(error_code, ERR_WRITE_FILE);
  EXPECT_EQ(read_whole_file(target), "old");
#endif
  EXPECT_EQ(folder.names(), (std::set<std::string>{"game.sav", "target.sav"}));
}
