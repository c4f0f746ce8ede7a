// Which file systems a save trusts to commit its changes of names in order,
// asked of real ones made in loop files: only a journal that commits in
// order earns it, so an ext4 made without a journal (whose mark it shares
// with the journaled one) and btrfs (which logs each file's sync on its
// own) do not; and whether a file's pages are written back.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/posix/journal_order.h"
#include "tests/support/temp_dir.h"

namespace {

struct file_system_case {
  const char* name;
  const char* make;  // the command that makes it in the loop file $IMAGE, or null for a tmpfs
  bool in_order;
};

const file_system_case FILE_SYSTEMS[] = {
    {"Ext4WithJournal", "mkfs.ext4 -q -F \"$IMAGE\"", true},
    {"Ext4WithoutJournal", "mkfs.ext4 -q -F -O ^has_journal \"$IMAGE\"", false},
    {"Btrfs", "mkfs.btrfs -q -f \"$IMAGE\"", false},
    {"Tmpfs", nullptr, false},
};

// A file system mounted below a test folder for as long as it lives;
// skipped() says why there is none.
class mounted_file_system {
 public:
  mounted_file_system(const TempDir& folder, const file_system_case& c) : mount_(folder.file("mounted")) {
    if (geteuid() != 0) {
      why_ = "mounting a file system needs the superuser";
      return;
    }
    const std::string image = folder.file("image");
    const std::string make = std::string("mkdir -p '") + mount_ + "' && " +
                             (c.make == nullptr ? std::string("mount -t tmpfs -o size=4m tmpfs '" + mount_ + "'")
                                                : "truncate -s 160M '" + image + "' && IMAGE='" + image + "' && " +
                                                      c.make + " >/dev/null 2>&1 && mount -o loop '" + image +
                                                      "' '" + mount_ + "'");
    if (std::system((make + " 2>/dev/null").c_str()) != 0) {
      why_ = std::string("cannot make and mount ") + c.name + " here";
      return;
    }
    mounted_ = true;
  }
  ~mounted_file_system() {
    if (mounted_) umount(mount_.c_str());
  }
  mounted_file_system(const mounted_file_system&) = delete;
  mounted_file_system& operator=(const mounted_file_system&) = delete;

  const std::string& path() const { return mount_; }
  bool mounted() const { return mounted_; }
  const std::string& why() const { return why_; }

 private:
  std::string mount_;
  bool mounted_ = false;
  std::string why_;
};

class JournalOrder : public testing::TestWithParam<file_system_case> {};

INSTANTIATE_TEST_SUITE_P(FileSystems, JournalOrder, testing::ValuesIn(FILE_SYSTEMS),
                         [](const testing::TestParamInfo<file_system_case>& info) { return info.param.name; });

// Whether this kernel can tell a file's unwritten pages at all (cachestat).
bool kernel_counts_unwritten_pages() {
  return syscall(451, -1, nullptr, nullptr, 0) != 0 && errno != ENOSYS;
}

}  // namespace

TEST_P(JournalOrder, OnlyAJournalThatCommitsInOrderIsTrusted) {
  TempDir folder;
  const mounted_file_system disk(folder, GetParam());
  if (!disk.mounted()) GTEST_SKIP() << disk.why();
  const std::string file = disk.path() + "/file";
  const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(names_committed_in_order(fd), GetParam().in_order);

  // Written and not yet synced, the pages are not written back; once
  // synced, they are (where the kernel can tell; elsewhere never). A tmpfs
  // has no disk to write them back to.
  const std::string bytes(64 * 1024, 'x');
  ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  if (GetParam().make != nullptr) {
    EXPECT_FALSE(content_written_back(fd));
    ASSERT_EQ(fsync(fd), 0);
    EXPECT_EQ(content_written_back(fd), kernel_counts_unwritten_pages());
  }
  close(fd);
}
