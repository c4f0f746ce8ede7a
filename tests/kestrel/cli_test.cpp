#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "kestrel/backups.h"
#include "kestrel/cli/cli_commands.h"
#include "kestrel/rgsavegame.h"
#include "tests/support/savegame_fixtures.h"
#include "tests/kestrel/cli_run.h"
#include "tests/support/lines.h"
#include "tests/support/run_program.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace {

// A copy of the example savegame in folder, for commands that change it.
std::string example_copy(const TempDir& folder) {
  // The name is fixed, so two calls with the same folder give the same path; a test gets one copy
  // per folder.
  std::string name = folder.file("game.sav");
  write_whole_file(name, example_savegame());
  return name;
}

// Runs the commands in a child process, as nobody when the tests run as the
// superuser (who may read and write anything), and gives their results.
std::vector<cli_run> run_unprivileged(const std::vector<std::vector<std::string>>& commands) {
  // The child writes to channel[1] and the parent reads from channel[0]. After fork the two share
  // no memory, so results have to travel as bytes. If there is no pipe the empty result fails the
  // callers' check on the number of results.
  int channel[2];
  if (pipe(channel) != 0) return {};
  pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    // The group is changed first: once the user is no longer the superuser, setgid would be
    // refused. _exit ends the child without running exit handlers or flushing buffers that it
    // inherited from the test program.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(12);
    std::string report;
    for (const std::vector<std::string>& arguments : commands) {
      cli_run result = run(arguments);
      // One entry is the status, a newline, the error text and a NUL. The error text holds
      // newlines itself, so the NUL marks the end: status 1 with "x\n" travels as "1\nx\n\0".
      // Standard output is not passed on.
      report += std::to_string(result.status) + '\n' + result.err + '\0';
    }
    // write may take fewer bytes than it is given, so the loop goes on from the first byte not yet
    // taken.
    for (std::size_t done = 0; done < report.size();) {
      ssize_t wrote = write(channel[1], report.data() + done, report.size() - done);
      if (wrote <= 0) _exit(13);
      done += static_cast<std::size_t>(wrote);
    }
    _exit(0);
  }
  // While the parent holds its own copy of the writing end, read would wait for more data after
  // the child has ended, and the loop below would not finish.
  close(channel[1]);
  std::string report;
  char piece[4096];
  // The pipe is emptied before waitpid. With a report larger than the pipe holds, the child would
  // block in write while the parent waited for it to end.
  for (ssize_t got; (got = read(channel[0], piece, sizeof piece)) > 0;) report.append(piece, got);
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the unprivileged child failed";
  std::vector<cli_run> results;
  std::istringstream in(report);
  // Each entry ends in a NUL, so the last one leaves no empty entry behind it. The first newline
  // separates the status from the error text, and later newlines stay in the text.
  for (std::string entry; std::getline(in, entry, '\0');) {
    std::string::size_type line_end = entry.find('\n');
    results.push_back({std::stoi(entry.substr(0, line_end)), "", entry.substr(line_end + 1)});
  }
  return results;
}

// An output that takes nothing, as on a full disk.
class full_disk : public std::streambuf {
 protected:
  // No buffer is set up for this stream, so the first character written already arrives here.
  // Returning eof makes the ostream go bad, and errno supplies the reason the command prints.
  int overflow(int) override {
    errno = ENOSPC;
    return traits_type::eof();
  }
};

// This and fails_to_close are passed to run_cli as the step that closes the output, one for each
// result it can have.
bool closes() { return true; }

// errno is set before returning because the message takes its reason from it: EIO reads
// "Input/output error".
bool fails_to_close() {
  errno = EIO;
  return false;
}

}  // namespace

// Other tests use the bundled file and the fixture's bytes as the same savegame, so their expected
// items hold only while the two are equal.
TEST(BundledExample, IsWhatTheFixtureBuilds) {
  EXPECT_EQ(read_whole_file(EXAMPLE_SAVEGAME), example_savegame())
      << "examples/ is stale: run make-savegame-samples example examples/redguard.sav";
}

TEST(CliList, PrintsEveryItemInAlignedColumns) {
  cli_run result = run({"list", EXAMPLE_SAVEGAME});
  ASSERT_EQ(result.status, CLI_OK) << result.err;
  std::vector<std::string> lines = split_lines(result.out);
  ASSERT_EQ(lines.size(), 1u + 86u);
  // Right-aligned numbers end in the same column on every line.
  for (const std::string& line : lines) EXPECT_EQ(line.size(), lines[0].size()) << line;
  EXPECT_EQ(lines[0].find("index"), 0u);
  EXPECT_NE(lines[0].find("unknown"), std::string::npos);

  // Reading starts just after the four letters of "gold", which leaves the numeric columns in the
  // order total, max, count, unknown.
  std::istringstream gold(lines[1 + 2].substr(lines[1 + 2].find("gold") + 4));
  long total, max, count, unknown;
  gold >> total >> max >> count >> unknown;
  EXPECT_EQ(std::vector<long>({total, max, count, unknown}), std::vector<long>({250, 9999, 250, 0}));
  EXPECT_NE(lines[1 + 10].find("   10  10 -  silver key "), std::string::npos) << lines[1 + 10];
  // The index and the number beside it can differ: item 84 is shown with 83. The index is what
  // places an item on its line.
  EXPECT_NE(lines[1 + 84].find("   84  83 - wanted poster "), std::string::npos) << lines[1 + 84];
}

TEST(CliRecords, PrintsTagsAsStoredAndLengthsInFileOrder) {
  TempDir folder;
  std::string name = folder.file("odd.sav");
  // The tag with a NUL inside is built with its length, since a plain literal would end at the
  // NUL. The item and end tags in unusual case show that such a file still loads and that tags are
  // printed with the case they have in the file.
  write_whole_file(name, SavegameBytes()
                             .record("svgm", "abc")
                             .record(std::string("A\0BC", 4), "")
                             .record("\x1b[2J", "x")
                             .items(example_items(), "SvIt")
                             .end("end "));
  cli_run result = run({"records", name});
  ASSERT_EQ(result.status, CLI_OK) << result.err;
  // Bytes that cannot be printed appear as \x and two hex digits, so a tag cannot send the
  // terminal a command. The end record has no length and shows a dash.
  EXPECT_EQ(result.out,
            "tag     length\n"
            "\"svgm\"  3\n"
            "\"A\\x00BC\"  0\n"
            "\"\\x1b[2J\"  1\n"
            "\"SvIt\"  1896\n"
            "\"end \"  -\n");
}

TEST(CliSet, ChangesOnlyTheNamedFieldsAndSavesInPlace) {
  TempDir folder;
  std::string name = example_copy(folder);
  // One value is negative and the other is the largest a 32-bit field holds. One more, 2147483648,
  // is refused as a usage error in the test of bad arguments.
  cli_run result = run({"set", name, "2", "total=-5", "unknown=2147483647"});
  ASSERT_EQ(result.status, CLI_OK) << result.err;
  EXPECT_NE(result.out.find("2 - gold"), std::string::npos);

  CRGSaveGame savegame;
  ASSERT_TRUE(savegame.load(name.c_str()));
  const CRGItem& gold = *savegame.get_item(2);
  EXPECT_EQ(gold.total, -5);
  EXPECT_EQ(gold.max, 9999);
  EXPECT_EQ(gold.count, 250);
  EXPECT_EQ(gold.unknown, 2147483647);
  // Everything but those two values is as it was.
  ItemPayload items = example_items();
  items.items[2].total = -5;
  items.items[2].unknown = 2147483647;
  // The expected file is the original with only its item bytes exchanged, so the comparison also
  // covers every byte outside the item record.
  std::string expected = example_savegame();
  std::string old_items = example_items().bytes();
  expected.replace(expected.find(old_items), old_items.size(), items.bytes());
  EXPECT_EQ(read_whole_file(name), expected);
}

TEST(CliArguments, BadOnesGiveUsageAndExitStatus2) {
  TempDir folder;
  std::string name = example_copy(folder);
  // Valid indexes run from 0 to 85, so 86 is the first one past the end. Values must be whole
  // numbers with nothing around them: "1x", an empty value and " 1" are all refused, and so is
  // naming a field twice.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"frobnicate", name},
      {"list"},
      {"list", name, name},
      {"records"},
      {"set", name},
      {"set", name, "2"},
      {"set", name, "86", "total=1"},
      {"set", name, "-1", "total=1"},
      {"set", name, "two", "total=1"},
      {"set", name, "2", "total"},
      {"set", name, "2", "weight=1"},
      {"set", name, "2", "total=1", "total=2"},
      {"set", name, "2", "total=2147483648"},
      {"set", name, "2", "total=1x"},
      {"set", name, "2", "total="},
      {"set", name, "2", "total= 1"},
  };
  for (const std::vector<std::string>& arguments : cases) {
    cli_run result = run(arguments);
    std::string shown = testing::PrintToString(arguments);
    EXPECT_EQ(result.status, CLI_USAGE) << shown;
    EXPECT_NE(result.err.find("Usage: kestrel-cli"), std::string::npos) << shown;
    EXPECT_EQ(result.out, "") << shown;
  }
  // The cases ran against the same copy, so one comparison at the end shows that no refused
  // command wrote to it.
  EXPECT_EQ(read_whole_file(name), example_savegame());
}

// A name or an argument from outside reaches the terminal with its control
// characters shown, not acted on.
TEST(CliMessages, ShowNamesAndArgumentsWithControlsEscaped) {
  TempDir folder;
  std::string name = example_copy(folder);
  const std::string missing = folder.file("a\x1b[31m.sav");
  const std::vector<std::vector<std::string>> cases = {
      {"frob\x1b[31m"},
      {"list", missing},
      {"records", missing},
      {"set", missing, "0", "total=1"},
      {"set", name, "\x1b[31m", "total=1"},
      {"set", name, "2", "weight\x1b[31m=1"},
      {"set", name, "2", "total=1\x1b[31m"},
      {"register", folder.file("\x1b[31m")},
  };
  for (const std::vector<std::string>& arguments : cases) {
    cli_run result = run(arguments);
    std::string shown = testing::PrintToString(arguments);
    // The cases mix usage errors with files that cannot be opened, which have different statuses,
    // so the check only rules out success.
    EXPECT_NE(result.status, CLI_OK) << shown;
    // The doubled backslash looks for the visible text \x1b, while the next check looks for the
    // real escape byte, in both outputs together.
    EXPECT_NE(result.err.find("\\x1b[31m"), std::string::npos) << shown << ": " << result.err;
    EXPECT_EQ((result.out + result.err).find('\x1b'), std::string::npos) << shown;
  }
  EXPECT_EQ(read_whole_file(name), example_savegame());
}

TEST(CliFailures, PrintTheRegistryMessageAndExitStatus1) {
  TempDir folder;
  std::string not_savegame = folder.file("not.sav");
  write_whole_file(not_savegame, "MZ\x90 not a savegame");
  std::string no_items = folder.file("no-items.sav");
  write_whole_file(no_items, SavegameBytes().record("SVGM", "").end());
  std::string too_many = folder.file("too-many.sav");
  write_whole_file(too_many, opaque_records(100).end());
  std::string short_items = folder.file("short-items.sav");
  // The item record is one byte short of the 1896 that a whole one takes.
  write_whole_file(short_items,
                   SavegameBytes().record("SVGM", "").record("SVIT", std::string(1895, '\0')).end());
  std::string cut = folder.file("cut.sav");
  // The header announces 10 bytes and only 5 follow, so reading the record's content runs out of
  // file.
  write_whole_file(cut, SavegameBytes().record("SVGM", "").header("OPAQ", 10).raw("12345"));
  std::string loop = folder.file("loop.sav");
  // The link's target is its own name, looked up in the link's folder, so following it goes round
  // until the system gives up.
  std::filesystem::create_symlink("loop.sav", loop);
  std::string missing = folder.file("missing.sav");
  // A failure of the system's carries its reason; one of the file's
  // content has none.
  struct {
    std::vector<std::string> arguments;
    std::string message;
  } cases[] = {
      {{"list", missing}, "Failed to open file! (No such file or directory)"},
      {{"list", loop}, "Failed to open file! (Too many levels of symbolic links)"},
      {{"records", folder.path().string()}, "Failed to open file! (Is a directory)"},
      {{"records", cut}, "Could not read from file!"},
      {{"records", not_savegame}, "File is not a Redguard savegame format!"},
      {{"records", too_many}, "Savegame file has too many records!"},
      {{"list", short_items}, "Savegame item record has a bad length!"},
      {{"list", no_items}, "Savegame file holds no item record!"},
      {{"set", no_items, "0", "total=1"}, "Savegame file holds no item record!"},
      {{"set", missing, "0", "total=1"}, "Failed to open file! (No such file or directory)"},
      {{"set", loop, "0", "total=1"}, "Failed to open file! (Too many levels of symbolic links)"},
      {{"set", folder.file("nowhere/x.sav"), "0", "total=1"},
       "Failed to open file! (No such file or directory)"},
  };
  for (const auto& c : cases) {
    cli_run result = run(c.arguments);
    EXPECT_EQ(result.status, CLI_FAILED) << c.message;
    // The message names the file, which is the second argument in each of these cases.
    EXPECT_EQ(result.err, "kestrel-cli: " + c.arguments[1] + ": " + c.message + "\n");
    EXPECT_EQ(result.out, "");
  }
  // The set command on a missing file must not leave a new file behind.
  EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST(CliFailures, RefusedAccessNamesItsReason) {
  namespace fs = std::filesystem;
  TempDir folder;
  std::string unreadable = folder.file("unreadable.sav");
  write_whole_file(unreadable, example_savegame());
  fs::permissions(unreadable, fs::perms::none);
  std::string read_only = folder.file("read-only.sav");
  write_whole_file(read_only, example_savegame());
  fs::permissions(read_only, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const std::vector<std::vector<std::string>> commands = {{"list", unreadable},
                                                          {"set", read_only, "2", "total=1"}};

  // The superuser is not held back by permission bits, so both commands would succeed if they ran
  // in this process as root.
  std::vector<cli_run> results = run_unprivileged(commands);
  ASSERT_EQ(results.size(), commands.size());
  for (std::size_t i = 0; i < commands.size(); ++i) {
    EXPECT_EQ(results[i].status, CLI_FAILED) << commands[i][1];
    EXPECT_EQ(results[i].err,
              "kestrel-cli: " + commands[i][1] + ": Failed to open file! (Permission denied)\n");
  }
  // The file can be read by all, so what refuses set is the missing permission to write, and the
  // content has to be unchanged.
  EXPECT_EQ(read_whole_file(read_only), example_savegame());
}

// A savegame the user may write in a folder of another user's, where no new
// file can be made: set backs it up and writes it in place, keeping the
// file itself (its inode, so its owner and links) and its bits.
TEST(CliFailures, FileInAFolderThatCannotBeWrittenIsWrittenInPlace) {
  namespace fs = std::filesystem;
  TempDir folder;
  fs::create_directory(folder.file("data"));
  // The child may run as another user than the one who made this folder, and it has to create the
  // backup inside.
  fs::permissions(folder.file("data"), fs::perms::all);
  // The variable is set before the fork so that the child inherits it, and list_backups below
  // looks in the same folder from this process.
  ScopedEnv data_home{"XDG_DATA_HOME", folder.file("data").c_str()};
  fs::create_directory(folder.file("closed"));
  std::string in_closed = folder.file("closed/game.sav");
  write_whole_file(in_closed, example_savegame());
  const fs::perms anyone_writes = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                  fs::perms::group_write | fs::perms::others_read | fs::perms::others_write;
  fs::permissions(in_closed, anyone_writes);
  // Reading and entering stay allowed but writing does not, so the file can be opened while
  // nothing can be created, renamed or removed beside it.
  fs::permissions(folder.file("closed"), fs::perms::owner_read | fs::perms::owner_exec |
                                             fs::perms::group_read | fs::perms::group_exec |
                                             fs::perms::others_read | fs::perms::others_exec);
  // Taken after the permissions are set, so the mode compared at the end is the one the command
  // met.
  struct stat before {};
  ASSERT_EQ(stat(in_closed.c_str(), &before), 0);

  std::vector<cli_run> results = run_unprivileged({{"set", in_closed, "2", "total=1"}, {"backups", in_closed}});
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0].status, CLI_OK) << results[0].err;
  EXPECT_EQ(results[1].status, CLI_OK) << results[1].err;
  CRGSaveGame savegame;
  ASSERT_TRUE(savegame.load(in_closed.c_str()));
  EXPECT_EQ(savegame.get_item(2)->total, 1);
  struct stat after {};
  ASSERT_EQ(stat(in_closed.c_str(), &after), 0);
  // Replacing the file by a new one under the same name would give another inode; an equal number
  // shows that the old file was written over.
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mode, before.st_mode);
  EXPECT_EQ(folder.names("closed"), std::set<std::string>{"game.sav"});
  // The backup holds the content from before.
  const std::vector<savegame_backup> backups = list_backups(in_closed);
  ASSERT_EQ(backups.size(), 1u);
  EXPECT_EQ(read_whole_file(backups[0].path), example_savegame());
  // Without write permission on the folder, an ordinary user could not remove the file in it when
  // the test cleans up.
  fs::permissions(folder.file("closed"), fs::perms::owner_all);
}

// ---- Output that cannot be written ----------------------------------------

TEST(CliOutput, UnwrittenOutputFailsTheCommandsWhoseResultItIs) {
  TempDir folder;
  std::string name = example_copy(folder);
  ScopedEnv data_home{"XDG_DATA_HOME", folder.file("data").c_str()};
  struct {
    std::vector<std::string> arguments;
    bool disk_full;  // every write of the output fails
    output_closer close_out;
    int status;
    std::string reason;
  } cases[] = {
      {{"list", name}, true, closes, CLI_FAILED, "No space left on device"},
      {{"records", name}, false, fails_to_close, CLI_FAILED, "Input/output error"},
      {{"--help"}, true, nullptr, CLI_FAILED, "No space left on device"},
      {{"--version"}, false, fails_to_close, CLI_FAILED, "Input/output error"},
      // set's result is the saved file; only its report is lost.
      {{"set", name, "3", "total=7"}, true, closes, CLI_OK, "No space left on device"},
      {{"set", name, "4", "total=8"}, false, fails_to_close, CLI_OK, "Input/output error"},
      {{"unregister"}, true, closes, CLI_OK, "No space left on device"},
      {{"list"}, false, fails_to_close, CLI_USAGE, "Input/output error"},
  };
  for (const auto& c : cases) {
    std::string shown = testing::PrintToString(c.arguments);
    full_disk full;
    std::ostringstream written, err;
    // The stream writes either to the full disk or into the string. The cast gives both branches
    // one type, because pointers to two different buffer classes do not convert to each other.
    std::ostream out(c.disk_full ? static_cast<std::streambuf*>(&full) : written.rdbuf());
    EXPECT_EQ(run_cli(c.arguments, out, err, c.close_out), c.status) << shown;
    std::string message = "kestrel-cli: standard output: Could not write to file! (" + c.reason + ")\n";
    // Only the end of the error text is compared, as a usage text may come before it. The minimum
    // keeps the start from wrapping below zero: with 10 characters printed and a message of 80,
    // the comparison starts at 0 and fails normally instead of throwing.
    EXPECT_EQ(err.str().substr(err.str().size() - std::min(err.str().size(), message.size())), message)
        << shown;
  }
  // Both edits must be in the file although their reports were lost, which is why set counts as
  // successful.
  CRGSaveGame savegame;
  ASSERT_TRUE(savegame.load(name.c_str()));
  EXPECT_EQ(savegame.get_item(3)->total, 7);
  EXPECT_EQ(savegame.get_item(4)->total, 8);
}

// The counterpart of the test above: when writing and closing succeed, the status stays as the
// command gave it and nothing is added to the error output.
TEST(CliOutput, WrittenOutputLeavesTheStatus) {
  TempDir folder;
  std::string name = example_copy(folder);
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"records", name}, {"set", name, "3", "total=7"}}) {
    std::ostringstream out, err;
    EXPECT_EQ(run_cli(arguments, out, err, closes), CLI_OK) << arguments[0];
    EXPECT_EQ(err.str(), "") << arguments[0];
  }
}

TEST(CliProgram, AnswersHelpVersionAndCommands) {
  struct {
    std::string arguments;
    int status;
    std::string out_begins;
  } cases[] = {
      {"--help", 0, "Usage: kestrel-cli list FILE\n"},
      {"--version", 0, "kestrel-cli 1."},
      {"list " + shell_word(EXAMPLE_SAVEGAME), 0, "index  label"},
      {"", 2, ""},
  };
  for (const auto& c : cases) {
    program_run result = run_program(KESTREL_CLI_PROGRAM, c.arguments);
    EXPECT_EQ(result.exit_status, c.status) << c.arguments << result.err;
    EXPECT_EQ(result.out.substr(0, c.out_begins.size()), c.out_begins) << c.arguments;
  }
}

// ---- The program under the system's limits ---------------------------------

namespace {

// Standard output pointed at /dev/full or at a pipe whose reader is gone,
// with the default action of SIGPIPE, which would end the program.
void output_to(const std::string& where) {
  // An ignored signal stays ignored in a program started afterwards, so the default is restored
  // here to keep the test independent of how it was launched.
  std::signal(SIGPIPE, SIG_DFL);
  int descriptor = -1;
  if (where == "full disk") {
    descriptor = open("/dev/full", O_WRONLY);
  } else {
    int ends[2];
    if (pipe(ends) != 0) _exit(125);
    // With the only reading end closed, the first write to the pipe fails at once.
    close(ends[0]);
    descriptor = ends[1];
  }
  // 125 is not a status the tests expect, so a failed setup shows up as a wrong status.
  if (descriptor < 0 || dup2(descriptor, 1) < 0) _exit(125);
}

}  // namespace

TEST(CliProgram, FullDiskAndClosedPipeGiveTheirStatuses) {
  TempDir folder;
  std::string name = example_copy(folder);
  struct {
    std::vector<std::string> arguments;
    std::string output;
    int status;
    std::string reason;
  } cases[] = {
      {{"list", name}, "full disk", 1, "No space left on device"},
      {{"--help"}, "full disk", 1, "No space left on device"},
      {{"records", name}, "closed pipe", 1, "Broken pipe"},
      {{"set", name, "3", "total=-2147483648"}, "closed pipe", 0, "Broken pipe"},
      {{"set", name, "4", "count=2147483647"}, "full disk", 0, "No space left on device"},
  };
  for (const auto& c : cases) {
    std::string shown = testing::PrintToString(c.arguments) + " to a " + c.output;
    program_run result = run_program_with(KESTREL_CLI_PROGRAM, c.arguments, [&] { output_to(c.output); });
    EXPECT_EQ(result.exit_status, c.status) << shown;
    EXPECT_EQ(result.err, "kestrel-cli: standard output: Could not write to file! (" + c.reason + ")\n")
        << shown;
  }
  CRGSaveGame savegame;
  ASSERT_TRUE(savegame.load(name.c_str()));
  EXPECT_EQ(savegame.get_item(3)->total, INT32_MIN);
  EXPECT_EQ(savegame.get_item(4)->count, INT32_MAX);
}

// The limit stops the save's new copy; the backup, the old file itself by
// a second name, costs no write, and goes again with the failed save, since
// it would share its file with the savegame. Either way nothing of the file
// changes.
TEST(CliProgram, SetPastTheFileSizeLimitFailsAndLeavesTheFileWhole) {
  struct {
    std::vector<std::string> flags;
    std::string message;
  } const cases[] = {
      {{}, "Could not write to file! (File too large)\n"},
      {{"--no-backup"}, "Could not write to file! (File too large)\n"},
  };
  for (const auto& c : cases) {
    TempDir folder;
    std::string name = example_copy(folder);
    ScopedEnv data_home{"XDG_DATA_HOME", folder.file("data").c_str()};
    std::vector<std::string> arguments = {"set"};
    arguments.insert(arguments.end(), c.flags.begin(), c.flags.end());
    arguments.insert(arguments.end(), {name, "2", "total=1"});
    program_run result = run_program_with(KESTREL_CLI_PROGRAM, arguments, [] {
      std::signal(SIGXFSZ, SIG_DFL);
      rlimit limit{1000, 1000};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(125);
    });
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.err.rfind("kestrel-cli: " + name + ": " + c.message, 0), 0u) << result.err;
    EXPECT_EQ(read_whole_file(name), example_savegame());
    EXPECT_TRUE(list_backups(name).empty());
    // --no-backup does not even make the backups' folder.
    EXPECT_EQ(folder.names(), (c.flags.empty() ? std::set<std::string>{"data", "game.sav"}
                                               : std::set<std::string>{"game.sav"}));
  }
}

// Two edits of one file at the same moment, on different items: without a
// lock from load to save, the later save carries the older items and one
// change is lost.
TEST(CliProgram, TwoSetsAtOnceBothLand) {
  TempDir folder;
  std::string name = example_copy(folder);
  // Whether the two programs overlap is a matter of chance, so the edit is repeated. The value is
  // new in each round, so a lost change shows as the number before it: 6 in round 7.
  for (int round = 1; round <= 50; ++round) {
    std::string value = std::to_string(round);
    program_run third, fourth;
    std::thread other([&] {
      fourth = run_program(KESTREL_CLI_PROGRAM, "set '" + name + "' 4 total=" + value);
    });
    third = run_program(KESTREL_CLI_PROGRAM, "set '" + name + "' 3 count=" + value);
    // Joining comes before the checks: fourth is complete only then, and a failed ASSERT returns
    // from the test, which would end the whole process if the thread were still joinable.
    other.join();
    ASSERT_EQ(third.exit_status, 0) << third.err;
    ASSERT_EQ(fourth.exit_status, 0) << fourth.err;
    CRGSaveGame savegame;
    ASSERT_TRUE(savegame.load(name.c_str()));
    ASSERT_EQ(savegame.get_item(3)->count, round) << "round " << round;
    ASSERT_EQ(savegame.get_item(4)->total, round) << "round " << round;
  }
  // After all rounds no lock or temporary file may remain beside the savegame.
  EXPECT_EQ(folder.names(), std::set<std::string>{"game.sav"});
}
