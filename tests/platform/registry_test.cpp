#include "platform/registry.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/case_name.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace std::string_literals;

constexpr char HEADER[] = "WINE REGISTRY Version 2\n;; All keys relative to REGISTRY\\\\Machine\n\n";
constexpr char KEY[] = "SOFTWARE\\Bethesda\\Redguard\\1.00.000";
constexpr char KEY_LINE[] = "[Software\\\\Bethesda\\\\Redguard\\\\1.00.000] 1797914705\n";

struct queried {
  registry_status status = registry_status::no_value;
  std::uint32_t type = 99;
  std::string data;
};

// One value of an opened key, read into a buffer of room bytes.
queried query(const registry_key& key, const char* name, std::uint32_t room = 4096) {
  queried result;
  std::string buffer(room, '\x55');
  std::uint32_t size = room;
  result.status = key.query_value(name, &result.type,
                                  reinterpret_cast<unsigned char*>(&buffer[0]), &size);
  result.data = result.status == registry_status::ok ? buffer.substr(0, size) : buffer;
  if (result.status == registry_status::more_data) result.data = std::to_string(size);
  return result;
}

registry_status open_text(registry_key& key, const std::string& text, const char* subkey = KEY) {
  std::istringstream file(text);
  return key.open_in(file, subkey);
}

// ---- Value forms and escapes -----------------------------------------------

struct value_case {
  const char* name;
  std::string lines;  // the key's value lines
  const char* value;  // the value queried
  std::uint32_t type;
  std::string data;  // as the program receives it
};

void PrintTo(const value_case& c, std::ostream* out) { *out << c.name; }

class RegistryValue : public testing::TestWithParam<value_case> {};

TEST_P(RegistryValue, IsReceivedAsTheProgramGetsIt) {
  const value_case& c = GetParam();
  registry_key key;
  ASSERT_EQ(open_text(key, HEADER + std::string(KEY_LINE) + "#time=1dd91cf369ec822\n" + c.lines +
                               "\n[Software\\\\Other] 1\n\"V\"=\"other key\"\n"),
            registry_status::ok);
  queried got = query(key, c.value);
  ASSERT_EQ(got.status, registry_status::ok);
  EXPECT_EQ(got.type, c.type);
  EXPECT_EQ(got.data, c.data);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, RegistryValue,
    testing::Values(
        value_case{"Text", "\"V\"=\"C:\\\\Games\\\\Redguard\"\n", "V", REGISTRY_SZ,
                   "C:\\Games\\Redguard\0"s},
        value_case{"EmptyText", "\"V\"=\"\"\n", "V", REGISTRY_SZ, "\0"s},
        value_case{"QuotesAndBackslashes", "\"V\"=\"a \\\"b\\\" c\\\\d\"\n", "V", REGISTRY_SZ,
                   "a \"b\" c\\d\0"s},
        value_case{"ControlEscapes", "\"V\"=\"1\\n2\\t3\\r4\\a\\e\"\n", "V", REGISTRY_SZ,
                   "1\n2\t3\r4\a\x1b\0"s},
        value_case{"ZeroInside", "\"V\"=\"ab\\0cd\"\n", "V", REGISTRY_SZ, "ab\0cd\0"s},
        value_case{"OctalEscape", "\"V\"=\"a\\101\\0609\"\n", "V", REGISTRY_SZ, "aA09\0"s},
        value_case{"HexEscapesBecomeUtf8", "\"V\"=\"caf\\xe9 \\x20ac\\xd83d\\xde00!\"\n", "V",
                   REGISTRY_SZ, "caf\xc3\xa9 \xe2\x82\xac\xf0\x9f\x98\x80!\0"s},
        value_case{"ShortHexEscapeEndsAtANonDigit", "\"V\"=\"\\xe9z\"\n", "V", REGISTRY_SZ,
                   "\xc3\xa9z\0"s},
        value_case{"HexEscapeTakesFourDigitsAtMost", "\"V\"=\"\\x00e9e\"\n", "V", REGISTRY_SZ,
                   "\xc3\xa9" "e\0"s},
        value_case{"RawUtf8AsWineReadsIt", "\"V\"=\"caf\xc3\xa9\"\n", "V", REGISTRY_SZ,
                   "caf\xc3\xa9\0"s},
        value_case{"LoneSurrogateAndBadUtf8", "\"V\"=\"\\xd800x\xff\"\n", "V", REGISTRY_SZ,
                   "\xef\xbf\xbdx\xef\xbf\xbd\0"s},
        value_case{"ExpandableText", "\"V\"=str(2):\"%ProgramFiles%\\\\Redguard\"\n", "V",
                   REGISTRY_EXPAND_SZ, "%ProgramFiles%\\Redguard\0"s},
        value_case{"MultipleTexts", "\"V\"=str(7):\"one\\0two\\0\"\n", "V", REGISTRY_MULTI_SZ,
                   "one\0two\0\0"s},
        value_case{"Dword", "\"V\"=dword:0000ff07\n", "V", REGISTRY_DWORD, "\x07\xff\0\0"s},
        value_case{"Binary", "\"V\"=hex:00,01,ff\n", "V", REGISTRY_BINARY, "\0\x01\xff"s},
        value_case{"BinaryOfNoBytes", "\"V\"=hex:\n", "V", REGISTRY_BINARY, ""},
        value_case{"ContinuationLines", "\"V\"=hex:00,01,\\\n  02,03,\\\n  04\n\"W\"=\"after\"\n",
                   "V", REGISTRY_BINARY, "\0\x01\x02\x03\x04"s},
        value_case{"TypedHexTextIsConverted", "\"V\"=hex(2):41,00,e9,00,00,00\n", "V",
                   REGISTRY_EXPAND_SZ, "A\xc3\xa9\0"s},
        value_case{"TypedHexTextWithAnOddByte", "\"V\"=hex(1):41,00,42\n", "V", REGISTRY_SZ, "A"},
        value_case{"OtherTypeKeepsItsBytes", "\"V\"=hex(6):5c,00\n", "V", 6u, "\\\0"s},
        value_case{"DefaultValueByNull", "@=\"default\"\n", nullptr, REGISTRY_SZ, "default\0"s},
        value_case{"DefaultValueByEmptyName", "@=\"default\"\n", "", REGISTRY_SZ, "default\0"s},
        value_case{"ValueNameInAnyCase", "\"installed PATH\"=\"x\"\n", "Installed Path",
                   REGISTRY_SZ, "x\0"s},
        value_case{"EscapedValueName", "\"a\\\"b\"=\"x\"\n", "a\"b", REGISTRY_SZ, "x\0"s},
        value_case{"LaterValueOfTheSameName", "\"V\"=\"old\"\n\"v\"=\"new\"\n", "V", REGISTRY_SZ,
                   "new\0"s},
        value_case{"CarriageReturnLineEnds", "\"V\"=\"crlf\"\r\n", "V", REGISTRY_SZ, "crlf\0"s},
        value_case{"CommentsAndLinkMarks", "#link\n;; note\n\"V\"=\"x\"\n", "V", REGISTRY_SZ,
                   "x\0"s},
        value_case{"MalformedLinesPassedOver",
                   "\"A\"=wat\n\"B\"=\"no end\n\"C\"=dword:xyz\n\"D\"=hex:1,zz\nnonsense\n"
                   "\"V\"=\"kept\"\n",
                   "V", REGISTRY_SZ, "kept\0"s}),
    case_name());

TEST(RegistryValue, MalformedLinesGiveNoValue) {
  registry_key key;
  ASSERT_EQ(open_text(key, HEADER + std::string(KEY_LINE) +
                               "\"A\"=wat\n\"B\"=\"no end\n\"C\"=dword:12345678x\n\"D\"=hex:1,zz\n"
                               "\"E\"=hex:01,\\\n"),
            registry_status::ok);
  for (const char* name : {"A", "B", "C", "D", "E"})
    EXPECT_EQ(query(key, name).status, registry_status::no_value) << name;
}

// ---- Which key is opened ---------------------------------------------------

struct key_case {
  const char* name;
  std::string file;       // the whole registry file
  registry_status opened;
  const char* installed;  // "Installed Path" when the key opens, null: no such value
};

void PrintTo(const key_case& c, std::ostream* out) { *out << c.name; }

class RegistryKey : public testing::TestWithParam<key_case> {};

TEST_P(RegistryKey, IsFoundByItsWholeName) {
  const key_case& c = GetParam();
  registry_key key;
  ASSERT_EQ(open_text(key, c.file), c.opened);
  EXPECT_EQ(key.is_open(), c.opened == registry_status::ok);
  if (c.opened != registry_status::ok) return;
  queried got = query(key, "Installed Path");
  if (c.installed == nullptr) {
    EXPECT_EQ(got.status, registry_status::no_value);
  } else {
    EXPECT_EQ(got.status, registry_status::ok);
    EXPECT_EQ(got.data, std::string(c.installed) + '\0');
  }
}

const std::string VALUE = "\"Installed Path\"=\"C:\\\\Games\\\\Redguard\"\n";
const std::string WOW64_VALUE = "\"Installed Path\"=\"C:\\\\Games32\"\n";

INSTANTIATE_TEST_SUITE_P(
    Names, RegistryKey,
    testing::Values(
        key_case{"Exact", HEADER + std::string(KEY_LINE) + VALUE, registry_status::ok,
                 "C:\\Games\\Redguard"},
        key_case{"AnyCase", HEADER + "[software\\\\BETHESDA\\\\redguard\\\\1.00.000] 1\n"s + VALUE,
                 registry_status::ok, "C:\\Games\\Redguard"},
        key_case{"OnlyStartsLikeOurs",
                 HEADER + "[Software\\\\Bethesda\\\\Redguard\\\\1.00.0001] 1\n"s + VALUE,
                 registry_status::no_key, nullptr},
        key_case{"ItsParent", HEADER + "[Software\\\\Bethesda\\\\Redguard] 1\n"s + VALUE,
                 registry_status::no_key, nullptr},
        key_case{"OnlyASubkeyOfOursIsWritten",
                 HEADER + "[Software\\\\Bethesda\\\\Redguard\\\\1.00.000\\\\Sub] 1\n"s + VALUE,
                 registry_status::ok, nullptr},
        key_case{"Wow6432NodeWhenThePlainKeyIsMissing",
                 HEADER + "[Software\\\\Wow6432Node\\\\Bethesda\\\\Redguard\\\\1.00.000] 1\n"s +
                     WOW64_VALUE,
                 registry_status::ok, "C:\\Games32"},
        key_case{"PlainKeyBeforeWow6432Node",
                 HEADER + "[Software\\\\Wow6432Node\\\\Bethesda\\\\Redguard\\\\1.00.000] 1\n"s +
                     WOW64_VALUE + "\n" + KEY_LINE + VALUE,
                 registry_status::ok, "C:\\Games\\Redguard"},
        // A 32-bit installer on a 64-bit prefix writes below Wow6432Node; the
        // plain key may still stand as the parent of other keys, or hold
        // other values, and the game's value is then the Wow6432Node one.
        key_case{"PlainKeyOnlyAsTheParentOfASubkey",
                 HEADER + "[Software\\\\Bethesda\\\\Redguard\\\\1.00.000\\\\Sub] 1\n"s + VALUE +
                     "\n[Software\\\\Wow6432Node\\\\Bethesda\\\\Redguard\\\\1.00.000] 1\n" +
                     WOW64_VALUE,
                 registry_status::ok, "C:\\Games32"},
        key_case{"PlainKeyWithoutValues",
                 HEADER + std::string(KEY_LINE) + "#time=1dd91cf369ec822\n\n" +
                     "[Software\\\\Wow6432Node\\\\Bethesda\\\\Redguard\\\\1.00.000] 1\n" +
                     WOW64_VALUE,
                 registry_status::ok, "C:\\Games32"},
        key_case{"PlainKeyWithOtherValuesOnly",
                 HEADER + std::string(KEY_LINE) + "\"Version\"=\"1.0\"\n\n" +
                     "[Software\\\\Wow6432Node\\\\Bethesda\\\\Redguard\\\\1.00.000] 1\n" +
                     WOW64_VALUE,
                 registry_status::ok, "C:\\Games32"},
        key_case{"PlainKeyWithTheValueFirstInTheFile",
                 HEADER + std::string(KEY_LINE) + VALUE + "\n" +
                     "[Software\\\\Wow6432Node\\\\Bethesda\\\\Redguard\\\\1.00.000] 1\n" +
                     WOW64_VALUE,
                 registry_status::ok, "C:\\Games\\Redguard"},
        key_case{"BlankLineEndsTheKey", HEADER + std::string(KEY_LINE) + "\n" + VALUE,
                 registry_status::ok, nullptr},
        key_case{"NextKeyEndsTheKey",
                 HEADER + std::string(KEY_LINE) + "[Software\\\\Other] 1\n" + VALUE,
                 registry_status::ok, nullptr},
        key_case{"TruncatedInsideTheValue",
                 HEADER + std::string(KEY_LINE) + "\"Installed Path\"=\"C:\\\\Gam",
                 registry_status::ok, nullptr},
        key_case{"TruncatedAfterTheValue",
                 HEADER + std::string(KEY_LINE) + "\"Installed Path\"=\"C:\\\\Games\\\\Redguard\"",
                 registry_status::ok, "C:\\Games\\Redguard"},
        key_case{"TruncatedKeyLine", HEADER + "[Software\\\\Bethesda\\\\Redguard\\\\1.00"s,
                 registry_status::no_key, nullptr},
        key_case{"NotAWineRegistryFile", "REGEDIT4\n\n"s + KEY_LINE + VALUE,
                 registry_status::no_key, nullptr},
        key_case{"EmptyFile", "", registry_status::no_key, nullptr}),
    case_name());

TEST(RegistryKey, NameWithAnEscapedBracket) {
  registry_key key;
  ASSERT_EQ(open_text(key, HEADER + "[Software\\\\A\\]B] 1\n"s + VALUE, "Software\\A]B"),
            registry_status::ok);
  EXPECT_EQ(query(key, "Installed Path").status, registry_status::ok);
}

TEST(RegistryKey, CloseForgetsTheValues) {
  registry_key key;
  ASSERT_EQ(open_text(key, HEADER + std::string(KEY_LINE) + VALUE), registry_status::ok);
  key.close();
  EXPECT_FALSE(key.is_open());
  EXPECT_EQ(query(key, "Installed Path").status, registry_status::no_value);
}

// ---- The caller's buffer ---------------------------------------------------

// A text value of size bytes, its terminator included, and a buffer of 80.
struct size_case {
  const char* name;
  std::uint32_t size;
  registry_status status;
};

void PrintTo(const size_case& c, std::ostream* out) { *out << c.name; }

class RegistryBuffer : public testing::TestWithParam<size_case> {};

TEST_P(RegistryBuffer, TakesAValueThatFitsAndRefusesALongerOne) {
  const size_case& c = GetParam();
  const std::string text(c.size - 1, 'x');
  registry_key key;
  ASSERT_EQ(open_text(key, HEADER + std::string(KEY_LINE) + "\"V\"=\"" + text + "\"\n"),
            registry_status::ok);
  unsigned char buffer[81];
  std::memset(buffer, 0x55, sizeof buffer);
  std::uint32_t size = 80;
  std::uint32_t type = 0;
  EXPECT_EQ(key.query_value("V", &type, buffer, &size), c.status);
  EXPECT_EQ(size, c.size);
  EXPECT_EQ(type, REGISTRY_SZ);
  if (c.status == registry_status::ok) {
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), size), text + '\0');
  } else {
    EXPECT_EQ(buffer[0], 0x55) << "nothing is copied";
  }
  EXPECT_EQ(buffer[80], 0x55) << "nothing is written past the buffer";
}

INSTANTIATE_TEST_SUITE_P(Sizes, RegistryBuffer,
                         testing::Values(size_case{"Bytes79", 79, registry_status::ok},
                                         size_case{"Bytes80", 80, registry_status::ok},
                                         size_case{"Bytes81", 81, registry_status::more_data}),
                         case_name());

TEST(RegistryBuffer, WithoutABufferOnlyTypeAndSizeAreGiven) {
  registry_key key;
  ASSERT_EQ(open_text(key, HEADER + std::string(KEY_LINE) + "\"V\"=dword:00000001\n"),
            registry_status::ok);
  std::uint32_t type = 0, size = 0;
  EXPECT_EQ(key.query_value("V", &type, nullptr, &size), registry_status::ok);
  EXPECT_EQ(type, REGISTRY_DWORD);
  EXPECT_EQ(size, 4u);
}

// ---- A file that Wine wrote ------------------------------------------------

TEST(RegistryWineSample, EveryValueFormReadsBack) {
  std::ifstream file(WINE_SYSTEM_REG_SAMPLE, std::ios::binary);
  registry_key key;
  ASSERT_EQ(key.open_in(file, KEY), registry_status::ok);
  EXPECT_EQ(query(key, "Installed Path").data, "C:\\Games\\Redguard\0"s);

  struct expected {
    const char* value;
    std::uint32_t type;
    std::string data;
  };
  const expected sample[] = {
      {nullptr, REGISTRY_SZ, "default\0"s},
      {"Count", REGISTRY_DWORD, "\x07\0\0\0"s},
      {"Empty", REGISTRY_SZ, "\0"s},
      {"Expand", REGISTRY_EXPAND_SZ, "%ProgramFiles%\\Redguard\0"s},
      {"Multi", REGISTRY_MULTI_SZ, "one\0two\0\0"s},
      {"None", REGISTRY_NONE, "\0\0"s},
      {"Text", REGISTRY_SZ,
       "a \"quoted\" back\\slash tab\t\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80 end\0"s},
  };
  std::ifstream again(WINE_SYSTEM_REG_SAMPLE, std::ios::binary);
  ASSERT_EQ(key.open_in(again, "Software\\KestrelSample"), registry_status::ok);
  for (const expected& e : sample) {
    queried got = query(key, e.value);
    EXPECT_EQ(got.type, e.type) << (e.value ? e.value : "@");
    EXPECT_EQ(got.data, e.data) << (e.value ? e.value : "@");
  }
  std::string bytes;
  for (int i = 0; i < 0x30; ++i) bytes += static_cast<char>(i);
  EXPECT_EQ(query(key, "Bytes").data, bytes);

  std::ifstream raw(WINE_SYSTEM_REG_SAMPLE, std::ios::binary);
  ASSERT_EQ(key.open_in(raw, "Software\\KestrelRaw"), registry_status::ok);
  EXPECT_EQ(query(key, "Raw").data, "caf\xc3\xa9\0"s);
  EXPECT_EQ(query(key, "Oct").data, "aA\0b\0"s);
}

// ---- The prefix's file -----------------------------------------------------

// The machine's registry is the user's Wine prefix's on Linux only; the
// Windows build reads the system's (tests/platform/windows_files_test.cpp).
#ifndef _WIN32

TEST(RegistryPrefix, MissingPrefixFileOrFolderInItsPlace) {
  TempDir temp;
  const std::string prefix = temp.file("prefix");
  ScopedEnv wine("WINEPREFIX", prefix.c_str());
  registry_key key;
  EXPECT_EQ(key.open_machine_key(KEY), registry_status::no_prefix);
  std::filesystem::create_directories(prefix);
  EXPECT_EQ(key.open_machine_key(KEY), registry_status::no_key);
  std::filesystem::create_directories(prefix + "/system.reg");
  EXPECT_EQ(key.open_machine_key(KEY), registry_status::no_key);
  std::filesystem::remove(prefix + "/system.reg");
  // A pipe there is not waited on (nothing will ever write to it).
  ASSERT_EQ(mkfifo((prefix + "/system.reg").c_str(), 0600), 0);
  EXPECT_EQ(key.open_machine_key(KEY), registry_status::no_key);
  std::filesystem::remove(prefix + "/system.reg");
  write_whole_file(prefix + "/system.reg", HEADER + std::string(KEY_LINE) + VALUE);
  EXPECT_EQ(key.open_machine_key(KEY), registry_status::ok);
}

TEST(RegistryPrefix, HomeWineWhenNoPrefixIsSet) {
  TempDir temp;
  std::filesystem::create_directories(temp.file(".wine"));
  write_whole_file(temp.file(".wine/system.reg"), HEADER + std::string(KEY_LINE) + VALUE);
  ScopedEnv home("HOME", temp.path().c_str());
  for (const char* unset : {static_cast<const char*>(nullptr), ""}) {
    ScopedEnv wine("WINEPREFIX", unset);
    registry_key key;
    EXPECT_EQ(key.open_machine_key(KEY), registry_status::ok);
  }
}
#endif

// ---- Subkey names ----------------------------------------------------------

std::vector<std::string> subkeys_of(const std::string& text, const char* key,
                                    registry_status expected = registry_status::ok) {
  std::istringstream file(text);
  std::vector<std::string> names{"left over"};
  EXPECT_EQ(subkey_names_in(file, key, names), expected);
  return names;
}

// GOG's installer keeps one key per game below GOG.com\Games; on a 64-bit
// prefix a 32-bit installer's keys are below Wow6432Node. Wine writes only
// the keys that hold values, so a game's id may stand only as the parent of
// a deeper key.
TEST(RegistrySubkeys, AreTheNamesDirectlyBelowTheKeyAndItsWow64Copy) {
  const std::string text = std::string(HEADER) +
                           "[Software\\\\GOG.com\\\\Games\\\\1207658887] 1\n\"gameName\"=\"Redguard\"\n\n"
                           "[Software\\\\GOG.com\\\\GamesElsewhere\\\\9] 1\n\n"
                           "[Software\\\\Wow6432Node\\\\GOG.com\\\\Games\\\\1435828767] 1\n\n"
                           "[software\\\\gog.com\\\\games\\\\1207658887\\\\Extra] 1\n\n"
                           "[Software\\\\GOG.com\\\\Games\\\\2000\\\\Deeper\\\\Still] 1\n\n";
  EXPECT_EQ(subkeys_of(text, "Software\\GOG.com\\Games"),
            (std::vector<std::string>{"1207658887", "1435828767", "2000"}));
}

TEST(RegistrySubkeys, NoKeyWhenNeitherIsThere) {
  EXPECT_EQ(subkeys_of(std::string(HEADER) + KEY_LINE, "Software\\GOG.com\\Games",
                       registry_status::no_key),
            std::vector<std::string>{});
  EXPECT_EQ(subkeys_of("not a registry\n[Software\\\\GOG.com\\\\Games\\\\1] 1\n",
                       "Software\\GOG.com\\Games", registry_status::no_key),
            std::vector<std::string>{});
}

#ifndef _WIN32
// Without a prefix named, the machine's registry is the user's prefix's.
TEST(RegistrySubkeys, OfTheMachineAreThoseOfTheUsersPrefix) {
  TempDir temp;
  const std::string prefix = temp.file("prefix");
  std::filesystem::create_directories(prefix);
  write_whole_file(prefix + "/system.reg",
                   std::string(HEADER) + "[Software\\\\GOG.com\\\\Games\\\\1207658887] 1\n\n");
  ScopedEnv wine("WINEPREFIX", prefix.c_str());
  std::vector<std::string> names;
  EXPECT_EQ(machine_subkey_names("Software\\GOG.com\\Games", names), registry_status::ok);
  EXPECT_EQ(names, std::vector<std::string>{"1207658887"});
  EXPECT_EQ(machine_subkey_names("Software\\Elsewhere", names), registry_status::no_key);
}
#endif

TEST(RegistrySubkeys, KeyWithoutSubkeysHasNoNames) {
  EXPECT_EQ(subkeys_of(std::string(HEADER) + "[Software\\\\GOG.com\\\\Games] 1\n\n",
                       "Software\\GOG.com\\Games"),
            std::vector<std::string>{});
}

// ---- The raw search before any key is read ----------------------------------

struct mention_case {
  const char* name;
  std::string text;  // the whole file
  bool mentions;
};

void PrintTo(const mention_case& c, std::ostream* out) { *out << c.name; }

class RegistryMentions : public testing::TestWithParam<mention_case> {};

// Lines of other keys, as many as fill bytes.
std::string other_keys(std::size_t bytes) {
  std::string text;
  for (int key = 0; text.size() < bytes; ++key)
    text += "[Software\\\\Classes\\\\CLSID\\\\{" + std::to_string(key * 7919) +
            "-BDGU}] 1\n\"ThreadingModel\"=\"Both\"\n\n";
  return text;
}

TEST_P(RegistryMentions, TellsFromTheRawBytesWhetherAKeyCanBeThere) {
  TempDir temp;
  write_whole_file(temp.file("system.reg"), GetParam().text);
  machine_registry registry;
  ASSERT_EQ(registry.load(temp.path().string(), {"Bethesda\\Redguard", "GOG.com\\Games"}),
            registry_status::ok);
  EXPECT_EQ(registry.mentions_any(), GetParam().mentions);
  EXPECT_EQ(registry.text(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Files, RegistryMentions,
    testing::Values(
        mention_case{"NoneOfTheKeys", HEADER + other_keys(1 << 20), false},
        mention_case{"TheGameInAnotherCase", HEADER + "[Software\\\\BETHESDA\\\\redguard\\\\1.00.000] 1\n"s, true},
        mention_case{"GogsKeyUnderWow6432Node",
                     HEADER + other_keys(5000) + "[Software\\\\Wow6432Node\\\\GOG.com\\\\Games\\\\1] 1\n", true},
        // Pieces of 128 KiB are searched one by one: a name across the
        // border between two is still found.
        mention_case{"ANameAcrossTwoPieces",
                     (HEADER + other_keys((1 << 17) - 40)).substr(0, (1 << 17) - 10) +
                         "\n[Software\\\\Bethesda\\\\Redguard] 1\n",
                     true},
        mention_case{"AtTheVeryEnd", HEADER + other_keys(300) + "GOG.com\\\\Games", true},
        mention_case{"SingleBackslashesAreNoName", HEADER + "Bethesda\\Redguard GOG.com\\Games\n"s, false}),
    case_name());

// One object read again keeps what the last file holds, nothing of the one
// before; a pipe is never waited on.
TEST(RegistryMentions, EachLoadStartsAfresh) {
  TempDir temp;
  std::filesystem::create_directories(temp.file("a"));
  std::filesystem::create_directories(temp.file("b"));
  std::filesystem::create_directories(temp.file("c"));
  write_whole_file(temp.file("a/system.reg"), HEADER + std::string(KEY_LINE) + VALUE);
  write_whole_file(temp.file("b/system.reg"), HEADER);
#ifndef _WIN32
  // Windows has no pipe that stands in a folder: there "c" holds no file.
  ASSERT_EQ(mkfifo(temp.file("c/system.reg").c_str(), 0600), 0);
#endif
  machine_registry registry;
  ASSERT_EQ(registry.load(temp.file("a"), {"Bethesda\\Redguard"}), registry_status::ok);
  EXPECT_TRUE(registry.mentions_any());
  registry_key key;
  EXPECT_EQ(registry.open_key(KEY, key), registry_status::ok);
  ASSERT_EQ(registry.load(temp.file("b"), {"Bethesda\\Redguard"}), registry_status::ok);
  EXPECT_FALSE(registry.mentions_any());
  EXPECT_EQ(registry.open_key(KEY, key), registry_status::no_key);
  EXPECT_EQ(registry.load(temp.file("c"), {"Bethesda\\Redguard"}), registry_status::no_key);
  EXPECT_EQ(registry.load(temp.file("none"), {}), registry_status::no_prefix);
}

}  // namespace
