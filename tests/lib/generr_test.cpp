#include <gtest/gtest.h>

#include "lib/generr.h"

TEST(ErrorTable, CodeZeroFindsTheLibraryText) {
  EXPECT_STREQ(err_handler.get_error_msg(0), "No error generated.");
}
