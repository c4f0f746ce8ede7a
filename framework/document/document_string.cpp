#include "framework/document/document_string.h"

#include <vector>

namespace fw {

document_string split_document_string(const std::string& text) {
  std::vector<std::string> fields(7);
  std::size_t field = 0;
  for (char c : text) {
    if (c == '\n') {
      if (++field == fields.size()) break;
    } else {
      fields[field] += c;
    }
  }
  return {fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], fields[6]};
}

}  // namespace fw
