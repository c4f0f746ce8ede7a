#include "kestrel/win32/install_search.h"

#include <utility>

InstallSearch::InstallSearch(HWND window, UINT message) : window_(window), message_(message) {}

InstallSearch::~InstallSearch() { stop(); }

void InstallSearch::stop() {
  cancelled_ = true;
  if (worker_.joinable()) worker_.join();
  cancelled_ = false;
  // What the stopped look-up left for the window is dropped with it.
  std::lock_guard<std::mutex> hold(lock_);
  found_.clear();
  finished_ = false;
}


void InstallSearch::post() { PostMessageW(window_, message_, 0, 0); }

void InstallSearch::start(discovery_options options) {
  stop();
  running_ = true;
  installs_.clear();
  options.cancelled = &cancelled_;
  options.found = [this](const game_install& install) {
    {
      std::lock_guard<std::mutex> hold(lock_);
      found_.push_back(install);
    }
    post();
  };
  worker_ = std::thread([this, options] {
    game_discovery found = discover_game_installs(options);
    {
      std::lock_guard<std::mutex> hold(lock_);
      finished_ = true;
      finished_result_ = std::move(found);
    }
    post();
  });
}

void InstallSearch::take_news() {
  bool finished = false;
  {
    std::lock_guard<std::mutex> hold(lock_);
    for (game_install& install : found_) installs_.push_back(std::move(install));
    found_.clear();
    if (finished_) {
      finished = true;
      finished_ = false;
      result_ = std::move(finished_result_);
    }
  }
  if (finished) {
    installs_ = result_.installs;
    running_ = false;
  }
  if (on_news) on_news();
  if (finished && on_finished) on_finished();
}
