// What a number box takes from the keyboard, for both window systems.
#include "framework/document/number_text.h"

#include <gtest/gtest.h>

namespace {

struct typing_case {
  const char* text;
  const char* typed;
  std::size_t at;
  bool sign_replaced;
  bool taken;
};

TEST(NumberBoxTakes, DigitsAnywhereAndOneMinusAtTheStart) {
  const typing_case cases[] = {
      {"12", "3", 2, false, true},     {"12", "34", 1, false, true},   {"", "-", 0, false, true},
      {"12", "-", 0, false, true},     {"12", "-", 1, false, false},   {"-12", "-", 0, false, false},
      {"-12", "-", 0, true, true},     {"12", "-5", 0, false, true},   {"12", "-a", 0, false, false},
      {"12", "a", 1, false, false},    {"12", " ", 0, false, false},   {"12", "+", 0, false, false},
      {"", "", 0, false, true},
  };
  for (const typing_case& c : cases)
    EXPECT_EQ(fw::number_box_takes(c.text, c.typed, c.at, c.sign_replaced), c.taken)
        << "'" << c.typed << "' into '" << c.text << "' at " << c.at << (c.sign_replaced ? ", sign selected" : "");
}

}  // namespace
