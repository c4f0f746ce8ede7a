#include "setup/engine/uninstall.h"
#include "setup/engine/setup_log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "platform/utf8_path.h"
#include "tests/support/case_name.h"
#include "tests/support/folder_tree.h"
#include "tests/support/symbolic_links.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

using texts = std::vector<std::string>;

// A folder tree and a log of it, written with "@" for the test's folder:
// "d apps", "f apps/x=content", "l apps/y->target" build the tree, and
// "MkDir=@/apps" or "MkFile=@/apps/x" are the log's entries.
struct removal_case {
  const char* name;
  texts before;
  texts log;
  folder_tree after;
  int status;
  std::string fail_on = "";                   // a path (with "@") whose removal the system refuses
  std::string log_file = "@/Star Chart.log";  // where the log was read
  std::string windows = "@/windows";          // the Windows folder
  // Files the running uninstaller holds (the system refuses them until it
  // has ended), and what is then left to go after the run.
  texts held = {};
  texts after_run = {};
  // The system takes the held files for removal but they stand until they
  // are closed (Windows, for a file opened to be shared with a removal).
  bool held_removed_later = false;
};

void PrintTo(const removal_case& c, std::ostream* out) { *out << c.name; }

// A test's folder, its tree and the log of it, for a table of Case.
template <class Case>
class LogFolderTest : public testing::TestWithParam<Case> {
 protected:
  TempDir temp;
  // Taken when the fixture is constructed, which is before SetUp() changes the current folder.
  fs::path saved_folder = fs::current_path();

  // The test's folder is the current one, where a relative entry would land.
  void SetUp() override { fs::current_path(temp.path()); }
  // Runs before the members are destroyed, so the process has left the temporary folder by the
  // time temp ends.
  void TearDown() override { fs::current_path(saved_folder); }

  // "@" stands for the test's folder, "<uninstaller>" for the uninstaller's
  // name on this system.
  std::string placed(std::string text) const {
    for (std::size_t at; (at = text.find('@')) != std::string::npos;)
      text.replace(at, 1, temp.path().string());
    const std::string uninstaller = "<uninstaller>";
    for (std::size_t at; (at = text.find(uninstaller)) != std::string::npos;)
      text.replace(at, uninstaller.size(), UNINSTALLER);
    return text;
  }

  // Creates the items in the order given. A row lists a folder before what lies in it; "d
  // apps/Star Chart/data" makes all three levels at once.
  void build(const texts& items) {
    for (const std::string& item : items) {
      // Drops the kind letter and the blank after it. Expanding the whole rest also replaces "@"
      // in link targets and in file contents, which the logs written by log_text() rely on.
      const std::string rest = placed(item.substr(2));
      // For "f apps/x=content" the rest is "apps/x=content", equals is 6, the path is "apps/x" and
      // the content starts at 7. A "d" item has no arrow, so arrow is npos and substr takes the
      // whole rest. Only "f" items are cut at "=", so a folder name or link target may contain
      // one.
      const std::size_t equals = rest.find('='), arrow = rest.find("->");
      const fs::path at = temp.path() / rest.substr(0, item[0] == 'f' ? equals : arrow);
      if (item[0] == 'd') fs::create_directories(at);
      if (item[0] == 'f') write_whole_file(at.string(), rest.substr(equals + 1));
      if (item[0] == 'l') fs::create_symlink(rest.substr(arrow + 2), at);
    }
  }

  // Builds the log directly, without the parser, so a row can hold entries in any form and a
  // failure here points at the removal and not at the reading.
  uninstall_log log_of(const texts& lines) const {
    uninstall_log log;
    log.title = "Star Chart";
    log.email = "none";
    for (const std::string& line : lines) {
      const std::size_t equals = line.find('=');
      // "MkDir=@/apps" becomes a folder entry with the expanded path; a line with a different key
      // becomes a file entry. A path without "@", as in "MkFile=keep.txt", stays relative on
      // purpose, and a final "/" is kept as the row wrote it.
      log.entries.push_back({line.substr(0, equals) == "MkDir", placed(line.substr(equals + 1))});
    }
    return log;
  }

  // Removes as the system does, but refuses the path fail_on (with "@"),
  // however its separators are written.
  entry_remover remover_failing_on(const std::string& fail_on, const texts& held = {},
                                   bool held_removed_later = false) const {
    std::vector<fs::path> refused = {placed(fail_on)}, pending;
    for (const std::string& path : held) (held_removed_later ? pending : refused).push_back(placed(path));
    return [refused, pending](const std::string& base, const std::vector<std::string>& names, bool folder) {
      std::string path = base == "/" ? "" : base;
      for (const std::string& name : names) path += "/" + name;
      if (std::find(refused.begin(), refused.end(), fs::path(path)) != refused.end())
        return removal{removal_result::failed, EACCES};
      if (std::find(pending.begin(), pending.end(), fs::path(path)) != pending.end())
        return removal{removal_result::removed, 0};
      return remove_entry(base, names, folder);
    };
  }
};

using UninstallTest = LogFolderTest<removal_case>;

TEST_P(UninstallTest, RemovesWhatTheLogListsAndNothingElse) {
  const removal_case& c = GetParam();
  for (const std::string& item : c.before)
    if (item[0] == 'l') SKIP_WITHOUT_SYMBOLIC_LINKS();
  build(c.before);
  texts held;
  for (const std::string& path : c.held) held.push_back(placed(path));
  const uninstall_report report = uninstall(log_of(c.log), placed(c.log_file), placed(c.windows),
                                            remover_failing_on(c.fail_on, c.held, c.held_removed_later), held);

  folder_tree after;
  for (const std::string& item : c.after) after.insert(placed(item));
  EXPECT_EQ(tree_of(temp.path()), after);
  EXPECT_EQ(uninstall_exit_status(report), c.status);
  texts after_run, expected_after_run;
  for (const removal_afterwards& entry : leftovers_to_remove(report))
    after_run.push_back((entry.folder ? "d " : "f ") + fs::path(entry.path).lexically_normal().string());
  for (const std::string& item : c.after_run)
    expected_after_run.push_back(item.substr(0, 2) + fs::path(placed(item.substr(2))).lexically_normal().string());
  EXPECT_EQ(after_run, expected_after_run);
}

// The folder "system" is not in STAR_CHART_LOG though its file is, so it has to survive even when
// it ends up empty.
const texts STAR_CHART_TREE = {"d apps/Star Chart/data",
                               "f apps/Star Chart/uninstal.sh=#!",
                               "f apps/Star Chart/chart.txt=chart",
                               "f apps/Star Chart/data/stars.txt=stars",
                               "d system",
                               "f system/chartctl.dll=dll"};
// Folders come before their contents, as a setup creates them. Removal has to work from the
// contents outwards, or "apps" would still be full when its turn came and NormalInstall would not
// end with "d system" alone.
const texts STAR_CHART_LOG = {"MkDir=@/apps",
                              "MkDir=@/apps/Star Chart",
                              "MkFile=@/apps/Star Chart/uninstal.sh",
                              "MkFile=@/apps/Star Chart/chart.txt",
                              "MkDir=@/apps/Star Chart/data",
                              "MkFile=@/apps/Star Chart/data/stars.txt",
                              "MkFile=@/system/chartctl.dll"};

// The first line of a setup log: a file that begins with it is another
// install's log.
const std::string SETUP_LOG_HEADER =
    "; Setup log file for Star Chart.  Required for the uninstall.\n";

// Takes the list by value, so the shared constants stay as they are. The second list goes to the
// end, which matters for logs: the rows that put the UnInstal entries first do so by passing them
// as the first argument.
texts with(texts list, const texts& more) {
  list.insert(list.end(), more.begin(), more.end());
  return list;
}

// The setup log folder with the log and the uninstaller's copy, and the
// log's entries of them.
const texts LOG_FOLDER_TREE = {"d windows/UnInstal", "f windows/UnInstal/Star Chart.log=log",
                               "f windows/UnInstal/<uninstaller>=program"};
const texts LOG_FOLDER_LOG = {"MkDir=@/windows/UnInstal/", "MkFile=@/windows/UnInstal/Star Chart.log"};

INSTANTIATE_TEST_SUITE_P(
    Logs, UninstallTest,
    testing::Values(
        removal_case{"NormalInstall", STAR_CHART_TREE, STAR_CHART_LOG, {"d system"}, 0},
        removal_case{"EntriesAlreadyGone",
                     {"d apps/Star Chart", "f apps/Star Chart/chart.txt=chart", "d system"},
                     STAR_CHART_LOG,
                     {"d system"},
                     0},
        removal_case{"FolderWithAFileTheUserAdded",
                     with(STAR_CHART_TREE, {"f apps/Star Chart/data/my stars.txt=mine"}),
                     STAR_CHART_LOG,
                     {"d system", "d apps", "d apps/Star Chart", "d apps/Star Chart/data",
                      "f apps/Star Chart/data/my stars.txt=mine"},
                     1},
        removal_case{"EntryThatClimbsIsRefused",
                     with(STAR_CHART_TREE, {"f keep.txt=keep"}),
                     with(STAR_CHART_LOG, {"MkFile=@/apps/../keep.txt"}),
                     {"d system", "f keep.txt=keep"},
                     1},
        removal_case{"RelativeEntryIsRefused",
                     with(STAR_CHART_TREE, {"f keep.txt=keep", "d keep"}),
                     with(STAR_CHART_LOG, {"MkFile=keep.txt", "MkDir=keep"}),
                     {"d system", "f keep.txt=keep", "d keep"},
                     1},
        removal_case{"LoggedFolderNowALinkToAFolderOutside",
                     {"d apps", "d outside/data", "f outside/chart.txt=theirs",
                      "f outside/data/stars.txt=theirs", "l apps/Star Chart->@/outside", "d system",
                      "f system/chartctl.dll=dll"},
                     STAR_CHART_LOG,
                     {"d system", "d outside", "d outside/data", "f outside/chart.txt=theirs",
                      "f outside/data/stars.txt=theirs"},
                     0},
        removal_case{
            "FolderBelowALoggedOneNowALink",
            {"d apps", "d outside", "f outside/stars.txt=theirs", "l apps/data->@/outside"},
            {"MkDir=@/apps", "MkFile=@/apps/data/stars.txt"},
            {"d apps", "l apps/data->@/outside", "d outside", "f outside/stars.txt=theirs"},
            1},
        removal_case{"LoggedFileNowALink",
                     {"d apps", "d outside", "f outside/chart.txt=theirs",
                      "l apps/chart.txt->@/outside/chart.txt"},
                     {"MkDir=@/apps", "MkFile=@/apps/chart.txt"},
                     {"d outside", "f outside/chart.txt=theirs"},
                     0},
        removal_case{"LoggedFileNowAFolder",
                     {"d apps/chart.txt"},
                     {"MkDir=@/apps", "MkFile=@/apps/chart.txt"},
                     {"d apps", "d apps/chart.txt"},
                     1},
        removal_case{"RemovalTheSystemRefuses",
                     STAR_CHART_TREE,
                     STAR_CHART_LOG,
                     {"d system", "d apps", "d apps/Star Chart", "d apps/Star Chart/data",
                      "f apps/Star Chart/data/stars.txt=stars"},
                     1,
                     "@/apps/Star Chart/data/stars.txt"},
        // The log, and with it the uninstaller's copy and its folder, stays
        // for another run once the user has dealt with what stayed.
        removal_case{"PartialUninstallKeepsTheLog",
                     with(LOG_FOLDER_TREE, STAR_CHART_TREE),
                     with(LOG_FOLDER_LOG, STAR_CHART_LOG),
                     {"d windows", "d windows/UnInstal", "f windows/UnInstal/Star Chart.log=log",
                      "f windows/UnInstal/<uninstaller>=program", "d system", "d apps",
                      "d apps/Star Chart", "d apps/Star Chart/data",
                      "f apps/Star Chart/data/stars.txt=stars"},
                     1,
                     "@/apps/Star Chart/data/stars.txt",
                     "@/windows/UnInstal/Star Chart.log"},
        removal_case{"RefusedEntryKeepsTheLog",
                     {"d windows/UnInstal", "f windows/UnInstal/Star Chart.log=log",
                      "f windows/UnInstal/<uninstaller>=program", "f keep.txt=keep"},
                     {"MkDir=@/windows/UnInstal/", "MkFile=@/windows/UnInstal/Star Chart.log",
                      "MkFile=keep.txt"},
                     {"d windows", "d windows/UnInstal", "f windows/UnInstal/Star Chart.log=log",
                      "f windows/UnInstal/<uninstaller>=program", "f keep.txt=keep"},
                     1,
                     "",
                     "@/windows/UnInstal/Star Chart.log"},
        removal_case{"RootFolderEntryIsRefusedAndKeepsTheLog",
                     {"d windows/UnInstal", "f windows/UnInstal/Star Chart.log=log",
                      "f windows/UnInstal/<uninstaller>=program"},
                     {"MkDir=/", "MkDir=@/windows/UnInstal/",
                      "MkFile=@/windows/UnInstal/Star Chart.log"},
                     {"d windows", "d windows/UnInstal", "f windows/UnInstal/Star Chart.log=log",
                      "f windows/UnInstal/<uninstaller>=program"},
                     1,
                     "",
                     "@/windows/UnInstal/Star Chart.log"},
        removal_case{"LogThatCannotBeRemovedKeepsTheUninstaller",
                     {"d windows/UnInstal", "f windows/UnInstal/Star Chart.log=" + SETUP_LOG_HEADER,
                      "f windows/UnInstal/<uninstaller>=program"},
                     {"MkDir=@/windows/UnInstal/", "MkFile=@/windows/UnInstal/Star Chart.log"},
                     {"d windows", "d windows/UnInstal",
                      "f windows/UnInstal/Star Chart.log=" + SETUP_LOG_HEADER,
                      "f windows/UnInstal/<uninstaller>=program"},
                     1,
                     "@/windows/UnInstal/Star Chart.log",
                     "@/windows/UnInstal/Star Chart.log"},
        removal_case{"LastLogTakesTheUninstallerAndItsFolder",
                     {"d windows/UnInstal", "f windows/UnInstal/Star Chart.log=log",
                      "f windows/UnInstal/<uninstaller>=program"},
                     {"MkDir=@/windows/UnInstal/", "MkFile=@/windows/UnInstal/Star Chart.log"},
                     {"d windows"},
                     0,
                     "",
                     "@/windows/UnInstal/Star Chart.log"},
        removal_case{"LastLogInAFolderItDidNotCreate",
                     {"d windows/UnInstal", "f windows/UnInstal/Star Charta.log=log",
                      "f windows/UnInstal/<uninstaller>=program"},
                     {"MkFile=@/windows/UnInstal/Star Charta.log"},
                     {"d windows"},
                     0,
                     "",
                     "@/windows/UnInstal/Star Charta.log"},
        removal_case{
            "OtherLogKeepsTheUninstallerAndItsFolder",
            {"d windows/UnInstal", "f windows/UnInstal/Star Chart.log=log",
             "f windows/UnInstal/Star Charta.log=" + SETUP_LOG_HEADER,
             "f windows/UnInstal/<uninstaller>=program"},
            {"MkDir=@/windows/UnInstal/", "MkFile=@/windows/UnInstal/Star Chart.log"},
            {"d windows", "d windows/UnInstal",
             "f windows/UnInstal/Star Charta.log=" + SETUP_LOG_HEADER,
             "f windows/UnInstal/<uninstaller>=program"},
            0,
            "",
            "@/windows/UnInstal/Star Chart.log"},
        // Where the setup log folder could not be made, the log and the
        // uninstaller's copy lie in the Windows folder itself, beside other
        // programs' files.
        removal_case{"LastLogInTheWindowsFolderTakesTheUninstaller",
                     {"d windows", "f windows/Star Chart.log=log", "f windows/<uninstaller>=program",
                      "f windows/UnInstal=in the way", "f windows/player.log=another program's"},
                     {"MkFile=@/windows/Star Chart.log"},
                     {"d windows", "f windows/UnInstal=in the way",
                      "f windows/player.log=another program's"},
                     0,
                     "",
                     "@/windows/Star Chart.log"},
        removal_case{"OtherLogInTheWindowsFolderKeepsTheUninstaller",
                     {"d windows", "f windows/Star Chart.log=log", "f windows/<uninstaller>=program",
                      "f windows/Star Charta.log=" + SETUP_LOG_HEADER},
                     {"MkFile=@/windows/Star Chart.log"},
                     {"d windows", "f windows/<uninstaller>=program",
                      "f windows/Star Charta.log=" + SETUP_LOG_HEADER},
                     0,
                     "",
                     "@/windows/Star Chart.log"},
        // The running uninstaller's copy and the script that started it
        // are held until the run has ended: they, and the folders that hold
        // nothing else, go after it, and the uninstall counts as complete.
        removal_case{"HeldFilesGoAfterTheRun",
                     with(LOG_FOLDER_TREE, STAR_CHART_TREE),
                     with(LOG_FOLDER_LOG, STAR_CHART_LOG),
                     {"d windows", "d windows/UnInstal", "f windows/UnInstal/<uninstaller>=program",
                      "d apps", "d apps/Star Chart", "f apps/Star Chart/uninstal.sh=#!", "d system"},
                     0,
                     "",
                     "@/windows/UnInstal/Star Chart.log",
                     "@/windows",
                     {"@/apps/Star Chart/uninstal.sh", "@/windows/UnInstal/<uninstaller>"},
                     {"f @/apps/Star Chart/uninstal.sh", "f @/windows/UnInstal/<uninstaller>",
                      "d @/apps/Star Chart", "d @/apps", "d @/windows/UnInstal/"}},
        removal_case{"HeldScriptTakenButStillThere",
                     STAR_CHART_TREE,
                     STAR_CHART_LOG,
                     {"d apps", "d apps/Star Chart", "f apps/Star Chart/uninstal.sh=#!", "d system"},
                     0,
                     "",
                     "@/Star Chart.log",
                     "@/windows",
                     {"@/apps/Star Chart/uninstal.sh"},
                     {"d @/apps/Star Chart", "d @/apps"},
                     true},
        // A file the system refuses is a failure still: the log and the
        // uninstaller stay for another run, and a folder that holds the
        // refused file or the user's stays with them.
        removal_case{"HeldFilesBesideARefusedOne",
                     with(LOG_FOLDER_TREE, STAR_CHART_TREE),
                     with(LOG_FOLDER_LOG, STAR_CHART_LOG),
                     {"d windows", "d windows/UnInstal", "f windows/UnInstal/Star Chart.log=log",
                      "f windows/UnInstal/<uninstaller>=program", "d apps", "d apps/Star Chart",
                      "f apps/Star Chart/uninstal.sh=#!", "d apps/Star Chart/data",
                      "f apps/Star Chart/data/stars.txt=stars", "d system"},
                     1,
                     "@/apps/Star Chart/data/stars.txt",
                     "@/windows/UnInstal/Star Chart.log",
                     "@/windows",
                     {"@/apps/Star Chart/uninstal.sh", "@/windows/UnInstal/<uninstaller>"},
                     {"f @/apps/Star Chart/uninstal.sh"}},
        removal_case{"HeldScriptBesideTheUsersFile",
                     with(STAR_CHART_TREE, {"f apps/Star Chart/notes.txt=mine"}),
                     STAR_CHART_LOG,
                     {"d apps", "d apps/Star Chart", "f apps/Star Chart/uninstal.sh=#!",
                      "f apps/Star Chart/notes.txt=mine", "d system"},
                     1,
                     "",
                     "@/Star Chart.log",
                     "@/windows",
                     {"@/apps/Star Chart/uninstal.sh"},
                     {"f @/apps/Star Chart/uninstal.sh"}},
        removal_case{"LogElsewhereLeavesAFileNamedLikeTheUninstaller",
                     {"d elsewhere", "f elsewhere/Star Chart.log=log",
                      "f elsewhere/<uninstaller>=someone's"},
                     {"MkFile=@/elsewhere/Star Chart.log"},
                     {"d elsewhere", "f elsewhere/<uninstaller>=someone's"},
                     0,
                     "",
                     "@/elsewhere/Star Chart.log"}),
    case_name());

// Other setup logs beside the log being removed: those of the same
// application are installs that stay, named with the command that removes
// each; the others are no concern of this uninstall.
struct other_install_case {
  // As in removal_case, the fields are filled by position and paths are written with "@", in the
  // summary too.
  const char* name;
  texts other_logs;  // "f windows/UnInstal/<name>=<text>"
  std::string summary;
  int status;
  std::string fail_on = "";
};

void PrintTo(const other_install_case& c, std::ostream* out) { *out << c.name; }

using OtherInstallTest = LogFolderTest<other_install_case>;

// Writes a complete log for the given title, because here the title inside the file matters and
// not only its first line. For "Star Chart" that first line equals SETUP_LOG_HEADER. The "@" is
// expanded later by build(), and the file named in the entry is not created, as these logs are
// only looked at and not carried out.
std::string log_text(const std::string& title) {
  return "; Setup log file for " + title + ".  Required for the uninstall.\nAppTitle=" + title +
         "\nEMail=none\nMkFile=@/elsewhere/" + title + ".txt\n";
}

TEST_P(OtherInstallTest, SummaryNamesTheOtherInstallsOfTheApplication) {
  const other_install_case& c = GetParam();
  build(with({"d windows/UnInstal", "f windows/UnInstal/Star Chart.log=" + log_text("Star Chart"),
              "f windows/UnInstal/<uninstaller>=program", "d apps", "f apps/chart.txt=chart"},
             c.other_logs));
  const uninstall_log log =
      log_of({"MkDir=@/windows/UnInstal", "MkFile=@/windows/UnInstal/Star Chart.log",
              "MkDir=@/apps", "MkFile=@/apps/chart.txt"});
  const uninstall_report report = uninstall(log, placed("@/windows/UnInstal/Star Chart.log"),
                                            placed("@/windows"), remover_failing_on(c.fail_on));
  EXPECT_EQ(uninstall_exit_status(report), c.status);
  EXPECT_EQ(uninstall_summary(log, report), placed(c.summary));
}

// The command uses the uninstaller's copy, which is still there because another setup log remains
// beside it. Both paths are in single quotes, since a log name with a blank would otherwise reach
// the program as two words.
const std::string OTHER_INSTALL =
    "Another install of Star Chart has its own setup log: @/windows/UnInstal/Star Charta.log. To "
    "remove it too: '@/windows/UnInstal/uninstal' --yes '@/windows/UnInstal/Star Charta.log'\n";

// The second row creates "Star Chartb.log" before "Star Charta.log" but expects them in the order
// of their names. "Star Charts" differs from "Star Chart" by one letter at the end, so a
// comparison of the beginning alone would wrongly name it. Once another install is named, the
// first sentence changes from "Star Chart has been removed" to "This install of Star Chart has
// been removed". In the partial case the command for another run comes without --yes, before the
// other install's line.
INSTANTIATE_TEST_SUITE_P(
    Logs, OtherInstallTest,
    testing::Values(
        other_install_case{"SameTitleIsNamedWithItsCommand",
                           {"f windows/UnInstal/Star Charta.log=" + log_text("Star Chart")},
                           "This install of Star Chart has been removed.\n" + OTHER_INSTALL,
                           0},
        other_install_case{
            "EachOtherInstallOnALineOfItsOwn",
            {"f windows/UnInstal/Star Chartb.log=" + log_text("Star Chart"),
             "f windows/UnInstal/Star Charta.log=" + log_text("Star Chart")},
            "This install of Star Chart has been removed.\n" + OTHER_INSTALL +
                "Another install of Star Chart has its own setup log: "
                "@/windows/UnInstal/Star Chartb.log. To remove it too: "
                "'@/windows/UnInstal/uninstal' --yes '@/windows/UnInstal/Star Chartb.log'\n",
            0},
        other_install_case{"OtherTitleIsNotNamed",
                           {"f windows/UnInstal/Moon Map.log=" + log_text("Moon Map"),
                            "f windows/UnInstal/Star Charts.log=" + log_text("Star Charts")},
                           "Star Chart has been removed.\n",
                           0},
        other_install_case{"PartialUninstallNamesItToo",
                           {"f windows/UnInstal/Star Charta.log=" + log_text("Star Chart")},
                           "Some parts of Star Chart could not be removed:\n"
                           "  @/apps/chart.txt (Permission denied)\n"
                           "  @/apps (it holds files that the setup did not create)\n"
                           "The setup log @/windows/UnInstal/Star Chart.log was kept, so that you "
                           "can run the uninstall again once these are dealt with:\n"
                           "  '@/windows/UnInstal/uninstal' '@/windows/UnInstal/Star Chart.log'\n" +
                               OTHER_INSTALL,
                           1,
                           "@/apps/chart.txt"}),
    case_name());

}  // namespace

namespace {

uninstall_log star_chart(const std::string& email, std::size_t files, std::size_t folders) {
  uninstall_log log{"Star Chart", email, {}, {}};
  for (std::size_t i = 0; i < folders; ++i) log.entries.push_back({true, "/apps"});
  for (std::size_t i = 0; i < files; ++i) log.entries.push_back({false, "/apps/chart.txt"});
  return log;
}

// Entries are counted as they stand, without merging equal paths: six times the same file is "6
// files". A count of 1 takes the singular, separately for files and folders.
TEST(UninstallTextTest, QuestionCountsFilesAndFolders) {
  EXPECT_EQ(uninstall_question(star_chart("none", 6, 5)),
            "Remove Star Chart?\nThis removes the 6 files and 5 folders that its setup "
            "created; a folder that holds other files is kept.");
  EXPECT_EQ(uninstall_question(star_chart("none", 1, 1)),
            "Remove Star Chart?\nThis removes the 1 file and 1 folder that its setup "
            "created; a folder that holds other files is kept.");
}

// Entries that stayed and entries that were refused are both listed, in the order of the outcomes
// and with their detail in brackets; the removed one is left out. No kept_log is set, so nothing
// is said about another run.
TEST(UninstallTextTest, SummaryNamesWhatStayedAndTheContact) {
  uninstall_report report;
  report.outcomes = {
      {{false, "/apps/chart.txt"}, true, entry_fate::removed, ""},
      {{false, "/apps/stars.txt"}, true, entry_fate::stayed, "Permission denied"},
      {{false, "notes.txt"}, true, entry_fate::refused, "not an absolute path"},
      {{true, "/apps"}, true, entry_fate::stayed, "it holds files that the setup did not create"}};
  const std::string left =
      "Some parts of Star Chart could not be removed:\n"
      "  /apps/stars.txt (Permission denied)\n"
      "  notes.txt (not an absolute path)\n"
      "  /apps (it holds files that the setup did not create)\n";
  EXPECT_EQ(uninstall_summary(star_chart("stars@example.org", 2, 1), report),
            left + "For help, write to stars@example.org.\n");
  // The contact "none" means that there is nobody to write to, and the help line is dropped while
  // the rest stays the same.
  EXPECT_EQ(uninstall_summary(star_chart("none", 2, 1), report), left);
}

// An outcome with the fate kept is not listed among the parts that could not be removed. The log
// is mentioned in a sentence of its own, which comes from kept_log.
TEST(UninstallTextTest, SummaryOfAPartialUninstallTellsHowToRunItAgain) {
  uninstall_report report;
  report.outcomes = {
      {{false, "/apps/stars.txt"}, true, entry_fate::stayed, "Permission denied"},
      {{false, "/w/UnInstal/Star Chart's.log"}, true, entry_fate::kept, ""}};
  report.kept_log = "/w/UnInstal/Star Chart's.log";
  // Stops before the punctuation, because the ending depends on the uninstaller: a full stop
  // without one, a colon and the command with one.
  const std::string left =
      "Some parts of Star Chart could not be removed:\n"
      "  /apps/stars.txt (Permission denied)\n"
      "The setup log /w/UnInstal/Star Chart's.log was kept, so that you can run the uninstall "
      "again once these are dealt with";
  EXPECT_EQ(uninstall_summary(star_chart("none", 2, 0), report), left + ".\n");
  report.uninstaller = "/w/UnInstal/uninstal";
  // The sentence shows the log's path as it is, but the command has to survive a shell. A single
  // quote cannot stand inside single quotes, so the text is closed, an escaped quote follows and
  // the text is opened again: Chart's becomes 'Chart'\''s'. The help line comes after the command.
  EXPECT_EQ(uninstall_summary(star_chart("stars@example.org", 2, 0), report),
            left + ":\n  '/w/UnInstal/uninstal' '/w/UnInstal/Star Chart'\\''s.log'\n" +
                "For help, write to stars@example.org.\n");
}

// An entry that was already gone and a folder that was passed over both count as done, so the
// status is UNINSTALL_DONE. The detail "a folder on its way" is not shown, and the contact is left
// out because nothing needs help.
TEST(UninstallTextTest, SummaryOfACompleteUninstall) {
  uninstall_report report;
  report.outcomes = {{{false, "/apps/chart.txt"}, true, entry_fate::already_gone, ""},
                     {{true, "/apps"}, true, entry_fate::passed_over, "a folder on its way"}};
  EXPECT_EQ(uninstall_summary(star_chart("stars@example.org", 1, 1), report),
            "Star Chart has been removed.\n");
  EXPECT_EQ(uninstall_exit_status(report), UNINSTALL_DONE);
}

// What goes once the uninstaller has ended is named, and counts as gone
// unless the removal after the run could not be started.
TEST(UninstallTextTest, SummaryNamesWhatGoesAfterTheRun) {
  uninstall_report report;
  report.outcomes = {{{false, "/apps/chart.txt"}, true, entry_fate::removed, ""},
                     {{false, "/apps/uninstal.bat"}, true, entry_fate::after_exit, ""},
                     {{true, "/apps"}, true, entry_fate::after_exit, ""}};
  EXPECT_EQ(uninstall_exit_status(report), UNINSTALL_DONE);
  EXPECT_EQ(uninstall_summary(star_chart("none", 2, 1), report),
            "Star Chart has been removed.\nThese go once the uninstaller has ended:\n  " +
                shown_path("/apps/uninstal.bat") + "\n  " + shown_path("/apps") + "\n");
  keep_leftovers(report, "no helper");
  EXPECT_EQ(uninstall_exit_status(report), UNINSTALL_FAILED);
  EXPECT_EQ(uninstall_summary(star_chart("none", 2, 1), report),
            "Some parts of Star Chart could not be removed:\n"
            "  /apps/uninstal.bat (no helper)\n  /apps (no helper)\n");
  EXPECT_TRUE(leftovers_to_remove(report).empty());
}

// Without the uninstaller's copy beside it, the command names the program.
TEST(UninstallTextTest, OtherInstallsCommandIsQuotedForTheShell) {
  uninstall_report report;
  report.outcomes = {{{false, "/apps/chart.txt"}, true, entry_fate::removed, ""}};
  // Set by hand, while uninstaller is left at its default, so the command begins with the bare
  // word uninstal. The path goes through the same quoting as in the command for another run.
  report.other_installs = {"/w/Star Chart's.log"};
  EXPECT_EQ(uninstall_summary(star_chart("none", 1, 0), report),
            "This install of Star Chart has been removed.\n"
            "Another install of Star Chart has its own setup log: /w/Star Chart's.log. To remove "
            "it too: uninstal --yes '/w/Star Chart'\\''s.log'\n");
}

// The flags in a row stand in the order in which choose_question_place() takes them; display is
// the answer that the probe gives when it is called.
struct place_case {
  const char* name;
  bool yes, text_only, window_available, display, terminal;
  question_place place;
  // Says whether the probe may run at all. Connecting has a cost and an effect outside the
  // program, so a choice that does not depend on the display must not cause it.
  bool display_probed;  // a probe connects to the display
};

void PrintTo(const place_case& c, std::ostream* out) { *out << c.name; }

class QuestionPlaceTest : public testing::TestWithParam<place_case> {};

TEST_P(QuestionPlaceTest, AsksWhereSomeoneCanAnswer) {
  const place_case& c = GetParam();
  bool probed = false;
  // Passed as a function and not as a value, so that the choice itself decides whether to call it.
  // The call is recorded in probed, which is checked only after the choice has returned.
  auto display = [&] {
    probed = true;
    return c.display;
  };
  EXPECT_EQ(choose_question_place(c.yes, c.text_only, c.window_available, display, c.terminal),
            c.place);
  EXPECT_EQ(probed, c.display_probed);
}

// Each row settles one step of the choice. A given yes wins even with a window and a terminal at
// hand. Text mode or a missing window leads past the display without probing it, so
// TextWithoutTerminal ends at nowhere although its display would answer true. Where the probe runs
// and answers false, the terminal is next, and without a terminal the result is nowhere.
INSTANTIATE_TEST_SUITE_P(
    Places, QuestionPlaceTest,
    testing::Values(
        place_case{"YesAsksNobody", true, false, true, true, true, question_place::none, false},
        place_case{"DisplayTakesTheWindow", false, false, true, true, true, question_place::window,
                   true},
        place_case{"TextKeepsToTheTerminal", false, true, true, true, true,
                   question_place::terminal, false},
        place_case{"NoWindowBuilt", false, false, false, true, true, question_place::terminal,
                   false},
        place_case{"TerminalWithoutDisplay", false, false, true, false, true,
                   question_place::terminal, true},
        place_case{"NobodyToAsk", false, false, true, false, false, question_place::nowhere, true},
        place_case{"TextWithoutTerminal", false, true, true, true, false, question_place::nowhere,
                   false}),
    case_name());

}  // namespace
