#include "platform/interrupt.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

volatile std::sig_atomic_t earlier_handler_calls = 0;

extern "C" void earlier_handler(int) { earlier_handler_calls = earlier_handler_calls + 1; }

// Puts an earlier handler in place for one test and the default back after.
class InterruptTest : public testing::Test {
 protected:
  void SetUp() override {
    earlier_handler_calls = 0;
    std::signal(SIGINT, earlier_handler);
  }
  void TearDown() override { std::signal(SIGINT, SIG_DFL); }
};

TEST_F(InterruptTest, AnInterruptIsTakenOnce) {
  interrupt_watch watch;
  EXPECT_FALSE(watch.take());
  std::raise(SIGINT);
  std::raise(SIGINT);
  EXPECT_TRUE(watch.take());
  EXPECT_FALSE(watch.take());
  EXPECT_EQ(earlier_handler_calls, 0);
}

TEST_F(InterruptTest, TheEarlierHandlingComesBackAfterTheWatch) {
  { interrupt_watch watch; }
  std::raise(SIGINT);
  EXPECT_EQ(earlier_handler_calls, 1);
}

TEST_F(InterruptTest, AnInterruptBeforeTheWatchDoesNotCount) {
  {
    interrupt_watch first;
    std::raise(SIGINT);
  }
  interrupt_watch second;
  EXPECT_FALSE(second.take());
}

}  // namespace
