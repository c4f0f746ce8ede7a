/*
 * Checks the program registry, the start-up helper and the small character, bit and integer
 * routines of lib/genutil. Most registry tests build a local REG_TYPE, so they can fill or clear
 * it freely; the global reg_handler is read but not changed here, which keeps its start-up
 * contents intact for the other tests. Failures show in the global error_code, which a test sets
 * to 0 right before the call whose code it checks. Dumps are compared as text by way of a
 * temporary stream.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "lib/genutil.h"

namespace {

// What dump_programs writes for the registry, as text.
std::string dump(REG_TYPE& registry, unsigned fields) {
  // tmpfile opens a binary stream for update, so the position after the dump equals the number of
  // bytes written. C also requires the rewind before such a stream may switch from writing to
  // reading.
  std::FILE* stream = std::tmpfile();
  EXPECT_NE(stream, nullptr);
  EXPECT_TRUE(registry.dump_programs(stream, fields));
  std::string text(static_cast<std::size_t>(std::ftell(stream)), '\0');
  std::rewind(stream);
  EXPECT_EQ(std::fread(text.data(), 1, text.size(), stream), text.size());
  std::fclose(stream);
  return text;
}

// A failed ASSERT_TRUE returns from fill alone, not from the test that called it. It also ends the
// loop, which would otherwise spin, since a refused entry leaves num_programs as it was.
void fill(REG_TYPE& registry) {
  while (registry.num_programs < MAX_PROGRAMS)
    ASSERT_TRUE(registry.add_program("MOD", "1", "me", "today"));
}

int startup_runs = 0;
void count_startup() { ++startup_runs; }

}  // namespace

TEST(ModuleRegistry, AfterStartUpHoldsFiveModulesWithGenutilCurrent) {
  EXPECT_EQ(reg_handler.num_programs, 5);
  PROGRAM_ENTRY* current = reg_handler.get_current_program();
  ASSERT_NE(current, nullptr);
  EXPECT_STREQ(current->name, "GENUTIL");
  EXPECT_STREQ(current->version, "1.0");
  EXPECT_STREQ(current->date, "29 Nov 1998");
}

TEST(ModuleRegistry, NewRegistryHoldsItsOwnEntry) {
  REG_TYPE registry;
  EXPECT_EQ(registry.num_programs, 1);
  EXPECT_EQ(registry.current_program, 0);
  EXPECT_STREQ(registry.get_program(0)->name, "GENUTIL");
}

// The registry's own entry plus 4 plus 15 makes 20, which has to equal MAX_PROGRAMS; a different
// limit means different loop counts here. Equal dumps before and after show that the refused entry
// altered neither the count nor a text.
TEST(ModuleRegistry, FullRegistryRefusesAndStaysUnchanged) {
  REG_TYPE registry;
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(registry.add_program("M", "1", "a", "d"));
  for (int i = 0; i < 15; ++i) EXPECT_TRUE(registry.add_program("X", "2", "b", "e")) << i;
  ASSERT_EQ(registry.num_programs, MAX_PROGRAMS);
  std::string before = dump(registry, FIELD_ALL);
  error_code = 0;
  EXPECT_FALSE(registry.add_program("LATE", "9", "c", "f"));
  EXPECT_EQ(error_code, ERR_MAX_INDEX);
  EXPECT_EQ(dump(registry, FIELD_ALL), before);
}

TEST(ModuleRegistry, SetProgramOnAFullRegistryClearsTheCurrentEntry) {
  REG_TYPE registry;
  fill(registry);
  // A refused set_program does not keep the earlier current entry: the index becomes -1, and
  // asking for the current entry then fails like a bad index.
  EXPECT_FALSE(registry.set_program("LATE", "9", "c", "f"));
  EXPECT_EQ(registry.current_program, -1);
  error_code = 0;
  EXPECT_EQ(registry.get_current_program(), nullptr);
  EXPECT_EQ(error_code, ERR_INDEX_OVERFLOW);
}

TEST(ModuleRegistry, SetProgramMakesTheNewEntryCurrent) {
  REG_TYPE registry;
  ASSERT_TRUE(registry.set_program("APP", "2.0", "someone", "1999"));
  EXPECT_EQ(registry.current_program, 1);
  EXPECT_STREQ(registry.get_current_program()->name, "APP");
}

TEST(ModuleRegistry, IndexOutsideTheUsedEntriesGivesNull) {
  REG_TYPE registry;
  // With one entry in use these are -1, 1 and MAX_PROGRAMS: below the range, the first unused slot
  // and one past the last slot.
  for (int index : {-1, registry.num_programs, MAX_PROGRAMS}) {
    error_code = 0;
    EXPECT_EQ(registry.get_program(index), nullptr) << index;
    EXPECT_EQ(error_code, ERR_INDEX_OVERFLOW) << index;
  }
}

TEST(ModuleRegistry, DumpWritesTheSelectedFields) {
  REG_TYPE registry;
  // The name follows the number directly, while the other fields bring their own nine-space indent
  // even when they come first. With no field selected the numbered lines are left out altogether.
  std::string head = "1 Modules currently in use.\n     1) ";
  std::string author = LIBRARY_AUTHOR_CONTACT;
  struct {
    unsigned fields;
    std::string text;
  } const cases[] = {
      {0, "1 Modules currently in use.\n"},
      {FIELD_AUTHOR, head + "         Created By: " + author + "\n"},
      {FIELD_NAME | FIELD_DATE, head + "Program: GENUTIL\n         Date: 29 Nov 1998\n"},
      {FIELD_ALL, head + "Program: GENUTIL\n         Version: 1.0\n         Date: 29 Nov 1998\n"
                         "         Created By: " + author + "\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(dump(registry, c.fields), c.text) << c.fields;
}

TEST(ModuleRegistry, DumpWritesNullTextsAsNull) {
  REG_TYPE registry;
  ASSERT_TRUE(registry.add_program("NOVER", nullptr, nullptr, "d"));
  std::string text = dump(registry, FIELD_ALL);
  EXPECT_NE(text.find("     2) Program: NOVER\n         Version: NULL\n         Date: d\n"
                      "         Created By: NULL\n"),
            std::string::npos)
      << text;
}

TEST(ModuleRegistry, DumpToNullStreamFails) {
  error_code = 0;
  EXPECT_FALSE(reg_handler.dump_programs(nullptr, FIELD_ALL));
  EXPECT_EQ(error_code, ERR_NULL_POINTER);
}

TEST(ModuleRegistry, ClearedRegistryDumpsNoModules) {
  REG_TYPE registry;
  registry.clear_programs();
  EXPECT_EQ(dump(registry, FIELD_ALL), "0 Modules currently in use.\n");
  EXPECT_EQ(registry.get_current_program(), nullptr);
  // Still set up: a later registration does not bring the own entry back.
  ASSERT_TRUE(registry.add_program("AFTER", "1", "a", "d"));
  EXPECT_STREQ(registry.get_program(0)->name, "AFTER");
}

TEST(Startup, RunsItsRoutineAtOnceAndToleratesNull) {
  // The counter is shared by the whole test program, so it starts from 0 here whatever ran before.
  startup_runs = 0;
  STARTUP_TYPE with_routine(count_startup);
  EXPECT_EQ(startup_runs, 1);
  STARTUP_TYPE without_routine(nullptr);
  EXPECT_EQ(startup_runs, 1);
}

TEST(CharacterClasses, MatchTheirSets) {
  for (int code = 0; code < 256; ++code) {
    char c = static_cast<char>(code);
    SCOPED_TRACE(code);
    EXPECT_EQ(is_comment_char(c), code == ';' || code == '#');
    EXPECT_EQ(is_printable(c), code >= 32 && code <= 126);
    EXPECT_EQ(is_break_char(code), code == ' ' || code == '-' || code == '/' || code == '\\');
    // The searched string does not include its terminator, so code 0 is expected to be no
    // delimiter. The bytes 252 to 255 count in addition to the listed characters.
    bool delimiter = std::string(" !\"'(),-.:;?[]`").find(static_cast<char>(code)) !=
                         std::string::npos ||
                     code >= 252;
    EXPECT_EQ(is_word_delim(code), delimiter);
  }
  // Only the low 8 bits of the argument count.
  EXPECT_TRUE(is_break_char(256 + ' '));
  EXPECT_TRUE(is_word_delim(-4));  // the byte 252
}

TEST(BitMasks, InsideAndOutsideTheirWidth) {
  struct {
    std::int32_t bit;
    std::uint32_t mask;
    std::uint32_t mask16;
  } const cases[] = {
      {0, 1, 1}, {1, 2, 2}, {16, 65536, 65536}, {17, 131072, 0}, {31, 2147483648u, 0},
      {32, 0, 0}, {-1, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bit);
    error_code = 0;
    EXPECT_EQ(bit_mask(c.bit), c.mask);
    // A valid bit gives a nonzero mask, so a mask of 0 marks the failures. Bit 17 fails for
    // bit_mask16 but gives 131072 from bit_mask.
    EXPECT_EQ(error_code, c.mask == 0 ? ERR_OVERFLOW : 0);
    error_code = 0;
    EXPECT_EQ(bit_mask16(c.bit), c.mask16);
    EXPECT_EQ(error_code, c.mask16 == 0 ? ERR_OVERFLOW : 0);
  }
}

TEST(Numbers, SignAndSwap) {
  EXPECT_EQ(sign_of(-7), -1);
  EXPECT_EQ(sign_of(0), 0);
  EXPECT_EQ(sign_of(7), 1);
  EXPECT_EQ(sign_of(INT32_MIN), -1);
  std::int32_t a = 3, b = -9;
  swap_ints(&a, &b);
  EXPECT_EQ(a, -9);
  EXPECT_EQ(b, 3);
  // Swapping a variable with itself must keep its value; a swap by exclusive-or would leave 0.
  swap_ints(&a, &a);
  EXPECT_EQ(a, -9);
}
