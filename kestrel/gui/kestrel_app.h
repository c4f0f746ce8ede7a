// CKestrelApp: the editor's application object. Its start-up makes the
// game's savegame folder the current folder (the original's key, or the
// first install that the last look-up found), reads the settings and the
// recent files, sets up the one document template (CKestrelDoc, CMainFrame,
// CKestrelView), registers the savegame file type with the desktop, carries
// out the command line and shows the main window; once the window is drawn
// it looks for every install on a thread of its own, "Looking for
// installs..." in the status bar from the start until done.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QStringList>

#include "framework/application.h"
#include "kestrel/backups.h"

class CInstallSearch;
class CKestrelDoc;
class CKestrelView;
class COpenSavegameDialog;
struct discovery_options;

class CKestrelApp : public fw::Application {
  Q_OBJECT

 public:
  std::string savegame_folder;

  CKestrelApp();

  bool init_instance(const std::vector<std::string>& arguments) override;

  CKestrelDoc* kestrel_document() const;
  CKestrelView* kestrel_view() const;

  void on_app_about();
  // File > Open Savegame...: the savegames of every install (as far as the
  // look-up has got), the chosen one opened.
  void on_file_open_savegame();
  // Shows the Open Savegame dialog; true when a savegame was chosen. Tests
  // replace it.
  std::function<bool(COpenSavegameDialog& dialog)> run_open_savegame_dialog;

  // The folders the user added in Open Savegame, kept in the settings.
  static QStringList savegame_folders_setting();
  // File > Restore Backup: the backups of the open file; the one chosen
  // becomes the document's content, to be saved. The document offers the
  // same for a savegame that fails to load.
  void on_restore_backup();

  // Which backup to restore, as a position in backups: by default through
  // the Restore Backup dialog; -1 when the user cancels. The document asks
  // through it. Tests replace it.
  std::function<int(const std::string& path, const std::vector<savegame_backup>& backups)> choose_backup;

  // Backups kept per savegame: the setting "Backups/Kept" (default
  // DEFAULT_BACKUPS_KEPT; 0 keeps none), and besides those one a day for
  // the days that "Backups/Daily" says (default DEFAULT_DAILY_BACKUP_DAYS).
  int backups_kept() const { return backups_kept_; }
  int daily_backup_days() const { return daily_backup_days_; }

  // File > Back Up All Savegames: a backup of every savegame of every
  // install found (as far as the look-up has come), but of those whose
  // newest backup is the same bytes; a box says what came of it.
  void on_back_up_all();

  // The look-up for every install that the start began; null before.
  CInstallSearch* install_search() const { return search_; }

 private:
  // The look-up for every install: "Looking for installs..." at once, its
  // thread begun once the window has been drawn.
  void start_install_search();
  // Sees the window's first paint, to begin the look-up after it.
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Its end: the first install entered when the start found no folder,
  // and the status bar says what came of it.
  void on_installs_found();
  // How the installs are looked for: with the folders of the settings.
  static discovery_options savegame_search();
  // The savegame file type tied to this program in the desktop's file
  // associations, refreshed at every start.
  void register_shell_file_types();
  // The program's icon in the user's icon theme, under the name that the
  // desktop entry gives.
  void install_icon();
  // The table of all items shows the document, and a row chosen there
  // shows in the form and the other way round.
  void connect_all_items();

  int backups_kept_ = DEFAULT_BACKUPS_KEPT;
  int daily_backup_days_ = DEFAULT_DAILY_BACKUP_DAYS;
  CInstallSearch* search_ = nullptr;
};

// The program's version, as --version and the About box give it.
extern const char KESTREL_VERSION_TEXT[];
