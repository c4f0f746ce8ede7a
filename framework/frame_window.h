// The main window: menu, toolbar and status bar built from resource tables,
// the view in the middle, and the command routing. Every command id of the
// menu, the accelerators and the toolbar has one action; triggering it
// sends the command to the view, the document, the frame and the
// application in turn. An action that no target handles is disabled, so
// its menu item is grey and its key does nothing.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <QIcon>
#include <QMainWindow>
#include <QSize>
#include <QString>

#include "framework/document/commands.h"
#include "framework/resources/menu_table.h"

class QLabel;
class QMenu;
class QToolBar;

namespace fw {

class Document;
class FormView;

struct frame_resources {
  std::vector<menu_popup> menu;
  std::vector<accelerator> accelerators;
  std::vector<int> toolbar;  // button command ids in order; 0 a separator
  QSize toolbar_button;      // the size of a button's picture
  std::function<QIcon(int id)> toolbar_icon;
  // The string table: a command's prompt ("status text\ntool tip"), the
  // indicators' texts, the idle text. Empty for an id it does not hold.
  std::function<QString(int id)> string;
  int idle_text_id = 0;
  QString help_text;
};

class FrameWindow : public QMainWindow, public CommandTarget {
  Q_OBJECT

 public:
  struct window_style {
    bool sizing_border = true;
    bool maximize_box = true;
    bool minimize_box = true;
  };

  explicit FrameWindow(frame_resources resources, QWidget* parent = nullptr);
  ~FrameWindow() override;

  // Builds the window: the style from pre_create_window, the menu, then
  // on_create. False when on_create fails; the window is then unusable.
  bool create();

  void set_view(FormView* view);
  FormView* view() const { return view_; }
  void set_document(Document* document) { document_ = document; }
  void set_application(CommandTarget* application) { application_ = application; }

  // Sends id along the chain; false when no target handles it.
  bool route(int id);
  // Enables, disables and checks every action as the targets stand.
  void update_commands();
  QAction* action(int id);

  // Lays the bars out again and fits the window around the view.
  void fit_to_view();

  QToolBar* toolbar() const { return toolbar_; }
  QLabel* message_pane() const { return message_pane_; }
  QLabel* indicator_pane(int id) const;

  // The application's side of the window.
  std::function<std::vector<std::string>()> recent_files;
  std::function<bool()> can_close;  // the close box: false keeps the window open
  std::function<void(const std::string& path)> file_dropped;
  // The window became the active one (the user came back to it).
  std::function<void()> activated;

 protected:
  virtual void pre_create_window(window_style& style);
  // The frame's own creation after the menu: the default creates nothing.
  virtual bool on_create();
  // Toolbar id at the top with its buttons, movable and dockable at every
  // side; false when a button has no picture.
  bool create_toolbar(int id);
  // The status bar with its message pane and indicator panes; false when
  // an indicator has no text.
  bool create_status_bar(int id, const std::vector<int>& indicators);
  void dock_toolbar();

  const frame_resources& resources() const { return resources_; }

  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // The first target of the chain view, document, frame, application that
  // handles id, or null.
  CommandTarget* target_for(int id);
  // The string table's text for id; empty without a table.
  QString resource_string(int id) const;
  void build_menu();
  void fill_recent_files(QMenu* menu);
  void show_help();
  void update_indicators();
  // A command's prompt in the message pane: cut at a word with an ellipsis
  // where it is wider than the pane, the whole prompt then the bar's tool tip.
  void show_prompt(const QString& prompt);
  void keep_status_bar_at_bottom();

  frame_resources resources_;
  window_style style_;
  FormView* view_ = nullptr;
  Document* document_ = nullptr;
  CommandTarget* application_ = nullptr;
  std::map<int, QAction*> actions_;
  QToolBar* toolbar_ = nullptr;
  QLabel* message_pane_ = nullptr;
  std::map<int, QLabel*> indicators_;
  QAction* recent_placeholder_ = nullptr;
  std::vector<QAction*> recent_actions_;
};

}  // namespace fw
