// Steam's KeyValues text, the format of its libraryfolders.vdf and its
// appmanifest_N.acf files: "key" "value" pairs and "key" { ... } sections,
// nested, with // comments.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct keyvalues_node {
  std::string key;
  std::string value;                     // a pair's value; empty for a section
  std::vector<keyvalues_node> children;  // a section's entries
  bool section = false;
};

struct keyvalues_document {
  bool ok = false;
  std::vector<keyvalues_node> nodes;  // the top-level entries, in file order
  std::string problem;                // when not ok: "line N: what is wrong"
};

// Sections nest at most this deep; a deeper file is refused rather than
// read on a stack that it chooses the depth of.
constexpr int KEYVALUES_MAX_DEPTH = 64;

// Reads text. Keys and values are quoted ("a b", with the escapes
// backslash-n, -t, -backslash and -quote) or bare words, which end where a
// // comment starts; a "[$CONDITION]" after an entry is passed over. A root
// section whose key comes again adds the later one's entries to the first.
// Fails, naming the line, on an unclosed quote or section, a stray "}", a
// key without a value and nesting beyond KEYVALUES_MAX_DEPTH.
keyvalues_document parse_keyvalues(std::string_view text);

// The first entry of nodes with that key; keys compare without regard to
// case, as Steam compares them. Null when there is none.
const keyvalues_node* find_keyvalue(const std::vector<keyvalues_node>& nodes, std::string_view key);
