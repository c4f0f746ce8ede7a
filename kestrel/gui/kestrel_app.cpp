#include "kestrel/gui/kestrel_app.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>

#include <string>

#include "framework/document/commands.h"
#include "framework/document/document_string.h"
#include "framework/form_view.h"
#include "framework/document/messages.h"
#include "kestrel/gui/about_dialog.h"
#include "kestrel/gui/all_items_view.h"
#include "kestrel/gui/icons.h"
#include "kestrel/gui/install_search.h"
#include "kestrel/document/kestrel_doc.h"
#include "kestrel/gui/kestrel_view.h"
#include "kestrel/discovery/backup_all.h"
#include "kestrel/discovery/install_savegames.h"
#include "kestrel/gui/main_frame.h"
#include "kestrel/gui/open_savegame_dialog.h"
#include "kestrel/gui/resources.h"
#include "kestrel/gui/restore_backup_dialog.h"
#include "kestrel/savegame_folder.h"
#include "kestrel/shell_registration.h"

#ifndef KESTREL_VERSION
#define KESTREL_VERSION "1.0"
#endif

const char KESTREL_VERSION_TEXT[] = KESTREL_VERSION;

namespace {

constexpr std::size_t RECENT_FILES = 4;

// The editor's settings, "Tavon\Kestrel".
constexpr char ORGANISATION[] = "Tavon";
constexpr char APPLICATION[] = "Kestrel";
// The key there of the folders added in Open Savegame.
constexpr char SAVEGAME_FOLDERS_KEY[] = "Savegames/Folders";

QSettings editor_settings() { return QSettings(QLatin1String(ORGANISATION), QLatin1String(APPLICATION)); }

// The keys there of the backups kept per savegame: the newest, and the
// days with one a day.
constexpr char BACKUPS_KEPT_SETTING[] = "Backups/Kept";
constexpr char DAILY_BACKUPS_SETTING[] = "Backups/Daily";

// A count in the settings, or fallback when it is missing or no count.
int setting_count(const char* key, int fallback) {
  const QVariant value = editor_settings().value(QLatin1String(key));
  bool number = false;
  const int count = value.toInt(&number);
  return value.isValid() && number && count >= 0 ? count : fallback;
}

}  // namespace

CKestrelApp::CKestrelApp() : fw::Application(load_string(IDS_APP_TITLE).toStdString()) {
  on_command(fw::ID_APP_ABOUT, [this] { on_app_about(); });
  on_command(ID_FILE_OPEN_SAVEGAME, [this] { on_file_open_savegame(); });
  run_open_savegame_dialog = [](COpenSavegameDialog& dialog) { return dialog.exec() == QDialog::Accepted; };
  on_command(ID_FILE_RESTORE_BACKUP, [this] { on_restore_backup(); });
  on_command(ID_FILE_BACK_UP_ALL, [this] { on_back_up_all(); });
  enable_command_when(ID_FILE_RESTORE_BACKUP,
                      [this] { return document() != nullptr && !document()->path().empty(); });
  choose_backup = [this](const std::string& path, const std::vector<savegame_backup>& backups) {
    CRestoreBackupDialog dialog(path, backups, frame());
    return dialog.exec() == QDialog::Accepted ? dialog.chosen_row() : -1;
  };
}

bool CKestrelApp::init_instance(const std::vector<std::string>& arguments) {
  set_registry_key(QLatin1String(ORGANISATION), QLatin1String(APPLICATION));
  // A file named on the command line is named from the folder the editor
  // was started in, not from the savegame folder that becomes current.
  std::vector<std::string> files;
  std::error_code no_folder;
  for (const std::string& argument : arguments)
    files.push_back(std::filesystem::absolute(argument, no_folder).lexically_normal().string());
  savegame_folder = enter_start_folder();
  load_std_profile_settings(RECENT_FILES);
  backups_kept_ = setting_count(BACKUPS_KEPT_SETTING, DEFAULT_BACKUPS_KEPT);
  daily_backup_days_ = setting_count(DAILY_BACKUPS_SETTING, DEFAULT_DAILY_BACKUP_DAYS);
  add_document_template({IDR_MAINFRAME, fw::split_document_string(document_string_128()),
                         [this] {
                           auto document = std::make_unique<CKestrelDoc>();
                           document->backups_kept = backups_kept_;
                           document->daily_backup_days = daily_backup_days_;
                           document->choose_backup = [this](const std::string& path,
                                                            const std::vector<savegame_backup>& backups) {
                             return choose_backup(path, backups);
                           };
                           document->on_note = [this](const std::string& text) {
                             if (frame() != nullptr) show_status_note(frame(), QString::fromStdString(text));
                           };
                           return document;
                         },
                         [] { return std::make_unique<CMainFrame>(); },
                         [](fw::FrameWindow& frame) { return new CKestrelView(&frame); }});
  register_shell_file_types();
  if (!process_shell_command(files)) return false;
  connect_all_items();
  show_main_window();
  start_install_search();
  return true;
}

CKestrelDoc* CKestrelApp::kestrel_document() const { return static_cast<CKestrelDoc*>(document()); }

CKestrelView* CKestrelApp::kestrel_view() const {
  return frame() != nullptr ? qobject_cast<CKestrelView*>(frame()->view()) : nullptr;
}

void CKestrelApp::on_app_about() {
  CAboutDialog about(frame());
  about.exec();
}

void CKestrelApp::on_file_open_savegame() {
  // Asked for before the window was drawn: the look-up waits no longer.
  if (search_ != nullptr) search_->begin();
  COpenSavegameDialog dialog([] { return discover_game_installs(savegame_search()); }, frame(), search_);
  dialog.folder_added = [](const QString& folder) {
    QStringList folders = savegame_folders_setting();
    if (folders.contains(folder)) return;
    folders << folder;
    editor_settings().setValue(QLatin1String(SAVEGAME_FOLDERS_KEY), folders);
  };
  if (!run_open_savegame_dialog(dialog)) return;
  const std::string chosen = dialog.chosen_file();
  if (!chosen.empty()) open_file(chosen);
}

QStringList CKestrelApp::savegame_folders_setting() {
  return editor_settings().value(QLatin1String(SAVEGAME_FOLDERS_KEY)).toStringList();
}

discovery_options CKestrelApp::savegame_search() {
  discovery_options options;
  for (const QString& folder : savegame_folders_setting()) options.user_folders.push_back(folder.toStdString());
  return options;
}

void CKestrelApp::start_install_search() {
  if (search_ == nullptr) {
    search_ = new CInstallSearch(this);
    connect(search_, &CInstallSearch::finished, this, &CKestrelApp::on_installs_found);
  }
  if (frame() != nullptr && frame()->statusBar() != nullptr)
    frame()->statusBar()->showMessage(QStringLiteral("Looking for installs..."));
  // The look-up reads many files; on a thread beside a window still being
  // built and drawn it slows the window's start, so it waits for the first
  // paint. With no window there is nothing to wait for.
  if (frame() == nullptr) {
    search_->start(savegame_search());
    return;
  }
  search_->start_held(savegame_search());
  frame()->installEventFilter(this);
}

bool CKestrelApp::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Paint && watched == frame() && search_ != nullptr) {
    watched->removeEventFilter(this);
    // Once this paint is done and the window is on the screen.
    QTimer::singleShot(0, search_, [search = search_] { search->begin(); });
  }
  return fw::Application::eventFilter(watched, event);
}

void CKestrelApp::on_installs_found() {
  const game_discovery& found = search_->result();
  if (savegame_folder.empty() && !found.installs.empty())
    savegame_folder = enter_first_savegame_folder(found);
  if (frame() == nullptr || frame()->statusBar() == nullptr) return;
  QStatusBar* bar = frame()->statusBar();
  if (found.installs.empty()) {
    bar->showMessage(QString::fromStdString(nothing_found_summary(found)));
    // The whole of it, and how to name the folder, where the line ends.
    QString why;
    for (const std::string& line : nothing_found_report(found))
      why += (why.isEmpty() ? QString() : QStringLiteral("\n")) + QString::fromStdString(line);
    bar->setToolTip(why);
  } else {
    bar->clearMessage();
    bar->setToolTip(QString());
  }
}

void CKestrelApp::connect_all_items() {
  auto* main_frame = qobject_cast<CMainFrame*>(frame());
  CKestrelView* form = kestrel_view();
  if (main_frame == nullptr || form == nullptr || main_frame->all_items() == nullptr) return;
  CAllItemsView* table = main_frame->all_items();
  table->attach(kestrel_document());
  table->item_chosen = [form](int index) { form->go_to_item(index); };
  form->item_shown = [table](int index) { table->select_item(index); };
}

void CKestrelApp::on_restore_backup() {
  if (CKestrelDoc* shown = kestrel_document()) shown->restore_from_backups();
}

void CKestrelApp::on_back_up_all() {
  // The installs found so far: a look-up still running has told of some.
  std::vector<game_install> installs;
  if (search_ != nullptr) installs = search_->running() ? search_->installs() : search_->result().installs;
  const back_up_all_report report = back_up_all_for_user(installs, backups_kept_, daily_backup_days_);
  fw::message_box(report.text, report.all_done ? fw::box_icon::information : fw::box_icon::warning);
}

void CKestrelApp::register_shell_file_types() {
  // An installed package registers the editor in the system's data folders;
  // a copy for the user would only hide it.
  const std::string editor = QCoreApplication::applicationFilePath().toStdString();
  if (!system_registration_folder(editor).empty()) return;
  // The desktop's caches are refreshed in the background: the window does
  // not wait for them. A failure is no reason to stop the editor.
  const shell_registration_result result = register_shell_type(editor, run_mode::background);
  if (!result.ok) fw::trace(("Savegame type not registered: " + result.problem + "\n").c_str());
  install_icon();
}

void CKestrelApp::install_icon() {
  // The desktop entry names the icon; the desktop looks for it in the
  // user's icon theme folder, below the same data folder as the entry.
  // Written once, whole: QSaveFile renames it into place only when every
  // write succeeded. Unbuffered, because QSaveFile misses a write that
  // fails in the buffer's flush at commit (a file-size limit, a full disk)
  // and would put a cut picture in place for good.
  for (const editor_icon_file& icon : shell_registration_paths().icons) {
    const QString path = QString::fromStdString(icon.path);
    if (QFileInfo::exists(path) || !QDir().mkpath(QFileInfo(path).path())) continue;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) ||
        !application_icon().pixmap(icon.size, icon.size).save(&file, "PNG") || !file.commit())
      fw::trace(("Icon not written: " + icon.path + "\n").c_str());
  }
}
