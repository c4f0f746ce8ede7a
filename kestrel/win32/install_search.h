// The look-up for every install on a thread of its own, so that the
// editor's window is up at once: begun once the window is drawn, the
// installs it finds handed to the window's thread by a message that the
// window passes on to take_news.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "kestrel/discovery/game_discovery.h"

class InstallSearch {
 public:
  // News goes to window as message.
  InstallSearch(HWND window, UINT message);
  // Asks a look-up still running to stop and waits for it.
  ~InstallSearch();
  InstallSearch(const InstallSearch&) = delete;
  InstallSearch& operator=(const InstallSearch&) = delete;

  // Starts the look-up; one still running is stopped first and what it
  // found is dropped.
  void start(discovery_options options);
  // On the window's thread, at its message: what the look-up found since.
  void take_news();

  bool running() const { return running_; }
  // The installs found so far, or all of them once finished.
  const std::vector<game_install>& installs() const { return installs_; }
  // The whole look-up, once finished.
  const game_discovery& result() const { return result_; }

  // Told on the window's thread after news: an install found or the end.
  std::function<void()> on_news;
  std::function<void()> on_finished;

 private:
  void post();
  void stop();

  HWND window_;
  UINT message_;
  std::thread worker_;
  std::atomic<bool> cancelled_{false};
  bool running_ = false;
  std::vector<game_install> installs_;
  game_discovery result_;
  // Handed over from the look-up's thread.
  std::mutex lock_;
  std::vector<game_install> found_;
  bool finished_ = false;
  game_discovery finished_result_;
};
