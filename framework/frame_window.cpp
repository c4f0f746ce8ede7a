#include "framework/frame_window.h"

#include "framework/local_path.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QWhatsThis>

#include "framework/document/document.h"
#include "framework/form_view.h"
#include "framework/keyboard_indicators.h"
#include "framework/local_path.h"
#include "framework/document/messages.h"

namespace fw {

namespace {

// A prompt is "status text\ntool tip".
QString prompt_part(const QString& prompt, int part) {
  return prompt.section(QLatin1Char('\n'), part, part);
}

std::string first_local_file(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls()) return std::string();
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) return local_path(url);
  return std::string();
}

// A recent file as the menu shows it: the home folder as "~".
QString recent_label(std::size_t index, const std::string& path) {
  QString shown = QDir::toNativeSeparators(path_text(path));
  const QString home = QDir::homePath();
  if (shown.startsWith(home + QLatin1Char('/'))) shown = QLatin1Char('~') + shown.mid(home.size());
  shown.replace(QLatin1Char('&'), QLatin1String("&&"));
  return QStringLiteral("&%1 %2").arg(index + 1).arg(shown);
}

constexpr int INDICATOR_INTERVAL_MS = 250;

}  // namespace

FrameWindow::FrameWindow(frame_resources resources, QWidget* parent)
    : QMainWindow(parent), resources_(std::move(resources)) {
  setAttribute(Qt::WA_DeleteOnClose, false);
  on_command(ID_VIEW_TOOLBAR, [this] { if (toolbar_) toolbar_->setVisible(!toolbar_->isVisible()); },
             [this] { return toolbar_ != nullptr && toolbar_->isVisible(); });
  on_command(ID_VIEW_STATUS_BAR, [this] { statusBar()->setVisible(!statusBar()->isVisible()); },
             [this] { return statusBar()->isVisible(); });
  for (int id : {ID_HELP_FINDER, ID_HELP_INDEX, ID_HELP, ID_DEFAULT_HELP})
    on_command(id, [this] { show_help(); });
  on_command(ID_CONTEXT_HELP, [] { QWhatsThis::enterWhatsThisMode(); });
}

FrameWindow::~FrameWindow() = default;

bool FrameWindow::create() {
  pre_create_window(style_);
  Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (style_.minimize_box) flags |= Qt::WindowMinimizeButtonHint;
  if (style_.maximize_box) flags |= Qt::WindowMaximizeButtonHint;
  setWindowFlags(flags);
  setAcceptDrops(true);
  build_menu();
  if (!on_create()) return false;
  update_commands();
  return true;
}

void FrameWindow::pre_create_window(window_style&) {}

bool FrameWindow::on_create() { return true; }

void FrameWindow::set_view(FormView* view) {
  view_ = view;
  setCentralWidget(view);
}

CommandTarget* FrameWindow::target_for(int id) {
  return route_command(id, {view_, document_, this, application_});
}

QString FrameWindow::resource_string(int id) const {
  return resources_.string ? resources_.string(id) : QString();
}

bool FrameWindow::route(int id) {
  CommandTarget* target = target_for(id);
  if (target == nullptr) return false;
  target->run_command(id);
  update_commands();
  return true;
}

void FrameWindow::update_commands() {
  for (auto& [id, action] : actions_) {
    CommandTarget* target = target_for(id);
    action->setEnabled(target != nullptr && target->is_enabled(id));
    if (target != nullptr && target->has_check(id)) action->setCheckable(true);
    if (action->isCheckable()) action->setChecked(target != nullptr && target->is_checked(id));
  }
  // "Recent File" stands in the menu while the list is empty: it has
  // nothing to open, although the first entry's command has a handler.
  if (recent_placeholder_ != nullptr && (!recent_files || recent_files().empty()))
    recent_placeholder_->setEnabled(false);
}

QAction* FrameWindow::action(int id) {
  auto found = actions_.find(id);
  if (found != actions_.end()) return found->second;
  auto* action = new QAction(this);
  const QString prompt = resource_string(id);
  action->setStatusTip(prompt_part(prompt, 0));
  if (!prompt_part(prompt, 1).isEmpty()) action->setToolTip(prompt_part(prompt, 1));
  QList<QKeySequence> keys;
  for (const accelerator& key : resources_.accelerators)
    if (key.id == id) keys.append(QKeySequence(QString::fromLatin1(key.keys), QKeySequence::PortableText));
  action->setShortcuts(keys);
  action->setCheckable(id == ID_VIEW_TOOLBAR || id == ID_VIEW_STATUS_BAR);
  connect(action, &QAction::triggered, this, [this, id] { route(id); });
  // Also in the window itself, so that a key works without a menu entry.
  addAction(action);
  actions_[id] = action;
  return action;
}

void FrameWindow::build_menu() {
  for (const menu_popup& popup : resources_.menu) {
    QMenu* menu = menuBar()->addMenu(QString::fromLatin1(popup.title));
    bool has_recent = false;
    for (const menu_entry& entry : popup.entries) {
      if (entry.id == 0) {
        menu->addSeparator();
        continue;
      }
      QAction* command = action(entry.id);
      command->setText(QString::fromLatin1(entry.text));
      menu->addAction(command);
      if (entry.id == ID_FILE_MRU_FIRST) {
        recent_placeholder_ = command;
        has_recent = true;
      }
    }
    connect(menu, &QMenu::aboutToShow, this, [this, menu, has_recent] {
      if (has_recent) fill_recent_files(menu);
      update_commands();
    });
  }
  for (const accelerator& key : resources_.accelerators) action(key.id);
}

void FrameWindow::fill_recent_files(QMenu* menu) {
  for (QAction* old : recent_actions_) {
    menu->removeAction(old);
    delete old;
  }
  recent_actions_.clear();
  std::vector<std::string> paths = recent_files ? recent_files() : std::vector<std::string>();
  recent_placeholder_->setVisible(paths.empty());
  for (std::size_t i = 0; i < paths.size() && ID_FILE_MRU_FIRST + static_cast<int>(i) <= ID_FILE_MRU_LAST; ++i) {
    const int id = ID_FILE_MRU_FIRST + static_cast<int>(i);
    auto* entry = new QAction(recent_label(i, paths[i]), menu);
    entry->setStatusTip(prompt_part(resource_string(id), 0));
    connect(entry, &QAction::triggered, this, [this, id] { route(id); });
    menu->insertAction(recent_placeholder_, entry);
    recent_actions_.push_back(entry);
  }
}

bool FrameWindow::create_toolbar(int id) {
  toolbar_ = new QToolBar(this);
  toolbar_->setObjectName(QString::number(id));
  toolbar_->setWindowTitle(QStringLiteral("Toolbar"));
  toolbar_->setIconSize(resources_.toolbar_button);
  toolbar_->setMovable(true);
  toolbar_->setFloatable(true);
  toolbar_->setAllowedAreas(Qt::AllToolBarAreas);
  for (int button : resources_.toolbar) {
    if (button == 0) {
      toolbar_->addSeparator();
      continue;
    }
    QIcon icon = resources_.toolbar_icon ? resources_.toolbar_icon(button) : QIcon();
    if (icon.isNull()) return false;
    QAction* command = action(button);
    command->setIcon(icon);
    toolbar_->addAction(command);
  }
  return true;
}

void FrameWindow::dock_toolbar() {
  setDockNestingEnabled(true);
  addToolBar(Qt::TopToolBarArea, toolbar_);
  // A window that fits itself around its form is too short for the toolbar
  // upright at a side, and Qt docks a toolbar only where the window can
  // hold it: such a window docks it at the top and the bottom alone, so that
  // a floated toolbar dragged back onto either edge docks again. Whenever it
  // floats off or docks, the window fits again, status bar and all.
  if (!style_.sizing_border) toolbar_->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
  connect(toolbar_, &QToolBar::topLevelChanged, this, [this] {
    QTimer::singleShot(0, this, [this] {
      fit_to_view();
      keep_status_bar_at_bottom();
    });
  });
}

void FrameWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  keep_status_bar_at_bottom();
}

void FrameWindow::keep_status_bar_at_bottom() {
  // Qt leaves the bars where they stood while a toolbar drag has left its
  // layout in the middle of a change: a window that shrinks as its toolbar
  // floats off would show its status bar below its new bottom, blank until
  // a menu's prompt lays it out again. It is put back at the bottom here.
  QStatusBar* bar = statusBar();
  if (bar == nullptr || !bar->isVisible()) return;
  const int height = bar->sizeHint().height();
  const QRect bottom(0, rect().bottom() - height + 1, width(), height);
  if (bar->geometry() != bottom) bar->setGeometry(bottom);
}

bool FrameWindow::create_status_bar(int id, const std::vector<int>& indicators) {
  QStatusBar* bar = statusBar();
  bar->setObjectName(QString::number(id));
  // A window that cannot be resized shows no grip for it.
  bar->setSizeGripEnabled(style_.sizing_border);
  message_pane_ = new QLabel(resource_string(resources_.idle_text_id), bar);
  message_pane_->setObjectName(QStringLiteral("message"));
  bar->addWidget(message_pane_, 1);
  for (int indicator : indicators) {
    const QString text = resource_string(indicator);
    if (text.isEmpty()) return false;
    auto* pane = new QLabel(bar);
    pane->setObjectName(QString::number(indicator));
    pane->setProperty("indicator_text", text);
    pane->setAlignment(Qt::AlignCenter);
    pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(text) + 8);
    pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    bar->addPermanentWidget(pane);
    indicators_[indicator] = pane;
  }
  update_indicators();
  auto* timer = new QTimer(this);
  connect(timer, &QTimer::timeout, this, &FrameWindow::update_indicators);
  timer->start(INDICATOR_INTERVAL_MS);
  return true;
}

QLabel* FrameWindow::indicator_pane(int id) const {
  auto found = indicators_.find(id);
  return found != indicators_.end() ? found->second : nullptr;
}

void FrameWindow::update_indicators() {
  const lock_keys keys = read_lock_keys();
  const std::pair<int, bool> states[] = {
      {ID_INDICATOR_CAPS, keys.caps}, {ID_INDICATOR_NUM, keys.num}, {ID_INDICATOR_SCRL, keys.scroll}};
  for (const auto& [id, on] : states)
    if (QLabel* pane = indicator_pane(id))
      pane->setText(keys.known && on ? pane->property("indicator_text").toString() : QString());
}

void FrameWindow::fit_to_view() {
  if (view_ == nullptr) return;
  if (!style_.sizing_border) {
    // The window follows its contents (bars shown, hidden or docked
    // elsewhere) and cannot be resized by the user.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
  }
  layout()->activate();
  QSize fitted = sizeHint();
  // Shrink to the form, never grow.
  if (style_.sizing_border) fitted = fitted.boundedTo(size());
  resize(fitted);
}

void FrameWindow::show_help() {
  if (!resources_.help_text.isEmpty()) message_box(resources_.help_text.toStdString(), box_icon::information);
}

bool FrameWindow::event(QEvent* event) {
  if (event->type() == QEvent::StatusTip && statusBar() != nullptr && message_pane_ != nullptr) {
    show_prompt(static_cast<QStatusTipEvent*>(event)->tip());
    return true;
  }
  const bool handled = QMainWindow::event(event);
  if (event->type() == QEvent::WindowActivate && activated) activated();
  return handled;
}

void FrameWindow::show_prompt(const QString& prompt) {
  QStatusBar* bar = statusBar();
  const QFontMetrics metrics(bar->font());
  // The pane's room, less the margins the bar draws the message inside.
  const int room = message_pane_->width() - 4;
  QString shown = prompt;
  if (metrics.horizontalAdvance(prompt) > room) {
    const QString ellipsis(QChar(0x2026));
    shown = ellipsis;
    const QStringList words = prompt.split(QLatin1Char(' '));
    QString fitted;
    for (const QString& word : words) {
      const QString longer = fitted.isEmpty() ? word : fitted + QLatin1Char(' ') + word;
      if (metrics.horizontalAdvance(longer + ellipsis) > room) break;
      fitted = longer;
    }
    if (!fitted.isEmpty()) shown = fitted + ellipsis;
  }
  bar->setToolTip(shown == prompt ? QString() : prompt);
  bar->showMessage(shown);
}

void FrameWindow::closeEvent(QCloseEvent* event) {
  if (can_close && !can_close()) {
    event->ignore();
    return;
  }
  event->accept();
}

void FrameWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (!first_local_file(event->mimeData()).empty()) event->acceptProposedAction();
}

void FrameWindow::dropEvent(QDropEvent* event) {
  const std::string path = first_local_file(event->mimeData());
  if (path.empty()) return;
  event->acceptProposedAction();
  activateWindow();
  if (file_dropped) file_dropped(path);
}

}  // namespace fw
