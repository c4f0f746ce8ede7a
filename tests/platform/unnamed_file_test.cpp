// Files that get their name only once complete, and the installer's copy
// built on them. Each case runs with every way the system may offer: the
// kernel linking the file by its descriptor, linking only through /proc, and
// a file system without unnamed files, where a named temporary file stands
// in.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

#include "platform/filecopy.h"
#include "platform/posix/descriptor.h"
#include "platform/unnamed_file.h"
#include "tests/support/case_name.h"
#include "tests/support/child_process.h"
#include "tests/support/system_call_faults.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

struct naming_case {
  const char* name;
  bool unnamed;        // the file system has unnamed files
  bool by_descriptor;  // the kernel links them by their descriptor
};

void PrintTo(const naming_case& c, std::ostream* out) { *out << c.name; }

const naming_case NAMINGS[] = {
    {"ByDescriptor", true, true},
    {"ThroughProc", true, false},
    {"NamedTemporary", false, false},
};

class Naming : public testing::TestWithParam<naming_case> {
 protected:
  void SetUp() override {
    if (!GetParam().unnamed) act_without_unnamed_files();
    if (!GetParam().by_descriptor) act_without_linking_by_descriptor();
  }
  void TearDown() override { restore_posix_calls(); }
  TempDir temp;
};

INSTANTIATE_TEST_SUITE_P(Ways, Naming, testing::ValuesIn(NAMINGS), case_name());

// The ways that have unnamed files: the rows ahead of NamedTemporary.
class UnnamedNaming : public Naming {};

INSTANTIATE_TEST_SUITE_P(Ways, UnnamedNaming, testing::ValuesIn(NAMINGS, NAMINGS + 2), case_name());

// An unnamed file in folder holding text, or no handle.
native_file unnamed_file_with(const std::string& folder, const std::string& text) {
  native_file file = open_unnamed_file(folder);
  const int fd = descriptor_of(file);
  if (file.valid() && write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
    close(fd);
    return native_file();
  }
  return file;
}

}  // namespace

// ---- Unnamed files ----------------------------------------------------------

TEST_P(Naming, UnnamedFileAppearsOnlyWhenLinkedAndNeverOverAnEntry) {
  if (!GetParam().unnamed) {
    EXPECT_FALSE(open_unnamed_file(temp.path().string()).valid());
    return;
  }
  native_file file = unnamed_file_with(temp.path().string(), "content");
  ASSERT_TRUE(file.valid());
  EXPECT_TRUE(temp.names().empty());

  // Whatever stands at a name, the link leaves it as it was.
  write_whole_file(temp.file("file"), "old");
  write_whole_file(temp.file("outside"), "outside");
  fs::create_symlink(temp.file("outside"), temp.file("link"));
  fs::create_symlink(temp.file("missing"), temp.file("dangling"));
  fs::create_directories(temp.file("folder"));
  for (const char* taken : {"file", "link", "dangling", "folder"}) {
    errno = 0;
    EXPECT_FALSE(link_unnamed_file(file, temp.file(taken))) << taken;
    EXPECT_EQ(errno, EEXIST) << taken;
  }
  EXPECT_EQ(read_whole_file(temp.file("file")), "old");
  EXPECT_EQ(read_whole_file(temp.file("outside")), "outside");
  EXPECT_FALSE(fs::exists(temp.file("missing")));

  ASSERT_TRUE(link_unnamed_file(file, temp.file("new")));
  close(descriptor_of(file));
  EXPECT_EQ(read_whole_file(temp.file("new")), "content");
  EXPECT_EQ(temp.names(), (std::set<std::string>{"dangling", "file", "folder", "link", "new",
                                                  "outside"}));
}

TEST_P(UnnamedNaming, LinkIntoAMissingFolderFailsAndLaterLinksStillWork) {
  native_file file = unnamed_file_with(temp.path().string(), "content");
  ASSERT_TRUE(file.valid());
  EXPECT_FALSE(link_unnamed_file(file, temp.file("no/name")));
  EXPECT_EQ(errno, ENOENT);
  ASSERT_TRUE(link_unnamed_file(file, temp.file("name")));
  close(descriptor_of(file));
  EXPECT_EQ(read_whole_file(temp.file("name")), "content");
}

TEST_P(UnnamedNaming, LinkBesideGivesATemporaryNamedAfterTheTarget) {
  write_whole_file(temp.file("game.sav"), "old");
  native_file file = unnamed_file_with(temp.path().string(), "new");
  ASSERT_TRUE(file.valid());
  std::string first = link_unnamed_file_beside(file, temp.file("game.sav"));
  std::string second = link_unnamed_file_beside(file, temp.file("game.sav"));
  close(descriptor_of(file));
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  EXPECT_NE(first, second);
  EXPECT_EQ(fs::path(first).parent_path(), temp.path());
  EXPECT_EQ(fs::path(first).filename().string().rfind(".game.sav.", 0), 0u) << first;
  EXPECT_EQ(read_whole_file(first), "new");
  EXPECT_EQ(read_whole_file(temp.file("game.sav")), "old");
}

// ---- The installer's copy on each way ---------------------------------------

TEST_P(Naming, CopyToAFreeNameLeavesOnlyTheCopy) {
  write_whole_file(temp.file("source"), std::string(10000, 's'));
  fs::permissions(temp.file("source"), fs::perms(0750));
  fs::create_directories(temp.file("to"));
  ASSERT_TRUE(copy_file_keeping_mode(temp.file("source").c_str(), temp.file("to/copy").c_str()));
  EXPECT_EQ(read_whole_file(temp.file("to/copy")), std::string(10000, 's'));
  EXPECT_EQ(mode_of(temp.file("to/copy")), 0750u);
  EXPECT_EQ(temp.names("to"), std::set<std::string>{"copy"});
}

// The bits that the umask would take from a new file are given all the
// same, and those it leaves are right from the start; either way the copy
// ends with the source's bits, several copies into one folder too.
TEST_P(Naming, CopyHasTheSourceBitsWhateverTheUmaskTakes) {
  write_whole_file(temp.file("source"), "bits");
  fs::create_directories(temp.file("to"));
  for (unsigned bits : {0750u, 0777u, 0604u, 0666u, 0750u}) {
    fs::permissions(temp.file("source"), static_cast<fs::perms>(bits));
    const std::string copy = temp.file("to/copy" + std::to_string(bits));
    fs::remove(copy);
    ASSERT_TRUE(copy_file_keeping_mode(temp.file("source").c_str(), copy.c_str())) << bits;
    EXPECT_EQ(mode_of(copy), bits) << std::oct << bits << " under umask " << process_umask();
  }
}

// A copy that may not replace leaves whatever holds the name, a dangling
// link too, fails with EEXIST and leaves nothing beside it; to a free name
// it copies as any other.
TEST_P(Naming, CopyThatMayNotReplaceLeavesATakenName) {
  write_whole_file(temp.file("source"), "new");
  fs::create_directories(temp.file("to"));
  write_whole_file(temp.file("to/file"), "older and longer");
  fs::create_symlink(temp.file("nowhere"), temp.file("to/link"));
  for (const char* name : {"file", "link"}) {
    const std::string destination = temp.file(std::string("to/") + name);
    errno = 0;
    EXPECT_FALSE(copy_file_keeping_mode(temp.file("source").c_str(), destination.c_str(),
                                        copy_progress(), on_taken_name::fail))
        << name;
    EXPECT_EQ(errno, EEXIST) << name;
  }
  EXPECT_EQ(read_whole_file(temp.file("to/file")), "older and longer");
  EXPECT_TRUE(fs::is_symlink(temp.file("to/link")));
  ASSERT_TRUE(copy_file_keeping_mode(temp.file("source").c_str(), temp.file("to/free").c_str(),
                                     copy_progress(), on_taken_name::fail));
  EXPECT_EQ(read_whole_file(temp.file("to/free")), "new");
  EXPECT_EQ(temp.names("to"), (std::set<std::string>{"file", "free", "link"}));
}

TEST_P(Naming, CopyOverAFileOrALinkReplacesTheEntryItself) {
  write_whole_file(temp.file("source"), "new");
  write_whole_file(temp.file("outside"), "outside");
  fs::create_directories(temp.file("to"));
  write_whole_file(temp.file("to/file"), "older and longer");
  fs::create_symlink(temp.file("outside"), temp.file("to/link"));
  for (const char* name : {"file", "link"}) {
    std::string destination = temp.file(std::string("to/") + name);
    ASSERT_TRUE(copy_file_keeping_mode(temp.file("source").c_str(), destination.c_str())) << name;
    EXPECT_FALSE(fs::is_symlink(destination)) << name;
    EXPECT_EQ(read_whole_file(destination), "new") << name;
  }
  EXPECT_EQ(read_whole_file(temp.file("outside")), "outside");
  EXPECT_EQ(temp.names("to"), (std::set<std::string>{"file", "link"}));
}

// A size limit cuts the copy short part way: no copy may stand under the
// destination's name, an older file there stays whole, and nothing is left
// beside it.
TEST_P(Naming, CopyCutShortLeavesTheDestinationAsItWas) {
  write_whole_file(temp.file("source"), std::string(64 * 1024, 's'));
  fs::create_directories(temp.file("to"));
  write_whole_file(temp.file("to/older"), "older");
  for (const char* name : {"free", "older"}) {
    std::string destination = temp.file(std::string("to/") + name);
    int status = in_child([&] {
      std::signal(SIGXFSZ, SIG_IGN);
      rlimit limit{1000, 1000};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 12;
      return copy_file_keeping_mode(temp.file("source").c_str(), destination.c_str()) ? 10 : 0;
    });
    EXPECT_EQ(status, 0) << name;
  }
  EXPECT_EQ(temp.names("to"), std::set<std::string>{"older"});
  EXPECT_EQ(read_whole_file(temp.file("to/older")), "older");
}

TEST_P(Naming, EmptySourceGivesAnEmptyCopy) {
  write_whole_file(temp.file("source"), "");
  ASSERT_TRUE(copy_file_keeping_mode(temp.file("source").c_str(), temp.file("copy").c_str()));
  EXPECT_TRUE(fs::exists(temp.file("copy")));
  EXPECT_EQ(fs::file_size(temp.file("copy")), 0u);
}
