#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lib/fileutil.h"
#include "lib/generr.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Stored in error_code before a call; finding it there afterwards shows that the call set no code,
// which 0 could not tell apart from a reset.
constexpr std::int32_t UNTOUCHED = 4711;

// ---- Path strings ----------------------------------------------------------

// A destination with guard bytes after its size, to catch writes past it.
class GuardedBuffer {
 public:
  // A size of 5 allocates 13 bytes, all '#'. The nonzero fill means that a terminator found later
  // was written by the routine under test.
  explicit GuardedBuffer(unsigned size) : size_(size), bytes_(size + GUARD, '#') {}
  char* data() { return bytes_.data(); }
  unsigned size() const { return size_; }
  bool guard_intact() const {
    for (std::size_t i = size_; i < bytes_.size(); ++i)
      if (bytes_[i] != '#') return false;
    return true;
  }
  // memchr stops at size_, so a missing terminator is noticed without reading into the guard
  // bytes.
  bool terminated_within_size() const {
    return std::memchr(bytes_.data(), '\0', size_) != nullptr;
  }

 private:
  static constexpr unsigned GUARD = 8;
  unsigned size_;
  std::vector<char> bytes_;
};

// One call of a copying routine: size is the full size of the destination, terminator included.
struct CopyCase {
  const char* input;
  unsigned size;
  const char* expected;
};

// GoogleTest finds PrintTo through the argument's namespace and uses it to name the case in a
// failure; without it the raw bytes of the struct would be printed.
void PrintTo(const CopyCase& c, std::ostream* out) {
  *out << '"' << c.input << "\" into " << c.size;
}

using CopyRoutine = char* (*)(char*, const char*, unsigned);

// Shared by copy_path, extract_filename and extract_path, which have the same signature and the
// same contract: return dest, terminate within size, write nothing beyond it.
void expect_copy(CopyRoutine routine, const CopyCase& c) {
  GuardedBuffer dest(c.size);
  EXPECT_EQ(routine(dest.data(), c.input, c.size), dest.data());
  EXPECT_TRUE(dest.terminated_within_size());
  EXPECT_TRUE(dest.guard_intact());
  EXPECT_STREQ(dest.data(), c.expected);
}

class CopyPath : public testing::TestWithParam<CopyCase> {};
TEST_P(CopyPath, CopiesAndEndsInASeparator) { expect_copy(copy_path, GetParam()); }
// An empty path stays empty, since a lone separator would turn it into the root folder. The text
// takes precedence over the separator: "abc" needs 3 + 1 + 1 = 5 bytes, while "abcd" with its
// terminator already fills 5 and gets none.
INSTANTIATE_TEST_SUITE_P(
    Cases, CopyPath,
    testing::Values(CopyCase{"/a/b", 260, "/a/b/"}, CopyCase{"/a/b/", 260, "/a/b/"},
                    CopyCase{"", 260, ""},
                    // Exactly room for the separator and the terminator.
                    CopyCase{"abc", 5, "abc/"},
                    // Room for the text but not for the separator.
                    CopyCase{"abcd", 5, "abcd"},
                    // Too long: cut and terminated.
                    CopyCase{"abcdef", 4, "abc"}, CopyCase{"abc", 1, ""}));

class ExtractFilename : public testing::TestWithParam<CopyCase> {};
TEST_P(ExtractFilename, TakesThePartAfterTheLastSeparator) {
  expect_copy(extract_filename, GetParam());
}
// The size limits the extracted name, not the whole path: "/dir/file.txt" has 13 characters, yet 9
// bytes are enough for "file.txt" and its terminator. With 8 bytes, 7 characters remain.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExtractFilename,
    testing::Values(CopyCase{"/dir/file.txt", 260, "file.txt"},
                    CopyCase{"file.txt", 260, "file.txt"}, CopyCase{"/dir/", 260, ""},
                    CopyCase{"a/b/c", 260, "c"},
                    // A backslash is an ordinary character in a native path.
                    CopyCase{"dir\\file.txt", 260, "dir\\file.txt"},
                    CopyCase{"/dir/file.txt", 9, "file.txt"},
                    CopyCase{"/dir/file.txt", 8, "file.tx"},
                    CopyCase{"/dir/file.txt", 1, ""}));

class ExtractPath : public testing::TestWithParam<CopyCase> {};
TEST_P(ExtractPath, KeepsEverythingUpToTheLastSeparator) {
  expect_copy(extract_path, GetParam());
}
// Here the size limits the path before the separator is looked for. From "/a/bcdef/g" 6 bytes hold
// "/a/bc", and cutting back to the last separator leaves "/a/", although the full path would give
// "/a/bcdef/".
INSTANTIATE_TEST_SUITE_P(
    Cases, ExtractPath,
    testing::Values(CopyCase{"/dir/file.txt", 260, "/dir/"},
                    CopyCase{"file.txt", 260, ""}, CopyCase{"/a/b/c", 260, "/a/b/"},
                    CopyCase{"/a/b/", 260, "/a/b/"}, CopyCase{"/file", 260, "/"},
                    // Cut first, then cut back to the last separator left.
                    CopyCase{"/a/bcdef/g", 6, "/a/"},
                    CopyCase{"/dir/file", 1, ""}));

// The destination comes back as it was passed, so a null one returns null. A size of 0 is reported
// with the same code as a null pointer.
TEST(PathStrings, ExtractRoutinesRejectNullsAndSizeZero) {
  for (CopyRoutine routine : {extract_filename, extract_path}) {
    char dest[8] = "keep";
    struct {
      char* dest;
      const char* path;
      unsigned size;
    } cases[] = {{nullptr, "/a/b", 8}, {dest, nullptr, 8}, {dest, "/a/b", 0}};
    for (const auto& c : cases) {
      error_code = UNTOUCHED;
      EXPECT_EQ(routine(c.dest, c.path, c.size), c.dest);
      EXPECT_EQ(error_code, ERR_NULL_POINTER);
    }
    // Checked after all three cases, since two of them pass this buffer and neither may write to
    // it.
    EXPECT_STREQ(dest, "keep");
  }
}

// Unlike the extracting routines, copy_path refuses the same arguments silently and leaves
// error_code alone.
TEST(PathStrings, CopyPathIgnoresNullsAndSizeZero) {
  error_code = UNTOUCHED;
  char dest[8] = "keep";
  EXPECT_EQ(copy_path(nullptr, "/a", 8), nullptr);
  EXPECT_EQ(copy_path(dest, nullptr, 8), dest);
  EXPECT_EQ(copy_path(dest, "/a", 0), dest);
  EXPECT_STREQ(dest, "keep");
  EXPECT_EQ(error_code, UNTOUCHED);
}

// One text before and after an in-place edit.
struct EditCase {
  const char* input;
  const char* expected;
};

void PrintTo(const EditCase& c, std::ostream* out) { *out << '"' << c.input << '"'; }

class TerminatePath : public testing::TestWithParam<EditCase> {};
TEST_P(TerminatePath, AppendsOneSeparatorWhereMissing) {
  char path[16];
  std::strcpy(path, GetParam().input);
  EXPECT_EQ(terminate_path(path), path);
  EXPECT_STREQ(path, GetParam().expected);
  EXPECT_EQ(terminated_path(GetParam().input), GetParam().expected);
}
const EditCase TERMINATE_CASES[] = {
    {"/dir", "/dir/"},
    {"/dir/", "/dir/"},
    {"", ""},
#ifdef _WIN32
    // A folder typed with Windows' own separator.
    {"C:\\Games\\", "C:\\Games\\"},
#else
    // On Linux '\\' is part of a name.
    {"dir\\", "dir\\/"},
#endif
};
INSTANTIATE_TEST_SUITE_P(Cases, TerminatePath, testing::ValuesIn(TERMINATE_CASES));

class StripExtension : public testing::TestWithParam<EditCase> {};
TEST_P(StripExtension, CutsAtTheLastPointOfTheLastComponent) {
  char name[32];
  std::strcpy(name, GetParam().input);
  EXPECT_EQ(strip_extension(name), name);
  EXPECT_STREQ(name, GetParam().expected);
}
// The search runs backwards from the end. In "/dir.x/file" it meets the "/" before the point and
// changes nothing; in "archive.tar.gz" it stops at the last point, so one extension goes and
// ".tar" stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, StripExtension,
    testing::Values(EditCase{"/dir.x/file", "/dir.x/file"},
                    EditCase{"archive.tar.gz", "archive.tar"},
                    EditCase{"dir/file.txt", "dir/file"}, EditCase{"file", "file"},
                    // The first character is tested like the others.
                    EditCase{".profile", ""}, EditCase{"", ""},
                    // Only the native separator ends the walk.
                    EditCase{"dir.x\\file", "dir"}));

// A null path is accepted by all three without an error code: the in-place routines hand it back,
// and terminated_path gives an empty text.
TEST(PathStrings, NullPathsPassThroughTheInPlaceRoutines) {
  error_code = UNTOUCHED;
  EXPECT_EQ(terminate_path(nullptr), nullptr);
  EXPECT_EQ(terminated_path(nullptr), "");
  EXPECT_EQ(strip_extension(nullptr), nullptr);
  EXPECT_EQ(error_code, UNTOUCHED);
}

// One name and the answer expected from a yes-or-no test.
struct TestCase {
  const char* input;
  bool expected;
};

void PrintTo(const TestCase& c, std::ostream* out) { *out << '"' << c.input << '"'; }

class HasExtension : public testing::TestWithParam<TestCase> {};
TEST_P(HasExtension, LooksOnlyAtTheLastComponent) {
  EXPECT_EQ(has_extension(GetParam().input), GetParam().expected);
}
// Both kinds of slash end the search here, so "dir.x\file" has no extension, while strip_extension
// cuts that same text at its point. The two routines therefore cannot be assumed to agree on names
// with backslashes.
INSTANTIATE_TEST_SUITE_P(
    Cases, HasExtension,
    testing::Values(TestCase{"file.txt", true}, TestCase{".txt", true},
                    TestCase{"dir/file.txt", true}, TestCase{"file", false},
                    TestCase{"dir.x/file", false}, TestCase{"dir.x\\file", false},
                    TestCase{"", false}));

class HasPath : public testing::TestWithParam<TestCase> {};
TEST_P(HasPath, FindsAnySeparatorOrColon) {
  EXPECT_EQ(has_path(GetParam().input), GetParam().expected);
}
// A colon is enough on its own, with or without a drive letter's usual form: "a:b" counts as
// having a path.
INSTANTIATE_TEST_SUITE_P(Cases, HasPath,
                         testing::Values(TestCase{"dir/file", true},
                                         TestCase{"dir\\file", true}, TestCase{"C:", true},
                                         TestCase{"a:b", true}, TestCase{"file.txt", false},
                                         TestCase{"", false}));

class HasWildcards : public testing::TestWithParam<TestCase> {};
TEST_P(HasWildcards, FindsAsteriskOrQuestionMark) {
  EXPECT_EQ(has_wildcards(GetParam().input), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(Cases, HasWildcards,
                         testing::Values(TestCase{"*.txt", true},
                                         TestCase{"dir/file?.dat", true},
                                         TestCase{"file.txt", false}, TestCase{"", false}));

// The three tests all answer false for null, but has_extension does so silently while the other
// two set ERR_NULL_POINTER. error_code is reset before the last call, because has_path has just
// stored the same value.
TEST(PathStrings, NullNamesOfTheTests) {
  error_code = UNTOUCHED;
  EXPECT_FALSE(has_extension(nullptr));
  EXPECT_EQ(error_code, UNTOUCHED);
  EXPECT_FALSE(has_path(nullptr));
  EXPECT_EQ(error_code, ERR_NULL_POINTER);
  error_code = UNTOUCHED;
  EXPECT_FALSE(has_wildcards(nullptr));
  EXPECT_EQ(error_code, ERR_NULL_POINTER);
}

// ---- Directories -----------------------------------------------------------

// A temporary folder; the current folder is put back after each test.
class Directories : public testing::Test {
 protected:
  // The current folder is a property of the whole process, so it is noted before the test body can
  // move it.
  void SetUp() override {
    saved_ = fs::current_path();
    error_code = UNTOUCHED;
  }
  // Runs before folder_ is destroyed, so the process has left the temporary folder by the time
  // that object goes.
  void TearDown() override { fs::current_path(saved_); }

  std::string at(const std::string& name) const { return folder_.file(name); }

  TempDir folder_;
  fs::path saved_;
};

TEST_F(Directories, ChangeDir) {
  EXPECT_TRUE(change_dir(folder_.path().string().c_str()));
  EXPECT_EQ(fs::current_path(), fs::canonical(folder_.path()));
  EXPECT_FALSE(change_dir(at("missing").c_str()));
  EXPECT_EQ(error_code, UNTOUCHED);
  EXPECT_EQ(fs::current_path(), fs::canonical(folder_.path()));

  EXPECT_FALSE(change_dir(nullptr));
  EXPECT_EQ(error_code, ERR_NULL_POINTER);
  error_code = UNTOUCHED;
  EXPECT_FALSE(change_dir(""));
  EXPECT_EQ(error_code, ERR_NULL_POINTER);
}

TEST_F(Directories, DirExistsKeepsTheCurrentFolder) {
  fs::create_directory(at("sub"));
  write_whole_file(at("file"), "x");
  fs::current_path(folder_.path());
  // Read back after the change rather than taken from folder_, so that it has the same resolved
  // form as the later readings.
  const fs::path before = fs::current_path();

  struct {
    std::string path;
    bool exists;
  } cases[] = {{at("sub"), true}, {"sub", true}, {".", true},
               {at("missing"), false}, {"missing", false}, {at("file"), false}};
  // The current folder is compared after each call, because a test that tried to enter the folder
  // and did not return would spoil the relative names that follow.
  for (const auto& c : cases) {
    EXPECT_EQ(dir_exists(c.path.c_str()), c.exists) << c.path;
    EXPECT_EQ(fs::current_path(), before) << c.path;
  }
  EXPECT_EQ(error_code, UNTOUCHED);
}

TEST_F(Directories, DirExistsWorksBelowALongCurrentFolder) {
  // Deeper than the 256 bytes a short buffer would hold, well within Linux's.
  fs::current_path(folder_.path());
  // Five levels of 100 characters and a separator add 505 bytes to the temporary folder's own
  // path.
  const std::string level(100, 'd');
  for (int i = 0; i < 5; ++i) {
    fs::create_directory(level);
    fs::current_path(level);
  }
  fs::create_directory("sub");
  EXPECT_TRUE(dir_exists("sub"));
  EXPECT_EQ(error_code, UNTOUCHED);
}

TEST_F(Directories, DirExistsFailsWhenTheCurrentFolderCannotBeRead) {
#ifdef _WIN32
  // The current folder of a Windows process is never longer than MAX_PATH:
  // the change into the deeper level fails already.
  GTEST_SKIP() << "no current folder beyond MAX_PATH on Windows";
#endif
  // More than 4096 bytes: reached one level at a time, by relative names.
  fs::current_path(folder_.path());
  const std::string level(250, 'd');
  const int depth = 18;
  for (int i = 0; i < depth; ++i) {
    fs::create_directory(level);
    fs::current_path(level);
  }
  EXPECT_FALSE(dir_exists("."));
  EXPECT_EQ(error_code, ERR_STRING_BOUNDS);
  // Climb out again; the folder's removal cannot cope with such names.
  for (int i = 0; i < depth; ++i) {
    fs::current_path("..");
    fs::remove(level);
  }
}

// "a" exists and "b", "c" and "d" do not, so the call has to pass over one level and make three.
TEST_F(Directories, MakePathCreatesEachMissingLevel) {
  fs::create_directory(at("a"));
  std::string path = at("a/b/c/d");
  EXPECT_TRUE(make_path(path.c_str()));
  EXPECT_TRUE(fs::is_directory(at("a/b")));
  EXPECT_TRUE(fs::is_directory(at("a/b/c/d")));
  // Everything there already: nothing to do.
  EXPECT_TRUE(make_path(path.c_str()));
  EXPECT_EQ(error_code, UNTOUCHED);
}

TEST_F(Directories, MakePathTakesRelativeTrailingAndDoubledSeparators) {
  fs::current_path(folder_.path());
  const fs::path before = fs::current_path();
  // One path without a closing separator, one with it, and one with empty components between
  // repeated separators, which must not be taken for levels of their own.
  const char* cases[] = {"rel/one", "trail/ing/", "dou//bled///sep"};
  for (const char* path : cases) {
    EXPECT_TRUE(make_path(path)) << path;
    EXPECT_TRUE(fs::is_directory(folder_.path() / path)) << path;
    EXPECT_EQ(fs::current_path(), before) << path;
  }
  EXPECT_EQ(error_code, UNTOUCHED);
  // The root has no component to make and is already there, so this succeeds.
  EXPECT_TRUE(make_path("/"));
}

TEST_F(Directories, MakePathStopsAtTheFirstFailure) {
  // A component too long for the file system fails; the level before stays.
  std::string path = at("made/" + std::string(300, 'x') + "/never");
  EXPECT_FALSE(make_path(path.c_str()));
  // The system's own error number ends up in error_code here, not one of the library's codes.
  EXPECT_EQ(error_code, ENAMETOOLONG);
  EXPECT_TRUE(fs::is_directory(at("made")));

  write_whole_file(at("file"), "x");
  error_code = UNTOUCHED;
  // A plain file does not count as a folder, so make_path tries to create "file" itself. That
  // fails with EEXIST before "sub" is reached.
  EXPECT_FALSE(make_path(at("file/sub").c_str()));
  EXPECT_EQ(error_code, EEXIST);
}

TEST_F(Directories, MakePathRejectsNullAndEmpty) {
  EXPECT_FALSE(make_path(nullptr));
  EXPECT_EQ(error_code, ERR_NULL_POINTER);
  error_code = UNTOUCHED;
  EXPECT_FALSE(make_path(""));
  EXPECT_EQ(error_code, ERR_NULL_POINTER);
}

// A caller's own test of each level decides in place of dir_exists: a level
// it takes for there is not made, one it denies is made (and fails when it
// is there after all).
TEST_F(Directories, MakePathTakesTheCallersTestOfEachLevel) {
  fs::current_path(folder_.path());
  fs::create_directory("there");
  // asked records the levels offered to the test, made those reported after their creation;
  // together they show the order of the walk.
  std::vector<std::string> asked, made;
  auto created = [&](const char* folder) {
    made.push_back(folder);
    return true;
  };
  auto all_there = [&](const char* folder) {
    asked.push_back(folder);
    return true;
  };
  EXPECT_TRUE(make_path("missing/deeper", all_there, created));
  // The test receives the path up to each level, not the bare component name. Since it claims both
  // levels, nothing is created on disk and the call still succeeds.
  EXPECT_EQ(asked, (std::vector<std::string>{"missing", "missing/deeper"}));
  EXPECT_FALSE(fs::exists("missing"));

  auto only_there = [](const char* folder) { return std::string(folder) == "there"; };
  EXPECT_TRUE(make_path("there/new", only_there, created));
  // made also covers the call before: had that one reported a folder, it would show up here as an
  // extra element.
  EXPECT_EQ(made, std::vector<std::string>{"there/new"});
  EXPECT_TRUE(fs::is_directory("there/new"));
  EXPECT_EQ(error_code, UNTOUCHED);

  made.clear();
  // The test denies "there", so make_path tries to create it and fails with EEXIST. The callback
  // is not reached, which shows that it runs after a successful creation.
  EXPECT_FALSE(make_path("there/other", [](const char*) { return false; }, created));
  EXPECT_EQ(error_code, EEXIST);
  EXPECT_EQ(made, std::vector<std::string>{});

  // A folder that its caller refuses stops the path there, failing it.
  auto refused = [&](const char* folder) {
    made.push_back(folder);
    error_code = ERR_WRITE_FILE;
    return false;
  };
  EXPECT_FALSE(make_path("first/second", only_there, refused));
  // The code stored by the callback survives the return from make_path, so a caller can pass its
  // own reason out.
  EXPECT_EQ(error_code, ERR_WRITE_FILE);
  EXPECT_EQ(made, std::vector<std::string>{"first"});
  EXPECT_FALSE(fs::exists("first/second"));
}

// ---- Directory search ------------------------------------------------------

class DirectorySearch : public testing::Test {
 protected:
  // Three files with two extensions and one folder, so that a pattern can match several entries,
  // one, or a mixture.
  void SetUp() override {
    write_whole_file(folder_.file("a.txt"), "a");
    write_whole_file(folder_.file("b.txt"), "b");
    write_whole_file(folder_.file("c.dat"), "c");
    fs::create_directory(folder_.file("sub"));
  }
  // Ends a search that a test left open or abandoned after a failed ASSERT; with none open the
  // call just returns -1.
  void TearDown() override { find_close(); }

  std::string search_for(const std::string& pattern) const { return folder_.file(pattern); }

  TempDir folder_;
};

TEST_F(DirectorySearch, WithoutASearchNextAndCloseFail) {
  find_record record{};
  // The later checks mean something only if no search was left open by an earlier test.
  ASSERT_EQ(find_handle, NO_FIND_SEARCH);
  EXPECT_EQ(find_next(&record), -1);
  EXPECT_EQ(find_close(), -1);
}

TEST_F(DirectorySearch, StepsThroughTheMatches) {
  find_record record{};
  // Directory order is not defined, so the names are collected in a set and compared without
  // regard to it.
  std::set<std::string> names;
  // find_first already delivers the first match, so the loop below stores a name before it asks
  // for the next.
  ASSERT_EQ(find_first(search_for("*.txt").c_str(), &record, 0), 0);
  do {
    names.insert(record.name);
  } while (find_next(&record) == 0);
  EXPECT_EQ(names, (std::set<std::string>{"a.txt", "b.txt"}));
  // The search stays open after its last entry.
  EXPECT_NE(find_handle, NO_FIND_SEARCH);
  EXPECT_EQ(find_next(&record), -1);
  EXPECT_EQ(find_close(), 0);
  EXPECT_EQ(find_handle, NO_FIND_SEARCH);
}

// Neither a pattern without matches nor a missing folder leaves anything to close.
TEST_F(DirectorySearch, NoMatchLeavesNoSearch) {
  find_record record{};
  EXPECT_EQ(find_first(search_for("*.xyz").c_str(), &record, 0), -1);
  EXPECT_EQ(find_handle, NO_FIND_SEARCH);
  EXPECT_EQ(find_first(search_for("missing/*").c_str(), &record, 0), -1);
  EXPECT_EQ(find_handle, NO_FIND_SEARCH);
}

TEST_F(DirectorySearch, FolderEntriesCarryTheDirectoryAttribute) {
  find_record record{};
  ASSERT_EQ(find_first(search_for("s?b").c_str(), &record, FIND_ATTR_DIRECTORY), 0);
  EXPECT_STREQ(record.name, "sub");
  EXPECT_EQ(record.attrib, FIND_ATTR_DIRECTORY);
  // Starts while the search for the folder is still open and reuses the same record; the attribute
  // of 0 shows that the earlier directory mark was overwritten.
  ASSERT_EQ(find_first(search_for("c.dat").c_str(), &record, 0), 0);
  EXPECT_EQ(record.attrib, 0u);
}

// The iterator holds a descriptor of its own while it counts, so each result is one too high.
// Compare two results rather than using one alone.
std::size_t open_descriptors() {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++count;
  return count;
}

TEST_F(DirectorySearch, NewSearchEndsTheOneStillOpen) {
  if (!fs::exists("/proc/self/fd")) GTEST_SKIP() << "no /proc/self/fd";
  find_record record{};
  ASSERT_EQ(find_first(search_for("*").c_str(), &record, 0), 0);
  const std::size_t with_one_search = open_descriptors();
  // If a new search did not close its predecessor, these 20 rounds would leave 20 more descriptors
  // open than the first count found.
  for (int i = 0; i < 20; ++i) ASSERT_EQ(find_first(search_for("*").c_str(), &record, 0), 0);
  EXPECT_EQ(open_descriptors(), with_one_search);
  EXPECT_EQ(find_close(), 0);
  EXPECT_EQ(open_descriptors(), with_one_search - 1);
}

// find_dir_exists has to step past files: for "*" the folder may come at any place among the three
// files. Both routines use the shared search, so each must leave find_handle free again.
TEST_F(DirectorySearch, ExistenceTestsEndTheirSearch) {
  struct {
    const char* pattern;
    bool file_found;
    bool dir_found;
  } cases[] = {
      {"*.dat", true, false},  // files only
      {"sub", true, true},     // any entry counts for find_file_exists
      {"*", true, true},       // a folder among files
      {"*.xyz", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(find_file_exists(search_for(c.pattern).c_str()), c.file_found) << c.pattern;
    EXPECT_EQ(find_handle, NO_FIND_SEARCH);
    EXPECT_EQ(find_dir_exists(search_for(c.pattern).c_str()), c.dir_found) << c.pattern;
    EXPECT_EQ(find_handle, NO_FIND_SEARCH);
  }
}

}  // namespace
