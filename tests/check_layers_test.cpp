// scripts/check-layers on small trees of one include each: the crossings it
// must report and the includes it must let through.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/case_name.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

struct include_case {
  const char* name;
  // The script judges an include by the folder its file lies in, so this path matters as much as
  // the include itself.
  const char* file;     // below the tree's root
  const char* include;  // the one line of the file
  // True expects exit status 1 and the file named in the output; false expects status 0 and no
  // mention of it.
  bool crossing;
};

const include_case CASES[] = {
    // Each system's folder of platform/ holds that system's headers; the
    // headers every system shares hold none.
    {"PosixHeaderInPlatformPosix", "platform/posix/clock.cpp", "#include <unistd.h>", false},
    {"WindowsHeaderInPlatformWindows", "platform/windows/clock.cpp", "#include <windows.h>", false},
    {"OsHeaderInASharedPlatformHeader", "platform/dirs.h", "#include <sys/stat.h>", true},
    {"WindowsHeaderInASharedPlatformHeader", "platform/registry.h", "#include <windows.h>", true},
    {"WindowsHeaderInPlatformPosix", "platform/posix/registry.cpp", "#include <windows.h>", true},
    {"WindowsHeaderInLib", "lib/genutil.cpp", "#include <Windows.h>", true},
    {"OsHeaderInLib", "lib/genutil.cpp", "#include <unistd.h>", true},
    {"OsHeaderInACli", "setup/cli/main.cpp", "#include <sys/stat.h>", true},
    {"QtInAGui", "kestrel/gui/main.cpp", "#include <QWidget>", false},
    {"QtInACore", "kestrel/rgrecord.cpp", "#include <QtCore/QString>", true},
    {"QtInACli", "kestrel/cli/main.cpp", "#include <QString>", true},
    {"XcbInFramework", "framework/display.cpp", "#include <xcb/xcb.h>", false},
    {"XcbInACore", "setup/install.cpp", "#include <xcb/xcb.h>", true},
    {"XlibInLib", "lib/genutil.cpp", "#include <X11/Xlib.h>", true},
    {"ProgramInLib", "lib/genutil.cpp", "#include \"kestrel/rgrecord.h\"", true},
    {"ProgramInPlatform", "platform/dirs.cpp", "#include \"setup/setuperr.h\"", true},
    {"ProgramInFramework", "framework/document/document.cpp", "#include \"kestrel/rgsavegame.h\"", true},
    // Only the programs' folders count, not a file whose name starts alike.
    {"NamedLikeAProgramInLib", "lib/genutil.cpp", "#include \"setup_x.h\"", false},
    {"NamedLikeAProgramInFramework", "framework/document/document.cpp", "#include \"kestrel_x.h\"", false},
    {"SetupInKestrel", "kestrel/rgrecord.cpp", "#include \"setup/setuperr.h\"", true},
    {"KestrelInSetup", "setup/install.cpp", "#include \"kestrel/rgerrors.h\"", true},
    {"KestrelInSetupCli", "setup/cli/main.cpp", "#include \"kestrel/rgerrors.h\"", true},
    {"CliInItsCore", "kestrel/rgsavegame.cpp", "#include \"kestrel/cli/cli_commands.h\"", true},
    {"GuiInItsCore", "setup/install.h", "#include \"setup/gui/wizard.h\"", true},
    {"FrameworkInLib", "lib/genutil.h", "#include \"framework/app.h\"", true},
    // A program's document is built on the framework's document part alone.
    {"FrameworkDocumentInADocument", "kestrel/document/kestrel_doc.h",
     "#include \"framework/document/undo_stack.h\"", false},
    {"CoreInADocument", "kestrel/document/kestrel_doc.cpp", "#include \"kestrel/rgsavegame.h\"", false},
    {"WindowFrameworkInADocument", "kestrel/document/kestrel_doc.cpp",
     "#include \"framework/frame_window.h\"", true},
    {"QtInADocument", "kestrel/document/kestrel_doc.cpp", "#include <QString>", true},
    {"GuiInADocument", "kestrel/document/kestrel_doc.cpp", "#include \"kestrel/gui/kestrel_view.h\"", true},
    {"FrameworkDocumentInACore", "kestrel/rgsavegame.cpp", "#include \"framework/document/document.h\"",
     true},
    {"QtInTheFrameworksDocument", "framework/document/document.cpp", "#include <QObject>", true},
    {"WindowFrameworkInTheFrameworksDocument", "framework/document/document.cpp",
     "#include \"framework/frame_window.h\"", true},
    {"CoreInItsCli", "kestrel/cli/main.cpp", "#include \"kestrel/rgsavegame.h\"", false},
    {"CliInItsCli", "setup/cli/main.cpp", "#include \"setup/cli/cli_wizard.h\"", false},
    {"LibInACore", "setup/install.cpp", "#include \"lib/fileutil.h\"", false},
    {"QtInTheUninstallersWindow", "setup/uninstal/gui/uninstal_window.cpp", "#include <QMessageBox>",
     false},
    {"WindowInTheUninstaller", "setup/uninstal/main.cpp",
     "#include \"setup/uninstal/gui/uninstal_window.h\"", false},
    {"CoreInTheUninstaller", "setup/uninstal/main.cpp", "#include \"setup/uninstall.h\"", false},
    {"QtInTheUninstaller", "setup/uninstal/main.cpp", "#include <QString>", true},
    {"OsHeaderInTheUninstaller", "setup/uninstal/main.cpp", "#include <unistd.h>", true},
    {"FrameworkTablesInResources", "kestrel/resources/editor_resources.h",
     "#include \"framework/resources/dialog_table.h\"", false},
    {"CommandsInResources", "kestrel/resources/editor_resources.cpp", "#include \"framework/document/commands.h\"",
     false},
    {"CoreInResources", "setup/resources/setup_resources.cpp", "#include \"setup/wizard/wizard_text.h\"", false},
    {"QtFrameworkInResources", "setup/resources/setup_resources.h", "#include \"framework/dialog.h\"", true},
    {"QtInResources", "kestrel/resources/editor_resources.cpp", "#include <QString>", true},
    {"OsHeaderInResources", "setup/resources/setup_resources.cpp", "#include <unistd.h>", true},
    {"ResourcesInACore", "kestrel/rgsavegame.cpp", "#include \"kestrel/resources/editor_resources.h\"", true},
    {"UninstallerInItsCore", "setup/uninstall.cpp", "#include \"setup/uninstal/gui/uninstal_window.h\"",
     true},
    // The Win32 front-ends: Windows headers, never Qt; no core reaches them.
    {"WindowsHeaderInTheSharedWin32Layer", "win32/dialog.cpp", "#include <windows.h>", false},
    {"WindowsHeaderInAProgramsWin32", "kestrel/win32/main.cpp", "#include <commctrl.h>", false},
    {"WindowsHeaderInTheUninstallersWin32", "setup/uninstal/win32/main.cpp", "#include <windows.h>",
     false},
    {"QtInAProgramsWin32", "setup/win32/wizard.cpp", "#include <QWidget>", true},
    {"QtInTheSharedWin32Layer", "win32/dialog.cpp", "#include <QtCore/QString>", true},
    {"WindowsHeaderInAGui", "kestrel/gui/main.cpp", "#include <windows.h>", true},
    {"WindowsHeaderInFramework", "framework/app.cpp", "#include <shlobj.h>", true},
    {"Win32InItsCore", "setup/install.cpp", "#include \"setup/win32/wizard.h\"", true},
    {"SharedWin32LayerInACore", "kestrel/rgsavegame.cpp", "#include \"win32/dialog.h\"", true},
    {"ProgramInTheSharedWin32Layer", "win32/dialog.cpp", "#include \"kestrel/rgsavegame.h\"", true},
    {"CoreInItsWin32", "kestrel/win32/main.cpp", "#include \"kestrel/rgsavegame.h\"", false},
    {"Win32InItsWin32", "kestrel/win32/main.cpp", "#include \"kestrel/win32/main_window.h\"", false},
    {"SharedWin32LayerInAWin32", "setup/win32/wizard.cpp", "#include \"win32/dialog.h\"", false},
};

// GoogleTest finds this through the argument's namespace, so it must stay beside include_case;
// without it a failing case would be printed as raw bytes.
void PrintTo(const include_case& c, std::ostream* out) { *out << c.file << ": " << c.include; }

class CheckLayers : public testing::TestWithParam<include_case> {};

TEST_P(CheckLayers, ReportsOnlyIncludesAcrossALayer) {
  const include_case& c = GetParam();
  TempDir tree;
  std::filesystem::path file = tree.path() / c.file;
  // The row's folders must exist before the file can be written into them.
  std::filesystem::create_directories(file.parent_path());
  write_whole_file(file.string(), std::string(c.include) + "\n");

  program_run run = run_program(CHECK_LAYERS_SCRIPT, shell_word(tree.path().string()));
  // The status must match exactly, so a script that could not run, with a shell's 127 for example,
  // fails the clean rows and the crossing rows alike.
  EXPECT_EQ(run.exit_status, c.crossing ? 1 : 0) << run.out;
  // The include is the file's first line, hence the 1. The text is looked for anywhere in the
  // output, so a path printed with the tree's root before it matches too. This check also runs
  // when the one above has failed, and both print the script's output.
  EXPECT_EQ(run.out.find(std::string(c.file) + ":1:") != std::string::npos, c.crossing) << run.out;
}

// Each row becomes a test of its own, so a new case needs only a new row in CASES.
INSTANTIATE_TEST_SUITE_P(Includes, CheckLayers, testing::ValuesIn(CASES),
                         case_name());

}  // namespace
