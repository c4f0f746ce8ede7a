// What a box for whole numbers takes from the keyboard, the same in every
// window system: digits, and a minus sign at the start of a box that has
// none yet (or whose sign is selected to be replaced).
#pragma once

#include <cstddef>
#include <string>

namespace fw {

// Whether typed goes into a box holding text at position at; sign_replaced
// tells that the box's selection starts at its first character.
bool number_box_takes(const std::string& text, const std::string& typed, std::size_t at, bool sign_replaced);

}  // namespace fw
