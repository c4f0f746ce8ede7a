// The framework's windows under the offscreen platform: the dialog-template
// builder, the number box, the frame's command actions, the file dialogs'
// filter and the message boxes.
#include <functional>
#include <memory>

#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QSizeGrip>
#include <QSortFilterProxyModel>
#include <QStatusBar>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include "framework/application.h"
#include "framework/deferred_icon_style.h"
#include "framework/dialog_template.h"
#include "framework/frame_window.h"
#include "framework/document/messages.h"
#include "framework/number_box.h"

using namespace fw;

namespace {

// The controls cover the kinds the tests look up by id. The font face is one that should not
// exist, so the form is built with the fallback font and the tests measure that font instead of
// relying on fixed pixel sizes.
const dialog_template& sample_template() {
  static const dialog_template sample = {
      7, "Sample", 120, 40, "No Such Face Anywhere", 8,
      {
          {10, control_kind::label, "Name:", 4, 8, 40, 8, align_right},
          {11, control_kind::edit, nullptr, 48, 6, 60, 12, numbers_only},
          {12, control_kind::drop_list, "first", 4, 24, 50, 60, vertical_scroll},
          {1, control_kind::default_button, "OK", 60, 24, 40, 14, style_none},
      }};
  return sample;
}

// The average letter width as Win32 dialog units define it: 52 letters divided by 26 give twice
// the average, and (n + 1) / 2 rounds it. A total of 390 gives 15 and then 8, and 364 gives 14 and
// then 7.
int average_width(const QFont& font) {
  QFontMetrics metrics(font);
  int letters = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  return (letters / 26 + 1) / 2;
}

// An application that only installs the framework's message boxes.
class BoxApplication : public Application {
 public:
  BoxApplication() : Application("Boxes") {}
  ~BoxApplication() override {
    set_message_box_handler({});
    set_save_changes_handler({});
    set_yes_no_handler({});
  }
  bool init_instance(const std::vector<std::string>&) override { return true; }
};

// Runs open, which shows a message box and waits, and gives the box's text as
// it is shown (as a screen reader gets it: markup rendered, not read out),
// closing the box.
QString text_of_the_box(const std::function<void()>& open) {
  // Returned if no message box turns up, so a failed comparison tells this case from a box without
  // a label.
  QString shown = QStringLiteral("(no message box)");
  QTimer poll;
  poll.setInterval(10);
  // open does not return until the box is closed, so the box is read from a timer that fires in
  // the box's own event loop. The timer must be running before open is called.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // Nothing modal yet, or a modal window of another type: the next tick looks again.
    if (box == nullptr) return;
    poll.stop();
    // This is the object name Qt gives to the label with the main text of a QMessageBox.
    auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    QAccessibleInterface* reader = label != nullptr ? QAccessible::queryAccessibleInterface(label) : nullptr;
    shown = reader != nullptr ? reader->text(QAccessible::Name) : QStringLiteral("(no label)");
    box->reject();
  });
  poll.start();
  // Ends the wait after five seconds if the poll never found its box, for example because a
  // different dialog opened. It captures nothing and may still fire after this function has
  // returned.
  QTimer::singleShot(5000, [] {
    if (QWidget* box = QApplication::activeModalWidget()) box->close();
  });
  open();
  return shown;
}

}  // namespace

class WindowTest : public QObject {
  Q_OBJECT

 private slots:
  void builder_names_controls_by_id_data();
  void builder_names_controls_by_id();
  void builder_converts_dialog_units();
  void builder_keeps_the_table_order_as_tab_order();
  void builder_falls_back_to_the_desktop_font();
  void open_drop_list_shows_its_widest_entry_whole();
  void number_box_takes_digits_from_keys_data();
  void number_box_takes_digits_from_keys();
  void number_box_accepts_pasted_text();
  void number_box_leaves_clipboard_keys_to_the_window();
  void unhandled_command_is_disabled_and_its_key_ignored();
  void recent_file_placeholder_is_grey_while_the_list_is_empty_data();
  void recent_file_placeholder_is_grey_while_the_list_is_empty();
  void toolbar_needs_a_picture_for_every_button();
  void file_dialog_filter_ignores_case();
  void lock_key_panes_follow_the_display_server();
  void message_boxes_show_markup_as_written_data();
  void message_boxes_show_markup_as_written();
  void size_grip_only_on_a_window_that_can_be_resized_data();
  void size_grip_only_on_a_window_that_can_be_resized();
  void deferred_icon_is_the_style_s_own_data();
  void deferred_icon_is_the_style_s_own();
};

void WindowTest::builder_names_controls_by_id_data() {
  QTest::addColumn<int>("id");
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("text");
  QTest::newRow("label") << 10 << "QLabel" << "Name:";
  // The numbers_only style turns the edit control into a NumberBox, and its null text becomes an
  // empty one.
  QTest::newRow("number box") << 11 << "fw::NumberBox" << "";
  // The template's text becomes the current entry of the list.
  QTest::newRow("drop-down list") << 12 << "fw::DropList" << "first";
  QTest::newRow("default button") << 1 << "QPushButton" << "OK";
}

void WindowTest::builder_names_controls_by_id() {
  QFETCH(int, id);
  QFETCH(QString, kind);
  QFETCH(QString, text);
  QWidget form;
  build_controls(&form, sample_template());
  QWidget* control = find_control(&form, id);
  QVERIFY(control != nullptr);
  QCOMPARE(QString::fromLatin1(control->metaObject()->className()), kind);
  QCOMPARE(control->objectName(), QString::number(id));
  auto* list = qobject_cast<QComboBox*>(control);
  // A QComboBox has no "text" property, so its current entry is compared; the other kinds used
  // here all have one.
  QCOMPARE(list != nullptr ? list->currentText() : control->property("text").toString(), text);
}

void WindowTest::builder_converts_dialog_units() {
  QWidget form;
  build_controls(&form, sample_template());
  // Measured after build_controls, on the font the form has by then, because the expected pixels
  // depend on it.
  const int unit_width = average_width(form.font());
  const int unit_height = QFontMetrics(form.font()).height();
  // With a width of zero the horizontal comparisons below would hold for a wrong conversion too.
  QVERIFY(unit_width > 2);
  // The label at (4, 8) 40 x 8: one average character in, one line down,
  // ten characters wide, one line high.
  QCOMPARE(find_control(&form, 10)->geometry(), QRect(unit_width, unit_height, 10 * unit_width, unit_height));
  // A horizontal unit is a quarter of the average width and a vertical one an eighth of the line
  // height: 120 / 4 = 30 and 40 / 8 = 5.
  QCOMPARE(form.size(), QSize(30 * unit_width, 5 * unit_height));
  auto* button = qobject_cast<QPushButton*>(find_control(&form, 1));
  QVERIFY(button->isDefault());
  auto* label = qobject_cast<QLabel*>(find_control(&form, 10));
  QVERIFY(label->alignment() & Qt::AlignRight);
}

void WindowTest::builder_keeps_the_table_order_as_tab_order() {
  QWidget form;
  build_controls(&form, sample_template());
  form.show();
  QWidget* edit = find_control(&form, 11);
  edit->setFocus();
  // The focus chain also holds widgets that take no focus, so those are passed over until the next
  // real tab stop, which must be the control that follows in the table.
  QWidget* next = edit->nextInFocusChain();
  while (next != nullptr && next->focusPolicy() == Qt::NoFocus) next = next->nextInFocusChain();
  QCOMPARE(next, find_control(&form, 12));
}

void WindowTest::builder_falls_back_to_the_desktop_font() {
  QCOMPARE(dialog_font(sample_template()).family(), QApplication::font().family());
}

void WindowTest::open_drop_list_shows_its_widest_entry_whole() {
  // A style whose open lists, unlike Fusion's, are only as wide as the box.
  std::unique_ptr<QStyle> narrow_lists(QStyleFactory::create(QStringLiteral("Windows")));
  // Makes sure the style behaves as the test needs; with one that opens the list as a popup menu
  // the check could pass without the drop list doing anything.
  QVERIFY(narrow_lists != nullptr && !narrow_lists->styleHint(QStyle::SH_ComboBox_Popup));
  QWidget form;
  build_controls(&form, sample_template());
  auto* list = qobject_cast<QComboBox*>(find_control(&form, 12));
  // setStyle does not take ownership. The style is declared before the form and so is destroyed
  // after it.
  list->setStyle(narrow_lists.get());
  const QString wide = QStringLiteral("an entry far wider than the closed list");
  list->addItem(wide);
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  list->showPopup();
  QAbstractItemView* open = list->view();
  QTRY_VERIFY(open->isVisible());
  // The viewport is measured and not the whole view, because a frame and a scroll bar take their
  // room from the view before any text is drawn.
  QVERIFY2(QFontMetrics(open->font()).horizontalAdvance(wide) < open->viewport()->width(),
           qPrintable(QStringLiteral("open list %1 wide").arg(open->viewport()->width())));
  list->hidePopup();
}

void WindowTest::number_box_takes_digits_from_keys_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("shown");
  QTest::newRow("digits") << "0123456789" << "0123456789";
  QTest::newRow("letters dropped") << "1a2b3" << "123";
  // The minus stands at the start and stays, the blank and the plus go, and 4 and 5 are left
  // behind it.
  QTest::newRow("a leading minus kept, blanks and plus dropped") << "-4 5+" << "-45";
  QTest::newRow("a minus after the start dropped") << "4-5-" << "45";
  // The second minus would land at position 1, and a minus is taken only at the start.
  QTest::newRow("a second minus dropped") << "--6" << "-6";
  QTest::newRow("punctuation dropped") << "6.7,8" << "678";
}

void WindowTest::number_box_takes_digits_from_keys() {
  QFETCH(QString, typed);
  QFETCH(QString, shown);
  NumberBox box;
  box.show();
  QTest::keyClicks(&box, typed);
  QCOMPARE(box.text(), shown);
  // Backspace is not a digit either, but the filter must let editing keys through.
  QTest::keyClick(&box, Qt::Key_Backspace);
  shown.chop(1);
  QCOMPARE(box.text(), shown);
}

void WindowTest::number_box_accepts_pasted_text() {
  NumberBox box;
  box.show();
  QApplication::clipboard()->setText(QStringLiteral("-12 gold"));
  box.paste();
  // Only typed keys are filtered. Pasted text arrives whole, so code that reads a NumberBox cannot
  // count on finding a number in it.
  QCOMPARE(box.text(), QStringLiteral("-12 gold"));
}

void WindowTest::number_box_leaves_clipboard_keys_to_the_window() {
  QMainWindow window;
  auto* box = new NumberBox(&window);
  window.setCentralWidget(box);
  // A plain QLineEdit claims Ctrl+C for itself while it has the focus, so this action would never
  // fire. The number box has to leave the key alone for the window's command to get it.
  QAction copy(&window);
  copy.setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
  window.addAction(&copy);
  int copies = 0;
  connect(&copy, &QAction::triggered, [&] { ++copies; });
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  box->setText(QStringLiteral("12"));
  box->setFocus();
  // Gives a copy something to take, and lets the 3 typed later replace the 12, which leaves a
  // change that an undo could take back.
  box->selectAll();
  QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
  QCOMPARE(copies, 1);
  // Undo, which no action takes here, does nothing either.
  QTest::keyClicks(box, QStringLiteral("3"));
  QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
  // If the box handled Ctrl+Z itself, the 12 would be back.
  QCOMPARE(box->text(), QStringLiteral("3"));
}

void WindowTest::unhandled_command_is_disabled_and_its_key_ignored() {
  frame_resources resources;
  resources.menu = {{"&Edit", {{100, "&Handled\tCtrl+H"}, {101, "&Nobody\tCtrl+J"}}}};
  // Command 102 has a key but no menu entry, and the frame must still have an action for it that
  // can be disabled.
  resources.accelerators = {{"Ctrl+H", 100}, {"Ctrl+J", 101}, {"F6", 102}};
  FrameWindow frame(resources);
  int handled = 0;
  frame.on_command(100, [&] { ++handled; });
  QVERIFY(frame.create());
  frame.show();
  QVERIFY(QTest::qWaitForWindowExposed(&frame));
  QVERIFY(frame.action(100)->isEnabled());
  QVERIFY(!frame.action(101)->isEnabled());
  QVERIFY(!frame.action(102)->isEnabled());
  QCOMPARE(frame.action(101)->text(), QStringLiteral("&Nobody\tCtrl+J"));
  QTest::keyClick(&frame, Qt::Key_H, Qt::ControlModifier);
  QTest::keyClick(&frame, Qt::Key_J, Qt::ControlModifier);
  QCOMPARE(handled, 1);
  // route reports whether a target took the command, and nobody handles 101.
  QVERIFY(!frame.route(101));
}

void WindowTest::recent_file_placeholder_is_grey_while_the_list_is_empty_data() {
  QTest::addColumn<QStringList>("files");
  QTest::addColumn<QStringList>("shown");  // the File menu's entries that can be chosen
  QTest::newRow("no recent file") << QStringList() << QStringList{"&New", "E&xit"};
  QTest::newRow("one recent file") << QStringList{"/saves/game.sav"}
                                   << QStringList{"&New", "&1 /saves/game.sav", "E&xit"};
}

// The application handles the first entry's command, as it does for the
// entries that stand in the placeholder's place once there are files.
void WindowTest::recent_file_placeholder_is_grey_while_the_list_is_empty() {
  QFETCH(QStringList, files);
  QFETCH(QStringList, shown);
  frame_resources resources;
  // The entry with id 0 and no text is a separator. The recent-file entry is the placeholder that
  // the files replace when there are any.
  resources.menu = {{"&File", {{ID_FILE_NEW, "&New"}, {0, nullptr}, {ID_FILE_MRU_FIRST, "Recent File"},
                               {0, nullptr}, {ID_APP_EXIT, "E&xit"}}}};
  CommandTarget application;
  QStringList opened;
  // New and Exit need handlers, as they would otherwise be disabled and missing from the entries
  // compared below.
  application.on_command(ID_FILE_NEW, [] {});
  application.on_command(ID_APP_EXIT, [] {});
  // value(0) gives an empty string for an empty list, so a command that ran without a file would
  // still add an entry to opened and be noticed.
  application.on_command(ID_FILE_MRU_FIRST, [&] { opened << files.value(0); });
  FrameWindow frame(resources);
  frame.set_application(&application);
  frame.recent_files = [&] {
    std::vector<std::string> paths;
    for (const QString& file : files) paths.push_back(file.toStdString());
    return paths;
  };
  QVERIFY(frame.create());
  frame.show();
  QVERIFY(QTest::qWaitForWindowExposed(&frame));
  QMenu* file_menu = frame.menuBar()->actions().first()->menu();
  // Sent by hand, because the frame brings the entries up to date when the menu is about to open
  // and the test never opens it.
  emit file_menu->aboutToShow();
  QStringList enabled;
  for (QAction* action : file_menu->actions())
    if (action->isVisible() && !action->isSeparator() && action->isEnabled()) enabled << action->text();
  QCOMPARE(enabled, shown);
  QAction* placeholder = frame.action(ID_FILE_MRU_FIRST);
  QCOMPARE(placeholder->isVisible(), files.isEmpty());
  // The text stays the same with a file present too: the numbered entries are separate actions,
  // and the placeholder is only hidden.
  QCOMPARE(placeholder->text(), QStringLiteral("Recent File"));
  // The placeholder's command opens something only when there is a file.
  placeholder->trigger();
  // Without a file the disabled placeholder ignores the trigger and both lists are empty. With
  // one, the command runs once and opened holds that path.
  QCOMPARE(opened, files);
}

class PicturelessFrame : public FrameWindow {
 public:
  using FrameWindow::FrameWindow;
  // Called from create(), which fails if this returns false; the test sees a missing picture only
  // through that result.
  bool on_create() override { return create_toolbar(59392); }
};

void WindowTest::toolbar_needs_a_picture_for_every_button() {
  frame_resources resources;
  resources.toolbar = {100, 0, 101};
  resources.toolbar_icon = [](int id) {
    QPixmap picture(16, 15);
    picture.fill(Qt::red);
    // Button 100 has a picture and 101 gets an empty icon, so a single gap is enough to refuse the
    // whole toolbar.
    return id == 100 ? QIcon(picture) : QIcon();
  };
  PicturelessFrame frame(resources);
  QVERIFY(!frame.create());
}

void WindowTest::file_dialog_filter_ignores_case() {
  QTemporaryDir folder;
  for (const char* name : {"SAVEGAME.SAV", "other.Sav", "notes.txt"}) {
    QFile file(folder.filePath(QString::fromLatin1(name)));
    QVERIFY(file.open(QIODevice::WriteOnly));
  }
  document_string strings;
  strings.filter_name = "savegame.sav";
  strings.filter_extension = ".sav";
  // The dialog has no parent, so the unique_ptr is its only owner.
  std::unique_ptr<QFileDialog> dialog(make_file_dialog(nullptr, false, strings, folder.filePath("x.sav")));
  QCOMPARE(dialog->nameFilters().first(), QStringLiteral("savegame.sav (*.sav)"));
  dialog->show();
  // The name of the file list inside Qt's own dialog; it can be found only if the dialog is drawn
  // by Qt and not by the platform.
  auto* list = dialog->findChild<QListView*>(QStringLiteral("listView"));
  QVERIFY(list != nullptr);
  // The folder is read in the background, so the count is waited for. Two of the three files match
  // in spite of their case.
  QTRY_COMPARE(list->model()->rowCount(list->rootIndex()), 2);
  QStringList shown;
  for (int row = 0; row < 2; ++row) shown << list->model()->index(row, 0, list->rootIndex()).data().toString();
  // The sort is case-sensitive and puts capitals first, so SAVEGAME.SAV comes before other.Sav
  // whatever order the dialog uses.
  shown.sort();
  QCOMPARE(shown, (QStringList{"SAVEGAME.SAV", "other.Sav"}));
}

class IndicatorFrame : public FrameWindow {
 public:
  using FrameWindow::FrameWindow;
  bool on_create() override { return create_status_bar(59393, {ID_INDICATOR_CAPS, ID_INDICATOR_NUM}); }
};

// Under X11 (run by the suite on a virtual display) Caps Lock pressed through
// xdotool shows in its pane; on other platforms the panes stay blank.
void WindowTest::lock_key_panes_follow_the_display_server() {
  frame_resources resources;
  resources.string = [](int id) {
    return id == ID_INDICATOR_CAPS ? QStringLiteral("CAP") : id == ID_INDICATOR_NUM ? QStringLiteral("NUM") : QString();
  };
  IndicatorFrame frame(resources);
  QVERIFY(frame.create());
  frame.show();
  QLabel* caps = frame.indicator_pane(ID_INDICATOR_CAPS);
  QVERIFY(caps != nullptr);
  // xcb is the name of Qt's X11 platform.
  if (QGuiApplication::platformName() != QLatin1String("xcb")) {
    QCOMPARE(caps->text(), QString());
    QCOMPARE(frame.indicator_pane(ID_INDICATOR_NUM)->text(), QString());
    return;
  }
  // Caps Lock must be off at the start, since each key press below only toggles it.
  QTRY_COMPARE(caps->text(), QString());
  // execute waits for the program and returns its exit code, or a negative value if it cannot be
  // started, so a missing xdotool fails here and not at the pane.
  QCOMPARE(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Caps_Lock")}), 0);
  QTRY_COMPARE(caps->text(), QStringLiteral("CAP"));
  // The Num Lock pane must not react to the other key.
  QCOMPARE(frame.indicator_pane(ID_INDICATOR_NUM)->text(), QString());
  // The second press shows that the pane is blanked again and leaves the lock as it was found.
  QCOMPARE(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Caps_Lock")}), 0);
  QTRY_COMPARE(caps->text(), QString());
}

// A file name or a title from outside that holds a tag is shown as written,
// in every kind of box.
void WindowTest::message_boxes_show_markup_as_written_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("shown");
  QTest::newRow("message") << "message" << "<b>x</b>.sav: Failed to open file!";
  QTest::newRow("yes or no") << "yes or no" << "<b>x</b>.sav changed on disk.";
  // ask_save_changes gets only the name and builds the sentence around it, while the other two are
  // given their whole text.
  QTest::newRow("save changes") << "save changes" << "Save changes to <b>x</b>.sav?";
}

void WindowTest::message_boxes_show_markup_as_written() {
  QFETCH(QString, kind);
  QFETCH(QString, shown);
  // Must exist before a box is opened, as it installs the handlers that show the boxes. It lasts
  // for one row only.
  BoxApplication application;
  QString text = text_of_the_box([&] {
    if (kind == "message") message_box("<b>x</b>.sav: Failed to open file!");
    if (kind == "yes or no") ask_yes_no("<b>x</b>.sav changed on disk.");
    if (kind == "save changes") ask_save_changes("<b>x</b>.sav");
  });
  QCOMPARE(text, shown);
}

class StatusBarFrame : public FrameWindow {
 public:
  StatusBarFrame(frame_resources resources, bool sizable) : FrameWindow(std::move(resources)), sizable_(sizable) {}
  // Runs within create(), before the window is made, so the flag has to be passed to the
  // constructor.
  void pre_create_window(window_style& style) override { style.sizing_border = sizable_; }
  bool on_create() override { return create_status_bar(59393, {ID_INDICATOR_CAPS}); }

 private:
  bool sizable_;
};

void WindowTest::size_grip_only_on_a_window_that_can_be_resized_data() {
  QTest::addColumn<bool>("sizable");
  QTest::newRow("sizing border") << true;
  QTest::newRow("fixed size") << false;
}

// A grip in the corner of a window that keeps its size would promise what
// the window refuses.
void WindowTest::size_grip_only_on_a_window_that_can_be_resized() {
  QFETCH(bool, sizable);
  frame_resources resources;
  resources.string = [](int id) { return id == ID_INDICATOR_CAPS ? QStringLiteral("CAP") : QString(); };
  StatusBarFrame frame(resources, sizable);
  QVERIFY(frame.create());
  frame.show();
  // isVisible is false for a grip in a window that is not shown, so without showing the frame the
  // sizable row would fail.
  QVERIFY(QTest::qWaitForWindowExposed(&frame));
  auto* grip = frame.statusBar()->findChild<QSizeGrip*>();
  // A missing grip and a hidden one both count as no grip.
  QCOMPARE(grip != nullptr && grip->isVisible(), sizable);
}

void WindowTest::deferred_icon_is_the_style_s_own_data() {
  QTest::addColumn<int>("which");
  QTest::addColumn<bool>("with_option");
  QTest::newRow("menu bar overflow") << int(QStyle::SP_ToolBarHorizontalExtensionButton) << false;
  QTest::newRow("toolbar overflow, with its option") << int(QStyle::SP_ToolBarHorizontalExtensionButton) << true;
  QTest::newRow("dock's close button") << int(QStyle::SP_TitleBarCloseButton) << false;
  QTest::newRow("message box warning") << int(QStyle::SP_MessageBoxWarning) << false;
  QTest::newRow("folder, with its option") << int(QStyle::SP_DirIcon) << true;
  // No picture at all: the deferred icon must be as null as the style's.
  QTest::newRow("none") << int(QStyle::SP_CustomBase) << false;
}

// The same sizes and pixels as the style gives at once, drawn after the
// widget that asked for it is gone.
void WindowTest::deferred_icon_is_the_style_s_own() {
  QFETCH(int, which);
  QFETCH(bool, with_option);
  const auto pixmap = static_cast<QStyle::StandardPixmap>(which);
  DeferredIconStyle style;
  QIcon deferred, own;
  {
    QWidget asker;
    // Right to left, as the application is not: an arrow taken from the
    // application rather than from the option points the other way.
    asker.setLayoutDirection(Qt::RightToLeft);
    QStyleOption option;
    option.initFrom(&asker);
    deferred = style.standardIcon(pixmap, with_option ? &option : nullptr, &asker);
    own = style.baseStyle()->standardIcon(pixmap, with_option ? &option : nullptr, &asker);
  }
  QCOMPARE(deferred.isNull(), own.isNull());
  QCOMPARE(deferred.availableSizes(), own.availableSizes());
  for (int side : {16, 32}) {
    QCOMPARE(deferred.actualSize(QSize(side, side)), own.actualSize(QSize(side, side)));
    QCOMPARE(deferred.pixmap(side, QIcon::Disabled).toImage(), own.pixmap(side, QIcon::Disabled).toImage());
    QCOMPARE(deferred.pixmap(QSize(side, side), 2.0).toImage(), own.pixmap(QSize(side, side), 2.0).toImage());
    auto painted = [side](const QIcon& icon) {
      QImage picture(side, side, QImage::Format_ARGB32_Premultiplied);
      picture.fill(Qt::transparent);
      QPainter painter(&picture);
      icon.paint(&painter, picture.rect());
      return picture;
    };
    QCOMPARE(painted(deferred), painted(own));
  }
}

// Supplies main, which sets up the application object and runs the slots. The generated moc code
// is included below it because a class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(WindowTest)
#include "window_test.moc"
