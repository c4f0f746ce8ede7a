#include "kestrel/discovery/keyvalues.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/case_name.h"

namespace {

// The tree as one text, "key=value" and "key{...}", to compare whole.
std::string shape(const std::vector<keyvalues_node>& nodes) {
  std::string text;
  for (const keyvalues_node& node : nodes) {
    text += node.key;
    // A value ends in ";" and a section in "}" alone, so the text also shows which of the two a
    // node is: "key value" followed by "other { a b }" becomes "key=value;other{a=b;}".
    text += node.section ? "{" + shape(node.children) + "}" : "=" + node.value + ";";
  }
  return text;
}

// libraryfolders.vdf as Steam writes it today.
constexpr char LIBRARY_FOLDERS[] = R"("libraryfolders"
{
	"0"
	{
		"path"		"/home/player/.local/share/Steam"
		"label"		""
		"contentid"		"4223117212094562346"
		"totalsize"		"0"
		"apps"
		{
			"228980"		"180434412"
		}
	}
	"1"
	{
		"path"		"/mnt/games/SteamLibrary"
		"label"		"Games"
	}
}
)";

TEST(KeyValues, ReadsSteamsLibraryFolders) {
  keyvalues_document document = parse_keyvalues(LIBRARY_FOLDERS);
  ASSERT_TRUE(document.ok) << document.problem;
  const keyvalues_node* top = find_keyvalue(document.nodes, "LibraryFolders");
  ASSERT_NE(top, nullptr);
  ASSERT_EQ(top->children.size(), 2u);
  const keyvalues_node* second = find_keyvalue(top->children, "1");
  ASSERT_NE(second, nullptr);
  const keyvalues_node* path = find_keyvalue(second->children, "PATH");
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(path->value, "/mnt/games/SteamLibrary");
  // The empty label must still give a node, seen as "label=;", and the nested apps section must
  // keep its place after the values.
  EXPECT_EQ(shape(top->children[0].children),
            "path=/home/player/.local/share/Steam;label=;contentid=4223117212094562346;"
            "totalsize=0;apps{228980=180434412;}");
}

struct read_case {
  const char* name;
  std::string text;
  std::string shape;  // of a file that reads
};

// GoogleTest picks this overload up through the namespace of read_case and so reports a case by
// its name.
void PrintTo(const read_case& c, std::ostream* out) { *out << c.name; }

class KeyValuesRead : public testing::TestWithParam<read_case> {};

TEST_P(KeyValuesRead, GivesTheTree) {
  keyvalues_document document = parse_keyvalues(GetParam().text);
  ASSERT_TRUE(document.ok) << document.problem;
  EXPECT_EQ(shape(document.nodes), GetParam().shape);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, KeyValuesRead,
    testing::Values(
        read_case{"Empty", "", ""},
        read_case{"BareWords", "key value\nother { a b }", "key=value;other{a=b;}"},
        read_case{"Escapes", R"("a\"b" "c\\d\ne\tf\q")", "a\"b=c\\d\ne\tf\\q;"},
        read_case{"QuotedTextOverLines", "\"a\" \"one\ntwo\"", "a=one\ntwo;"},
        read_case{"Comments", "// head\n\"a\" \"b\" // tail\n// \"c\" \"d\"\n", "a=b;"},
        read_case{"ConditionsPassedOver", "\"a\" \"b\" [$WIN32]\n\"c\" { } [$LINUX]", "a=b;c{}"},
        read_case{"BracesTouchingWords", "a{b c}d e", "a{b=c;}d=e;"},
        read_case{"WindowsLineEnds", "\"a\"\r\n{\r\n\"b\" \"c\"\r\n}\r\n", "a{b=c;}"},
        read_case{"BareWordEndsBeforeAComment", "a b//note\nc d", "a=b;c=d;"},
        read_case{"SecondRootSectionAddsToTheFirst",
                  "\"AppState\" { \"appid\" \"1\" }\n\"appstate\" { \"installdir\" \"RG\" } x y",
                  "AppState{appid=1;installdir=RG;}x=y;"}),
    case_name());

struct broken_case {
  const char* name;
  std::string text;
  const char* problem;
};

void PrintTo(const broken_case& c, std::ostream* out) { *out << c.name; }

class KeyValuesBroken : public testing::TestWithParam<broken_case> {};

TEST_P(KeyValuesBroken, IsRefusedNamingTheLine) {
  keyvalues_document document = parse_keyvalues(GetParam().text);
  EXPECT_FALSE(document.ok);
  EXPECT_EQ(document.problem, GetParam().problem);
  EXPECT_TRUE(document.nodes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, KeyValuesBroken,
    testing::Values(
        broken_case{"UnclosedQuote", "\"a\"\n\"b", "line 2: a quoted text is not closed"},
        broken_case{"UnclosedSection", "\"a\"\n{\n\"b\" \"c\"\n",
                    "line 4: the section opened on line 2 is not closed"},
        broken_case{"StrayClose", "\"a\" \"b\"\n}", "line 2: a \"}\" closes no section"},
        broken_case{"SectionWithoutKey", "{ \"a\" \"b\" }", "line 1: a section without a key"},
        broken_case{"KeyWithoutValue", "\"a\" { \"b\" }", "line 1: the key \"b\" has no value"},
        broken_case{"KeyAtTheEnd", "\"a\" \"b\"\n\"c\"", "line 2: the key \"c\" has no value"}),
    case_name());

// A file that nests without end is refused at the limit, not read on a
// stack as deep as the file asks.
TEST(KeyValues, NestingIsBounded) {
  // nested(2) gives "k {k {}}", so depth is the number of sections open at the deepest point.
  auto nested = [](int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += "k {";
    for (int i = 0; i < depth; ++i) text += "}";
    return text;
  };
  EXPECT_TRUE(parse_keyvalues(nested(KEYVALUES_MAX_DEPTH)).ok);
  keyvalues_document deep = parse_keyvalues(nested(KEYVALUES_MAX_DEPTH + 1));
  EXPECT_FALSE(deep.ok);
  // The message holds the limit as the text 64, while the depths tried above follow
  // KEYVALUES_MAX_DEPTH.
  EXPECT_EQ(deep.problem, "line 1: sections nest deeper than 64");
  EXPECT_FALSE(parse_keyvalues(std::string(100000, '{')).ok);
}

TEST(KeyValues, FindsKeysInAnyCaseAndTheFirstOfTwo) {
  keyvalues_document document = parse_keyvalues("Path one\npath two");
  ASSERT_TRUE(document.ok);
  const keyvalues_node* found = find_keyvalue(document.nodes, "PATH");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->value, "one");
  // "pat" begins both keys, but only a whole key matches.
  EXPECT_EQ(find_keyvalue(document.nodes, "pat"), nullptr);
}

}  // namespace
