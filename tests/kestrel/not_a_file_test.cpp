// A savegame's path that names no regular file (a named pipe without a
// writer, a device, a socket, a folder) through every kestrel-cli command
// that takes one: each is refused at once with the reason, never waiting on
// the path, and leaves it as it was. On Windows the pipe lives in the pipes'
// namespace, and a device is a reserved name (NUL, CON) in any folder.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

#include <chrono>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/case_name.h"
#include "tests/support/named_pipe.h"
#include "tests/support/run_program.h"
#include "tests/support/savegame_fixtures.h"
#include "tests/support/temp_dir.h"

namespace {

struct path_case {
  const char* name;
  const char* reason;  // what the message says
};

const char NOT_REGULAR[] = "This is no regular file (a pipe, a device or a socket)!";

const path_case PATH_CASES[] = {
    {"NamedPipe", NOT_REGULAR},
    {"Device", NOT_REGULAR},
#ifdef _WIN32
    {"Console", NOT_REGULAR},
#else
    {"Socket", NOT_REGULAR},
#endif
    {"Folder", "(Is a directory)"},
};

void PrintTo(const path_case& c, std::ostream* out) { *out << c.name; }

class NotAFile : public testing::TestWithParam<path_case> {};

// Makes the path of the kind the case names below folder (a pipe is held
// by pipe while it lives).
std::string make_path(const TempDir& folder, const std::string& kind, std::optional<NamedPipe>& pipe) {
  if (kind == "NamedPipe") {
    pipe.emplace(folder, "game.sav");
    EXPECT_TRUE(pipe->made());
    return pipe->path();
  }
#ifdef _WIN32
  if (kind == "Device") return folder.file("NUL");
  if (kind == "Console") return folder.file("CON");
#endif
  const std::string path = folder.file("game.sav");
#ifndef _WIN32
  if (kind == "Device") std::filesystem::create_symlink("/dev/zero", path);
  if (kind == "Socket") {
    const int listening = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    EXPECT_EQ(bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(listening);
  }
#endif
  if (kind == "Folder") std::filesystem::create_directory(path);
  return path;
}

// kestrel-cli with arguments, ended after five seconds (status 124).
program_run run_cli(const std::string& arguments, const std::string& environment) {
#ifdef _WIN32
  return run_program_for(5000, KESTREL_CLI_PROGRAM, arguments, environment);
#else
  return run_program("timeout", "5 " + shell_word(KESTREL_CLI_PROGRAM) + " " + arguments, environment);
#endif
}

TEST_P(NotAFile, EveryCommandRefusesItAtOnce) {
  const path_case& c = GetParam();
  TempDir folder;
  std::optional<NamedPipe> pipe;
  const std::string path = make_path(folder, c.name, pipe);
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
    std::string arguments;
    for (const std::string& word : command) arguments += " " + shell_word(word);
    const auto started = std::chrono::steady_clock::now();
    const program_run result = run_cli(arguments, "XDG_DATA_HOME=" + shell_word(folder.file("data")));
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_LT(took, std::chrono::seconds(1));
    EXPECT_NE(result.exit_status, 0);
    EXPECT_NE(result.exit_status, 124) << "it waited on the path";
    // restore names the backups it has none of before it reads the path.
    if (command[0] != "restore") {
      EXPECT_NE(result.err.find(c.reason), std::string::npos) << result.err;
    }
  }
  std::error_code error;
  const std::filesystem::file_type left = std::filesystem::symlink_status(path, error).type();
#ifndef _WIN32
  EXPECT_NE(left, std::filesystem::file_type::not_found);  // a pipe has no entry to look at on Windows
#endif
  EXPECT_NE(left, std::filesystem::file_type::regular);
  EXPECT_EQ(read_whole_file(good), example_savegame());
}

INSTANTIATE_TEST_SUITE_P(Kinds, NotAFile, testing::ValuesIn(PATH_CASES), case_name());

}  // namespace
