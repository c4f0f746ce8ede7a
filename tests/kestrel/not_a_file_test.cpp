// A savegame's path that names no regular file (a named pipe without a
// writer, a device, a socket, a folder) through every kestrel-cli command
// that takes one: each is refused at once with the reason, never waiting on
// the path, and leaves it as it was.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/case_name.h"
#include "tests/support/run_program.h"
#include "tests/support/savegame_fixtures.h"
#include "tests/support/temp_dir.h"

namespace {

struct path_case {
  const char* name;
  const char* reason;  // what the message says
};

const path_case PATH_CASES[] = {
    {"NamedPipe", "This is no regular file (a pipe, a device or a socket)!"},
    {"Device", "This is no regular file (a pipe, a device or a socket)!"},
    {"Socket", "This is no regular file (a pipe, a device or a socket)!"},
    {"Folder", "(Is a directory)"},
};

void PrintTo(const path_case& c, std::ostream* out) { *out << c.name; }

class NotAFile : public testing::TestWithParam<path_case> {};

// Makes the path of the kind the case names below folder.
std::string make_path(const TempDir& folder, const std::string& kind) {
  const std::string path = folder.file("game.sav");
  if (kind == "NamedPipe") {
    EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
  }
  if (kind == "Device") std::filesystem::create_symlink("/dev/zero", path);
  if (kind == "Folder") std::filesystem::create_directory(path);
  if (kind == "Socket") {
    const int listening = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    EXPECT_EQ(bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(listening);
  }
  return path;
}

TEST_P(NotAFile, EveryCommandRefusesItAtOnce) {
  const path_case& c = GetParam();
  TempDir folder;
  const std::string path = make_path(folder, c.name);
  const std::string good = folder.file("good.sav");
  write_whole_file(good, example_savegame());
  const std::string json = folder.file("items.json");
  write_whole_file(json, R"({"items": [{"index": 2, "total": 5}]})");
  const std::vector<std::vector<std::string>> commands = {
      {"list", path},         {"records", path},    {"set", path, "2", "total=5"},
      {"export", path},       {"import", path, json}, {"diff", good, path},
      {"restore", path},
  };
  for (const std::vector<std::string>& command : commands) {
    SCOPED_TRACE(command[0]);
    std::string arguments = "5 " + shell_word(KESTREL_CLI_PROGRAM);
    for (const std::string& word : command) arguments += " " + shell_word(word);
    const auto started = std::chrono::steady_clock::now();
    const program_run result =
        run_program("timeout", arguments, "XDG_DATA_HOME=" + shell_word(folder.file("data")));
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_LT(took, std::chrono::seconds(1));
    EXPECT_NE(result.exit_status, 0);
    EXPECT_NE(result.exit_status, 124) << "it waited on the path";
    // restore names the backups it has none of before it reads the path.
    if (command[0] != "restore") {
      EXPECT_NE(result.err.find(c.reason), std::string::npos) << result.err;
    }
  }
  struct stat info {};
  EXPECT_EQ(lstat(path.c_str(), &info), 0);
  EXPECT_FALSE(S_ISREG(info.st_mode));
  EXPECT_EQ(read_whole_file(good), example_savegame());
}

INSTANTIATE_TEST_SUITE_P(Kinds, NotAFile, testing::ValuesIn(PATH_CASES), case_name());

}  // namespace
