// Reads any input as KeyValues text. A refusal must name a line of the
// input and keep no entries; a tree that reads must come back the same
// when written out again in quoted form and read once more. A
// disagreement aborts, which libFuzzer reports as a finding.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "kestrel/discovery/keyvalues.h"

namespace {

[[noreturn]] void finding(const char* what, const std::string& detail) {
  std::fprintf(stderr, "keyvalues_fuzz: %s: %s\n", what, detail.c_str());
  std::abort();
}

std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else {
      out += c;
    }
  }
  return out + "\"";
}

void write(const std::vector<keyvalues_node>& nodes, std::string& out) {
  for (const keyvalues_node& node : nodes) {
    out += quoted(node.key);
    if (node.section) {
      out += "\n{\n";
      write(node.children, out);
      out += "}\n";
    } else {
      out += " " + quoted(node.value) + "\n";
    }
  }
}

bool same(const std::vector<keyvalues_node>& first, const std::vector<keyvalues_node>& second) {
  if (first.size() != second.size()) return false;
  for (std::size_t i = 0; i < first.size(); ++i) {
    const keyvalues_node &a = first[i], &b = second[i];
    if (a.key != b.key || a.value != b.value || a.section != b.section ||
        !same(a.children, b.children))
      return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const keyvalues_document document = parse_keyvalues(text);
  if (!document.ok) {
    if (!document.nodes.empty()) finding("a refused file keeps entries", document.problem);
    long lines = 1;
    for (char c : text) lines += c == '\n';
    char* end = nullptr;
    if (document.problem.rfind("line ", 0) != 0) finding("the refusal names no line", document.problem);
    const long line = std::strtol(document.problem.c_str() + 5, &end, 10);
    if (line < 1 || line > lines || std::string_view(end).rfind(": ", 0) != 0)
      finding("the refusal names a line the input does not have", document.problem);
    return 0;
  }
  std::string written;
  write(document.nodes, written);
  const keyvalues_document again = parse_keyvalues(written);
  if (!again.ok) finding("the tree written out does not read", again.problem);
  if (!same(document.nodes, again.nodes)) finding("the tree written out reads differently", written);
  return 0;
}
