// CInstallSearch: the look-up for installs on a thread of its own, so that
// the editor's window is up at once and the Open Savegame dialog fills in
// as installs are found. What it found reaches the window's thread through
// Qt's event queue: install_found for each install, finished at the end.
#pragma once

#include <atomic>
#include <optional>
#include <thread>
#include <vector>

#include <QObject>

#include "kestrel/discovery/game_discovery.h"

class CInstallSearch : public QObject {
  Q_OBJECT

 public:
  explicit CInstallSearch(QObject* parent = nullptr);
  // Asks a look-up still running to stop and waits for it.
  ~CInstallSearch() override;

  // Starts the look-up with options; a search already running is let
  // finish first.
  void start(discovery_options options);
  // The same, its thread begun only by begin(); the look-up counts as
  // running meanwhile.
  void start_held(discovery_options options);
  // Begins the look-up that start_held holds back; nothing otherwise.
  void begin();

  bool running() const { return running_; }
  // The installs that install_found has told of so far.
  const std::vector<game_install>& installs() const { return installs_; }
  // The whole look-up, once finished.
  const game_discovery& result() const { return result_; }

 signals:
  void install_found();
  void finished();

 private:
  void stop();

  std::thread worker_;
  std::atomic<bool> cancelled_{false};
  bool running_ = false;
  std::optional<discovery_options> held_;
  std::vector<game_install> installs_;
  game_discovery result_;
};
