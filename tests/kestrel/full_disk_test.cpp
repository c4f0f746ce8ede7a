// A disk that stays full: a small tmpfs and a small btrfs, filled to the
// last byte around a savegame (its backups on the same disk), and then
// kestrel-cli's set, import and restore and the editor's save, each with its
// backup and without one. Whatever they answer, the savegame is the old
// file or the new one, whole, the answer says which, and no backup is the
// live savegame's own file. Mounting needs the superuser; without it, or
// without btrfs, the cases are skipped with the reason.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "framework/document/messages.h"
#include "kestrel/backups.h"
#include "kestrel/document/kestrel_doc.h"
#include "kestrel/itemfields.h"
#include "kestrel/rgsavegame.h"
#include "platform/file_identity.h"
#include "tests/kestrel/cli_run.h"
#include "tests/support/copy_on_write_folder.h"
#include "tests/support/savegame_fixtures.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace {

enum class disk { tmpfs, btrfs };
enum class operation { set, import, restore, editor_save };

// Several writes' worth, so that a full disk can stop the save part way.
std::string savegame_with_total(std::int32_t total) {
  ItemPayload items = example_items();
  items.items[2].total = total;
  return SavegameBytes().record("SVGM", patterned_payload(200 * 1024)).items(items).end();
}

// Writes a file of filler until not one more byte fits and it is on disk.
void fill(const std::string& folder) {
  const int fd = ::open((folder + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  const std::string chunk(1 << 20, 'f');
  for (std::size_t size = chunk.size(); size > 0;) {
    const ssize_t written = ::write(fd, chunk.data(), size);
    if (written > 0) continue;
    ASSERT_EQ(errno, ENOSPC);
    // The space a delayed allocation reserved is known after a sync.
    ::fsync(fd);
    size /= 2;
  }
  ::fsync(fd);
  ::close(fd);
}

using full_disk_case = std::tuple<disk, operation, bool>;

class FullDisk : public testing::TestWithParam<full_disk_case> {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs the superuser";
    if (std::get<0>(GetParam()) == disk::tmpfs) {
      mount_point_ = folder_.file("disk");
      std::filesystem::create_directory(mount_point_);
      if (mount("tmpfs", mount_point_.c_str(), "tmpfs", 0, "size=2m") != 0)
        GTEST_SKIP() << "tmpfs cannot be mounted here";
      tmpfs_mounted_ = true;
    } else {
      btrfs_ = std::make_unique<copy_on_write_folder>(folder_.path(), 160);
      if (btrfs_->path().empty()) GTEST_SKIP() << btrfs_->why();
      mount_point_ = btrfs_->path().string();
    }
    data_home_ = std::make_unique<ScopedEnv>("XDG_DATA_HOME", (mount_point_ + "/data").c_str());
  }
  void TearDown() override {
    data_home_.reset();
    if (tmpfs_mounted_) umount(mount_point_.c_str());
    btrfs_.reset();
  }

  TempDir folder_;
  std::string mount_point_;
  bool tmpfs_mounted_ = false;
  std::unique_ptr<copy_on_write_folder> btrfs_;
  std::unique_ptr<ScopedEnv> data_home_;
};

// The editor's save: the document with its questions answered (go on
// without a backup: yes); true when it saved.
bool save_in_the_editor(const std::string& path, bool backup, std::vector<std::string>& told) {
  fw::set_message_box_handler([&told](const std::string& text, fw::box_icon) { told.push_back(text); });
  fw::set_yes_no_handler([&told](const std::string& text) {
    told.push_back(text);
    return true;
  });
  CKestrelDoc document;
  document.backups_kept = backup ? DEFAULT_BACKUPS_KEPT : 0;
  bool saved = false;
  if (document.file_open(path) == fw::open_result::opened) {
    document.change_value(2, item_fields[0], 777);
    saved = document.file_save();
  }
  fw::set_message_box_handler({});
  fw::set_yes_no_handler({});
  return saved;
}

}  // namespace

TEST_P(FullDisk, SavegameIsOldOrNewAndWhole) {
  const operation what = std::get<1>(GetParam());
  const bool backup = std::get<2>(GetParam());
  const std::string path = mount_point_ + "/game.sav";
  std::string old_bytes = savegame_with_total(250);
  const std::string new_bytes = savegame_with_total(777);
  if (what == operation::restore) {
    // Backup 1 holds the new bytes; the file is a later state.
    write_whole_file(path, new_bytes);
    ASSERT_EQ(run({"set", path, "2", "total=555"}).status, 0);
    old_bytes = read_whole_file(path);
  } else {
    write_whole_file(path, old_bytes);
  }
  const std::string json = folder_.file("items.json");
  write_whole_file(json, R"({"items": [{"index": 2, "total": 777}]})");
  fill(mount_point_);

  bool succeeded = false;
  std::string said;
  std::vector<std::string> arguments;
  switch (what) {
    case operation::set:
      arguments = {"set", path, "2", "total=777"};
      break;
    case operation::import:
      arguments = {"import", path, json};
      break;
    case operation::restore:
      arguments = {"restore", path, "1"};
      break;
    case operation::editor_save: {
      std::vector<std::string> told;
      succeeded = save_in_the_editor(path, backup, told);
      for (const std::string& text : told) said += text + "\n";
      break;
    }
  }
  if (!arguments.empty()) {
    if (!backup) arguments.insert(arguments.begin() + 1, "--no-backup");
    const cli_run result = run(arguments);
    succeeded = result.status == 0;
    said = result.err;
  }

  const std::string now = read_whole_file(path);
  EXPECT_TRUE(now == old_bytes || now == new_bytes) << now.size() << " bytes; told: " << said;
  EXPECT_EQ(now, succeeded ? new_bytes : old_bytes) << "told: " << said;
  if (!succeeded) {
    EXPECT_FALSE(said.empty()) << "a failure goes unsaid";
  }
  const file_identity live = identity_of_path(path.c_str());
  for (const savegame_backup& kept : list_backups(path)) {
    EXPECT_FALSE(identity_of_path(kept.path.c_str()) == live) << kept.path << " is the savegame's own file";
  }
  std::filesystem::remove(mount_point_ + "/filler");
  CRGSaveGame reloaded;
  EXPECT_TRUE(reloaded.load(path.c_str()));
}

namespace {

std::string case_title(const testing::TestParamInfo<full_disk_case>& info) {
  static const char* const DISKS[] = {"Tmpfs", "Btrfs"};
  static const char* const OPERATIONS[] = {"Set", "Import", "Restore", "EditorSave"};
  return std::string(DISKS[static_cast<int>(std::get<0>(info.param))]) +
         OPERATIONS[static_cast<int>(std::get<1>(info.param))] +
         (std::get<2>(info.param) ? "WithBackup" : "WithoutBackup");
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(
    EveryWay, FullDisk,
    testing::Combine(testing::Values(disk::tmpfs, disk::btrfs),
                     testing::Values(operation::set, operation::import, operation::restore, operation::editor_save),
                     testing::Bool()),
    case_title);
