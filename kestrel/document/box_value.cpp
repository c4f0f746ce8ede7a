#include "kestrel/document/box_value.h"

#include <cctype>
#include <limits>

std::int32_t box_value(const std::string& text, bool* clamped) {
  if (clamped != nullptr) *clamped = false;
  std::size_t at = 0;
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  // Far enough beyond either limit to stay there whatever digits follow.
  constexpr std::int64_t beyond = std::int64_t{1} << 40;
  std::int64_t value = 0;
  for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at)
    if (value < beyond) value = value * 10 + (text[at] - '0');
  if (negative) value = -value;
  const bool out_of_range =
      value > std::numeric_limits<std::int32_t>::max() || value < std::numeric_limits<std::int32_t>::min();
  if (clamped != nullptr) *clamped = out_of_range;
  if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

std::string clamped_note(std::int32_t kept) {
  return "The number is beyond the 32-bit range; " + std::to_string(kept) + " is kept.";
}
