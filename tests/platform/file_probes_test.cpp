// The tests in one call (two for a link) that the install engine makes of
// folders and files in place of the library's dir_exists and file_exists:
// the same answers for what an install meets, without entering folders or
// opening files, sizes in full, and whether the name is a link.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <unistd.h>

#include "lib/fileutil.h"
#include "platform/dirs.h"
#include "platform/file_size.h"
#include "platform/filemode.h"
#include "tests/support/case_name.h"
#include "tests/support/temp_dir.h"
#include "tests/support/sparse_file.h"

namespace fs = std::filesystem;

namespace {

// An entry of every kind that an install folder may hold, in a folder of
// its own.
class ProbeFolder {
 public:
  TempDir temp;

  ProbeFolder() {
    fs::create_directory(at("folder"));
    write_whole_file(at("file"), "12345");
    write_whole_file(at("empty"), "");
    fs::create_directory_symlink(at("folder"), at("link-to-folder"));
    fs::create_symlink(at("file"), at("link-to-file"));
    fs::create_symlink(at("gone"), at("dangling"));
    fs::create_directory(at("closed"));
    fs::permissions(at("closed"), fs::perms::owner_read | fs::perms::owner_write);
    write_whole_file(at("write-only"), "x");
    fs::permissions(at("write-only"), fs::perms::owner_write);
  }
  ~ProbeFolder() { fs::permissions(at("closed"), fs::perms::owner_all); }

  std::string at(const std::string& name) const {
    return name.empty() || name[0] == '/' ? name : temp.file(name);
  }
};

// Root may enter any folder and read any file, whatever their bits say.
bool running_as_root() { return geteuid() == 0; }

struct probe_case {
  const char* name;
  const char* entry;  // below the probe folder; absolute when it starts with '/'
  bool enterable;
  bool exists;
  long long size;  // of a regular file; -1 for anything else
  bool link = false;  // the name itself is a symbolic link
};

void PrintTo(const probe_case& c, std::ostream* out) { *out << c.name; }

class Probe : public testing::TestWithParam<probe_case> {
 public:
  static ProbeFolder& folder() {
    static ProbeFolder instance;
    return instance;
  }
};

TEST_P(Probe, AnswersAsTheLibraryDoes) {
  const probe_case& c = GetParam();
  const std::string path = folder().at(c.entry);
  bool enterable = c.enterable || (std::string(c.entry) == "closed" && running_as_root());

  EXPECT_EQ(is_enterable_directory(path.c_str()), enterable);
  EXPECT_EQ(dir_exists(path.c_str()), enterable);

  file_presence probed = probe_file(path.c_str());
  EXPECT_EQ(probed.exists, c.exists);
  EXPECT_EQ(probed.size, c.size);
  EXPECT_EQ(probed.link, c.link);
  // The same answer as the look for a folder alone, which the setup's
  // list of entries relies on.
  EXPECT_EQ(probed.folder, is_directory(path.c_str()));
  EXPECT_EQ(file_exists(path.c_str()), c.exists);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, Probe,
    testing::Values(probe_case{"Folder", "folder", true, false, -1},
                    probe_case{"FolderWithTrailingSeparator", "folder/", true, false, -1},
                    probe_case{"LinkToFolder", "link-to-folder", true, false, -1, true},
                    probe_case{"ClosedFolder", "closed", false, false, -1},
                    probe_case{"File", "file", false, true, 5},
                    probe_case{"EmptyFile", "empty", false, true, 0},
                    probe_case{"LinkToFile", "link-to-file", false, true, 5, true},
                    probe_case{"DanglingLink", "dangling", false, false, -1, true},
                    probe_case{"Missing", "missing", false, false, -1},
                    probe_case{"BelowAFile", "file/below", false, false, -1},
                    probe_case{"Device", "/dev/null", false, true, -1},
                    probe_case{"EmptyText", "", false, false, -1}),
    case_name());

TEST(ProbeEdges, NullIsNothing) {
  EXPECT_FALSE(is_enterable_directory(nullptr));
  EXPECT_FALSE(probe_file(nullptr).exists);
  EXPECT_EQ(probe_file(nullptr).size, -1);
}

// The test after a copy: may the file be opened for reading?
TEST(ProbeEdges, MayReadFileAsAnOpenForReadingWould) {
  ProbeFolder& folder = Probe::folder();
  for (const char* entry : {"file", "link-to-file", "empty"})
    EXPECT_TRUE(may_read_file(folder.at(entry).c_str())) << entry;
  for (const char* entry : {"missing", "dangling", "file/below", ""})
    EXPECT_FALSE(may_read_file(folder.at(entry).c_str())) << entry;
  EXPECT_FALSE(may_read_file(nullptr));
  const std::string write_only = folder.at("write-only");
  std::FILE* opened = std::fopen(write_only.c_str(), "r");
  EXPECT_EQ(may_read_file(write_only.c_str()), opened != nullptr);
  EXPECT_EQ(opened != nullptr, running_as_root());
  if (opened != nullptr) std::fclose(opened);
}

// Sizes beyond 32 bits come through whole: a sparse file of 5 GiB.
TEST(ProbeEdges, LargeFileSizeInFull) {
  TempDir temp;
  const std::string path = temp.file("sparse");
  write_whole_file(path, "");
  const long long size = 5LL << 30;
  std::error_code error;
  make_sized_file(path, static_cast<std::uintmax_t>(size), error);
  if (error) GTEST_SKIP() << "no sparse file of 5 GiB here: " << error.message();
  EXPECT_EQ(probe_file(path.c_str()).size, size);
}

}  // namespace
