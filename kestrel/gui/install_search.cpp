#include "kestrel/gui/install_search.h"

#include <QMetaObject>

CInstallSearch::CInstallSearch(QObject* parent) : QObject(parent) {}

CInstallSearch::~CInstallSearch() { stop(); }

void CInstallSearch::stop() {
  cancelled_ = true;
  if (worker_.joinable()) worker_.join();
  cancelled_ = false;
}

void CInstallSearch::start(discovery_options options) {
  start_held(std::move(options));
  begin();
}

void CInstallSearch::start_held(discovery_options options) {
  if (worker_.joinable()) worker_.join();
  running_ = true;
  installs_.clear();
  held_ = std::move(options);
}

void CInstallSearch::begin() {
  if (!held_) return;
  discovery_options options = std::move(*held_);
  held_.reset();
  options.cancelled = &cancelled_;
  // Events posted to this object are dropped with it, so a look-up that
  // outlives the window tells no one.
  options.found = [this](const game_install& install) {
    QMetaObject::invokeMethod(
        this,
        [this, install] {
          installs_.push_back(install);
          emit install_found();
        },
        Qt::QueuedConnection);
  };
  worker_ = std::thread([this, options] {
    game_discovery found = discover_game_installs(options);
    QMetaObject::invokeMethod(
        this,
        [this, found = std::move(found)] {
          result_ = found;
          installs_ = result_.installs;
          running_ = false;
          emit finished();
        },
        Qt::QueuedConnection);
  });
}
