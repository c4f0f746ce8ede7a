#include <gtest/gtest.h>

#include <string>

#include "setup/engine/uninstall_script.h"
#include "tests/support/case_name.h"

namespace {

struct ScriptCase {
  const char* name;
  script_form form;
  std::string title, uninstaller, log_name;
  std::string script;
  std::string local_data = "";
};

class UninstallScript : public testing::TestWithParam<ScriptCase> {};

TEST_P(UninstallScript, StartsTheUninstallerWithTheLog) {
  const ScriptCase& c = GetParam();
  EXPECT_EQ(uninstall_script(c.title, c.uninstaller, c.log_name, c.form, c.local_data), c.script);
}

INSTANTIATE_TEST_SUITE_P(
    Table, UninstallScript,
    testing::Values(
        ScriptCase{"Shell", script_form::posix_shell, "Star Chart",
                   "/home/p/.local/share/UnInstal/uninstal", "UnInstal/Star Chart.log",
                   "#!/bin/sh\n"
                   "# This file uninstalls the Star Chart application.  The uninstallation\n"
                   "# may fail if the setup log has been moved or deleted since the setup.\n"
                   "'/home/p/.local/share/UnInstal/uninstal' \"$@\" -- 'UnInstal/Star Chart.log'\n"},
        ScriptCase{"ShellQuoteInAName", script_form::posix_shell, "It's", "/u/it's/uninstal",
                   "UnInstal/It's.log",
                   "#!/bin/sh\n"
                   "# This file uninstalls the It's application.  The uninstallation\n"
                   "# may fail if the setup log has been moved or deleted since the setup.\n"
                   "'/u/it'\\''s/uninstal' \"$@\" -- 'UnInstal/It'\\''s.log'\n"},
        ScriptCase{"Batch", script_form::windows_batch, "Star Chart",
                   "C:\\Users\\p\\AppData\\Local\\UnInstal/uninstal.exe", "UnInstal/Star Chart.log",
                   "rem This file uninstalls the Star Chart application.  The uninstallation\r\n"
                   "rem may fail if the setup log has been moved or deleted since the setup.\r\n"
                   "\"C:\\Users\\p\\AppData\\Local\\UnInstal\\uninstal.exe\" %* -- "
                   "\"UnInstal\\Star Chart.log\"\r\n"},
        // cmd expands %...% inside quotes too: "100%" would lose its sign,
        // and "%PATH%" would become the search path.
        ScriptCase{"BatchPercentSigns", script_form::windows_batch, "100% Chart",
                   "C:\\%PATH%\\uninstal.exe", "UnInstal\\100% Chart.log",
                   "rem This file uninstalls the 100% Chart application.  The uninstallation\r\n"
                   "rem may fail if the setup log has been moved or deleted since the setup.\r\n"
                   "\"C:\\%%PATH%%\\uninstal.exe\" %* -- \"UnInstal\\100%% Chart.log\"\r\n"},
        // & and ^ stand for themselves inside the quotes.
        ScriptCase{"BatchAmpersand", script_form::windows_batch, "Chart & Co",
                   "D:\\A&B\\uninstal.exe", "Chart & Co.log",
                   "rem This file uninstalls the Chart & Co application.  The uninstallation\r\n"
                   "rem may fail if the setup log has been moved or deleted since the setup.\r\n"
                   "\"D:\\A&B\\uninstal.exe\" %* -- \"Chart & Co.log\"\r\n"},
        // cmd reads the file in the console's code page: beyond ASCII, the
        // log's bytes go as %XX, and the uninstaller's path from
        // %LOCALAPPDATA% on when it lies below it.
        ScriptCase{"BatchBeyondAscii", script_form::windows_batch, u8"日本 Chart",
                   u8"C:\\Users\\Jürgen\\AppData\\Local\\UnInstal/uninstal.exe", u8"UnInstal/日本 Chart.log",
                   u8"rem This file uninstalls the 日本 Chart application.  The uninstallation\r\n"
                   "rem may fail if the setup log has been moved or deleted since the setup.\r\n"
                   "\"%LOCALAPPDATA%\\UnInstal\\uninstal.exe\" %* -- "
                   "\"UnInstal\\%%E6%%97%%A5%%E6%%9C%%AC Chart.log\"\r\n",
                   u8"C:\\Users\\Jürgen\\AppData\\Local"},
        // Elsewhere the path can only be written as it is; an ASCII one
        // keeps its own form below the local application data too.
        ScriptCase{"BatchUninstallerOutsideLocalData", script_form::windows_batch, "Chart",
                   u8"D:\\Jürgen\\uninstal.exe", "Chart.log",
                   "rem This file uninstalls the Chart application.  The uninstallation\r\n"
                   "rem may fail if the setup log has been moved or deleted since the setup.\r\n"
                   u8"\"D:\\Jürgen\\uninstal.exe\" %* -- \"Chart.log\"\r\n",
                   u8"C:\\Users\\Jürgen\\AppData\\Local"},
        ScriptCase{"BatchAsciiBelowLocalData", script_form::windows_batch, "Chart",
                   "C:\\Users\\p\\AppData\\Local\\UnInstal\\uninstal.exe", "Chart.log",
                   "rem This file uninstalls the Chart application.  The uninstallation\r\n"
                   "rem may fail if the setup log has been moved or deleted since the setup.\r\n"
                   "\"C:\\Users\\p\\AppData\\Local\\UnInstal\\uninstal.exe\" %* -- \"Chart.log\"\r\n",
                   "C:\\Users\\p\\AppData\\Local"}),
    case_name{});

// What the uninstaller tells the user to type again, in each interpreter's
// quoting.
TEST(CommandWord, IsQuotedForTheSystemsInterpreter) {
  EXPECT_EQ(command_word("/u/it's log", script_form::posix_shell), "'/u/it'\\''s log'");
  EXPECT_EQ(command_word("C:\\U\\Star Chart.log", script_form::windows_batch),
            "\"C:\\U\\Star Chart.log\"");
}

}  // namespace
