#include "platform/interrupt.h"

#include <signal.h>

namespace {

volatile sig_atomic_t interrupted = 0;

extern "C" void note_interrupt(int) { interrupted = 1; }

}  // namespace

struct interrupt_watch::previous {
  struct sigaction action;
};

interrupt_watch::interrupt_watch() : previous_(std::make_unique<previous>()) {
  interrupted = 0;
  struct sigaction action {};
  action.sa_handler = note_interrupt;
  sigemptyset(&action.sa_mask);
  // A read from the terminal waits on for its line instead of failing.
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, &previous_->action);
}

interrupt_watch::~interrupt_watch() { sigaction(SIGINT, &previous_->action, nullptr); }

bool interrupt_watch::take() {
  if (interrupted == 0) return false;
  interrupted = 0;
  return true;
}
