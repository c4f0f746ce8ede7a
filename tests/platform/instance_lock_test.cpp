#include "platform/instance_lock.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// The lock in a temporary folder of the test's own: a runtime folder, or
// (without one) the folder the lock makes below TMPDIR.
class InstanceLockTest : public testing::Test {
 protected:
  TempDir temp;
  const std::string runtime = temp.file("runtime");
  const std::string shared = temp.file("shared");
  ScopedEnv runtime_env{"XDG_RUNTIME_DIR", nullptr};
  ScopedEnv temporary_env{"TMPDIR", shared.c_str()};
  const std::string own_folder = shared + "/toolset-" + std::to_string(getuid());

  void SetUp() override {
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all);
    fs::create_directories(shared);
    // Anyone may make a name in the shared folder, as in /tmp.
    fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
    fs::permissions(temp.path(), fs::perms::owner_all | fs::perms::others_exec);
  }

  static std::size_t entries_in(const std::string& folder) {
    std::size_t count = 0;
    for (auto it = fs::directory_iterator(folder); it != fs::directory_iterator(); ++it) ++count;
    return count;
  }
};

// The second holder is told the lock is busy; the first removes the lock
// file as it lets go, and the name can be taken again.
TEST_F(InstanceLockTest, OneHolderAtATimeAndNoFileLeftBehind) {
  instance_lock first, second;
  ASSERT_EQ(first.try_take("Star Chart"), instance_lock::attempt::taken);
  EXPECT_EQ(fs::status(own_folder).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_EQ(second.try_take("Star Chart"), instance_lock::attempt::busy);
  instance_lock other_title;
  EXPECT_EQ(other_title.try_take("Moon Chart"), instance_lock::attempt::taken);
  other_title.release();
  EXPECT_EQ(entries_in(own_folder), 1u);
  first.release();
  EXPECT_EQ(entries_in(own_folder), 0u);
  EXPECT_EQ(second.try_take("Star Chart"), instance_lock::attempt::taken);
}

TEST_F(InstanceLockTest, TheRuntimeFolderComesFirst) {
  ScopedEnv set{"XDG_RUNTIME_DIR", runtime.c_str()};
  instance_lock lock;
  ASSERT_EQ(lock.try_take("Star Chart"), instance_lock::attempt::taken);
  EXPECT_EQ(entries_in(runtime), 1u);
  EXPECT_FALSE(fs::exists(own_folder));
}

// Nothing that another user could have made or reached is used, nor waited
// on: the attempt is refused at once, naming what was refused.
TEST_F(InstanceLockTest, AFolderOthersCanWriteToIsRefused) {
  ScopedEnv set{"XDG_RUNTIME_DIR", runtime.c_str()};
  fs::permissions(runtime, fs::perms::group_write, fs::perm_options::add);
  instance_lock lock;
  EXPECT_EQ(lock.try_take("Star Chart"), instance_lock::attempt::refused);
  EXPECT_EQ(lock.refused_path(), runtime);
}

TEST_F(InstanceLockTest, ALinkInPlaceOfTheLockFileIsRefused) {
  std::string name;
  {
    instance_lock probe;
    ASSERT_EQ(probe.try_take("Star Chart"), instance_lock::attempt::taken);
    name = fs::directory_iterator(own_folder)->path().string();
  }
  fs::create_symlink(temp.file("elsewhere"), name);
  instance_lock lock;
  EXPECT_EQ(lock.try_take("Star Chart"), instance_lock::attempt::refused);
  EXPECT_EQ(lock.refused_path(), name);
  EXPECT_FALSE(fs::exists(temp.file("elsewhere")));
}

TEST_F(InstanceLockTest, ALockFileOfAnotherUserIsRefused) {
  if (getuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
  std::string name;
  {
    instance_lock probe;
    ASSERT_EQ(probe.try_take("Star Chart"), instance_lock::attempt::taken);
    name = fs::directory_iterator(own_folder)->path().string();
  }
  ASSERT_EQ(::close(::open(name.c_str(), O_CREAT | O_WRONLY, 0600)), 0);
  ASSERT_EQ(::chown(name.c_str(), 65534, 65534), 0);
  instance_lock lock;
  EXPECT_EQ(lock.try_take("Star Chart"), instance_lock::attempt::refused);
  EXPECT_EQ(lock.refused_path(), name);
}

TEST_F(InstanceLockTest, AFolderMadeByAnotherUserIsRefusedAtOnce) {
  if (getuid() != 0 || std::system("command -v runuser >/dev/null") != 0)
    GTEST_SKIP() << "another user's folder needs root and runuser to make";
  const std::string command = "runuser -u nobody -- mkdir -m 0700 '" + own_folder + "'";
  if (std::system(command.c_str()) != 0) GTEST_SKIP() << "runuser -u nobody could not run";
  instance_lock lock;
  EXPECT_EQ(lock.try_take("Star Chart"), instance_lock::attempt::refused);
  EXPECT_EQ(lock.refused_path(), own_folder);
}

}  // namespace
