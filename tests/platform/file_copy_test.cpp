// The ways the installer's copy moves a file's bytes: extents shared on a
// copy-on-write file system, the kernel's copy between files, the kernel
// sending one into the other, reading and writing; each taken only where the
// one before is refused (forced here through the table of system calls), in
// pieces with the progress told between them, and stopped between two
// pieces when the progress says so.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <linux/fiemap.h>
#include <linux/fs.h>
#include <ostream>
#include <set>
#include <string>
#include <sys/ioctl.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "platform/filecopy.h"
#include "tests/support/copy_on_write_folder.h"
#include "tests/support/case_name.h"
#include "tests/support/system_call_faults.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// A file of two and a half pieces, bytes differing from their neighbours.
const std::size_t SIZE = COPY_PIECE_SIZE * 5 / 2;

std::string patterned(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + i / 4093) & 0xff);
  return bytes;
}

// The calls of each way, counted by the table below.
struct way_calls {
  int clone = 0, range = 0, send = 0, read = 0;
};
way_calls calls;

// Which ways the table refuses, as a file system or kernel that lacks them.
struct refusals {
  bool clone = true;  // the build's file system may share extents itself
  bool range = false;
  bool send = false;
  bool range_copies_nothing = false;  // answers 0 at once instead of refusing
};
refusals refused;

void count_and_refuse() {
  calls = {};
  posix_call_table table = posix_calls;
  table.ficlone = [](int out, int in) {
    ++calls.clone;
    if (refused.clone) {
      errno = EOPNOTSUPP;
      return -1;
    }
    return original_posix_calls().ficlone(out, in);
  };
  table.copy_file_range = [](int in, off_t* in_at, int out, off_t* out_at, std::size_t count,
                             unsigned flags) -> ssize_t {
    ++calls.range;
    if (refused.range_copies_nothing) return 0;
    if (refused.range) {
      errno = EXDEV;
      return -1;
    }
    return original_posix_calls().copy_file_range(in, in_at, out, out_at, count, flags);
  };
  table.sendfile = [](int out, int in, off_t* at, std::size_t count) -> ssize_t {
    ++calls.send;
    if (refused.send) {
      errno = EINVAL;
      return -1;
    }
    return original_posix_calls().sendfile(out, in, at, count);
  };
  table.read = [](int fd, void* buffer, std::size_t size) {
    ++calls.read;
    return original_posix_calls().read(fd, buffer, size);
  };
  set_posix_calls(table);
}

struct way_case {
  const char* name;
  refusals refuse;
  int way;  // the way that copies: 0 the kernel's copy, 1 sendfile, 2 reading
};

void PrintTo(const way_case& c, std::ostream* out) { *out << c.name; }

int calls_of(int way) {
  return way == 0 ? calls.range : way == 1 ? calls.send : calls.read;
}

const way_case WAYS[] = {
    {"KernelCopy", {true, false, false, false}, 0},
    {"KernelSend", {true, true, false, false}, 1},
    {"KernelCopyThatCopiesNothing", {true, false, false, true}, 1},
    {"Reading", {true, true, true, false}, 2},
};

class CopyWay : public testing::TestWithParam<way_case> {
 protected:
  void SetUp() override {
    refused = GetParam().refuse;
    write_whole_file(source, content);
    fs::permissions(source, fs::perms::owner_all | fs::perms::group_read);
    count_and_refuse();
  }
  void TearDown() override { restore_posix_calls(); }

  TempDir temp;
  const std::string source = temp.file("source.bin");
  const std::string destination = temp.file("copy.bin");
  const std::string content = patterned(SIZE);
};

INSTANTIATE_TEST_SUITE_P(Forced, CopyWay, testing::ValuesIn(WAYS), case_name());

}  // namespace

TEST_P(CopyWay, CopiesEveryByteInPiecesTellingTheProgress) {
  std::vector<std::pair<long long, long long>> told;
  ASSERT_TRUE(copy_file_keeping_mode(source.c_str(), destination.c_str(),
                                     [&](long long done, long long in_all) {
                                       told.emplace_back(done, in_all);
                                       return true;
                                     }));
  EXPECT_TRUE(read_whole_file(destination) == content);
  EXPECT_EQ(fs::status(destination).permissions(), fs::status(source).permissions());
  // One call per piece: the last, shorter than a piece, meets the end.
  EXPECT_EQ(calls_of(GetParam().way), 3);
  const long long piece = static_cast<long long>(COPY_PIECE_SIZE);
  const long long size = static_cast<long long>(SIZE);
  EXPECT_EQ(told, (std::vector<std::pair<long long, long long>>{
                      {piece, size}, {2 * piece, size}, {size, size}}));
  EXPECT_EQ(temp.names(), (std::set<std::string>{"source.bin", "copy.bin"}));
}

TEST_P(CopyWay, StopsBetweenPiecesWhenTheProgressSaysSoAndLeavesNothing) {
  int asked = 0;
  errno = 0;
  EXPECT_FALSE(copy_file_keeping_mode(source.c_str(), destination.c_str(),
                                      [&](long long, long long) { return ++asked < 2; }));
  EXPECT_EQ(errno, ECANCELED);
  EXPECT_EQ(asked, 2) << "no piece after the answer";
  EXPECT_EQ(temp.names(), std::set<std::string>{"source.bin"});

  // An answer after the last piece comes too late: the file is complete.
  EXPECT_TRUE(copy_file_keeping_mode(source.c_str(), destination.c_str(),
                                     [&](long long done, long long in_all) {
                                       return done < in_all;
                                     }));
  EXPECT_TRUE(read_whole_file(destination) == content);
}

TEST(CopyWays, RefusedSharingIsNotAskedAgainOnTheSameDevice) {
  TempDir temp;
  refused = refusals{};
  refused.clone = true;
  count_and_refuse();
  for (const char* name : {"a", "b", "c"}) {
    write_whole_file(temp.file(name), "bytes");
    EXPECT_TRUE(copy_file_keeping_mode(temp.file(name).c_str(), temp.file(name + std::string("2")).c_str()));
  }
  EXPECT_EQ(calls.clone, 1);
  EXPECT_EQ(calls.range, 3);
  restore_posix_calls();
}

// On a copy-on-write file system the copy shares the source's extents: no
// byte is written twice.
TEST(CopyWays, SharesTheExtentsOnACopyOnWriteFileSystem) {
  TempDir temp;
  copy_on_write_folder cow(temp.path());
  if (cow.path().empty()) GTEST_SKIP() << "no copy-on-write file system: " << cow.why();
  const std::string source = (cow.path() / "source.bin").string();
  const std::string copy = (cow.path() / "copy.bin").string();
  const std::string content = patterned(SIZE);
  write_whole_file(source, content);
  ::sync();
  refused = refusals{};
  refused.clone = false;
  count_and_refuse();
  const bool copied = copy_file_keeping_mode(source.c_str(), copy.c_str());
  restore_posix_calls();
  ASSERT_TRUE(copied);
  EXPECT_TRUE(read_whole_file(copy) == content);
  EXPECT_EQ(calls.clone, 1);
  EXPECT_EQ(calls.range + calls.send + calls.read, 0) << "shared in one call, no piece copied";

  int fd = ::open(copy.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  std::vector<char> space(sizeof(fiemap) + 16 * sizeof(fiemap_extent));
  auto* map = reinterpret_cast<fiemap*>(space.data());
  map->fm_start = 0;
  map->fm_length = FIEMAP_MAX_OFFSET;
  map->fm_flags = FIEMAP_FLAG_SYNC;
  map->fm_extent_count = 16;
  ASSERT_EQ(::ioctl(fd, FS_IOC_FIEMAP, map), 0);
  ::close(fd);
  ASSERT_GT(map->fm_mapped_extents, 0u);
  for (unsigned i = 0; i < map->fm_mapped_extents; ++i)
    EXPECT_NE(map->fm_extents[i].fe_flags & FIEMAP_EXTENT_SHARED, 0u) << "extent " << i;
}
