// What both start-up probes do once their window is up: wait until it is
// exposed, print the monotonic clock's reading (nanoseconds, the clock the
// benchmark started the process by) on standard output and end.
#pragma once

#include <chrono>
#include <cstdio>

#include <QCoreApplication>
#include <QWidget>
#include <QWindow>

inline int report_when_shown(QWidget& window) {
  window.show();
  while (window.windowHandle() == nullptr || !window.windowHandle()->isExposed())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  QCoreApplication::processEvents();
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  std::printf("%lld\n", static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
  std::fflush(stdout);
  return 0;
}
