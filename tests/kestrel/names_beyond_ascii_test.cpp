// Savegames whose folder and file names go beyond ASCII: the core keeps
// paths as UTF-8 text, and a load, a save and its backup must reach the
// file of that name, not one whose name a code page mangled. The files are
// made and checked through the system's own names (UTF-16 on Windows), so
// that no conversion of the code under test takes part in the check.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "kestrel/backups.h"
#include "kestrel/savegame_edit.h"
#include "tests/support/savegame_fixtures.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

#ifdef _WIN32
#define NATIVE(text) L##text
#else
#define NATIVE(text) text
#endif

struct beyond_ascii_name {
  const char* utf8;
  const fs::path::value_type* native;
};

void PrintTo(const beyond_ascii_name& name, std::ostream* out) { *out << name.utf8; }

const beyond_ascii_name NAMES[] = {
    {u8"café", NATIVE("café")},
    {u8"Ωmega", NATIVE("Ωmega")},
    {u8"日本", NATIVE("日本")},
    {u8"🐉 dragon", NATIVE("🐉 dragon")},
};

fs::path::string_type native_of(const char* utf8_ascii) {
  const std::string text = utf8_ascii;
  return fs::path::string_type(text.begin(), text.end());
}

std::string content_of(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The names in folder, as the system gives them.
std::vector<fs::path::string_type> native_names(const fs::path& folder) {
  std::vector<fs::path::string_type> names;
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
    names.push_back(entry->path().filename().native());
  return names;
}

class NamesBeyondAscii : public testing::TestWithParam<beyond_ascii_name> {
 protected:
  TempDir folder;
  // Linux keeps the backups below the data folder; Windows below the
  // prefix's local application data, whatever this says.
  ScopedEnv data_home{"XDG_DATA_HOME", folder.file("data").c_str()};
};

TEST_P(NamesBeyondAscii, LoadSaveAndBackupReachTheFileOfThatName) {
  const beyond_ascii_name name = GetParam();
  const fs::path slot = folder.path() / name.native;
  const fs::path file = slot / (fs::path::string_type(name.native) + native_of(".sav"));
  fs::create_directory(slot);
  std::ofstream(file, std::ios::binary) << example_savegame();
  // The ASCII test folder, then the name as the core's callers give it.
  const std::string path = folder.path().string() + "/" + name.utf8 + "/" + name.utf8 + ".sav";

  CRGSaveGame savegame;
  ASSERT_TRUE(savegame.load(path.c_str()));
  savegame.get_item(2)->total = 7;
  const save_outcome outcome = save_with_backup(savegame, path, save_options());
  ASSERT_EQ(outcome.status, save_status::saved);
  ASSERT_TRUE(outcome.backup.made);

  ItemPayload changed = example_items();
  changed.items[2].total = 7;
  EXPECT_EQ(native_names(slot), std::vector<fs::path::string_type>{file.filename().native()});
  EXPECT_EQ(content_of(file), example_savegame(changed));

  // The backup's folder is named after the slot and the file, and holds the
  // savegame as it was.
  // Above it, the folders are ASCII alone.
  const std::string backup_path = backup_folder(path);
  const fs::path backups = backup_path.substr(0, backup_path.find_last_of("/\\"));
  const fs::path::string_type start = fs::path::string_type(name.native) + native_of("-") +
                                      file.filename().native() + native_of("-");
  std::vector<fs::path> kept;
  for (const fs::path::string_type& entry : native_names(backups)) {
    if (entry.compare(0, start.size(), start) != 0) continue;
    for (const fs::path::string_type& backup : native_names(backups / entry)) kept.push_back(backups / entry / backup);
  }
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(content_of(kept[0]), example_savegame());
  const std::vector<savegame_backup> listed = list_backups(path);
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_GT(listed[0].size, 0);
}

INSTANTIATE_TEST_SUITE_P(Names, NamesBeyondAscii, testing::ValuesIn(NAMES));

}  // namespace
