#include "kestrel/gui/main_frame.h"

#include <QApplication>
#include <QDockWidget>
#include <QLayout>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>

#include "framework/document/commands.h"
#include "framework/document/messages.h"
#include "kestrel/document/window_fit.h"
#include "kestrel/gui/all_items_view.h"
#include "kestrel/gui/icons.h"
#include "kestrel/gui/resources.h"

CMainFrame::CMainFrame() : fw::FrameWindow(main_frame_resources()) {
  setWindowIcon(application_icon());
  for (int command : {fw::ID_EDIT_CUT, fw::ID_EDIT_COPY, fw::ID_EDIT_PASTE})
    on_command(command, [this, command] { edit_focused(command); });
}

void CMainFrame::pre_create_window(window_style& style) {
  style.sizing_border = false;
  style.maximize_box = false;
}

bool CMainFrame::on_create() {
  if (!fw::FrameWindow::on_create()) return false;
  if (!create_toolbar(fw::ID_VIEW_TOOLBAR)) {
    fw::trace("Failed to create toolbar\n");
    return false;
  }
  if (!create_status_bar(fw::ID_VIEW_STATUS_BAR,
                         {fw::ID_INDICATOR_CAPS, fw::ID_INDICATOR_NUM, fw::ID_INDICATOR_SCRL})) {
    fw::trace("Failed to create status bar\n");
    return false;
  }
  dock_toolbar();
  all_items_dock_ = new QDockWidget(QString::fromLatin1(ALL_ITEMS_TITLE), this);
  all_items_dock_->setObjectName(QString::number(ID_VIEW_ALL_ITEMS));
  // Beside the form only: the window fits around both.
  all_items_dock_->setFeatures(QDockWidget::DockWidgetClosable);
  all_items_dock_->setAllowedAreas(Qt::RightDockWidgetArea);
  all_items_ = new CAllItemsView(all_items_dock_);
  all_items_dock_->setWidget(all_items_);
  addDockWidget(Qt::RightDockWidgetArea, all_items_dock_);
  all_items_dock_->hide();
  connect(all_items_dock_, &QDockWidget::visibilityChanged, this, [this] {
    QTimer::singleShot(0, this, [this] {
      fit_to_contents();
      update_commands();
    });
  });
  on_command(ID_VIEW_ALL_ITEMS, [this] { all_items_dock_->setVisible(!all_items_dock_->isVisible()); },
             [this] { return all_items_dock_->isVisible(); });
  return true;
}

void CMainFrame::fit_to_contents() {
  const bool shown = all_items_dock_->isVisible();
  if (shown) {
    // With the table the window may be resized, the form keeping its size
    // and the table taking the rest.
    layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    layout()->activate();
  }
  const QScreen* shown_on = screen();
  if (shown_on == nullptr) {
    if (!shown) fit_to_view();
    return;
  }
  const QSize frame_extra = frameGeometry().size() - geometry().size();
  const QRect room = shown_on->availableGeometry();
  const QRect now = frameGeometry();
  const QSize wanted = sizeHint() + frame_extra;
  const QSize least = minimumSizeHint() + frame_extra;
  const window_fit fit = fit_editor_window(shown, {now.x(), now.y(), now.width(), now.height()},
                                           {wanted.width(), wanted.height()}, {least.width(), least.height()},
                                           {room.x(), room.y(), room.width(), room.height()});
  if (!fit.resizable) {
    fit_to_view();
    return;
  }
  setMinimumSize(QSize(fit.minimum.width, fit.minimum.height) - frame_extra);
  move(fit.placed.left, fit.placed.top);
  resize(QSize(fit.placed.width, fit.placed.height) - frame_extra);
}

void CMainFrame::edit_focused(int command) {
  auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  // With no box in focus, or one in another window such as a dialog, the command does nothing.
  if (box == nullptr || box->window() != this) return;
  if (command == fw::ID_EDIT_CUT) box->cut();
  if (command == fw::ID_EDIT_COPY) box->copy();
  if (command == fw::ID_EDIT_PASTE) box->paste();
}
