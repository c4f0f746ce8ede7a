// An interrupt from the terminal (Ctrl-C) taken as a request to the program
// instead of its end, while an interrupt_watch lives.
#pragma once

#include <memory>

class interrupt_watch {
 public:
  // From now on an interrupt is noted; reads and writes that it meets go on.
  interrupt_watch();
  // Puts back what an interrupt did before.
  ~interrupt_watch();
  interrupt_watch(const interrupt_watch&) = delete;
  interrupt_watch& operator=(const interrupt_watch&) = delete;

  // True when an interrupt came since the watch began or since the last
  // call that returned true.
  bool take();

 private:
  struct previous;
  std::unique_ptr<previous> previous_;
};
