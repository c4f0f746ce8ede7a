#include "kestrel/shell_registration.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <iterator>
#include <ostream>
#include <utility>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/case_name.h"
#include "tests/support/checker_program.h"
#include "tests/support/desktop_entry_reader.h"
#include "tests/support/run_program.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// A data folder of its own ($XDG_DATA_HOME) for each test.
class ShellRegistrationTest : public testing::Test {
 protected:
  // Must stay the first member: the paths below are built from it in declaration order, and they
  // are destroyed before it.
  TempDir temp;
  const std::string data = temp.file("data");
  ScopedEnv data_home{"XDG_DATA_HOME", data.c_str()};
  const std::string editor = temp.file("bin/kestrel");
  // The two paths are spelled out here, not asked of the code under test, so that a file written
  // elsewhere is noticed.
  const std::string package = data + "/mime/packages/kestrel.xml";
  const std::string entry = data + "/applications/kestrel.desktop";

  void SetUp() override {
    fs::create_directories(temp.file("bin"));
    write_whole_file(editor, "#!/bin/sh\n");
    // The execute bit matters where the editor is looked up by its bare name on PATH.
    fs::permissions(editor, fs::perms::owner_all);
  }

  // The content type that gio, a reader of shared-mime-info, gives file
  // with our data folder and the system's.
  std::string content_type(const std::string& file) {
    // The system's types come from /usr/share alone, whatever the caller's XDG_DATA_DIRS says, and
    // GIO_USE_VFS=local keeps gio on its built-in file access, without the desktop's gvfs service.
    program_run run = run_program(GIO_PROGRAM, "info -a standard::content-type " + shell_word(file),
                                  "XDG_DATA_HOME=" + shell_word(data) +
                                      " XDG_DATA_DIRS=/usr/share GIO_USE_VFS=local");
    const std::string key = "standard::content-type: ";
    std::size_t at = run.out.find(key);
    // A failure comes back as text that equals no content type, so a failed comparison prints
    // gio's own message.
    if (run.exit_status != 0 || at == std::string::npos) return "gio failed: " + run.err;
    std::size_t start = at + key.size();
    // The value runs from behind the key to the end of its line. Without a newline find gives
    // npos, the count stays huge and substr stops at the end of the output.
    return run.out.substr(start, run.out.find('\n', start) - start);
  }

  // A stand-in for an updater on $PATH that notes its process id and then
  // sleeps for a minute.
  std::string slow_updater(const char* name) {
    const std::string folder = temp.file("slow");
    fs::create_directories(folder);
    // With exec the sleep takes over the shell's process id, so the noted id is that of the
    // process that hangs. Without it, ending the shell could leave the sleep running unnoticed.
    write_whole_file(folder + "/" + name,
                     "#!/bin/sh\necho $$ > '" + temp.file(std::string(name) + ".pid") +
                         "'\nexec sleep 60\n");
    fs::permissions(folder + "/" + name, fs::perms::owner_all);
    return folder;
  }
};

// ---- The files -------------------------------------------------------------

// Editors at paths that a launcher would take apart unless Exec quotes them.
class EditorPath : public ShellRegistrationTest, public testing::WithParamInterface<const char*> {};

TEST_P(EditorPath, DesktopEntryIsValidAndStartsThatEditorWithTheFile) {
  // No file is made at this path: registering writes the entry for an editor that need not exist.
  const std::string path = temp.file(GetParam());
  shell_registration_result result = register_shell_type(path, run_mode::wait);
  ASSERT_TRUE(result.ok) << result.problem;
  if (checker_present(DESKTOP_FILE_VALIDATE, "desktop-file-validate")) {
    EXPECT_EQ(desktop_entry_errors(DESKTOP_FILE_VALIDATE, entry), "");
  }
  auto keys = entry_keys(entry);
  const std::string exec = keys["Exec"];
  // Stops the test before size() - 3 can wrap around: with two characters it would be a huge
  // position, and substr would throw.
  ASSERT_GE(exec.size(), 3u);
  EXPECT_EQ(exec.substr(exec.size() - 3), " %f");
  // Without the field code %f, which the launcher replaces by the file, the rest must split into
  // exactly one word, the unchanged path. A space left unquoted in "My Games/kestrel" would give
  // two.
  EXPECT_EQ(exec_words(exec.substr(0, exec.size() - 3)), std::vector<std::string>{path});
  EXPECT_EQ(keys["MimeType"], "application/x-kestrel-document;");
  EXPECT_EQ(keys["Icon"], "kestrel");
  EXPECT_EQ(keys["Type"], "Application");
}

// The paths bring in turn nothing special, a space, quotes with a dollar sign, a percent sign with
// backquotes and one backslash, and spaces at the start of a folder's name.
INSTANTIATE_TEST_SUITE_P(Paths, EditorPath,
                         testing::Values("kestrel", "My Games/kestrel", "Bob's \"tools\" $HOME/k",
                                         "100% `x` back\\slash/kestrel", "  leading/kestrel"));

// The same bytes lie under three names: one with the usual ending, one in capitals, and one
// without an ending, which can be recognized by its content alone.
TEST_F(ShellRegistrationTest, SavegamesAreKnownByNameAndByTheirFirstBytes) {
  if (!checker_present(GIO_PROGRAM, "gio")) return;
  const std::string sample = read_whole_file(EXAMPLE_SAVEGAME);
  for (const char* name : {"game.sav", "SAVEGAME.SAV", "copy-of-a-save"})
    write_whole_file(temp.file(name), sample);
  // Were the type known before registering, the matches further down would prove nothing about our
  // package.
  EXPECT_NE(content_type(temp.file("copy-of-a-save")), SAVEGAME_MIME_TYPE)
      << "the system already knows the type";

  shell_registration_result result = register_shell_type(editor, run_mode::wait);
  ASSERT_TRUE(result.ok) << result.problem;
  EXPECT_TRUE(result.changed);
  EXPECT_TRUE(fs::is_regular_file(data + "/mime/mime.cache")) << "update-mime-database ran";
  for (const char* name : {"game.sav", "SAVEGAME.SAV", "copy-of-a-save"})
    EXPECT_EQ(content_type(temp.file(name)), SAVEGAME_MIME_TYPE) << name;
  // update-mime-database splits the packages into one file for each type, so this text has gone
  // from our package through the updater.
  const std::string comment = read_whole_file(data + "/mime/application/x-kestrel-document.xml");
  EXPECT_NE(comment.find("<comment>Redguard Savegame</comment>"), std::string::npos) << comment;
}

// The system's statistics type claims *.sav at the same weight as ours, in
// the same database (as when both come with the system's packages, where
// its package is read first).
TEST_F(ShellRegistrationTest, ASavegameIsOursAndAnotherSavKeepsItsType) {
  if (!checker_present(GIO_PROGRAM, "gio")) return;
  const std::string shared = temp.file("shared");
  fs::create_directories(shared + "/mime/packages");
  write_whole_file(shared + "/mime/packages/kestrel.xml", savegame_mime_package());
  write_whole_file(shared + "/mime/packages/freedesktop.org.xml",
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                   "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                   "  <mime-type type=\"application/x-spss-sav\">\n"
                   "    <comment>SPSS data file</comment>\n"
                   "    <magic><match type=\"string\" offset=\"0\" value=\"$FL2\"/></magic>\n"
                   "    <glob pattern=\"*.sav\"/>\n"
                   "  </mime-type>\n"
                   "</mime-info>\n");
  ASSERT_EQ(run_program("update-mime-database", shell_word(shared + "/mime"), "").exit_status, 0);

  struct file_case {
    const char* start;  // the file's first bytes, then a savegame's rest
    const char* type;
  };
  const file_case cases[] = {
      {"SVGM", SAVEGAME_MIME_TYPE},
      {"svgm", SAVEGAME_MIME_TYPE},
      {"SvGm", SAVEGAME_MIME_TYPE},
      {"$FL2", "application/x-spss-sav"},
      {"SVGX", "application/x-spss-sav"},
      {"3VGM", "application/x-spss-sav"},
  };
  for (const file_case& c : cases) {
    const std::string file = temp.file(std::string("case-") + std::to_string(&c - cases) + ".sav");
    write_whole_file(file, std::string(c.start) + std::string(4, '\0') + "END ");
    program_run run = run_program(GIO_PROGRAM, "info -a standard::content-type " + shell_word(file),
                                  "XDG_DATA_HOME=" + shell_word(temp.file("none")) +
                                      " XDG_DATA_DIRS=" + shell_word(shared) + " GIO_USE_VFS=local");
    EXPECT_NE(run.out.find(std::string("standard::content-type: ") + c.type + "\n"), std::string::npos)
        << c.start << ": " << run.out << run.err;
  }
}

TEST_F(ShellRegistrationTest, ASecondRegistrationChangesNoFile) {
  ASSERT_TRUE(register_shell_type(editor, run_mode::wait).ok);
  // Write times are compared because a rewrite with the same content would leave no other trace.
  const auto package_time = fs::last_write_time(package);
  const auto entry_time = fs::last_write_time(entry);
  const auto cache_time = fs::last_write_time(data + "/mime/mime.cache");
  // File times advance in steps of some milliseconds; without the pause a rewrite could get the
  // very same time and pass for no change.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));

  shell_registration_result again = register_shell_type(editor, run_mode::wait);
  ASSERT_TRUE(again.ok) << again.problem;
  EXPECT_FALSE(again.changed);
  EXPECT_EQ(fs::last_write_time(package), package_time);
  EXPECT_EQ(fs::last_write_time(entry), entry_time);
  EXPECT_EQ(fs::last_write_time(data + "/mime/mime.cache"), cache_time);

  // Another editor changes the desktop entry alone.
  shell_registration_result moved = register_shell_type(temp.file("elsewhere"), run_mode::wait);
  EXPECT_TRUE(moved.changed);
  // The package does not depend on the editor's path, so a moved editor leaves it as it is.
  EXPECT_EQ(fs::last_write_time(package), package_time);
  EXPECT_NE(read_whole_file(entry).find("elsewhere"), std::string::npos);
}

TEST_F(ShellRegistrationTest, UnregisterRemovesOnlyOurFiles) {
  ASSERT_TRUE(register_shell_type(editor, run_mode::wait).ok);
  write_whole_file(data + "/applications/other.desktop", "[Desktop Entry]\n");
  write_whole_file(data + "/mime/packages/other.xml", "<mime-info/>\n");
  // The icons as the editor writes them at its start, beside another's.
  const std::vector<editor_icon_file> icons = shell_registration_paths().icons;
  // An empty list would let the loops over the icons pass without checking one.
  ASSERT_EQ(icons.size(), std::size(EDITOR_ICON_SIZES));
  for (const editor_icon_file& icon : icons) {
    const std::string pixels = std::to_string(icon.size);
    // A size of 48, for instance, belongs in data/icons/hicolor/48x48/apps/kestrel.png.
    EXPECT_EQ(icon.path, data + "/icons/hicolor/" + pixels + "x" + pixels + "/apps/kestrel.png");
    fs::create_directories(fs::path(icon.path).parent_path());
    write_whole_file(icon.path, "picture");
  }
  const std::string other_icon = data + "/icons/hicolor/48x48/apps/other.png";
  write_whole_file(other_icon, "picture");
  write_whole_file(temp.file("game.sav"), read_whole_file(EXAMPLE_SAVEGAME));
  const bool gio = checker_present(GIO_PROGRAM, "gio");
  if (gio) {
    // The type has to be known now, or its absence after unregistering would say nothing.
    ASSERT_EQ(content_type(temp.file("game.sav")), SAVEGAME_MIME_TYPE);
  }

  shell_registration_result result = unregister_shell_type(run_mode::wait);
  ASSERT_TRUE(result.ok) << result.problem;
  EXPECT_TRUE(result.changed);
  EXPECT_FALSE(fs::exists(package));
  EXPECT_FALSE(fs::exists(entry));
  EXPECT_TRUE(fs::exists(data + "/applications/other.desktop"));
  EXPECT_TRUE(fs::exists(data + "/mime/packages/other.xml"));
  for (const editor_icon_file& icon : icons) EXPECT_FALSE(fs::exists(icon.path)) << icon.path;
  // Icon folders are shared with other programs, so removal has to take single files and not the
  // folder around them.
  EXPECT_TRUE(fs::exists(other_icon));
  if (gio) {
    EXPECT_NE(content_type(temp.file("game.sav")), SAVEGAME_MIME_TYPE) << "the cache was refreshed";
  }

  // With nothing left to remove the call still succeeds, but reports no change.
  shell_registration_result again = unregister_shell_type(run_mode::wait);
  EXPECT_TRUE(again.ok);
  EXPECT_FALSE(again.changed);
}

// ---- The system's registration ---------------------------------------------

// A system data folder as a package fills it: which editor its desktop entry
// starts decides whether the editor's start leaves the user's folder alone.
struct system_case {
  const char* name;
  const char* exec;  // the entry's Exec value; {editor}, {link}, {other} stand for paths
  bool package;      // the savegame type's package beside it
  bool on_path;      // the editor's folder is on $PATH
  // Whether the system folder is the expected answer; otherwise it is the empty string.
  bool found;
};

// GoogleTest finds this function through the type's namespace and shows the case by its name
// instead of its raw bytes.
void PrintTo(const system_case& c, std::ostream* out) { *out << c.name; }

class SystemRegistration : public ShellRegistrationTest,
                           public testing::WithParamInterface<system_case> {};

TEST_P(SystemRegistration, NamesTheFolderOnlyWhereItsEntryStartsThisEditor) {
  const system_case& c = GetParam();
  const std::string system = temp.file("system");
  fs::create_directories(temp.file("link"));
  // link/bin/kestrel and bin/kestrel are one file under two paths, so comparing the paths as text
  // would not recognize the editor.
  fs::create_directory_symlink(temp.file("bin"), temp.file("link/bin"));
  fs::create_directories(temp.file("other"));
  // Same file name, content and permissions as the editor: just the place tells the two apart.
  write_whole_file(temp.file("other/kestrel"), "#!/bin/sh\n");
  fs::permissions(temp.file("other/kestrel"), fs::perms::owner_all);

  std::string exec = c.exec;
  for (const auto& [mark, path] : {std::pair<std::string, std::string>{"{editor}", editor},
                                   {"{link}", temp.file("link/bin/kestrel")},
                                   {"{other}", temp.file("other/kestrel")}}) {
    // Replaces the mark until none is left, so "{link} %f" becomes the linked path followed by %f.
    // The loop ends because the paths do not contain the marks.
    for (std::size_t at; (at = exec.find(mark)) != std::string::npos;) exec.replace(at, mark.size(), path);
  }
  fs::create_directories(system + "/applications");
  write_whole_file(system + "/applications/kestrel.desktop",
                   "[Desktop Entry]\nType=Application\nName=Kestrel\nExec=" + exec + "\n");
  if (c.package) {
    fs::create_directories(system + "/mime/packages");
    write_whole_file(system + "/mime/packages/kestrel.xml", savegame_mime_package());
  }
  // The first folder holds nothing of the editor; a relative one never counts.
  fs::create_directories(temp.file("empty"));
  // The slash at the end belongs to the test: the expected answer is the folder without it.
  const std::string folders = "relative/share:" + temp.file("empty") + ":" + system + "/";
  ScopedEnv data_dirs("XDG_DATA_DIRS", folders.c_str());
  // Both folders hold a program called kestrel, so the bare name in Exec is found either way, but
  // leads to this editor just when on_path is set.
  ScopedEnv path("PATH", c.on_path ? temp.file("bin").c_str() : temp.file("other").c_str());

  EXPECT_EQ(system_registration_folder(editor), c.found ? system : "") << exec;
}

// The refused cases each lack one thing: the entry starts another program, the type's package is
// absent, or Exec is empty although the rest fits.
INSTANTIATE_TEST_SUITE_P(
    Entries, SystemRegistration,
    testing::Values(
        system_case{"ByItsPath", "\"{editor}\" %f", true, false, true},
        system_case{"ByNameOnThePath", "kestrel %f", true, true, true},
        system_case{"ByQuotedNameOnThePath", "\"kestrel\" %f", true, true, true},
        system_case{"ThroughALinkedFolder", "{link} %f", true, false, true},
        system_case{"AnotherEditorOfTheSameName", "{other} %f", true, false, false},
        system_case{"ANameThePathGivesToAnother", "kestrel %f", true, false, false},
        system_case{"WithoutTheSavegameType", "\"{editor}\" %f", false, false, false},
        system_case{"WithoutAProgram", "", true, true, false}),
    case_name());

// ---- Failures --------------------------------------------------------------

TEST_F(ShellRegistrationTest, AFileThatCannotBeWrittenIsNamed) {
  // A folder in the way stops the write even for root, whom a read-only file would not stop.
  fs::create_directories(entry);  // a folder in the entry's place
  shell_registration_result result = register_shell_type(temp.file("other"), run_mode::wait);
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.problem.find(entry), std::string::npos) << result.problem;
  EXPECT_TRUE(fs::is_directory(entry));

  // A data folder that is a file: nothing can be made below it.
  ScopedEnv file_data("XDG_DATA_HOME", editor.c_str());
  // XDG_DATA_HOME now names the editor's script, a regular file, so making a folder below it
  // fails.
  result = register_shell_type(editor, run_mode::wait);
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.problem.find("cannot create the folder"), std::string::npos) << result.problem;
}

TEST_F(ShellRegistrationTest, NoDataFolderWithoutHome) {
  ScopedEnv no_data("XDG_DATA_HOME", nullptr);
  // HOME has to go as well, since the data folder defaults to .local/share below it.
  ScopedEnv no_home("HOME", nullptr);
  // Even in the background mode this failure is in the returned result.
  shell_registration_result result = register_shell_type(editor, run_mode::background);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.problem, "no data folder: neither XDG_DATA_HOME nor HOME is set");
}

TEST_F(ShellRegistrationTest, NoEntryForAnEditorWithoutAPath) {
  shell_registration_result result = register_shell_type("", run_mode::wait);
  EXPECT_FALSE(result.ok);
  EXPECT_FALSE(fs::exists(entry));
  // The refusal leaves no half registration: the type's package is not written either.
  EXPECT_FALSE(fs::exists(package));
}

// ---- The cache updaters ----------------------------------------------------

bool process_alive(const std::string& pid_file) {
  const std::string pid = read_whole_file(pid_file);
  // Signal 0 delivers nothing and just asks whether the process exists. An ended child that nobody
  // has waited for still exists in this sense, so false also means that it was reaped. The file
  // can be empty for a moment, between the shell's opening it and echo's writing, and std::stoi
  // would throw on that.
  return !pid.empty() && ::kill(std::stoi(pid), 0) == 0;
}

// Polls for up to 20 seconds until done() holds.
template <typename Condition>
bool eventually(Condition done) {
  for (int i = 0; i < 2000; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // One more look, for a condition that came true during the last sleep.
  return done();
}

TEST_F(ShellRegistrationTest, AnUpdaterThatHangsIsEndedAtTheTimeLimit) {
  const std::string slow = slow_updater("update-mime-database");
  ScopedEnv path("PATH", (slow + ":" + std::getenv("PATH")).c_str());
  const auto started = std::chrono::steady_clock::now();
  // The last argument is the time limit in seconds, here far below the script's 60.
  shell_registration_result result = register_shell_type(editor, run_mode::wait, 1);
  const auto waited = std::chrono::steady_clock::now() - started;
  EXPECT_TRUE(result.ok) << "the updater's failure is ignored: " << result.problem;
  // Half a minute leaves room for a slow machine and still lies well under the full sleep.
  EXPECT_LT(waited, std::chrono::seconds(30)) << "not the updater's 60 seconds";
  EXPECT_FALSE(process_alive(temp.file("update-mime-database.pid")));
  EXPECT_TRUE(fs::exists(entry));
}

TEST_F(ShellRegistrationTest, InTheBackgroundNothingWaitsAndTheLimitStillHolds) {
  const std::string slow = slow_updater("update-mime-database");
  ScopedEnv path("PATH", (slow + ":" + std::getenv("PATH")).c_str());
  shell_registration_result result = register_shell_type(editor, run_mode::background, 2);
  ASSERT_TRUE(result.ok) << result.problem;
  const std::string pid_file = temp.file("update-mime-database.pid");
  // Returned while the updater still runs, and the updater ends at its limit.
  ASSERT_TRUE(eventually([&] { return process_alive(pid_file); }));
  // The order of the two waits matters: before the id is written the process also counts as not
  // alive, so this check alone could pass at once. Its 20 seconds are shorter than the script's
  // sleep, so the end seen here comes from the limit.
  EXPECT_TRUE(eventually([&] { return !process_alive(pid_file); }));
}

}  // namespace
