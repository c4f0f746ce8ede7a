// The order in which a save with a linked backup makes things durable. A
// crash can come at any moment, and the disk keeps only what was synced (or,
// on a file system whose journal commits in order, what came before a
// sync): at the moment the new file takes the savegame's name, the backup's
// name and the old content must already be safe, and after the save the
// rename must be. The calls are watched through the table of system calls,
// with the file system's answers (its kind, whether the old file's pages
// are written back) given by each case.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "kestrel/backups.h"
#include "kestrel/savegame_edit.h"
#include "platform/posix/posix_calls.h"
#include "tests/support/savegame_fixtures.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr long XFS_KIND = 0x58465342;    // commits in order
constexpr long TMPFS_KIND = 0x01021994;  // stands for one not known to commit in order

enum class event_kind { sync, sync_all, link, rename };

struct event {
  event_kind kind;
  ino_t inode;       // of the file or folder synced, of the folder linked into, of the target renamed over
  std::string path;  // the link's or the rename's new name
};

// What the watched table tells and what it saw.
struct watch {
  long file_system_kind = TMPFS_KIND;
  long unwritten_pages = 0;  // -1: the kernel cannot tell
  std::vector<event> events;
};
watch* watching = nullptr;

ino_t inode_of_descriptor(int fd) {
  struct stat info {};
  return original_posix_calls().fstat(fd, &info) == 0 ? info.st_ino : 0;
}
ino_t inode_of_folder_of(const std::string& path) {
  struct stat info {};
  const std::string folder = path.substr(0, path.rfind('/'));
  return original_posix_calls().stat(folder.empty() ? "/" : folder.c_str(), &info) == 0 ? info.st_ino : 0;
}

int watched_fsync(int fd) {
  watching->events.push_back({event_kind::sync, inode_of_descriptor(fd), {}});
  return original_posix_calls().fsync(fd);
}
int watched_fdatasync(int fd) {
  watching->events.push_back({event_kind::sync, inode_of_descriptor(fd), {}});
  return original_posix_calls().fdatasync(fd);
}
int watched_syncfs(int fd) {
  watching->events.push_back({event_kind::sync_all, 0, {}});
  return original_posix_calls().syncfs(fd);
}
int watched_linkat(int from_folder, const char* from, int to_folder, const char* to, int flags) {
  const int done = original_posix_calls().linkat(from_folder, from, to_folder, to, flags);
  if (done == 0) watching->events.push_back({event_kind::link, inode_of_folder_of(to), to});
  return done;
}
int watched_rename(const char* from, const char* to) {
  watching->events.push_back({event_kind::rename, 0, to});
  return original_posix_calls().rename(from, to);
}
int watched_exchange(const char* first, const char* second) {
  watching->events.push_back({event_kind::rename, 0, second});
  return original_posix_calls().exchange(first, second);
}
int answered_fstatfs(int fd, struct statfs* info) {
  if (original_posix_calls().fstatfs(fd, info) != 0) return -1;
  info->f_type = watching->file_system_kind;
  return 0;
}
int answered_unwritten_pages(int, unsigned long long* pages) {
  if (watching->unwritten_pages < 0) {
    errno = ENOSYS;
    return -1;
  }
  *pages = static_cast<unsigned long long>(watching->unwritten_pages);
  return 0;
}

struct order_case {
  const char* name;
  long file_system_kind;
  long unwritten_pages;
  bool in_order;       // the crash model: a journal that commits in order
  int syncs_before;    // syncs before the rename: what the save costs
};

const order_case ORDER_CASES[] = {
    {"NotKnownToCommitInOrder", TMPFS_KIND, 0, false, 3},
    {"InOrderOldFileWrittenBack", XFS_KIND, 0, true, 1},
    {"InOrderOldFileDirty", XFS_KIND, 4, true, 2},
    {"InOrderCannotTellWhetherWrittenBack", XFS_KIND, -1, true, 2},
};

class SyncOrder : public testing::TestWithParam<order_case> {
 protected:
  void TearDown() override {
    restore_posix_calls();
    watching = nullptr;
  }
};

INSTANTIATE_TEST_SUITE_P(FileSystems, SyncOrder, testing::ValuesIn(ORDER_CASES),
                         [](const testing::TestParamInfo<order_case>& info) { return info.param.name; });

}  // namespace

TEST_P(SyncOrder, BackupAndOldContentAreSafeBeforeTheNameChangesHandsAndTheRenameAfter) {
  const order_case& c = GetParam();
  TempDir folder;
  ScopedEnv data_home("XDG_DATA_HOME", folder.file("data").c_str());
  const std::string path = folder.file("game.sav");
  write_whole_file(path, example_savegame());
  struct stat old_file {}, savegame_folder {};
  ASSERT_EQ(stat(path.c_str(), &old_file), 0);
  ASSERT_EQ(stat(folder.path().c_str(), &savegame_folder), 0);

  watch seen;
  seen.file_system_kind = c.file_system_kind;
  seen.unwritten_pages = c.unwritten_pages;
  CRGSaveGame savegame;
  ASSERT_TRUE(savegame.load(path.c_str()));
  savegame.get_item(2)->total = 5;
  posix_call_table table = original_posix_calls();
  table.fsync = watched_fsync;
  table.fdatasync = watched_fdatasync;
  table.syncfs = watched_syncfs;
  table.linkat = watched_linkat;
  table.rename = watched_rename;
  table.exchange = watched_exchange;
  table.fstatfs = answered_fstatfs;
  table.unwritten_pages = answered_unwritten_pages;
  watching = &seen;
  set_posix_calls(table);
  const save_outcome outcome = save_with_backup(savegame, path, save_options());
  restore_posix_calls();
  ASSERT_EQ(outcome.status, save_status::saved);
  ASSERT_TRUE(outcome.backup.linked);
  struct stat backups {};
  ASSERT_EQ(stat(outcome.backup.folder.c_str(), &backups), 0);

  // Where the savegame's name passes to the new file, and where the backup
  // got its name.
  std::size_t rename = seen.events.size(), link = seen.events.size();
  for (std::size_t i = 0; i < seen.events.size(); ++i) {
    const event& e = seen.events[i];
    if (e.kind == event_kind::link && e.path == outcome.backup.path) link = i;
    if (e.kind == event_kind::rename && e.path == path && rename == seen.events.size()) rename = i;
  }
  ASSERT_LT(link, rename) << "the backup is linked before the savegame's name changes hands";
  ASSERT_LT(rename, seen.events.size());

  auto synced_between = [&](std::size_t from, std::size_t to, auto&& which) {
    for (std::size_t i = from; i < to; ++i)
      if (seen.events[i].kind == event_kind::sync && which(seen.events[i].inode)) return true;
    return false;
  };
  const auto any = [](ino_t) { return true; };
  const auto backups_folder = [&](ino_t inode) { return inode == backups.st_ino; };
  const auto old_content = [&](ino_t inode) { return inode == old_file.st_ino; };
  // In order, a sync of anything commits all that came before it; else
  // only what it syncs.
  const bool backup_name_safe =
      c.in_order ? synced_between(link + 1, rename, any) : synced_between(link + 1, rename, backups_folder);
  const bool written_back = c.in_order && c.unwritten_pages == 0;
  const bool old_content_safe =
      synced_between(0, rename, old_content) || (written_back && synced_between(0, rename, any));
  // The first backup's folders were made by this save: their names too.
  bool folders_safe = false;
  for (std::size_t i = 0; i < rename; ++i) folders_safe = folders_safe || seen.events[i].kind == event_kind::sync_all;
  folders_safe = folders_safe || (c.in_order && synced_between(0, rename, any));
  EXPECT_TRUE(folders_safe) << "a crash just after the rename could lose the backups' folder";
  EXPECT_TRUE(backup_name_safe) << "a crash just after the rename could lose the backup's name";
  EXPECT_TRUE(old_content_safe) << "a crash just after the rename could lose the old content";
  EXPECT_TRUE(synced_between(rename + 1, seen.events.size(),
                             [&](ino_t inode) { return inode == savegame_folder.st_ino; }))
      << "the rename is not made durable before the save returns";

  int syncs_before = 0;
  for (std::size_t i = 0; i < rename; ++i) syncs_before += seen.events[i].kind == event_kind::sync;
  EXPECT_EQ(syncs_before, c.syncs_before);
}
