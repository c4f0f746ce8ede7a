// The number a box of the item form (or a cell of All Items) holds, the
// same in every window system: digits with one leading sign, clamped to
// the 32-bit range.
#pragma once

#include <cstdint>
#include <string>

// A box's text as a signed 32-bit value: leading white space skipped, an
// optional sign, the decimal digits up to the first other character; no
// digits give 0, and a value beyond the 32-bit range the nearest one in it
// (clamped, when given, then tells so).
std::int32_t box_value(const std::string& text, bool* clamped = nullptr);

// The status bar's note when box_value clamped a number to kept.
std::string clamped_note(std::int32_t kept);

// How long such a note stays: long enough to be read, and gone once the
// user goes on.
constexpr int STATUS_NOTE_MS = 5000;
