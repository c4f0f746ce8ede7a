#include "kestrel/gui/kestrel_app.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <string>

#include "framework/commands.h"
#include "framework/document_string.h"
#include "framework/form_view.h"
#include "framework/messages.h"
#include "kestrel/gui/about_dialog.h"
#include "kestrel/gui/icons.h"
#include "kestrel/gui/kestrel_doc.h"
#include "kestrel/gui/kestrel_view.h"
#include "kestrel/gui/main_frame.h"
#include "kestrel/gui/resources.h"
#include "kestrel/savegame_folder.h"
#include "kestrel/shell_registration.h"

#ifndef KESTREL_VERSION
#define KESTREL_VERSION "1.0"
#endif

const char KESTREL_VERSION_TEXT[] = KESTREL_VERSION;

namespace {

constexpr std::size_t RECENT_FILES = 4;

}  // namespace

CKestrelApp::CKestrelApp() : fw::Application(load_string(IDS_APP_TITLE).toStdString()) {
  on_command(fw::ID_APP_ABOUT, [this] { on_app_about(); });
}

bool CKestrelApp::init_instance(const QStringList& arguments) {
  set_registry_key(QStringLiteral("Tavon"), QStringLiteral("Kestrel"));
  // A file named on the command line is named from the folder the editor
  // was started in, not from the savegame folder that becomes current.
  const QDir start_folder = QDir::current();
  QStringList files;
  for (const QString& argument : arguments) files << QDir::cleanPath(start_folder.absoluteFilePath(argument));
  find_savegame_folder();
  load_std_profile_settings(RECENT_FILES);
  add_document_template({IDR_MAINFRAME, fw::split_document_string(document_string_128()),
                         [] { return std::make_unique<CKestrelDoc>(); },
                         [] { return std::make_unique<CMainFrame>(); },
                         [](fw::FrameWindow& frame) { return new CKestrelView(&frame); }});
  register_shell_file_types();
  if (!process_shell_command(files)) return false;
  show_main_window();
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

void CKestrelApp::find_savegame_folder() { savegame_folder = ::find_savegame_folder(); }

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
