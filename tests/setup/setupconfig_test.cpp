#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <ostream>
#include <string>
#include <thread>
#ifdef _WIN32
#include <windows.h>

#include "platform/windows/wide_text.h"
#else
#include <sys/stat.h>
#endif

#include "lib/generr.h"
#include "tests/support/desktop_entry_reader.h"
#include "setup/engine/setup_errors.h"
#include "tests/setup/setup_fixture.h"

namespace {

// Every field a configuration sets, in the order of the object, with the
// file entries as name:kind; unset fields are left out.
std::string describe(const SETUP_TYPE& setup) {
  std::string text;
  auto field = [&](const char* key, const std::optional<std::string>& value) {
    if (value) text += std::string(text.empty() ? "" : "|") + key + "=" + *value;
  };
  field("installpath", setup.config.install_path);
  field("basepath", setup.config.base_path);
  field("exename", setup.config.exe_name);
  field("apptitle", setup.config.app_title);
  field("author", setup.config.app_author);
  field("email", setup.config.app_email);
  field("website", setup.config.app_website);
  field("desc", setup.config.app_desc);
  for (const SETUPFILE_TYPE& file : setup.config.files)
    field("file", file.filename + ":" + std::to_string(file.path_type));
  return text;
}

// One configuration line and the describe() text expected from it. An empty loaded text means that
// the line sets nothing, yet the load still succeeds.
struct line_case {
  const char* line;
  const char* loaded;
};

// GoogleTest finds this overload through the argument's type and uses it to show the parameter, so
// a failing case names its line instead of dumping the struct's bytes.
void PrintTo(const line_case& c, std::ostream* out) { *out << '"' << c.line << '"'; }

class ConfigLine : public SetupTest, public testing::WithParamInterface<line_case> {};

TEST_P(ConfigLine, LoadsAsExpected) {
  ASSERT_TRUE(load({GetParam().line}));
  EXPECT_EQ(describe(*setup), GetParam().loaded);
}

// Keys match without regard to case, but a blank inside one makes it unknown, and unknown keys are
// skipped. A ";" ends the value even in mid-line, while a second "=" belongs to it. In a file line
// the commas separate without trimming: ", winsys_path" keeps its blank, is not recognized and
// gives kind 1, and "chart.exe " keeps its trailing blank. Empty parts are passed over, so
// ",,chart.dll" still has chart.dll as its name. Folder values gain a closing separator only when
// it is lacking and the value is not empty.
INSTANTIATE_TEST_SUITE_P(
    Lines, ConfigLine,
    testing::Values(
        line_case{"AppTitle = Star Chart          ; title Star Chart", "apptitle=Star Chart"},
        line_case{"APPTITLE=Star Chart", "apptitle=Star Chart"},
        line_case{"app title = Star Chart", ""},
        line_case{"desc = Fast; small", "desc=Fast"},
        line_case{"installpath = /opt/Star Chart", "installpath=/opt/Star Chart/"},
        line_case{"installpath = /opt/Star Chart/", "installpath=/opt/Star Chart/"},
        line_case{"installpath =", "installpath="},
        line_case{"file=chart.dll,WINSYS_PATH", "file=chart.dll:3"},
        line_case{"file=chart.dll, winsys_path", "file=chart.dll:1"},
        line_case{"file=chart.dll,winsys_path,x", "file=chart.dll:3"},
        line_case{"file=,,chart.dll", "file=chart.dll:1"},
        line_case{"[Setup]", ""},
        line_case{"=value", ""},
        line_case{"file=chart.hlp,default_path", "file=chart.hlp:1"},
        line_case{"file=chart.hlp,App_Path", "file=chart.hlp:1"},
        line_case{"file=chart.ini,window_path", "file=chart.ini:2"},
        line_case{"file=chart.ini,Windows_Path", "file=chart.ini:2"},
        line_case{"file=chart.ini,win_path", "file=chart.ini:2"},
        line_case{"file=chart.ini,system_path", "file=chart.ini:1"},
        line_case{"file=chart.exe ,,winsys_path", "file=chart.exe :3"},
        line_case{"file=data\\chart.dat", "file=data\\chart.dat:1"},
        line_case{" \t Desc \t=\t Fast  small \t", "desc=Fast  small"},
        line_case{"website = http://chart.example/?a=b", "website=http://chart.example/?a=b"},
        line_case{"basepath = Star Chart", "basepath=Star Chart/"},
        line_case{"exename=chart.exe", "exename=chart.exe"},
        line_case{"author = Chart Team", "author=Chart Team"},
        line_case{"email = chart@example.org", "email=chart@example.org"},
        line_case{"# apptitle = Star Chart", ""},
        line_case{"   ; apptitle = Star Chart", ""},
        line_case{"apptitle", ""},
        line_case{"colour = blue", ""}));

TEST_F(SetupTest, CompleteExampleLoads) {
  ASSERT_TRUE(load({"; configuration of the setup program", "apptitle    = Star Chart",
                    "author      = Chart Team", "desc        = Draws star charts.",
                    "installpath = /opt/Star Chart", "basepath    = Star Chart",
                    "exename     = chart.exe", "file = chart.exe", "file = chart.hlp,app_path",
                    "file = chartctl.dll,winsys_path"}));
  EXPECT_EQ(describe(*setup),
            "installpath=/opt/Star Chart/|basepath=Star Chart/|exename=chart.exe|"
            "apptitle=Star Chart|author=Chart Team|desc=Draws star charts.|"
            "file=chart.exe:1|file=chart.hlp:1|file=chartctl.dll:3");
  EXPECT_STREQ(setup->config.get_app_email(), "none");
  EXPECT_STREQ(setup->config.get_app_website(), "none");
  EXPECT_EQ(setup->install.cur_file(), -1);
}

// The carriage return must go before the value is stored. Left in place, it would stand between
// "chart" and the separator added to the install path, and at the end of the file name.
TEST_F(SetupTest, WindowsLineEndsAreLineEnds) {
  source_file("setup.ini", "apptitle = Star Chart\r\ninstallpath = /opt/chart\r\n"
                           "file = chart.exe\r\n");
  ASSERT_TRUE(setup->load_config("setup.ini"));
  EXPECT_EQ(describe(*setup), "installpath=/opt/chart/|apptitle=Star Chart|file=chart.exe:1");
}

TEST_F(SetupTest, LastLineWithoutLineEndIsRead) {
  source_file("setup.ini", "desc = Draws\napptitle = Star Chart");
  ASSERT_TRUE(setup->load_config("setup.ini"));
  EXPECT_EQ(describe(*setup), "apptitle=Star Chart|desc=Draws");
}

// Single values are replaced, whereas file lines accumulate without a check for duplicates: the
// same name twice gives two entries.
TEST_F(SetupTest, LaterValueReplacesEarlierAndEveryFileLineAdds) {
  ASSERT_TRUE(load({"apptitle = One", "file = a", "apptitle = Two", "file = a"}));
  EXPECT_EQ(describe(*setup), "apptitle=Two|file=a:1|file=a:1");
}

// A line is cut at 255 characters; the lines after it are all read, also
// when it had exactly 255.
struct long_line_case {
  std::size_t length;  // of the desc line, without its line end
  const char* line_end;
};

void PrintTo(const long_line_case& c, std::ostream* out) {
  *out << c.length << (c.line_end[0] == '\r' ? " CRLF" : " LF");
}


class LongConfigLine : public SetupTest, public testing::WithParamInterface<long_line_case> {
 protected:
  // Builds a desc line of exactly the wanted length, 5 characters of which are "desc=". Length 256
  // therefore gives 251 x. A length below 5 would wrap around, as the type is unsigned. The two
  // short lines that follow show whether reading resumes at the right place.
  std::string config() const {
    const std::string end = GetParam().line_end;
    const std::string desc_line = "desc=" + std::string(GetParam().length - 5, 'x');
    return desc_line + end + "apptitle=Next" + end + "file=next.exe" + end;
  }
  std::string loaded() const {
    // Works out what survives the cut: 253 keeps 248 x, while 255, 256 and 600 all keep 250. The
    // line end does not count towards the limit, so the expected text is the same for LF and CRLF.
    std::size_t kept = std::min<std::size_t>(GetParam().length, 255) - 5;
    return "apptitle=Next|desc=" + std::string(kept, 'x') + "|file=next.exe:1";
  }
};

TEST_P(LongConfigLine, KeepsTheFirst255CharactersAndTheNextLine) {
  source_file("setup.ini", config());
  ASSERT_TRUE(setup->load_config("setup.ini"));
  EXPECT_EQ(describe(*setup), loaded());
}

// A pipe cannot seek back: the line reader alone must tell a line that ended
// at the limit from one that went on.
// On Windows a pipe lives in the pipes' own namespace, written by its server.
TEST_P(LongConfigLine, FromAPipeToo) {
#ifdef _WIN32
  const std::string pipe = "\\\\.\\pipe\\setup-config-test-" + std::to_string(GetCurrentProcessId());
  HANDLE server = CreateNamedPipeW(to_wide(pipe).c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1,
                                   4096, 4096, 0, nullptr);
  ASSERT_NE(server, INVALID_HANDLE_VALUE);
  std::thread writer([&] {
    const std::string text = config();
    DWORD written = 0;
    if (ConnectNamedPipe(server, nullptr) || GetLastError() == ERROR_PIPE_CONNECTED)
      WriteFile(server, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    FlushFileBuffers(server);
    CloseHandle(server);
  });
#else
  const std::string pipe = temp.file("config.pipe");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  std::thread writer([&] { std::ofstream(pipe, std::ios::binary) << config(); });
#endif
  bool loaded_config = setup->load_config(pipe.c_str());
  writer.join();
  ASSERT_TRUE(loaded_config);
  EXPECT_EQ(describe(*setup), loaded());
}

// The lengths lie closely around 255, where the limit falls just before, inside or after the line
// end. With 255 and CRLF, for example, the text fills the limit exactly and both end characters
// are still to be consumed.
INSTANTIATE_TEST_SUITE_P(Lengths, LongConfigLine,
                         testing::Values(long_line_case{253, "\n"}, long_line_case{254, "\n"},
                                         long_line_case{255, "\n"}, long_line_case{256, "\n"},
                                         long_line_case{257, "\n"}, long_line_case{600, "\n"},
                                         long_line_case{253, "\r\n"}, long_line_case{254, "\r\n"},
                                         long_line_case{255, "\r\n"}, long_line_case{256, "\r\n"},
                                         long_line_case{600, "\r\n"}));

TEST_F(SetupTest, MissingConfigFailsWithOpenError) {
  error_code = 0;
  EXPECT_FALSE(setup->load_config("missing.ini"));
  EXPECT_EQ(error_code, ERR_OPEN_FILE);
}

// A folder opens for reading on Linux and every read of it fails; the load
// must end, and with the open error.
TEST_F(SetupTest, FolderAsConfigurationFailsWithOpenError) {
  std::filesystem::create_directory(source + "/folder.ini");
  // Runs the load as a task so that the wait for it can be limited. The error code is set, read
  // and handed back within that same task.
  auto loading = std::async(std::launch::async, [this] {
    error_code = 0;
    bool loaded = setup->load_config("folder.ini");
    return std::make_pair(loaded, error_code);
  });
  if (loading.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    ADD_FAILURE() << "load_config of a folder did not end";
    // Returning from the test would not help here: the future of std::async waits in its
    // destructor for the task to finish, so a load that hangs would hang the test run as well.
    std::abort();
  }
  auto [loaded, code] = loading.get();
  EXPECT_FALSE(loaded);
  EXPECT_EQ(code, ERR_OPEN_FILE);
}

// A configuration that opens but cannot be read (reading the start of a
// process's own memory fails with EIO): the load ends with the read error.
TEST_F(SetupTest, ConfigurationThatCannotBeReadFailsWithReadError) {
  error_code = 0;
  EXPECT_FALSE(setup->load_config("/proc/self/mem"));
  EXPECT_EQ(error_code, ERR_READ_FILE);
  EXPECT_EQ(setup->config.files.size(), 0);
}

TEST_F(SetupTest, HundredFilesLoadAndTheNextFailsWith57) {
  lines config;
  for (int i = 0; i < MAX_SETUP_FILES; ++i) config.push_back("file = f" + std::to_string(i));
  ASSERT_TRUE(load(config));
  EXPECT_EQ(setup->config.files.size(), static_cast<std::size_t>(MAX_SETUP_FILES));

  config.push_back("file = one-too-many");
  config.push_back("apptitle = after the failure");
  error_code = 0;
  EXPECT_FALSE(load(config));
  EXPECT_EQ(error_code, ERR_MAX_INDEX);
  EXPECT_EQ(setup->config.files.size(), static_cast<std::size_t>(MAX_SETUP_FILES));
  EXPECT_EQ(setup->config.app_title, std::nullopt);
}

// A copy must stay below its destination folder, and must have a name.
class RefusedFileLine : public SetupTest, public testing::WithParamInterface<const char*> {};

TEST_P(RefusedFileLine, FailsTheLoadWith911AndKeepsNoFile) {
  error_code = 0;
  EXPECT_FALSE(load({"apptitle = Star Chart", "file = chart.exe", GetParam(), "file = late.exe"}));
  EXPECT_EQ(error_code, SETUP_ERR_BAD_FILE_NAME);
  EXPECT_STREQ(err_handler.get_error_msg(error_code), "Invalid file name in setup configuration!");
  EXPECT_TRUE(setup->config.files.empty());
  EXPECT_STREQ(setup->config.get_app_title(), "Star Chart");
}

// A ".." is refused as a whole path part with either kind of separator, even in "data/..", which
// would not climb above the destination. Also refused are names starting with a separator or a
// drive letter, and lines whose parts are all empty. The last case shows that the name is checked
// after leading commas are skipped.
INSTANTIATE_TEST_SUITE_P(Values, RefusedFileLine,
                         testing::Values("file = ..", "file = ../chart.exe",
                                         "file = data/../../chart.exe", "file = ..\\chart.exe",
                                         "file = data\\..\\..\\etc\\chart.exe",
                                         "file = data/..,winsys_path", "file =", "file = ,,",
                                         "file = ,", "file = /etc/chart.conf", "file = /",
                                         "file = \\windows\\chart.ini", "file = C:\\chart.exe",
                                         "file = c:chart.exe", "file = ,/etc/chart.conf,app_path"));

// Only a part that consists of exactly two dots climbs. Dots within a longer name, three dots or a
// single "." pass, and the name is stored as written.
TEST_F(SetupTest, NamesThatOnlyLookLikeClimbingAreAccepted) {
  ASSERT_TRUE(load({"file = ..chart", "file = chart..", "file = ./chart.exe",
                    "file = data/.../x"}));
  EXPECT_EQ(describe(*setup), "file=..chart:1|file=chart..:1|file=./chart.exe:1|file=data/.../x:1");
}

TEST_F(SetupTest, AccessorsGiveFixedTextsForUnsetFields) {
  EXPECT_STREQ(setup->config.get_app_title(), "Unknown");
  EXPECT_STREQ(setup->config.get_app_email(), "none");
  EXPECT_STREQ(setup->config.get_app_website(), "none");
  EXPECT_STREQ(setup->config.get_app_desc(), "No description supplied");
  EXPECT_STREQ(setup->config.get_base_path(), "none");
  EXPECT_STREQ(setup->config.get_exe_name(), "");
}

// Without an install path the home folder stands in, ending in a separator;
// nothing relative to the current folder is ever made of it.
TEST_F(SetupTest, InstallPathDefaultsToTheHomeFolder) {
  const struct {
    const char* home;
    const char* path;
  } cases[] = {{"/home/ann", "/home/ann/"}, {"/home/ann/", "/home/ann/"}, {"/", "/"}, {nullptr, ""}};
  for (const auto& c : cases) {
    ScopedEnv home_env("HOME", c.home);
    SETUP_TYPE fresh;
    EXPECT_STREQ(fresh.config.get_install_path(), c.path) << (c.home ? c.home : "unset");
  }
  // An empty value names no folder either.
  ASSERT_TRUE(load({"installpath ="}));
  EXPECT_STREQ(setup->config.get_install_path(), (home + "/").c_str());
}

// The program name is the one field that outlives a reload: title, install path and file list of
// the first configuration are gone although the second does not mention them.
TEST_F(SetupTest, ReloadClearsTheOldConfigurationButTheProgramName) {
  ASSERT_TRUE(load({"apptitle = Old", "exename = old.exe", "installpath = /old", "file = a"}));
  ASSERT_TRUE(load({"desc = New"}));
  EXPECT_EQ(describe(*setup), "exename=old.exe|desc=New");
}

TEST_F(SetupTest, SettersCopyAndFolderSettersEndInASeparator) {
  setup->config.set_install_path("/opt/chart");
  EXPECT_EQ(setup->config.install_path, "/opt/chart/");
  setup->config.set_install_path("");
  EXPECT_EQ(setup->config.install_path, "");
  setup->config.set_base_path(nullptr);
  EXPECT_EQ(setup->config.base_path, std::nullopt);

  std::string title = "Star Chart";
  setup->config.set_app_title(title.c_str());
  title[0] = 'X';
  EXPECT_EQ(setup->config.app_title, "Star Chart");
  // A field set from itself (the sanitizer build catches a freed source).
  setup->config.set_app_title(setup->config.app_title->c_str());
  setup->config.set_install_path(setup->config.install_path->c_str());
  EXPECT_EQ(setup->config.app_title, "Star Chart");
  setup->config.set_app_title(nullptr);
  EXPECT_EQ(setup->config.app_title, std::nullopt);
}

// Folders written as a user or a package made on Windows writes them.
TEST_F(SetupTest, HomeAndDriveFoldersLieBelowTheHomeFolder) {
  // A drive letter is replaced by the home folder and the backslashes after it become slashes.
  // Without a drive, backslashes stay, as "Apps\Chart" shows. No closing separator is added to a
  // longer path; that is left to the install path.
  const struct {
    const char* written;
    std::string native;
  } cases[] = {
      {"~", home + "/"},
      {"~/Apps/Chart", home + "/Apps/Chart"},
      {"C:\\Program Files\\Star Chart", home + "/Program Files/Star Chart"},
      {"c:/Games/Chart", home + "/Games/Chart"},
      {"C:\\", home + "/"},
      {"D:", home + "/"},
      // Only a "~" of its own is the home folder, and only a leading one.
      {"~ann/Chart", "~ann/Chart"},
      {"Apps/~/Chart", "Apps/~/Chart"},
      {"/opt/Chart", "/opt/Chart"},
      {"Apps\\Chart", "Apps\\Chart"},
  };
  for (const auto& c : cases) EXPECT_EQ(native_folder(c.written), c.native) << c.written;
  // With no home folder to put in its place, the "~" stays as written.
  ScopedEnv no_home("HOME", nullptr);
  EXPECT_EQ(native_folder("~/Apps"), "~/Apps");
}

TEST_F(SetupTest, InstallPathWithAHomeOrADriveIsBelowTheHomeFolder) {
  ASSERT_TRUE(load({"installpath = ~/Apps/Chart"}));
  EXPECT_STREQ(setup->config.get_install_path(), (home + "/Apps/Chart/").c_str());
  ASSERT_TRUE(load({"installpath = C:\\Program Files\\Star Chart"}));
  EXPECT_STREQ(setup->config.get_install_path(), (home + "/Program Files/Star Chart/").c_str());
}

TEST_F(SetupTest, ClearConfigClosesTheSetupLog) {
  ASSERT_TRUE(load({"apptitle = Star Chart"}));
  std::string name;
  ASSERT_TRUE(setup->log.open_setup_log(name));
  ASSERT_TRUE(setup->log.is_open());
  setup->clear_config();
  EXPECT_FALSE(setup->log.is_open());
  // Closed, so what was written is on disk whole.
  EXPECT_EQ(file_lines(windows + "/" + name).size(), 5u);
}

// A line that is not UTF-8 was written on Windows: it is read as
// Windows-1252. UTF-8 stays as it is.
TEST_F(SetupTest, LinesThatAreNotUtf8AreReadAsWindows1252) {
  const struct {
    const char* name;
    std::string written;
    std::string title;
  } cases[] = {
      {"Windows1252", "Gr\xf6\xdf" "e", "Gr\xc3\xb6\xc3\x9f" "e"},
      {"Windows1252Euro", "\x80 Chart", "\xe2\x82\xac Chart"},
      {"Utf8Stays", "Gr\xc3\xb6\xc3\x9f" "e", "Gr\xc3\xb6\xc3\x9f" "e"},
      {"Utf8CutShortAtTheLineEndIsWindows1252", "Gr\xc3", "Gr\xc3\x83"},
      {"Surrogate", "\xed\xa0\x80", "\xc3\xad\xc2\xa0\xe2\x82\xac"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(load({"apptitle = " + c.written})) << c.name;
    EXPECT_EQ(std::string(setup->config.get_app_title()), c.title) << c.name;
  }
}

// Windows editors begin a UTF-8 file with a byte order mark: it is no part
// of the first line's key. Only the file's first bytes are such a mark.
TEST_F(SetupTest, ByteOrderMarkAtTheStartIsNoPartOfTheFirstKey) {
  const struct {
    const char* name;
    lines config;
    std::string title;
  } cases[] = {
      {"MarkThenTitle", {"\xef\xbb\xbf" "apptitle = Star Chart"}, "Star Chart"},
      {"MarkThenTitleCrLf", {"\xef\xbb\xbf" "apptitle = Star Chart\r", "email = a@b.org\r"},
       "Star Chart"},
      {"MarkOnALaterLineStaysInItsKey", {"; a comment", "\xef\xbb\xbf" "apptitle = Star Chart"},
       "Unknown"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(load(c.config)) << c.name;
    EXPECT_EQ(std::string(setup->config.get_app_title()), c.title) << c.name;
  }
}

// A line cut at 255 bytes inside a letter loses that letter, so that what
// is written from it (the shortcut's desktop entry) stays UTF-8.
TEST_F(SetupTest, CutLineEndsBeforeALetterThatDoesNotFit) {
  std::string title = "a";
  for (int letter = 0; letter < 122; ++letter) title += "\xc3\xa4";  // 11 + 1 + 244 bytes
  ASSERT_TRUE(load({"apptitle = " + title, "installpath = " + install}));
  const std::string kept = setup->config.get_app_title();
  EXPECT_EQ(kept, title.substr(0, title.size() - 2));
  ASSERT_TRUE(setup->shortcut.create_shortcut((programs + "/Chart").c_str()));
  const std::string entry = programs + "/Chart/" + setup->config.title_file_name() + ".desktop";
  ASSERT_TRUE(std::filesystem::exists(entry));
  EXPECT_EQ(desktop_entry_errors(DESKTOP_FILE_VALIDATE, entry), "");
}

TEST(SetupErrors, RegisteredInTheirOrderWithTheirMessages) {
  struct row {
    std::int32_t code;
    const char* message;
  };
  // The rows follow the order of registration, not of the numbers, so sorting them by code would
  // make the test fail.
  const row rows[] = {
      {905, "Error copying file to destination directory!"},
      {909, "Error attempting to create a unique setup log filename!"},
      {910, "Another version of one of the setup files was found!"},
      {907, "Error attempting to create directory!"},
      {908, "Error attempting to remove directory!"},
      {906, "Error creating the application's Shortcut!"},
      {901, "Maximum number of setup files has been exceeded!"},
      {902, "Invalid Application path received!"},
      {903, "Invalid Windows path received!"},
      {904, "Invalid Windows System path received!"},
      {911, "Invalid file name in setup configuration!"},
  };
  int previous = -1;
  for (const row& r : rows) {
    int index = err_handler.find_error(r.code);
    // Each index must be greater than the one before, but other errors may lie between them.
    // Starting from -1 lets the first row sit at index 0.
    EXPECT_GT(index, previous) << r.code;
    previous = index;
    EXPECT_STREQ(err_handler.get_error_msg(r.code), r.message);
  }
}

}  // namespace
