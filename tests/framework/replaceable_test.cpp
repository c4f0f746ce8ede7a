#include "framework/document/replaceable.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using answer = std::function<std::string(const std::string& asked)>;

std::string fallback_answer(const std::string& asked) { return "fallback to " + asked; }

// A test's handler takes over, the one it replaced comes back to the test,
// and an empty handler puts the fallback back.
TEST(Replaceable, ReplacesAndRestoresItsFallback) {
  fw::replaceable<answer> handler{fallback_answer};
  EXPECT_EQ(handler("a"), "fallback to a");

  answer old = handler.replace([](const std::string& asked) { return "test to " + asked; });
  EXPECT_EQ(old("b"), "fallback to b");
  EXPECT_EQ(handler("c"), "test to c");

  old = handler.replace(answer());
  EXPECT_EQ(old("d"), "test to d");
  EXPECT_EQ(handler("e"), "fallback to e");
}

}  // namespace
