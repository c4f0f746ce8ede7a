// The crossing between the toolset's UTF-8 paths and std::filesystem, and
// the separators of a path shown to the user. The system's own form of
// each name (UTF-16 on Windows) comes from the compiler, not from the code
// under test.
#include <gtest/gtest.h>

#include <string>

#include "platform/utf8_path.h"

namespace {

#ifdef _WIN32
#define NATIVE(text) L##text
#else
#define NATIVE(text) text
#endif

struct name_case {
  const char* utf8;
  const std::filesystem::path::value_type* native;
};

const name_case NAMES[] = {
    {"plain", NATIVE("plain")},
    {u8"café", NATIVE("café")},
    {u8"Ωmega", NATIVE("Ωmega")},
    {u8"日本/語", NATIVE("日本/語")},
    {u8"🐉 dragon", NATIVE("🐉 dragon")},
};

TEST(Utf8Path, NamesBeyondAsciiCrossBothWaysUnchanged) {
  for (const name_case& name : NAMES) {
    SCOPED_TRACE(name.utf8);
    EXPECT_EQ(path_from_utf8(name.utf8).native(), name.native);
    EXPECT_EQ(utf8_of(std::filesystem::path(name.native)), name.utf8);
  }
}

TEST(Utf8Path, AShownPathHasTheSystemsSeparators) {
  struct shown_case {
    const char* path;
    const char* shown;
  };
#ifdef _WIN32
  const shown_case cases[] = {
      {"C:\\Users\\x/AppData/Local/", "C:\\Users\\x\\AppData\\Local\\"},
      {"installed/Star Chart/", "installed\\Star Chart\\"},
      {u8"C:/Saves/日本/日本.SAV", u8"C:\\Saves\\日本\\日本.SAV"},
      {"\\\\server/share/x", "\\\\server\\share\\x"},
      {"", ""},
  };
#else
  // A backslash is a character of a Linux name, never a separator.
  const shown_case cases[] = {
      {"/home/x/.local/share/", "/home/x/.local/share/"},
      {"installed\\Star Chart/", "installed\\Star Chart/"},
      {u8"/saves/日本/日本.SAV", u8"/saves/日本/日本.SAV"},
      {"", ""},
  };
#endif
  for (const shown_case& one : cases) EXPECT_EQ(shown_path(one.path), one.shown) << one.path;
}

}  // namespace
