#include "platform/interrupt.h"

#include <atomic>
#include <windows.h>

// Ctrl-C and Ctrl-Break reach a console program as a call of its handler
// on a thread of its own; the handler notes them and tells the system that
// they were taken, so that the program is not ended.

namespace {

std::atomic<bool> interrupted{false};

BOOL WINAPI note_interrupt(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  interrupted = true;
  return TRUE;
}

}  // namespace

struct interrupt_watch::previous {
  bool added = false;
};

interrupt_watch::interrupt_watch() : previous_(std::make_unique<previous>()) {
  interrupted = false;
  previous_->added = SetConsoleCtrlHandler(note_interrupt, TRUE) != 0;
}

interrupt_watch::~interrupt_watch() {
  if (previous_->added) SetConsoleCtrlHandler(note_interrupt, FALSE);
}

bool interrupt_watch::take() { return interrupted.exchange(false); }
