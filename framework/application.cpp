#include "framework/application.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QVariant>

#include "framework/deferred_icon_style.h"
#include "framework/form_view.h"
#include "framework/frame_window.h"
#include "framework/local_path.h"
#include "framework/message_boxes.h"

namespace fw {

namespace {

constexpr char RECENT_GROUP[] = "Recent File List";

QString recent_key(std::size_t index) { return QStringLiteral("File%1").arg(index + 1); }

}  // namespace

QFileDialog* make_file_dialog(QWidget* parent, bool save, const document_string& strings,
                              const QString& suggested) {
  auto* dialog = new QFileDialog(parent);
  // Qt's own dialog: its filter matches names without regard to case.
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  const QString extension = QString::fromStdString(strings.filter_extension);
  dialog->setNameFilters({QStringLiteral("%1 (*%2)").arg(QString::fromStdString(strings.filter_name), extension),
                          QStringLiteral("All files (*)")});
  // Qt takes the suffix without its dot: ".sav" becomes "sav". An extension of another form sets
  // no default suffix.
  if (extension.startsWith(QLatin1Char('.'))) dialog->setDefaultSuffix(extension.mid(1));
  QFileInfo start(suggested);
  // Only an absolute suggestion moves the dialog: "/data/a.sav" starts it in /data, while "a.sav"
  // or no suggestion starts it in the current folder.
  dialog->setDirectory(suggested.isEmpty() || start.isRelative() ? QDir::currentPath() : start.absolutePath());
  if (save && !suggested.isEmpty()) dialog->selectFile(start.fileName());
  return dialog;
}

Application::Application(std::string title) : title_(std::move(title)) {
  use_deferred_icon_style();
  install_message_boxes(title_);
  choose_file = [this](bool save, const QString& suggested) {
    std::unique_ptr<QFileDialog> dialog(
        make_file_dialog(frame_.get(), save, template_ ? template_->strings : document_string{}, suggested));
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return QString();
    return dialog->selectedFiles().first();
  };
  on_command(ID_FILE_NEW, [this] { file_new(); });
  on_command(ID_FILE_OPEN, [this] { file_open(); });
  on_command(ID_APP_EXIT, [this] { app_exit(); });
}

Application::~Application() = default;

int Application::run(const std::vector<std::string>& arguments) {
  if (!init_instance(arguments)) return 1;
  int status = QApplication::exec();
  exit_instance();
  return status;
}

void Application::exit_instance() { save_std_profile_settings(); }

void Application::set_registry_key(const QString& organisation, const QString& application) {
  settings_ = std::make_unique<QSettings>(organisation, application);
}

void Application::load_std_profile_settings(std::size_t recent_size) {
  recent_ = RecentFiles(recent_size);
  for (std::size_t i = 0; i < recent_size; ++i)
    on_command(ID_FILE_MRU_FIRST + static_cast<int>(i), [this, i] { open_recent(i); });
  if (!settings_) return;
  std::vector<std::string> paths;
  settings_->beginGroup(QLatin1String(RECENT_GROUP));
  // A name that is not UTF-8 is kept as its bytes.
  for (std::size_t i = 0; i < recent_size; ++i) {
    const QVariant entry = settings_->value(recent_key(i));
    paths.push_back(entry.typeId() == QMetaType::QByteArray ? entry.toByteArray().toStdString()
                                                            : QFile::encodeName(entry.toString()).toStdString());
  }
  settings_->endGroup();
  recent_.assign(paths);
}

void Application::save_std_profile_settings() {
  if (!settings_ || recent_.size() == 0) return;
  settings_->beginGroup(QLatin1String(RECENT_GROUP));
  settings_->remove(QString());
  for (std::size_t i = 0; i < recent_.entries().size(); ++i) {
    const std::string& path = recent_.entries()[i];
    const QString text = path_text(path);
    if (QFile::encodeName(text).toStdString() == path) {
      settings_->setValue(recent_key(i), text);
    } else {
      settings_->setValue(recent_key(i), QByteArray::fromStdString(path));
    }
  }
  settings_->endGroup();
  settings_->sync();
}

void Application::add_document_template(document_template templ) {
  template_ = std::make_unique<document_template>(std::move(templ));
}

bool Application::create_document_window() {
  if (frame_) return true;
  if (!template_) return false;
  document_ = template_->create_document();
  auto frame = template_->create_frame();
  frame->set_document(document_.get());
  frame->set_application(this);
  if (!frame->create()) return false;
  FormView* view = template_->create_view(*frame);
  view->attach(document_.get());
  frame->set_view(view);
  frame->recent_files = [this] { return recent_.entries(); };
  frame->can_close = [this] { return closing_ || document_->save_modified(); };
  frame->file_dropped = [this](const std::string& path) { open_file(path); };
  frame->activated = [this] {
    document_->on_activated();
    frame_->update_commands();
  };
  document_->new_file_name = template_->strings.new_file_name;
  document_->choose_save_path = [this](const std::string& suggested) -> std::optional<std::string> {
    QString chosen = choose_file(true, path_text(suggested));
    if (chosen.isEmpty()) return std::nullopt;
    return local_path(chosen);
  };
  document_->on_caption_changed = [this] { update_caption(); };
  document_->on_path_recorded = [this](const std::string& path) { recent_.add(path); };
  document_->on_commands_changed = [this] {
    if (frame_) frame_->update_commands();
  };
  frame_ = std::move(frame);
  update_caption();
  return true;
}

void Application::update_caption() {
  if (frame_ && document_) {
    frame_->setWindowTitle(QString::fromStdString(document_->caption(template_->strings.window_title)));
    frame_->setWindowModified(document_->is_modified());
  }
}

bool Application::process_shell_command(const std::vector<std::string>& arguments) {
  if (!create_document_window()) return false;
  if (arguments.empty()) return document_->file_new();
  return open_file(arguments.front()) == open_result::opened;
}

void Application::show_main_window() {
  if (!frame_) return;
  frame_->show();
  frame_->update_commands();
}

void Application::file_new() {
  if (create_document_window()) document_->file_new();
}

void Application::file_open() {
  if (!create_document_window()) return;
  QString path = choose_file(false, QString());
  if (!path.isEmpty()) open_file(local_path(path));
}

open_result Application::open_file(const std::string& path) {
  if (!create_document_window()) return open_result::failed;
  const open_result result = document_->file_open(path);
  // Opened from outside the menus too (a dropped file): what can act now
  // changed with the document.
  frame_->update_commands();
  return result;
}

void Application::open_recent(std::size_t index) {
  recent_.open_entry(index, [this](const std::string& path) { return open_file(path); });
}

void Application::app_exit() {
  if (document_ && !document_->save_modified()) return;
  // After the answer No the document is still marked modified, so without this flag can_close
  // would ask a second time. It is reset afterwards in case the frame stays open.
  closing_ = true;
  if (frame_) frame_->close();
  closing_ = false;
}

}  // namespace fw
