// The Windows resource script's writer: quoting, the accelerator keys, the
// menu and version blocks, and the programs' own tables going through it.
#include <gtest/gtest.h>

#include <string>

#include "kestrel/resources/editor_resources.h"
#include "setup/wizard/wizard_text.h"
#include "tests/support/case_name.h"
#include "win32/resource_script.h"

namespace {

struct text_case {
  const char* name;
  const char* in;
  const char* out;
};

const text_case QUOTED[] = {
    {"Plain", "&Open...", "\"&Open...\""},
    {"QuoteDoubled", "say \"hi\"", "\"say \"\"hi\"\"\""},
    {"BackslashEscaped", "c:\\test\\", "\"c:\\\\test\\\\\""},
    {"TabAndLineEnd", "&New\tCtrl+N\nNew", "\"&New\\tCtrl+N\\nNew\""},
    // UTF-8 "é" stays two bytes, written so that the script is ASCII.
    {"BeyondAsciiInOctal", "caf\xc3\xa9", "\"caf\\303\\251\""},
    {"Empty", "", "\"\""},
};

class Quoted : public testing::TestWithParam<text_case> {};

TEST_P(Quoted, EscapesWhatTheScriptCannotHoldAsItIs) {
  EXPECT_EQ(win32::quoted(GetParam().in), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(Texts, Quoted, testing::ValuesIn(QUOTED), case_name());

const text_case KEYS[] = {
    {"ControlLetter", "Ctrl+N", "\"N\", 7, VIRTKEY, CONTROL"},
    {"TwoModifiers", "Ctrl+Shift+Z", "\"Z\", 7, VIRTKEY, CONTROL, SHIFT"},
    {"AltBackspace", "Alt+Backspace", "VK_BACK, 7, VIRTKEY, ALT"},
    {"ShiftDel", "Shift+Del", "VK_DELETE, 7, VIRTKEY, SHIFT"},
    {"ControlIns", "Ctrl+Ins", "VK_INSERT, 7, VIRTKEY, CONTROL"},
    {"FunctionKeyAlone", "F6", "VK_F6, 7, VIRTKEY"},
    {"TwoDigitFunctionKey", "Shift+F12", "VK_F12, 7, VIRTKEY, SHIFT"},
    {"Digit", "Alt+1", "\"1\", 7, VIRTKEY, ALT"},
    // What the script cannot name is refused, never turned into another key.
    {"BeyondF24", "F25", ""},
    {"UnknownModifier", "Meta+N", ""},
    {"LowerCaseLetter", "Ctrl+n", ""},
    {"NoKeyAfterModifier", "Ctrl+", ""},
    {"UnknownName", "Ctrl+Pause", ""},
};

class AcceleratorLine : public testing::TestWithParam<text_case> {};

TEST_P(AcceleratorLine, NamesTheKeyAndItsModifiers) {
  EXPECT_EQ(win32::accelerator_line({GetParam().in, 7}), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(Keys, AcceleratorLine, testing::ValuesIn(KEYS), case_name());

TEST(ResourceScript, AnUnknownKeyFailsWithItsNameAndAddsNothing) {
  win32::ResourceScript script;
  const std::string before = script.text();
  std::string error;
  EXPECT_FALSE(script.add_accelerators(128, {{"Ctrl+N", 1}, {"Hyper+Q", 2}}, error));
  EXPECT_NE(error.find("Hyper+Q"), std::string::npos) << error;
  EXPECT_EQ(script.text(), before);
}

TEST(ResourceScript, MenuHasItsPopupsItemsAndSeparatorsInOrder) {
  win32::ResourceScript script;
  script.add_menu(128, {{"&File", {{10, "&Open...\tCtrl+O"}, {0, nullptr}, {11, "E&xit"}}}, {"&Help", {{12, "&About"}}}});
  const std::string menu =
      "\n128 MENU\nBEGIN\n"
      "  POPUP \"&File\"\n  BEGIN\n"
      "    MENUITEM \"&Open...\\tCtrl+O\", 10\n"
      "    MENUITEM SEPARATOR\n"
      "    MENUITEM \"E&xit\", 11\n"
      "  END\n"
      "  POPUP \"&Help\"\n  BEGIN\n"
      "    MENUITEM \"&About\", 12\n"
      "  END\n"
      "END\n";
  EXPECT_NE(script.text().find(menu), std::string::npos) << script.text();
}

TEST(ResourceScript, VersionBlockTakesItsNumbersAndTextsFromTheFields) {
  win32::ResourceScript script;
  std::string error;
  ASSERT_TRUE(script.add_version(win32::read_version_block("FileVersion: 1, 2, 3, 4\n"
                                                           "ProductVersion: 5, 6, 7, 8\n"
                                                           "CompanyName: TAVON Inc.\n"),
                                 error))
      << error;
  const std::string& text = script.text();
  EXPECT_NE(text.find("FILEVERSION 1,2,3,4\n"), std::string::npos) << text;
  EXPECT_NE(text.find("PRODUCTVERSION 5,6,7,8\n"), std::string::npos) << text;
  EXPECT_NE(text.find("VALUE \"FileVersion\", \"1, 2, 3, 4\"\n"), std::string::npos) << text;
  EXPECT_NE(text.find("VALUE \"CompanyName\", \"TAVON Inc.\"\n"), std::string::npos) << text;
}

TEST(ResourceScript, VersionBlockWithoutFourNumbersIsRefused) {
  const char* const blocks[] = {
      "FileVersion: 1, 0, 0, 1\n",                               // no ProductVersion
      "FileVersion: 1, 0, 0\nProductVersion: 1, 0, 0, 1\n",      // three numbers
      "FileVersion: 1, 0, 0, 1\nProductVersion: 1, 0, 70000, 1\n",  // beyond a word
      "FileVersion: 1, 0, 0, 1 beta\nProductVersion: 1, 0, 0, 1\n",  // text after them
  };
  for (const char* block : blocks) {
    win32::ResourceScript script;
    std::string error;
    EXPECT_FALSE(script.add_version(win32::read_version_block(block), error)) << block;
    EXPECT_NE(error.find("Version"), std::string::npos) << error;
  }
}

// The tables the Qt windows read must all be expressible in the script:
// a key added for Qt that the script cannot name fails here, not in windres.
TEST(ProgramTables, EveryEditorAcceleratorHasAScriptForm) {
  win32::ResourceScript script;
  std::string error;
  EXPECT_TRUE(script.add_accelerators(IDR_MAINFRAME, main_accelerators(), error)) << error;
}

TEST(ProgramTables, TheSetupVersionBlockMakesAVersionResource) {
  win32::ResourceScript script;
  std::string error;
  const win32::version_fields fields = win32::read_version_block(VERSION_BLOCK);
  EXPECT_TRUE(script.add_version(fields, error)) << error;
  ASSERT_FALSE(fields.empty());
  EXPECT_EQ(fields.back().first, "ProductName");
}

TEST(Manifest, AsksForCommonControlsDpiAwarenessUtf8AndTheUsersRights) {
  const std::string manifest = win32::application_manifest("Setup", "Setup program", "1.0.0");
  for (const char* part : {"name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"",
                           ">PerMonitorV2</dpiAwareness>", ">UTF-8</activeCodePage>",
                           "level=\"asInvoker\"", "version=\"1.0.0.0\""})
    EXPECT_NE(manifest.find(part), std::string::npos) << part;
}

}  // namespace
