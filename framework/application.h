// The application: one object that starts the program, keeps its settings
// and its recent-file list, owns the one document template of a
// single-document program, and carries out the commands that belong to no
// window: New, Open, a recent file, Exit. init_instance is the program's
// start-up; run carries it out, runs the event loop and saves the settings
// at the end.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QObject>
#include <QSettings>
#include <QStringList>

#include "framework/document/commands.h"
#include "framework/document/document.h"
#include "framework/document/document_string.h"
#include "framework/document/recent_files.h"

class QFileDialog;
class QWidget;

namespace fw {

class FormView;
class FrameWindow;

struct document_template {
  int resource_id;
  document_string strings;
  std::function<std::unique_ptr<Document>()> create_document;
  std::function<std::unique_ptr<FrameWindow>()> create_frame;
  std::function<FormView*(FrameWindow& frame)> create_view;
};

// The file dialogs of Open and Save As: the filter "name (*.ext)", which
// matches names in any case (SAVEGAME.SAV), in the current folder.
QFileDialog* make_file_dialog(QWidget* parent, bool save, const document_string& strings,
                              const QString& suggested);

class Application : public QObject, public CommandTarget {
  Q_OBJECT

 public:
  explicit Application(std::string title);
  ~Application() override;

  // The program's start-up, with the command line's arguments as their
  // bytes; false ends the program.
  virtual bool init_instance(const std::vector<std::string>& arguments) = 0;
  // Saves the settings; run calls it when the event loop ends.
  virtual void exit_instance();
  // init_instance, the event loop, exit_instance; the exit status.
  int run(const std::vector<std::string>& arguments);

  const std::string& title() const { return title_; }
  Document* document() const { return document_.get(); }
  FrameWindow* frame() const { return frame_.get(); }
  RecentFiles& recent_files() { return recent_; }
  const document_template* doc_template() const { return template_.get(); }

  // The file the user picked in a file dialog, or an empty text. Tests
  // replace it; by default it shows make_file_dialog.
  std::function<QString(bool save, const QString& suggested)> choose_file;

  // The commands.
  void file_new();
  void file_open();
  open_result open_file(const std::string& path);
  void open_recent(std::size_t index);
  void app_exit();

 protected:
  // The per-user settings kept as organisation/application.
  void set_registry_key(const QString& organisation, const QString& application);
  // The recent-file list of that size, read from the settings.
  void load_std_profile_settings(std::size_t recent_size);
  void save_std_profile_settings();
  void add_document_template(document_template templ);
  // No file: a new document; a file: opened. The document window is made
  // on the way; false when that or the open fails.
  bool process_shell_command(const std::vector<std::string>& arguments);
  // Shows the main window and takes files dropped on it.
  void show_main_window();

 private:
  bool create_document_window();
  void update_caption();

  std::string title_;
  std::unique_ptr<QSettings> settings_;
  RecentFiles recent_{0};
  std::unique_ptr<document_template> template_;
  std::unique_ptr<Document> document_;
  std::unique_ptr<FrameWindow> frame_;
  bool closing_ = false;
};

}  // namespace fw
