#include "framework/document/number_text.h"

namespace fw {

namespace {

bool only_digits(const std::string& text) {
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

bool number_box_takes(const std::string& text, const std::string& typed, std::size_t at, bool sign_replaced) {
  if (!typed.empty() && typed[0] == '-') {
    const bool sign_free = text.empty() || text[0] != '-' || sign_replaced;
    return at == 0 && sign_free && only_digits(typed.substr(1));
  }
  return only_digits(typed);
}

}  // namespace fw
