#include <cstdarg>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lib/generr.h"
#include "lib/genmem.h"
#include "lib/genstrin.h"
#include "tests/support/case_name.h"
#include "tests/support/run_program.h"

namespace {

// Works as a marker only while no helper stores this number in error_code itself.
constexpr std::int32_t UNTOUCHED = 4711;

class StringHelpers : public testing::Test {
 protected:
  // Runs before each TEST_F of this fixture. The parameterized suites below do not derive from it,
  // so those that check error_code set it in their own bodies.
  void SetUp() override { error_code = UNTOUCHED; }
};

// ---- Reading a boolean -----------------------------------------------------

struct BoolCase {
  const char* text;
  bool expected;
};

// googletest finds this overload through the argument's type, so it must stay in the same
// namespace as BoolCase. Without it a failure would show the raw bytes of the struct.
void PrintTo(const BoolCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class TextToBool : public testing::TestWithParam<BoolCase> {};
TEST_P(TextToBool, ReadsWordsOrANumber) {
  EXPECT_EQ(text_to_bool(GetParam().text), GetParam().expected);
}
// The words true and false are matched in either case. Other text is read as a leading number, and
// anything but 0 is true: "7 apples" gives 7 and so true, while "yes" has no digits and gives
// false.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextToBool,
    testing::Values(BoolCase{"true", true}, BoolCase{"TRUE", true}, BoolCase{"False", false},
                    BoolCase{"2", true}, BoolCase{"0", false}, BoolCase{"abc", false},
                    BoolCase{"yes", false}, BoolCase{"", false}, BoolCase{"1", true},
                    BoolCase{"  -3", true}, BoolCase{"7 apples", true},
                    // Only the whole word counts; "truex" is read as a number.
                    BoolCase{"truex", false}, BoolCase{"tru", false},
                    // Beyond the range of an int: still a number that is not 0.
                    BoolCase{"4294967296", true}, BoolCase{"99999999999999999999", true}));

// ---- Editing in place ------------------------------------------------------

TEST_F(StringHelpers, InsertChar) {
  // insert_char() is not told the size of the buffer, so the caller must leave room. Three
  // letters, three insertions and the terminator take seven of the eight bytes.
  char text[8] = "abc";
  EXPECT_TRUE(insert_char(text, 0, 'x'));
  EXPECT_STREQ(text, "xabc");
  EXPECT_TRUE(insert_char(text, 2, 'y'));
  EXPECT_STREQ(text, "xaybc");
  EXPECT_TRUE(insert_char(text, 5, 'z'));  // at the length: appends
  EXPECT_STREQ(text, "xaybcz");
  EXPECT_EQ(error_code, UNTOUCHED);

  // The length is 6, so position 6 would append and 7 is the first one refused. A refusal leaves
  // the text as it was.
  EXPECT_FALSE(insert_char(text, 7, 'q'));
  EXPECT_EQ(error_code, ERR_INVALID_INPUT);
  EXPECT_STREQ(text, "xaybcz");
}

TEST_F(StringHelpers, AppendChar) {
  // append_char() is not given a size either; two letters and the terminator fit in the four
  // bytes.
  char text[4] = "";
  EXPECT_TRUE(append_char(text, 'a'));
  EXPECT_TRUE(append_char(text, 'b'));
  EXPECT_STREQ(text, "ab");
  EXPECT_EQ(error_code, UNTOUCHED);
}

TEST_F(StringHelpers, DeleteChar) {
  char text[8] = "abcd";
  EXPECT_TRUE(delete_char(text, 1));
  EXPECT_STREQ(text, "acd");
  EXPECT_TRUE(delete_char(text, 2));  // the last character
  EXPECT_STREQ(text, "ac");
  EXPECT_EQ(error_code, UNTOUCHED);

  // The length is now 2, so index 2 is the terminator. insert_char() accepts that position, but
  // there is no character to delete there.
  EXPECT_FALSE(delete_char(text, 2));  // at the length
  EXPECT_EQ(error_code, ERR_INVALID_INPUT);
  EXPECT_STREQ(text, "ac");
}

TEST_F(StringHelpers, DeleteLastChar) {
  char text[4] = "ab";
  EXPECT_TRUE(delete_last_char(text));
  EXPECT_STREQ(text, "a");
  EXPECT_TRUE(delete_last_char(text));
  // An empty text gives false without an error code, unlike a bad position passed to
  // delete_char().
  EXPECT_FALSE(delete_last_char(text));
  EXPECT_STREQ(text, "");
  EXPECT_EQ(error_code, UNTOUCHED);
}

TEST_F(StringHelpers, FindLastBreak) {
  // The result is the index of the last blank, hyphen or slash. Here the hyphen is at 1 and the
  // blank at 3, so 3 is returned. Index 0 is a valid result, and -1 means no break was found,
  // which is not an error.
  EXPECT_EQ(find_last_break("a-b c"), 3);
  EXPECT_EQ(find_last_break("a-bc"), 1);
  EXPECT_EQ(find_last_break("dir/file"), 3);
  EXPECT_EQ(find_last_break(" abc"), 0);
  EXPECT_EQ(find_last_break("abc"), -1);
  EXPECT_EQ(find_last_break(""), -1);
  EXPECT_EQ(error_code, UNTOUCHED);
}

// ---- create_vstring --------------------------------------------------------

char* vstring(const char* format, ...) {
  // create_vstring() takes a va_list, which only a variadic function can set up, hence this
  // wrapper. va_end() has to follow in the same function. The block returned belongs to the
  // caller, who gives it back with release_ptr().
  std::va_list args;
  va_start(args, format);
  char* text = create_vstring(format, args);
  va_end(args);
  return text;
}

TEST_F(StringHelpers, CreateVstringFormatsIntoANewBlock) {
  char* text = vstring("%s-%d", "ab", 7);
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, "ab-7");
  release_ptr(text);
  EXPECT_EQ(error_code, UNTOUCHED);
}

TEST_F(StringHelpers, CreateVstringCutsALongResult) {
  // With the exclamation mark the full result has 2001 characters. The first 1024 are kept, not
  // counting the terminator, and the rest is dropped while the call still succeeds.
  std::string long_text(2000, 'x');
  char* text = vstring("%s!", long_text.c_str());
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::strlen(text), 1024u);
  EXPECT_EQ(std::string(text), long_text.substr(0, 1024));
  release_ptr(text);
}

// ---- Blanks and words ------------------------------------------------------

TEST_F(StringHelpers, SkipWhitespace) {
  char text[] = " \t x y";
  // The result points into the text passed in, here past a blank, a tab and a blank.
  EXPECT_EQ(skip_whitespace(text), text + 3);
  const char* blanks = " \t ";
  // With nothing but blanks, the result points at the terminator, so it can still be read as an
  // empty string.
  EXPECT_EQ(skip_whitespace(blanks), blanks + 3);
  // A newline is not white space here.
  const char* newline = "\n x";
  EXPECT_EQ(skip_whitespace(newline), newline);
  EXPECT_EQ(error_code, UNTOUCHED);
}

struct EditCase {
  const char* input;
  const char* expected;
};

// Shared by the two suites of in-place edits below. Printing a std::string shows tabs and line
// ends as escapes, which would otherwise be invisible in a failure.
void PrintTo(const EditCase& c, std::ostream* out) {
  *out << testing::PrintToString(std::string(c.input));
}

class TrimRight : public testing::TestWithParam<EditCase> {};
TEST_P(TrimRight, DropsTrailingBlanksAndTabs) {
  char text[32];
  // The helper writes into its argument, so the literal is first copied into an array. New cases
  // must fit in 32 bytes with their terminator.
  std::strcpy(text, GetParam().input);
  EXPECT_EQ(trim_right(text), text);
  EXPECT_STREQ(text, GetParam().expected);
}
// Only blanks and tabs at the end are dropped. A line end stops the trimming, and leading blanks
// stay.
INSTANTIATE_TEST_SUITE_P(Cases, TrimRight,
                         testing::Values(EditCase{"   ", ""}, EditCase{"ab \t", "ab"},
                                         EditCase{" a b ", " a b"}, EditCase{"ab", "ab"},
                                         EditCase{"", ""}, EditCase{"ab\n", "ab\n"}));

class CapitalizeWords : public testing::TestWithParam<EditCase> {};
TEST_P(CapitalizeWords, UpperCasesTheFirstLetterOfEachWord) {
  char text[32];
  std::strcpy(text, GetParam().input);
  EXPECT_EQ(capitalize_words(text), text);
  EXPECT_STREQ(text, GetParam().expected);
}
// A word begins at the start of the text or after a blank or tab, and the spacing is kept. In "1st
// go" the digit is the first character of its word, so the s after it stays small.
INSTANTIATE_TEST_SUITE_P(
    Cases, CapitalizeWords,
    testing::Values(EditCase{"hello big\tworld  ", "Hello Big\tWorld  "},
                    EditCase{"  lead", "  Lead"}, EditCase{"x", "X"},
                    EditCase{"already Big", "Already Big"}, EditCase{"1st go", "1st Go"},
                    EditCase{"", ""}));

// ---- Numbers as text -------------------------------------------------------

struct CommaCase {
  std::uint32_t value;
  const char* expected;
};

void PrintTo(const CommaCase& c, std::ostream* out) { *out << c.value; }

class FormatCommas : public testing::TestWithParam<CommaCase> {};
TEST_P(FormatCommas, GroupsThreeDigits) {
  // The longest result, "4,294,967,295", has 10 digits and 3 commas, which with the terminator
  // makes 14 bytes. The four bytes beyond are guards, and the first of them must still be '#'
  // after the call.
  char buffer[14 + 4];
  std::memset(buffer, '#', sizeof buffer);
  EXPECT_EQ(format_commas(GetParam().value, buffer), buffer);
  EXPECT_STREQ(buffer, GetParam().expected);
  EXPECT_EQ(buffer[14], '#');
}
// The values lie on both sides of the points where a comma is added. Zeros inside a group must be
// kept: 12030405 splits into 12, 030 and 405.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatCommas,
    testing::Values(CommaCase{0, "0"}, CommaCase{999, "999"}, CommaCase{1000, "1,000"},
                    CommaCase{1001, "1,001"}, CommaCase{999999, "999,999"},
                    CommaCase{1000000, "1,000,000"}, CommaCase{12030405, "12,030,405"},
                    CommaCase{1000000000, "1,000,000,000"},
                    CommaCase{4294967295u, "4,294,967,295"}));

TEST_F(StringHelpers, ShortToString) {
  struct {
    std::uint16_t value;
    const char* text;
  } cases[] = {{0, "0"}, {7, "7"}, {100, "100"}, {65535, "65535"}};
  for (const auto& c : cases) {
    // Five digits and a terminator need six bytes. The marks make a missing terminator visible:
    // after "0" the next byte would still be '#'.
    char buffer[6 + 2] = "######";
    error_code = UNTOUCHED;
    EXPECT_EQ(short_to_string(c.value, buffer),
              static_cast<std::int16_t>(std::strlen(c.text)));
    EXPECT_STREQ(buffer, c.text);
    // A successful call resets error_code to ERR_NONE, where many of the other helpers leave it
    // untouched.
    EXPECT_EQ(error_code, ERR_NONE);
  }
}

// ---- Searching -------------------------------------------------------------

struct SearchCase {
  // Strings and not char pointers, because the bytes searched may include zeros, at which a char
  // pointer's text would end.
  std::string data;
  std::string pattern;
  unsigned start;
  int exact;     // memsearch
  int any_case;  // memisearch
};

void PrintTo(const SearchCase& c, std::ostream* out) {
  *out << testing::PrintToString(c.pattern) << " in " << testing::PrintToString(c.data)
       << " from " << c.start;
}

class ByteSearch : public testing::TestWithParam<SearchCase> {};
TEST_P(ByteSearch, FindsTheFirstOccurrenceFromStart) {
  const SearchCase& c = GetParam();
  // Copied into blocks of their exact lengths, so that a read past either
  // end is caught by the sanitizer.
  std::vector<char> data(c.data.begin(), c.data.end());
  // The pattern gets an exact block too, so that comparing beyond its last byte is noticed.
  std::vector<char> pattern(c.pattern.begin(), c.pattern.end());
  auto data_length = static_cast<unsigned>(data.size());
  auto pattern_length = static_cast<unsigned>(pattern.size());
  // An empty vector may have no block at all; the empty pattern still has one.
  const char* pattern_bytes = pattern.empty() ? c.pattern.c_str() : pattern.data();
  error_code = UNTOUCHED;
  EXPECT_EQ(memsearch(data.data(), pattern_bytes, data_length, pattern_length, c.start),
            c.exact);
  EXPECT_EQ(memisearch(data.data(), pattern_bytes, data_length, pattern_length, c.start),
            c.any_case);
  EXPECT_EQ(error_code, UNTOUCHED);
}
// Results are offsets from the beginning of the data, not from start: "abc" in "abcabc" from 1 is
// found at 3. In "aaab" the attempt at 0 fails on its third byte, and the search for "aab" must go
// on at 1 and not after the bytes already compared.
INSTANTIATE_TEST_SUITE_P(
    Cases, ByteSearch,
    testing::Values(SearchCase{"xxAbC", "abc", 0, -1, 2}, SearchCase{"xxabc", "abc", 0, 2, 2},
                    // A match that ends exactly at the data length.
                    SearchCase{"abcabc", "abc", 1, 3, 3},
                    SearchCase{"abc", "abc", 3, -1, -1},  // start at the length
                    SearchCase{"abc", "c", 4, -1, -1},    // start beyond it
                    SearchCase{"ab", "abc", 0, -1, -1},   // pattern longer
                    SearchCase{"abc", "", 0, -1, -1},     // empty pattern
                    SearchCase{std::string("a\0b\0c", 5), std::string("b\0c", 3), 0, 2, 2},
                    SearchCase{"aaab", "aab", 0, 1, 1}));

TEST_F(StringHelpers, Stristr) {
  // A match is returned as a pointer into this text; "INI" begins at index 6. An empty pattern
  // finds nothing, whereas the standard strstr() would return the text itself.
  const char* name = "Setup.INI";
  EXPECT_EQ(stristr(name, "ini"), name + 6);
  EXPECT_EQ(stristr(name, "SETUP"), name);
  EXPECT_EQ(stristr(name, "exe"), nullptr);
  EXPECT_EQ(stristr(name, ""), nullptr);
  EXPECT_EQ(stristr("", "a"), nullptr);
  EXPECT_EQ(error_code, UNTOUCHED);
}

// ---- Bounded copy and comparison -------------------------------------------

TEST_F(StringHelpers, SafeStrncpyWritesCountAndATerminator) {
  char dest[8];
  std::memset(dest, '#', sizeof dest);
  // The count does not include the terminator, so dest needs count + 1 bytes. A count of 3 writes
  // indexes 0 to 3 and leaves index 4 alone.
  EXPECT_EQ(safe_strncpy(dest, "abcdef", 3), dest);
  EXPECT_STREQ(dest, "abc");
  EXPECT_EQ(dest[4], '#');  // four bytes written, no more

  // The copy ends with the source when that is shorter than the count, and a count of 0 still
  // writes the terminator.
  EXPECT_STREQ(safe_strncpy(dest, "ab", 6), "ab");
  EXPECT_STREQ(safe_strncpy(dest, "abc", 0), "");

  char keep[4] = "old";
  // A null source leaves the destination as it was and is not recorded as an error.
  EXPECT_EQ(safe_strncpy(keep, nullptr, 3), keep);
  EXPECT_STREQ(keep, "old");
  EXPECT_EQ(error_code, UNTOUCHED);
}

TEST_F(StringHelpers, FourArgumentStrncpyTakesTheSmallerLimit) {
  char dest[8];
  std::memset(dest, '#', sizeof dest);
  // The smaller limit is 2, so two letters and a terminator fill indexes 0 to 2 and the mark at
  // index 3 remains. The next call swaps the limits, since either one may be the smaller.
  EXPECT_STREQ(strncpy(dest, "abcdef", 5, 2), "ab");
  EXPECT_EQ(dest[3], '#');
  EXPECT_STREQ(strncpy(dest, "abcdef", 2, 5), "ab");
  // A limit of 7 is the largest that fits here, because the terminator needs the eighth byte.
  EXPECT_STREQ(strncpy(dest, "abc", 7, 7), "abc");
  char keep[4] = "old";
  EXPECT_EQ(strncpy(keep, nullptr, 3, 3), keep);
  EXPECT_STREQ(keep, "old");

  // The library's three-argument form is still there beside it.
  char plain[4] = "xyz";
  std::strncpy(plain, "ab", 3);
  EXPECT_STREQ(plain, "ab");
  ::strncpy(plain, "q", 4);
  EXPECT_STREQ(plain, "q");
}

struct CompareCase {
  const char* first;
  const char* second;
  unsigned count;
  // Holds -1, 0 or 1. The exact difference is checked in a separate test.
  int sign;
};

void PrintTo(const CompareCase& c, std::ostream* out) {
  *out << '"' << c.first << "\" vs \"" << c.second << "\" count " << c.count;
}

// Reduces a comparison result to its sign: -5 gives 0 - 1 = -1, and 0 gives 0.
int sign(int value) { return (value > 0) - (value < 0); }

class Strnicmp : public testing::TestWithParam<CompareCase> {};
// A text in a block of its exact size, so that reading past its terminator
// is caught by the sanitizer.
std::vector<char> exact_copy(const char* text) {
  // The added 1 takes the terminator into the copy.
  return std::vector<char>(text, text + std::strlen(text) + 1);
}

TEST_P(Strnicmp, ComparesWithoutCaseUpToCount) {
  const CompareCase& c = GetParam();
  std::vector<char> first = exact_copy(c.first);
  std::vector<char> second = exact_copy(c.second);
  EXPECT_EQ(sign(strnicmp(first.data(), second.data(), c.count)), c.sign);
  // Swapping the arguments must turn the sign round, so each case also covers its mirror image.
  EXPECT_EQ(sign(strnicmp(second.data(), first.data(), c.count)), -c.sign);
}
// With a count of 2, "abc" and "ABD" are equal because the third letters are not reached; with 3
// they differ. "ab" and "AB" with a count of 5 must stop at the terminator they share, since
// nothing lies beyond it in the exact blocks.
INSTANTIATE_TEST_SUITE_P(
    Cases, Strnicmp,
    testing::Values(CompareCase{"abc", "ABD", 2, 0}, CompareCase{"abc", "ABD", 3, -1},
                    CompareCase{"ab", "abc", 5, -1}, CompareCase{"ab", "AB", 5, 0},
                    CompareCase{"abc", "abd", 0, 0}, CompareCase{"", "", 3, 0},
                    CompareCase{"b", "A", 1, 1}, CompareCase{"abc", "abcd", 3, 0}));

TEST_F(StringHelpers, StrnicmpGivesTheDifferenceOfTheUpperCaseForms) {
  EXPECT_EQ(strnicmp("abc", "ABE", 3), 'C' - 'E');
  // The shorter text ends first, so its terminator, 0, is compared with 'C'. Comparing lower case
  // forms would give -'c' here, while the line above would not show the difference.
  EXPECT_EQ(strnicmp("ab", "abc", 5), -'C');
  EXPECT_EQ(error_code, UNTOUCHED);
}

// ---- Lines of a text -------------------------------------------------------

struct LinesCase {
  const char* text;
  // Length of the first line only, without its line end.
  int first_length;
  int longest;
  int count;
};

void PrintTo(const LinesCase& c, std::ostream* out) {
  *out << testing::PrintToString(std::string(c.text));
}

class Lines : public testing::TestWithParam<LinesCase> {};
TEST_P(Lines, MeasuresTheLinesOfAText) {
  const LinesCase& c = GetParam();
  error_code = UNTOUCHED;
  EXPECT_EQ(line_length(c.text), c.first_length);
  // line_length() resets the code on success, but longest_line() and count_lines() leave it, which
  // is why the marker is set again before they are called.
  EXPECT_EQ(error_code, ERR_NONE);
  error_code = UNTOUCHED;
  EXPECT_EQ(longest_line(c.text), c.longest);
  EXPECT_EQ(count_lines(c.text), c.count);
  EXPECT_EQ(error_code, UNTOUCHED);
}
// The count is the number of line ends plus one: an empty text has one line, and "a\n" has two,
// the second of them empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, Lines,
    testing::Values(LinesCase{"ab\ncd", 2, 2, 2}, LinesCase{"ab\ncde\nf", 2, 3, 3},
                    LinesCase{"\nabc", 0, 3, 2}, LinesCase{"", 0, 0, 1},
                    LinesCase{"a\n", 1, 1, 2}, LinesCase{"abcd", 4, 4, 1},
                    LinesCase{"\n\n", 0, 0, 3}));

// ---- Null pointers ---------------------------------------------------------

// One call with a null pointer, its result (a pointer as its value: null is
// 0) and the code it leaves; the routines that only pass a null through
// leave error_code alone.
struct NullCase {
  // Must be unique and made of letters, digits or underscores, as googletest requires of the names
  // given to parameterized tests.
  const char* name;
  // A plain function pointer is enough because the lambdas in the table capture nothing.
  std::intptr_t (*call)();
  std::intptr_t result;
  std::int32_t code;
};

void PrintTo(const NullCase& c, std::ostream* out) { *out << c.name; }

template <typename Pointer>
std::intptr_t value_of(Pointer* pointer) {
  // Lets pointer results share one integer field with the counts, indexes and booleans.
  return reinterpret_cast<std::intptr_t>(pointer);
}

// Routines that return an index or a length as text give -1 where 0 would be a valid answer, but
// the line counters give 0. strnicmp() also gives 0, the same as for equal texts, so only
// error_code tells the two apart. A new routine that accepts pointers needs a row for each of them
// that it checks.
const NullCase NULL_CASES[] = {
    {"TextToBool", [] { return std::intptr_t{text_to_bool(nullptr)}; }, 0, UNTOUCHED},
    {"InsertChar", [] { return std::intptr_t{insert_char(nullptr, 0, 'q')}; }, 0, ERR_NULL_POINTER},
    {"AppendChar", [] { return std::intptr_t{append_char(nullptr, 'a')}; }, 0, ERR_NULL_POINTER},
    {"DeleteChar", [] { return std::intptr_t{delete_char(nullptr, 0)}; }, 0, ERR_NULL_POINTER},
    {"DeleteLastChar", [] { return std::intptr_t{delete_last_char(nullptr)}; }, 0, ERR_NULL_POINTER},
    {"FindLastBreak", [] { return std::intptr_t{find_last_break(nullptr)}; }, -1, ERR_NULL_POINTER},
    {"CreateVstring", [] { return value_of(vstring(nullptr)); }, 0, ERR_NULL_POINTER},
    {"SkipWhitespace", [] { return value_of(skip_whitespace(static_cast<const char*>(nullptr))); },
     0, ERR_NULL_POINTER},
    {"TrimRight", [] { return value_of(trim_right(nullptr)); }, 0, ERR_NULL_POINTER},
    {"CapitalizeWords", [] { return value_of(capitalize_words(nullptr)); }, 0, ERR_NULL_POINTER},
    {"FormatCommas", [] { return value_of(format_commas(5, nullptr)); }, 0, ERR_NULL_POINTER},
    {"ShortToString", [] { return std::intptr_t{short_to_string(1, nullptr)}; }, -1,
     ERR_NULL_POINTER},
    {"MemsearchData", [] { return std::intptr_t{memsearch(nullptr, "a", 1, 1, 0)}; }, -1,
     ERR_NULL_POINTER},
    {"MemisearchPattern", [] { return std::intptr_t{memisearch("a", nullptr, 1, 1, 0)}; }, -1,
     ERR_NULL_POINTER},
    {"StristrText", [] { return value_of(stristr(nullptr, "a")); }, 0, ERR_NULL_POINTER},
    {"StristrPattern", [] { return value_of(stristr("Setup.INI", nullptr)); }, 0,
     ERR_NULL_POINTER},
    {"SafeStrncpyDest", [] { return value_of(safe_strncpy(nullptr, "abc", 3)); }, 0, UNTOUCHED},
    {"StrnicmpFirst", [] { return std::intptr_t{strnicmp(nullptr, "a", 1)}; }, 0, ERR_NULL_POINTER},
    {"StrnicmpSecond", [] { return std::intptr_t{strnicmp("a", nullptr, 1)}; }, 0,
     ERR_NULL_POINTER},
    {"LineLength", [] { return std::intptr_t{line_length(nullptr)}; }, 0, ERR_NULL_POINTER},
    {"LongestLine", [] { return std::intptr_t{longest_line(nullptr)}; }, 0, ERR_NULL_POINTER},
    {"CountLines", [] { return std::intptr_t{count_lines(nullptr)}; }, 0, ERR_NULL_POINTER},
};

class NullPointer : public testing::TestWithParam<NullCase> {};
TEST_P(NullPointer, GivesTheFailureResultAndItsCode) {
  // Set again for each row, so that a code stored by one routine cannot satisfy the check of the
  // next.
  error_code = UNTOUCHED;
  EXPECT_EQ(GetParam().call(), GetParam().result);
  EXPECT_EQ(error_code, GetParam().code);
}
INSTANTIATE_TEST_SUITE_P(Routines, NullPointer, testing::ValuesIn(NULL_CASES), case_name());

// ---- Month tables ----------------------------------------------------------

TEST(MonthTables, HoldTheTwelveMonths) {
  // Both tables start with January at index 0, so month number 5 is at index 4. The abbreviations
  // are not all three letters long. Copying into strings makes the comparison look at the text and
  // not at the pointers.
  const std::vector<std::string> abbreviations(month_abbrev, month_abbrev + 12);
  EXPECT_EQ(abbreviations,
            (std::vector<std::string>{"Jan", "Feb", "Mar", "Apr", "May", "June", "July",
                                      "Aug", "Sept", "Oct", "Nov", "Dec"}));
  const std::vector<std::string> names(month_name, month_name + 12);
  EXPECT_EQ(names, (std::vector<std::string>{"January", "February", "March", "April",
                                             "May", "June", "July", "August",
                                             "September", "October", "November",
                                             "December"}));
}

// ---- Words for the shell ---------------------------------------------------

// The shell itself reads each quoted word back: what printf receives must
// be the text exactly, whatever quotes, expansions or line ends it holds.
TEST(ShellQuoted, TheShellReadsBackTheTextExactly) {
#ifdef _WIN32
  GTEST_SKIP() << "no POSIX shell on Windows";
#endif
  for (const std::string& text :
       {std::string("plain"), std::string(""), std::string("it's"), std::string("''"),
        std::string("$HOME `date` $(id) \"q\" \\ *?"), std::string("line\nend; rm -rf x")}) {
    program_run run = run_program("printf", "%s " + shell_quoted(text));
    EXPECT_EQ(run.exit_status, 0) << text;
    EXPECT_EQ(run.out, text);
  }
}

}  // namespace
