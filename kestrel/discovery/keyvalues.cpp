#include "kestrel/discovery/keyvalues.h"

#include <cstddef>

#include "lib/genstrin.h"

namespace {

enum class token_kind { text, open, close, end, error };

// A fresh token already means the end of the text, which is what next returns when nothing is
// left. For an error, text holds the message.
struct token {
  token_kind kind = token_kind::end;
  std::string text;
  int line = 1;
};

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

class tokenizer {
 public:
  explicit tokenizer(std::string_view text) : text_(text) {}

  token next() {
    skip_blanks_and_comments();
    token result;
    result.line = line_;
    if (pos_ >= text_.size()) return result;
    const char c = text_[pos_];
    if (c == '{' || c == '}') {
      ++pos_;
      result.kind = c == '{' ? token_kind::open : token_kind::close;
      return result;
    }
    result.kind = token_kind::text;
    if (c == '"') return quoted(result);
    // A bare word ends where a comment starts, as in Steam's own reader.
    while (pos_ < text_.size() && !is_space(text_[pos_]) && text_[pos_] != '"' &&
           text_[pos_] != '{' && text_[pos_] != '}' && text_.compare(pos_, 2, "//") != 0)
      result.text += text_[pos_++];
    return result;
  }

  // A "[$WIN32]"-like condition on the same line, which the entry before
  // it carries; it is passed over.
  void skip_condition() {
    // Looks ahead without moving pos_, which changes only once the closing bracket is found on the
    // same line. No newline is passed, so the line count stays right.
    std::size_t at = pos_;
    while (at < text_.size() && (text_[at] == ' ' || text_[at] == '\t')) ++at;
    if (at >= text_.size() || text_[at] != '[') return;
    std::size_t end = text_.find_first_of("]\n", at);
    if (end == std::string_view::npos || text_[end] != ']') return;
    pos_ = end + 1;
  }

 private:
  void skip_blanks_and_comments() {
    while (pos_ < text_.size()) {
      // Newlines are tested before the other blanks, because they alone raise the line count.
      if (text_[pos_] == '\n') {
        ++line_;
        ++pos_;
      } else if (is_space(text_[pos_])) {
        ++pos_;
      } else if (text_.compare(pos_, 2, "//") == 0) {
        while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
      } else {
        return;
      }
    }
  }

  token& quoted(token& result) {
    ++pos_;
    while (pos_ < text_.size()) {
      char c = text_[pos_++];
      if (c == '"') return result;
      if (c == '\n') ++line_;
      if (c == '\\' && pos_ < text_.size()) {
        const char escaped = text_[pos_];
        const char* known = "n\nt\t\\\\\"\"";
        bool replaced = false;
        for (const char* k = known; *k != '\0'; k += 2)
          if (escaped == k[0]) {
            result.text += k[1];
            replaced = true;
          }
        if (replaced) {
          ++pos_;
          continue;
        }
      }
      result.text += c;
    }
    result.kind = token_kind::error;
    result.text = "a quoted text is not closed";
    return result;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  int line_ = 1;
};

bool same_key(std::string_view first, std::string_view second) {
  return first.size() == second.size() &&
         strnicmp(std::string(first).c_str(), std::string(second).c_str(),
                  static_cast<unsigned>(first.size())) == 0;
}

std::string at_line(int line, const std::string& what) {
  return "line " + std::to_string(line) + ": " + what;
}

// The entries up to the "}" of the section at depth (0: up to the end).
bool parse_entries(tokenizer& tokens, int depth, int opened_at, std::vector<keyvalues_node>& into,
                   std::string& problem) {
  for (;;) {
    token key = tokens.next();
    switch (key.kind) {
      case token_kind::error:
        problem = at_line(key.line, key.text);
        return false;
      case token_kind::end:
        if (depth == 0) return true;
        problem = at_line(key.line, "the section opened on line " + std::to_string(opened_at) +
                                        " is not closed");
        return false;
      case token_kind::close:
        // Ends this section's call only; the caller then adds the finished section to its own
        // entries.
        if (depth > 0) return true;
        problem = at_line(key.line, "a \"}\" closes no section");
        return false;
      case token_kind::open:
        problem = at_line(key.line, "a section without a key");
        return false;
      case token_kind::text:
        break;
    }
    tokens.skip_condition();
    token value = tokens.next();
    keyvalues_node node;
    node.key = std::move(key.text);
    if (value.kind == token_kind::text) {
      node.value = std::move(value.text);
      tokens.skip_condition();
    } else if (value.kind == token_kind::open) {
      // Checked before the call goes deeper: top-level entries are at depth 0, so 64 nested
      // sections are read and the 65th is refused.
      if (depth + 1 > KEYVALUES_MAX_DEPTH) {
        problem = at_line(value.line, "sections nest deeper than " +
                                          std::to_string(KEYVALUES_MAX_DEPTH));
        return false;
      }
      node.section = true;
      if (!parse_entries(tokens, depth + 1, value.line, node.children, problem)) return false;
      tokens.skip_condition();
    } else if (value.kind == token_kind::error) {
      problem = at_line(value.line, value.text);
      return false;
    } else {
      // A closing brace or the end of the text came where the value belongs.
      problem = at_line(key.line, "the key \"" + node.key + "\" has no value");
      return false;
    }
    into.push_back(std::move(node));
  }
}

}  // namespace

keyvalues_document parse_keyvalues(std::string_view text) {
  keyvalues_document document;
  tokenizer tokens(text);
  std::vector<keyvalues_node> read;
  document.ok = parse_entries(tokens, 0, 0, read, document.problem);
  if (!document.ok) return document;
  // Steam reads a root section that comes again as more of the first.
  for (keyvalues_node& node : read) {
    keyvalues_node* first = nullptr;
    for (keyvalues_node& earlier : document.nodes)
      if (earlier.section && node.section && same_key(earlier.key, node.key)) first = &earlier;
    if (first == nullptr) {
      document.nodes.push_back(std::move(node));
      continue;
    }
    for (keyvalues_node& child : node.children) first->children.push_back(std::move(child));
  }
  return document;
}

const keyvalues_node* find_keyvalue(const std::vector<keyvalues_node>& nodes, std::string_view key) {
  for (const keyvalues_node& node : nodes)
    if (same_key(node.key, key)) return &node;
  return nullptr;
}
