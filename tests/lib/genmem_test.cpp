/*
 * Checks the two forms of create_ptr(), one copying a text and one giving a zeroed block of a
 * requested size; blocks from both go back through release_ptr().
 */
#include <gtest/gtest.h>

#include <cstring>

#include "lib/generr.h"
#include "lib/genmem.h"

TEST(CreatePtr, CopiesText) {
  char* empty = create_ptr("");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty[0], '\0');
  char* copy = create_ptr("Redguard");
  const char* original = "Redguard";
  EXPECT_STREQ(copy, original);
  EXPECT_NE(copy, original);
  release_ptr(empty);
  release_ptr(copy);
}

TEST(CreatePtr, NullTextGivesNullAndLeavesTheCode) {
  // A null text is not treated as an error, so this marker must survive.
  error_code = 12;
  EXPECT_EQ(create_ptr(static_cast<const char*>(nullptr)), nullptr);
  EXPECT_EQ(error_code, 12);
}

TEST(CreatePtr, SizedBlocksAreZeroedAndDistinct) {
  // Size 0 still gives a block. Both are held at the same time, since a released address could be
  // handed out again.
  char* first = create_ptr(0);
  char* second = create_ptr(0);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  for (std::size_t size : {1u, 7u, 4096u}) {
    char* block = create_ptr(size);
    for (std::size_t i = 0; i < size; ++i) ASSERT_EQ(block[i], 0) << size << " at " << i;
    release_ptr(block);
  }
  release_ptr(first);
  release_ptr(second);
}
