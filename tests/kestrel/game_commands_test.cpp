#include "kestrel/cli/game_commands.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "kestrel/backups.h"
#include "kestrel/cli/cli_commands.h"
#include "tests/kestrel/cli_run.h"
#include "tests/kestrel/wine_prefix_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/desktop_entry_reader.h"
#include "tests/support/lines.h"
#include "tests/support/run_program.h"

namespace fs = std::filesystem;

namespace {

// A Wine prefix whose registry names C:\Games\Redguard, with its savegame
// folder, and a data folder.
class GameCommandsTest : public WinePrefixTest {
 protected:
  // Ends in a slash because the commands print the folder that way, and because save() appends
  // slot names to it directly.
  const std::string saves = prefix + "/drive_c/Games/Redguard/SAVEGAME/";
  // register writes below $XDG_DATA_HOME, so this points it into the test's root and not at the
  // user's own data folder. The base class is built first, so root already has its value here.
  ScopedEnv data{"XDG_DATA_HOME", (root + "/data").c_str()};

  // The registry value is passed as it stands in system.reg, with its quotes and doubled
  // backslashes: "C:\\Games\\Redguard" there means C:\Games\Redguard, which is the folder saves
  // lies in.
  void SetUp() override {
    WinePrefixTest::SetUp();
    fs::create_directories(saves);
    installed("\"C:\\\\Games\\\\Redguard\"");
  }
  // Writes one file below the savegame folder, makes its slot folder if needed and returns the
  // absolute path for comparing with the output. The content is not checked, so a test can also
  // plant a file that is no savegame.
  std::string save(const std::string& slot_file, const std::string& content) {
    fs::create_directories(fs::path(saves + slot_file).parent_path());
    write_whole_file(saves + slot_file, content);
    return saves + slot_file;
  }
};

// ---- where -----------------------------------------------------------------

TEST_F(GameCommandsTest, WherePrintsTheAbsoluteSavegameFolder) {
  // The folder has no slot yet: a folder the registry names counts as an install even when it is
  // empty.
  cli_run result = run({"where"});
  EXPECT_EQ(result.status, CLI_OK) << result.err;
  EXPECT_EQ(result.out, saves + "\n");
  EXPECT_EQ(result.err, "");
}

// Takes the scene apart step by step and expects a different reason each time: a bad value, then a
// registry without the key, then no prefix at all. The prefix goes last, since the registry file
// lies inside it.
TEST_F(GameCommandsTest, WhereSaysWhatIsMissing) {
  struct missing {
    const char* name;
    std::string data;  // the value's data, or empty for no value line
    const char* said;
  };
  // In the second case the path has 3 + 77 = 80 characters, and the message counts 81 bytes, one
  // more than the path's characters.
  const missing cases[] = {
      {"NoFolder", "\"C:\\\\Games\\\\Elsewhere\"",
       "kestrel-cli: the savegame folder C:\\Games\\Elsewhere\\savegame\\ does not exist"},
      {"TooLong", "\"C:\\\\" + std::string(77, 'x') + "\"",
       "kestrel-cli: the value \"Installed Path\" holds 81 bytes"},
  };
  for (const missing& c : cases) {
    installed(c.data);
    cli_run result = run({"where"});
    EXPECT_EQ(result.status, CLI_FAILED) << c.name;
    EXPECT_EQ(result.out, "") << c.name;
    // rfind with position 0 can match only at the start, so this tests how the message begins and
    // leaves its end open. The same form is used throughout for output whose tail is not pinned
    // down.
    EXPECT_EQ(result.err.rfind(c.said, 0), 0u) << c.name << ": " << result.err;
  }
  // Only the header line is left, so the registry can be read but holds no key.
  write_whole_file(prefix + "/system.reg", "WINE REGISTRY Version 2\n");
  EXPECT_EQ(run({"where"}).err.rfind("kestrel-cli: no registry key", 0), 0u);
  fs::remove_all(prefix);
  EXPECT_EQ(run({"where"}).err.rfind("kestrel-cli: no Wine prefix " + prefix, 0), 0u);
}

// Every install, one a line, the original's first; --verbose adds what
// found each and names the launcher files that were passed over.
class EveryInstall : public GameCommandsTest {
 protected:
  // Lies below the fixture's home, where Steam's root is looked for without any launcher file
  // naming it.
  const std::string steam_saves = home + "/.local/share/Steam/steamapps/common/Redguard/SAVEGAME/";
  const std::string broken = home + "/.config/lutris/games/broken.yml";

  // The Steam install gets a real savegame in slot 4, while the original's folder stays empty.
  // Tests can so tell an install without slots from one with a slot that loads.
  void SetUp() override {
    GameCommandsTest::SetUp();
    fs::create_directories(steam_saves + "SAVEGAME.004");
    write_whole_file(steam_saves + "SAVEGAME.004/SAVEGAME.SAV", read_whole_file(EXAMPLE_SAVEGAME));
    fs::create_directories(fs::path(broken).parent_path());
    // Opens a mapping and a list and closes neither, so the YAML parser has to give up on it.
    write_whole_file(broken, "game: {exe: [\n");
  }
};

TEST_F(EveryInstall, WherePrintsOneFolderALineTheOriginalFirst) {
  cli_run plain = run({"where"});
  EXPECT_EQ(plain.status, CLI_OK) << plain.err;
  // The broken Lutris file changes neither the status nor the plain output; it shows up with
  // --verbose or --json.
  EXPECT_EQ(plain.out, saves + "\n" + steam_saves + "\n");

  cli_run verbose = run({"where", "--verbose"});
  EXPECT_EQ(verbose.status, CLI_OK) << verbose.err;
  const lines shown = split_lines(verbose.out);
  // Two installs and one file passed over make three lines. ASSERT is used so that a shorter
  // output ends the test before the lines are indexed.
  ASSERT_EQ(shown.size(), 3u) << verbose.out;
  EXPECT_EQ(shown[0], saves + "  (Redguard key in prefix " + prefix + ")");
  EXPECT_EQ(shown[1], steam_saves + "  (Steam library " + home + "/.local/share/Steam)");
  EXPECT_EQ(shown[2].rfind("passed over: " + broken + ": is not YAML: ", 0), 0u) << shown[2];

  // Found elsewhere, the original's key says what it lacks.
  installed("\"C:\\\\Games\\\\Elsewhere\"");
  // The status stays CLI_OK although the key now points to a missing folder, because the Steam
  // install is still found. The key's reason becomes a note after the installs instead of an
  // error.
  cli_run elsewhere = run({"where", "--verbose"});
  EXPECT_EQ(elsewhere.status, CLI_OK) << elsewhere.err;
  const lines noted = split_lines(elsewhere.out);
  ASSERT_EQ(noted.size(), 3u) << elsewhere.out;
  EXPECT_EQ(noted[0], steam_saves + "  (Steam library " + home + "/.local/share/Steam)");
  EXPECT_EQ(noted[1].rfind("original's key: the savegame folder C:\\Games\\Elsewhere\\savegame\\ does not exist", 0), 0u)
      << noted[1];
}

TEST_F(EveryInstall, WhereAndSavesInJson) {
  cli_run where = run({"where", "--json"});
  ASSERT_EQ(where.status, CLI_OK) << where.err;
  const nlohmann::json folders = nlohmann::json::parse(where.out);
  // The JSON values are const, and indexing a const array beyond its end is undefined in this
  // library, so the size is asserted before the elements are used.
  ASSERT_EQ(folders["installs"].size(), 2u);
  EXPECT_EQ(folders["installs"][0]["savegame_folder"], saves);
  EXPECT_EQ(folders["installs"][1]["source"], "Steam library " + home + "/.local/share/Steam");
  EXPECT_EQ(folders["passed_over"][0]["file"], broken);
  EXPECT_EQ(folders["complete"], true);

  // Gives the original's install a slot whose file cannot be loaded. The command still succeeds
  // and reports the trouble in that entry alone.
  save("SAVEGAME.000/SAVEGAME.SAV", "not a savegame");
  cli_run listed = run({"saves", "--json"});
  ASSERT_EQ(listed.status, CLI_OK) << listed.err;
  const nlohmann::json savegames = nlohmann::json::parse(listed.out);
  ASSERT_EQ(savegames["installs"].size(), 2u);
  const nlohmann::json& first = savegames["installs"][0]["savegames"];
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0]["slot"], 0);
  EXPECT_EQ(first[0]["loads"], false);
  EXPECT_EQ(first[0]["problem"], "File is not a Redguard savegame format!");
  const nlohmann::json& second = savegames["installs"][1]["savegames"];
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0]["file"], steam_saves + "SAVEGAME.004/SAVEGAME.SAV");
  EXPECT_EQ(second[0]["size"], fs::file_size(EXAMPLE_SAVEGAME));
  EXPECT_EQ(second[0]["loads"], true);
  // The key is left out for a savegame that loads, not set to an empty text, so a script can test
  // for its presence.
  EXPECT_FALSE(second[0].contains("problem"));
}

TEST_F(EveryInstall, SavesListsEachInstallWithItsSlots) {
  cli_run result = run({"saves"});
  ASSERT_EQ(result.status, CLI_OK) << result.err;
  const lines shown = split_lines(result.out);
  ASSERT_EQ(shown.size(), 6u) << result.out;
  EXPECT_EQ(shown[0], saves + "  (Redguard key in prefix " + prefix + ")");
  EXPECT_EQ(shown[1].rfind("slot  file", 0), 0u);
  EXPECT_EQ(shown[2], "");
  EXPECT_EQ(shown[3], steam_saves + "  (Steam library " + home + "/.local/share/Steam)");
  EXPECT_EQ(shown[5].rfind("004   " + steam_saves + "SAVEGAME.004/SAVEGAME.SAV ", 0), 0u) << shown[5];
}

// A line end in a folder's or a launcher file's name is escaped like the
// other control characters: each folder stays one line and no line passes
// for a folder of its own.
TEST_F(EveryInstall, ALineEndInANameKeepsItOnItsLine) {
  // The folder is named "Red" plus a line end, with etc/SAVEGAME inside it. Printed raw, its
  // second half would stand on a line of its own and read /etc/SAVEGAME/.
  const std::string odd = home + "/.local/share/Steam/steamapps/common/Red\n/etc/SAVEGAME/";
  fs::create_directories(odd + "SAVEGAME.001");
  write_whole_file(odd + "SAVEGAME.001/SAVEGAME.SAV", read_whole_file(EXAMPLE_SAVEGAME));
  write_whole_file(home + "/.config/lutris/games/x\ny.yml", "game: [\n");
  const std::string shown_odd = home + "/.local/share/Steam/steamapps/common/Red\\x0a/etc/SAVEGAME/";

  cli_run where = run({"where"});
  EXPECT_EQ(where.status, CLI_OK) << where.err;
  // The odd folder comes before Redguard, which is name order: after the common "Red", a line end
  // has a lower value than "g".
  EXPECT_EQ(where.out, saves + "\n" + shown_odd + "\n" + steam_saves + "\n");

  cli_run verbose = run({"where", "--verbose"});
  const lines noted = split_lines(verbose.out);
  ASSERT_EQ(noted.size(), 5u) << verbose.out;
  EXPECT_EQ(noted[4].rfind("passed over: " + home + "/.config/lutris/games/x\\x0ay.yml: ", 0), 0u)
      << noted[4];

  cli_run listed = run({"saves"});
  const lines rows = split_lines(listed.out);
  ASSERT_EQ(rows.size(), 10u) << listed.out;
  EXPECT_EQ(rows[3].rfind(shown_odd + "  (Steam library ", 0), 0u) << rows[3];
  EXPECT_EQ(rows[5].rfind("001   " + shown_odd + "SAVEGAME.001/SAVEGAME.SAV ", 0), 0u) << rows[5];
}

// With no install at all, the reason of the original's key, as before; the
// JSON says the same for scripts.
TEST_F(GameCommandsTest, WhereInJsonWithoutAnInstallFails) {
  fs::remove_all(prefix);
  cli_run result = run({"where", "--json"});
  EXPECT_EQ(result.status, CLI_FAILED);
  // The report goes to standard output even on failure, so it has to parse there, while the same
  // reason goes to standard error behind the program's name.
  const nlohmann::json report = nlohmann::json::parse(result.out);
  EXPECT_TRUE(report["installs"].empty());
  EXPECT_EQ(report["problem"].get<std::string>().rfind("no Wine prefix " + prefix, 0), 0u);
  EXPECT_EQ(result.err.rfind("kestrel-cli: no Wine prefix " + prefix, 0), 0u) << result.err;
}

// With nothing found, where and saves both name in a few lines what was
// looked at and why it gave nothing, and how to name the folder; a
// registry too large to read is named, not passed over in silence.
TEST_F(GameCommandsTest, NothingFoundSaysWhatWasLookedAt) {
  fs::remove_all(saves);
  fs::create_directories(home + "/.local/share/Steam/steamapps/common/Other");
  const std::string steam = "kestrel-cli: Steam: 0 files read, naming 1 prefix or game folder, none with the "
                            "game's key or a SAVEGAME folder holding a savegame";
  const std::string name_it = "kestrel-cli: name the savegame folder with KESTREL_SAVEGAME_DIR=FOLDER, or with "
                              "Add Folder... in the editor's Open Savegame";
  for (const char* command : {"where", "saves"}) {
    cli_run result = run({command});
    EXPECT_EQ(result.status, CLI_FAILED) << command;
    EXPECT_EQ(split_lines(result.err),
              (lines{"kestrel-cli: the savegame folder C:\\Games\\Redguard\\savegame\\ does not exist (" + prefix +
                         "/drive_c/Games/Redguard/savegame/)",
                     steam, name_it}))
        << command;
  }

  // Larger than any registry Wine writes, all but its start a hole.
  fs::resize_file(prefix + "/system.reg", (64u << 20) + 1);
  cli_run huge = run({"where", "--json"});
  EXPECT_EQ(huge.status, CLI_FAILED);
  EXPECT_EQ(split_lines(huge.err),
            (lines{"kestrel-cli: the original's key was not read: " + prefix + "/system.reg was passed over (below)",
                   steam,
                   "kestrel-cli: passed over: " + prefix + "/system.reg: holds 67108865 bytes, more than the "
                   "67108864 that are read",
                   name_it}));
  const nlohmann::json report = nlohmann::json::parse(huge.out);
  EXPECT_EQ(report["passed_over"][0]["file"], prefix + "/system.reg");
  EXPECT_EQ(report["report"].size(), 4u);
  EXPECT_EQ(report["launchers"][0], (nlohmann::json{{"launcher", "Steam"}, {"files_read", 0}, {"places", 1}}));
}

// ---- saves -----------------------------------------------------------------

TEST_F(GameCommandsTest, SavesListsEachSlotAndWhyAFileDoesNotLoad) {
  // Slot 2 is written before slot 0, and slot 0 uses lower-case names. The listing is expected in
  // slot order and with each name as it is spelled on disk.
  const std::string good = save("SAVEGAME.002/SAVEGAME.SAV", read_whole_file(EXAMPLE_SAVEGAME));
  const std::string bad = save("savegame.000/savegame.sav", "not a savegame");
  cli_run result = run({"saves"});
  ASSERT_EQ(result.status, CLI_OK) << result.err;
  const lines shown = split_lines(result.out);
  ASSERT_EQ(shown.size(), 4u) << result.out;
  EXPECT_EQ(shown[0], saves + "  (Redguard key in prefix " + prefix + ")");
  const std::string &header = shown[1], &first = shown[2], &second = shown[3];
  EXPECT_EQ(header.rfind("slot  file", 0), 0u) << header;
  EXPECT_EQ(first.rfind("000   " + bad + " ", 0), 0u) << first;
  // "not a savegame" is 14 bytes long. The spaces around the number keep digits inside the path
  // from matching.
  EXPECT_NE(first.find(" 14  "), std::string::npos) << first;
  EXPECT_NE(first.find("  File is not a Redguard savegame format!"), std::string::npos) << first;
  EXPECT_EQ(second.rfind("002   " + good + " ", 0), 0u) << second;
  EXPECT_NE(second.find(" " + std::to_string(fs::file_size(good)) + "  "), std::string::npos);
  EXPECT_EQ(second.find("!"), std::string::npos) << "a file that loads has no message";
}

// A save that cannot be read is listed with the system's reason, as the
// other commands give it.
TEST_F(GameCommandsTest, SavesNamesWhyAFileCannotBeRead) {
  const std::string unreadable = save("SAVEGAME.001/SAVEGAME.SAV", read_whole_file(EXAMPLE_SAVEGAME));
  fs::permissions(unreadable, fs::perms::none);
  const std::string listing = root + "/listing";
  write_whole_file(listing, "");
  // Read and write for everyone: the child may run as another user and has to write into this
  // file, which the parent has already made for it.
  fs::permissions(listing, fs::perms::all & ~(fs::perms::owner_exec | fs::perms::group_exec |
                                               fs::perms::others_exec));
  // The superuser reads any file: the listing is taken as nobody.
  const int status = in_child([&] {
    // The group is changed first, because after setuid has given up the superuser's rights setgid
    // would be refused. When the tests run as an ordinary user, neither call is made. The codes
    // 12, 13 and 14 tell which step in the child failed.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 12;
    cli_run result = run({"saves"});
    // The child has its own memory, so its output reaches the parent through this file and only
    // the status is returned directly.
    std::FILE* out = std::fopen(listing.c_str(), "w");
    if (out == nullptr) return 13;
    std::fputs(result.out.c_str(), out);
    // Buffered text may be written only on closing, so a failed write can first show here.
    return std::fclose(out) == 0 ? result.status : 14;
  });
  // Access is given back before the assertions, since a failed ASSERT leaves the test at once.
  fs::permissions(unreadable, fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_EQ(status, CLI_OK);
  const lines shown = split_lines(read_whole_file(listing));
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[2].rfind("001   " + unreadable + " ", 0), 0u) << shown[2];
  EXPECT_NE(shown[2].find("  Failed to open file! (Permission denied)"), std::string::npos)
      << shown[2];
}

// A missing folder is an error, unlike an empty one, which is listed with its column titles and no
// rows.
TEST_F(GameCommandsTest, SavesWithoutTheFolderFails) {
  fs::remove_all(saves);
  cli_run result = run({"saves"});
  EXPECT_EQ(result.status, CLI_FAILED);
  EXPECT_NE(result.err.find("does not exist"), std::string::npos) << result.err;
}

// A folder name with an escape sequence in it: shown with its control
// characters as escapes by where too; --json gives it whole.
TEST_F(GameCommandsTest, ControlsInTheFolderAreShownEscaped) {
  // The hex escape ends at "[", which is no hex digit, so the name holds the single byte 0x1b
  // followed by the plain characters [31m.
  const std::string folder = prefix + "/drive_c/Games/Red\x1b[31m/SAVEGAME/";
  const std::string game = folder + "SAVEGAME.001/SAVEGAME.SAV";
  fs::create_directories(folder + "SAVEGAME.001");
  write_whole_file(game, "not a savegame");
  installed("\"C:\\\\Games\\\\Red\x1b[31m\"");

  cli_run where = run({"where"});
  EXPECT_EQ(where.status, CLI_OK) << where.err;
  // The doubled backslash stands for the four visible characters \x1b. Only the control byte is
  // rewritten; [31m is printed unchanged.
  EXPECT_EQ(where.out, prefix + "/drive_c/Games/Red\\x1b[31m/SAVEGAME/\n");
  cli_run json = run({"where", "--json"});
  EXPECT_EQ(nlohmann::json::parse(json.out)["installs"][0]["savegame_folder"], folder);

  // From here on, this local result hides the fixture's folder string of the same name.
  cli_run saves = run({"saves"});
  EXPECT_EQ(saves.status, CLI_OK) << saves.err;
  const lines shown = split_lines(saves.out);
  ASSERT_EQ(shown.size(), 3u) << saves.out;
  EXPECT_EQ(shown[0].rfind(prefix + "/drive_c/Games/Red\\x1b[31m/SAVEGAME/  (", 0), 0u)
      << shown[0];
  EXPECT_EQ(shown[2].rfind("001   " + prefix + "/drive_c/Games/Red\\x1b[31m/SAVEGAME/", 0), 0u)
      << shown[2];
  EXPECT_EQ(saves.out.find('\x1b'), std::string::npos);

  // With the folder gone, the name comes out in an error message as a Windows path, and the same
  // escaping is expected there.
  fs::remove_all(folder);
  cli_run missing = run({"where"});
  EXPECT_EQ(missing.status, CLI_FAILED);
  EXPECT_NE(missing.err.find("C:\\Games\\Red\\x1b[31m\\savegame\\ does not exist"),
            std::string::npos)
      << missing.err;
  EXPECT_EQ(missing.err.find('\x1b'), std::string::npos);

  // register prints a path too, so the data folder gets a control byte as well. The local text
  // hides the fixture's member, and the inner ScopedEnv replaces the value that member set.
  const std::string data = root + "/data\x1b[31m";
  ScopedEnv data_home("XDG_DATA_HOME", data.c_str());
  const std::string editor = root + "/kestrel";
  write_whole_file(editor, "#!/bin/sh\n");
  fs::permissions(editor, fs::perms::owner_all);
  cli_run registered = run({"register", editor});
  EXPECT_EQ(registered.status, CLI_OK) << registered.err;
  EXPECT_NE(registered.out.find(root + "/data\\x1b[31m/applications/kestrel.desktop"),
            std::string::npos)
      << registered.out;
  EXPECT_EQ(registered.out.find('\x1b'), std::string::npos);
}

// ---- register and unregister -----------------------------------------------

TEST_F(GameCommandsTest, RegisterThenUnregister) {
  const std::string editor = root + "/bin/kestrel";
  fs::create_directories(root + "/bin");
  write_whole_file(editor, "#!/bin/sh\n");
  fs::permissions(editor, fs::perms::owner_all);
  const std::string entry = root + "/data/applications/kestrel.desktop";

  // The first call writes the entry and the second recognises it. unregister is likewise repeated
  // at the end and then reports that nothing was registered.
  cli_run first = run({"register", editor});
  EXPECT_EQ(first.status, CLI_OK) << first.err;
  EXPECT_EQ(first.out.rfind("registered: ", 0), 0u) << first.out;
  // The path is quoted, as a desktop entry needs for names with spaces, and %f is the place where
  // the desktop puts the one file to open.
  EXPECT_NE(read_whole_file(entry).find("Exec=\"" + editor + "\" %f"), std::string::npos);
  EXPECT_EQ(run({"register", editor}).out.rfind("already registered: ", 0), 0u);

  cli_run gone = run({"unregister"});
  EXPECT_EQ(gone.status, CLI_OK) << gone.err;
  EXPECT_EQ(gone.out, "unregistered\n");
  EXPECT_FALSE(fs::exists(entry));
  EXPECT_EQ(run({"unregister"}).out, "not registered\n");
}

TEST_F(GameCommandsTest, RegisterWithoutAnEditorTakesTheOneBesideTheProgram) {
  // A copy of the program with an editor beside it, as when installed.
  fs::create_directories(root + "/bin");
  // Uses the real executable and not run(), because the default editor is looked for in the folder
  // the program itself lies in.
  fs::copy_file(KESTREL_CLI_PROGRAM, root + "/bin/kestrel-cli");
  write_whole_file(root + "/bin/kestrel", "#!/bin/sh\n");
  fs::permissions(root + "/bin/kestrel", fs::perms::owner_all);
  const std::string environment = "XDG_DATA_HOME=" + shell_word(root + "/data");

  program_run alone = run_program(root + "/bin/kestrel-cli", "register", environment);
  EXPECT_EQ(alone.exit_status, CLI_OK) << alone.err;
  EXPECT_NE(read_whole_file(root + "/data/applications/kestrel.desktop")
                .find("Exec=\"" + root + "/bin/kestrel\" %f"),
            std::string::npos);

  // With no editor beside the program there is no default left, and the message shows the form
  // that names one.
  fs::remove(root + "/bin/kestrel");
  program_run missing = run_program(root + "/bin/kestrel-cli", "register", environment);
  EXPECT_EQ(missing.exit_status, CLI_FAILED);
  EXPECT_NE(missing.err.find("kestrel-cli register EDITOR"), std::string::npos) << missing.err;
}

TEST_F(GameCommandsTest, RegisterRefusesAnEditorThatCannotRun) {
  // Written without the execute permission that the other tests add to their editor files. The
  // refusal has to come before any desktop entry is written.
  write_whole_file(root + "/not-a-program", "text");
  cli_run result = run({"register", root + "/not-a-program"});
  EXPECT_EQ(result.status, CLI_FAILED);
  EXPECT_NE(result.err.find("not a program that can be run"), std::string::npos) << result.err;
  EXPECT_FALSE(fs::exists(root + "/data/applications/kestrel.desktop"));
}

// ---- Arguments -------------------------------------------------------------

TEST(GameCommandArguments, ExtraArgumentsAreUsageErrors) {
  // Besides surplus words, this covers an option the command does not take (saves --verbose), an
  // option given twice, and a surplus word after a valid option.
  const std::vector<std::vector<std::string>> cases = {
      {"where", "x"}, {"saves", "x"}, {"unregister", "x"}, {"register", "a", "b"},
      {"saves", "--verbose"}, {"where", "--json", "--json"}, {"where", "--verbose", "x"}};
  for (const auto& arguments : cases) {
    cli_run result = run(arguments);
    EXPECT_EQ(result.status, CLI_USAGE) << arguments[0];
    EXPECT_NE(result.err.find("Usage:"), std::string::npos) << arguments[0];
  }
}

TEST(GameCommandArguments, HelpNamesTheCommands) {
  cli_run result = run({"--help"});
  // Help goes to standard output, while the usage text after a wrong call goes to standard error.
  // The brackets mark EDITOR as optional.
  for (const char* command : {"where", "saves", "register [EDITOR]", "unregister"})
    EXPECT_NE(result.out.find(command), std::string::npos) << command;
}

}  // namespace

// ---- backup-all ------------------------------------------------------------

// Every slot of every install gets a backup, but one whose newest backup
// holds its bytes already; a slot that changed, even by bytes added at its
// end, gets one again.
TEST_F(EveryInstall, BackupAllBacksUpEverySlotThatChanged) {
  const std::string first = save("SAVEGAME.001/SAVEGAME.SAV", read_whole_file(EXAMPLE_SAVEGAME));
  const std::string second = steam_saves + "SAVEGAME.004/SAVEGAME.SAV";
  cli_run made = run({"backup-all"});
  ASSERT_EQ(made.status, CLI_OK) << made.err;
  EXPECT_EQ(made.out, "backed up: " + first + "\nbacked up: " + second + "\n");
  ASSERT_EQ(list_backups(first).size(), 1u);
  EXPECT_TRUE(list_backups(first)[0].first);
  EXPECT_EQ(read_whole_file(list_backups(second)[0].path), read_whole_file(second));

  write_whole_file(first, read_whole_file(first) + "more");
  cli_run again = run({"backup-all"});
  ASSERT_EQ(again.status, CLI_OK) << again.err;
  EXPECT_EQ(again.out, "backed up: " + first + "\nunchanged since its newest backup: " + second + "\n");
  EXPECT_EQ(list_backups(first).size(), 2u);
  EXPECT_EQ(list_backups(second).size(), 1u);

  // A slot whose backup cannot be made is named with the reason; the others
  // are still backed up.
  write_whole_file(first, read_whole_file(EXAMPLE_SAVEGAME));
  write_whole_file(second, "changed");
  fs::remove_all(backup_folder(second));
  write_whole_file(backup_folder(second), "a file where the folder should be");
  cli_run failed = run({"backup-all"});
  EXPECT_EQ(failed.status, CLI_FAILED);
  EXPECT_EQ(failed.out, "backed up: " + first + "\n");
  EXPECT_EQ(failed.err.rfind("kestrel-cli: " + second + ": Cannot make a backup in " + backup_folder(second), 0), 0u)
      << failed.err;
  EXPECT_EQ(run({"backup-all", "x"}).status, CLI_USAGE);
}
