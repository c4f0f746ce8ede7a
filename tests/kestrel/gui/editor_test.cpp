// The editor driven through its real widgets under the offscreen platform:
// the item form and how it follows the document, the save-changes question,
// the command line, the recent files, a dropped file and the accelerators.
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QContextMenuEvent>
#include <QTimer>
#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QCheckBox>
#include <QDockWidget>
#include <QTableView>
#include <QAbstractItemModel>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QToolBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWhatsThis>

#include "framework/application.h"
#include "framework/document/commands.h"
#include "framework/dialog_template.h"
#include "framework/frame_window.h"
#include "framework/document/messages.h"
#include "kestrel/backups.h"
#include "kestrel/gui/about_dialog.h"
#include "kestrel/gui/all_items_view.h"
#include "kestrel/gui/main_frame.h"
#include "kestrel/gui/kestrel_app.h"
#include "kestrel/document/kestrel_doc.h"
#include "kestrel/gui/kestrel_view.h"
#include "kestrel/gui/resources.h"
#include "kestrel/itemlabels.h"
#include "kestrel/rgsavegame.h"
#include "kestrel/shell_registration.h"
#include "tests/support/savegame_fixtures.h"
#include "tests/support/temp_dir.h"

namespace {

// Passes the length along, so zero bytes inside a savegame are copied too instead of ending the
// text early.
QByteArray bytes_of(const std::string& text) { return QByteArray(text.data(), static_cast<int>(text.size())); }

// A path as the program keeps it: its bytes.
std::string local(const QString& path) { return QFile::encodeName(path).toStdString(); }

// A file that cannot be opened reads as empty, so a comparison with expected content fails without
// a crash. A missing file and an empty one look the same to the caller.
QByteArray read_file(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only if the file opened and took the full length. The QFile closes on return, so the
// content is out before the caller's next statement.
bool write_file(const QString& path, const QByteArray& content) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

// The example savegame's bytes with item index's total changed to value.
QByteArray with_total(int index, std::int32_t value) {
  // The items are a fresh copy for each call, so changing one leaves the plain example as it is.
  // The index is not checked and must be within the item array.
  ItemPayload items = example_items();
  items.items[index].total = value;
  return bytes_of(example_savegame(items));
}

}  // namespace

class EditorTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs once, before the first test; the environment it sets stays for the whole run.
  void initTestCase();
  void init();
  // Runs after a failed check as well, since a failing QVERIFY or QCOMPARE only returns from the
  // test function.
  void cleanup();

  void previous_and_next_wrap_around_data();
  void previous_and_next_wrap_around();
  void list_choice_shows_that_item();
  void nothing_loaded_previous_and_next_do_nothing();
  void values_are_stored_on_moving_and_shown_again();
  void box_text_converts_to_a_value_data();
  void box_text_converts_to_a_value();
  void showing_does_not_set_the_mark_typing_does();
  void empty_boxes_without_an_item_record();
  void what_cannot_act_is_disabled_data();
  void what_cannot_act_is_disabled();
  void failed_open_keeps_the_loaded_savegame();
  void save_writes_what_the_boxes_hold();
  void save_changes_question_data();
  void save_changes_question();
  void exit_after_a_save_does_not_ask();
  void command_line_opens_its_file();
  void command_line_failure_ends_the_start();
  void recent_files_after_two_opens_and_a_restart();
  void recent_file_that_is_gone_leaves_the_list();
  void dropped_file_is_opened();
  void name_that_is_not_utf8_opens_and_saves_data();
  void name_that_is_not_utf8_opens_and_saves();
  void savegame_that_no_longer_loads_takes_a_backup();
  void form_follows_the_documents_changes();
  void box_context_menu_undo_is_the_documents();
  void negative_numbers_and_the_32_bit_range_data();
  void negative_numbers_and_the_32_bit_range();
  void typing_a_word_finds_the_item_data();
  void typing_a_word_finds_the_item();
  void all_items_table_edits_and_follows_the_form();
  void all_items_table_filters_and_sorts();
  void all_items_window_fits_the_screen_and_resizes();
  void file_dropped_on_a_control_opens_it_data();
  void file_dropped_on_a_control_opens_it();
  void dropped_text_follows_the_typing_rules_data();
  void dropped_text_follows_the_typing_rules();
  void open_list_keeps_to_its_height_and_shows_a_cut_label_whole();
  void restore_backup_loads_it_to_be_saved();
  void accelerators_reach_their_commands_data();
  void accelerators_reach_their_commands();
  void clipboard_commands_act_on_the_focused_box();
  void undo_is_shown_disabled();
  void window_cannot_be_resized_or_maximized();
  void caption_names_the_file();
  void prompts_show_in_the_status_bar_and_as_tool_tips();
  void bars_hide_and_the_window_fits_again_data();
  void bars_hide_and_the_window_fits_again();
  void start_finds_the_savegame_folder_and_registers_the_type();
  void icon_goes_below_the_desktop_entrys_data_folder();
  void start_writes_no_user_copy_where_the_system_registers_the_editor();
  void every_label_and_button_shows_its_whole_text_data();
  void every_label_and_button_shows_its_whole_text();

 private:
  // Starts the editor as the program does, with these arguments.
  bool start(const QStringList& arguments = {});
  // Also used inside a test to end one session before start() begins the next.
  void stop();
  // Puts the file into this test's folder and returns its full path, or an empty string when it
  // could not be written.
  QString make_file(const char* name, const QByteArray& content);
  QString example_file() { return make_file("savegame.sav", bytes_of(example_savegame())); }

  // These three dereference app_, so they may be used only between start() and stop().
  CKestrelView& view() { return *app_->kestrel_view(); }
  CKestrelDoc& document() { return *app_->kestrel_document(); }
  fw::FrameWindow& frame() { return *app_->frame(); }
  // Null when the control with this id is not a line edit, so the id must be one of the four value
  // boxes.
  QLineEdit* box(int id) { return qobject_cast<QLineEdit*>(view().control(id)); }
  QComboBox* list() { return qobject_cast<QComboBox*>(view().control(IDC_ITEM_LIST)); }
  QStringList boxes() {
    return {box(IDC_TOTAL)->text(), box(IDC_MAX)->text(), box(IDC_COUNT)->text(), box(IDC_UNKNOWN)->text()};
  }
  void click(int id) { QTest::mouseClick(qobject_cast<QPushButton*>(view().control(id)), Qt::LeftButton); }
  // Setting the index from code does not send activated(), which Qt keeps for a user's choice. The
  // signal is therefore emitted by hand, and the view reacts as to a real selection.
  void choose(int position) {
    list()->setCurrentIndex(position);
    emit list()->activated(position);
  }
  // The first key replaces the selected text. An empty text sends no key at all, so the old
  // content stays; a test that wants an empty box has to clear it.
  void type_into(int id, const QString& text) {
    box(id)->setFocus();
    box(id)->selectAll();
    QTest::keyClicks(box(id), text);
  }

  std::unique_ptr<QTemporaryDir> folder_;
  std::unique_ptr<QTemporaryDir> settings_;
  std::unique_ptr<CKestrelApp> app_;
  std::vector<std::string> messages_;
  std::vector<fw::box_icon> icons_;
  std::vector<std::string> questions_;            // save changes?
  std::vector<std::string> overwrite_questions_;  // the file changed on disk: overwrite, reload?
  std::vector<fw::save_answer> answers_;
  QString chosen_file_;
  QString start_folder_;
};

void EditorTest::initTestCase() {
  // Settings and the desktop's file associations go to a folder of the test's.
  settings_ = std::make_unique<QTemporaryDir>();
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_->path());
  qputenv("XDG_DATA_HOME", settings_->filePath(QStringLiteral("data")).toLocal8Bit());
  // No game installed, unless a test says so: no prefix, and a home folder
  // without launchers.
  qputenv("WINEPREFIX", settings_->filePath(QStringLiteral("no-prefix")).toLocal8Bit());
  qputenv("HOME", settings_->filePath(QStringLiteral("home")).toLocal8Bit());
  qunsetenv("XDG_CONFIG_HOME");
  qunsetenv("XDG_CACHE_HOME");
  qunsetenv("KESTREL_SAVEGAME_DIR");
  start_folder_ = QDir::currentPath();
}

void EditorTest::init() {
  folder_ = std::make_unique<QTemporaryDir>();
  QSettings(QStringLiteral("Tavon"), QStringLiteral("Kestrel")).clear();
  messages_.clear();
  icons_.clear();
  questions_.clear();
  overwrite_questions_.clear();
  answers_.clear();
  chosen_file_.clear();
}

// The editor stops first, while the handlers are still installed, so that a question at exit is
// recorded and does not open a real box. The handlers capture this object and are taken out
// afterwards.
void EditorTest::cleanup() {
  stop();
  QDir::setCurrent(start_folder_);
  // WINEPREFIX is put back here, so a test may change it freely. HOME, XDG_DATA_HOME and
  // XDG_DATA_DIRS are not, so a test that changes them must restore them itself, before any check
  // that could return early.
  qputenv("WINEPREFIX", settings_->filePath(QStringLiteral("no-prefix")).toLocal8Bit());
  fw::set_message_box_handler({});
  fw::set_save_changes_handler({});
  fw::set_yes_no_handler({});
  fw::set_choice_handler({});
  fw::set_busy_handler({});
}

bool EditorTest::start(const QStringList& arguments) {
  app_ = std::make_unique<CKestrelApp>();
  fw::set_message_box_handler([this](const std::string& text, fw::box_icon icon) {
    messages_.push_back(text);
    icons_.push_back(icon);
  });
  fw::set_save_changes_handler([this](const std::string& name) {
    questions_.push_back(fw::save_changes_text(name));
    if (answers_.empty()) return fw::save_answer::cancel;
    fw::save_answer answer = answers_.front();
    answers_.erase(answers_.begin());
    return answer;
  });
  // No question of these may wait for a user: they are noted and answered.
  fw::set_yes_no_handler([](const std::string&) { return false; });
  fw::set_choice_handler([this](const std::string& text, const std::vector<std::string>&, int) {
    overwrite_questions_.push_back(text);
    return 0;
  });
  fw::set_busy_handler([](bool) {});
  app_->choose_file = [this](bool, const QString&) { return chosen_file_; };
  std::vector<std::string> command_line;
  for (const QString& argument : arguments) command_line.push_back(local(argument));
  if (!app_->init_instance(command_line)) return false;
  QApplication::setActiveWindow(&frame());
  return QTest::qWaitForWindowActive(&frame());
}

// Does nothing when there is no application, so a test may call it and cleanup() may call it
// again. exit_instance() also runs after a start that failed.
void EditorTest::stop() {
  if (app_) app_->exit_instance();
  app_.reset();
}

// The empty result on failure then makes the test fail when it opens or compares the path.
QString EditorTest::make_file(const char* name, const QByteArray& content) {
  const QString path = folder_->filePath(QString::fromLatin1(name));
  return write_file(path, content) ? path : QString();
}

void EditorTest::previous_and_next_wrap_around_data() {
  QTest::addColumn<int>("from");
  QTest::addColumn<int>("button");
  QTest::addColumn<int>("shown");
  QTest::addColumn<QString>("label");
  // The 86 items have positions 0 to 85, so the step after 85 is 0 and the step before 0 is 85.
  // The cast gives the row an int, since Qt Test requires the type that the column was declared
  // with.
  QTest::newRow("next from the last") << 85 << int(IDC_NEXT) << 0 << "0 - compass";
  QTest::newRow("previous from the first") << 0 << int(IDC_PREVIOUS) << 85 << "85 - palace diagram";
  QTest::newRow("next in the middle") << 3 << int(IDC_NEXT) << 4 << "4 - health potion";
  // The label has two blanks before "silver"; the comparison is exact, so they must stay.
  QTest::newRow("previous in the middle") << 11 << int(IDC_PREVIOUS) << 10 << "10 -  silver key";
}

void EditorTest::previous_and_next_wrap_around() {
  QFETCH(int, from);
  QFETCH(int, button);
  QFETCH(int, shown);
  QFETCH(QString, label);
  QVERIFY(start({example_file()}));
  QCOMPARE(list()->count(), 86);
  // The number in a label is not always its position: position 84 reads 83. Code must go by the
  // position and not parse the label.
  QCOMPARE(list()->itemText(84), QStringLiteral("83 - wanted poster"));
  choose(from);
  click(button);
  QCOMPARE(view().current_item(), shown);
  QCOMPARE(list()->currentText(), label);
  // The expected numbers come from the loaded record itself, so this checks that the four boxes
  // show the same item as the list.
  const CRGItem* item = document().savegame.get_item(shown);
  QCOMPARE(boxes(), (QStringList{QString::number(item->total), QString::number(item->max),
                                 QString::number(item->count), QString::number(item->unknown)}));
}

// Choosing in the list goes straight to the item. Items 2 and 45 differ in all four values, so
// boxes left over from the earlier item would show.
void EditorTest::list_choice_shows_that_item() {
  QVERIFY(start({example_file()}));
  choose(2);
  QCOMPARE(view().current_item(), 2);
  QCOMPARE(boxes(), (QStringList{"250", "9999", "250", "0"}));
  choose(45);
  QCOMPARE(boxes(), (QStringList{"2", "5", "2", "1"}));
}

void EditorTest::nothing_loaded_previous_and_next_do_nothing() {
  QVERIFY(start());
  // Works although the list is disabled, because the index is set and the signal sent from code.
  // The view takes on position 5 without any record behind it, and the boxes stay empty.
  choose(5);
  click(IDC_NEXT);
  click(IDC_PREVIOUS);
  QCOMPARE(view().current_item(), 5);
  QCOMPARE(list()->currentIndex(), 5);
  QCOMPARE(boxes(), (QStringList{"", "", "", ""}));
}

// Leaving item 4 stores its boxes in the record, and coming back reads them from there. Total
// becomes 77, Max and Count keep 10 and 3, and the emptied box is stored as 0 and so comes back as
// "0", not blank.
void EditorTest::values_are_stored_on_moving_and_shown_again() {
  QVERIFY(start({example_file()}));
  choose(4);
  type_into(IDC_TOTAL, "77");
  type_into(IDC_UNKNOWN, "");
  // Typing an empty text sent no key, so the box still holds its old number until this clears it.
  box(IDC_UNKNOWN)->clear();
  click(IDC_NEXT);
  const CRGItem* potions = document().savegame.get_item(4);
  QCOMPARE(potions->total, 77);
  QCOMPARE(potions->max, 10);
  QCOMPARE(potions->unknown, 0);
  QCOMPARE(potions->extra_long, 7);  // never shown, kept
  click(IDC_PREVIOUS);
  QCOMPARE(boxes(), (QStringList{"77", "10", "3", "0"}));
}

void EditorTest::box_text_converts_to_a_value_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("value");
  QTest::newRow("empty") << "" << 0;
  QTest::newRow("digits") << "150" << 150;
  QTest::newRow("leading blanks") << "  \t42" << 42;
  QTest::newRow("plus sign") << "+7" << 7;
  QTest::newRow("minus one") << "-1" << -1;
  // Conversion reads an optional sign and digits and stops at the first other character, so "12
  // gold" gives 12 and "gold" gives 0.
  QTest::newRow("digits then text") << "12 gold" << 12;
  QTest::newRow("no digits") << "gold" << 0;
  QTest::newRow("sign alone") << "-" << 0;
  QTest::newRow("largest") << "2147483647" << std::numeric_limits<std::int32_t>::max();
  // Too large a number is held at the limit and does not wrap around: 2147483648 becomes
  // 2147483647.
  QTest::newRow("one past the largest") << "2147483648" << std::numeric_limits<std::int32_t>::max();
  QTest::newRow("smallest") << "-2147483648" << std::numeric_limits<std::int32_t>::min();
  QTest::newRow("one past the smallest") << "-2147483649" << std::numeric_limits<std::int32_t>::min();
  // Forty digits exceed a 64-bit integer too, so the limit has to hold while the digits are being
  // read, not just at the end.
  QTest::newRow("forty digits") << QString(40, QLatin1Char('9')) << std::numeric_limits<std::int32_t>::max();
  // Leading zeros make the text long without making the number large, so length alone must not
  // count as overflow.
  QTest::newRow("leading zeros") << "0000000000000000000012" << 12;
}

// Calls the conversion directly; no editor is started for these rows.
void EditorTest::box_text_converts_to_a_value() {
  QFETCH(QString, text);
  QFETCH(int, value);
  QCOMPARE(box_value(text.toStdString()), value);
}

// Next and a list choice both store the item being left. Storing unchanged values must not count
// as an edit, while a single typed digit must.
void EditorTest::showing_does_not_set_the_mark_typing_does() {
  QVERIFY(start({example_file()}));
  click(IDC_NEXT);
  choose(30);
  QVERIFY(!document().is_modified());
  type_into(IDC_COUNT, "5");
  QVERIFY(document().is_modified());
}

void EditorTest::empty_boxes_without_an_item_record() {
  // A well-formed savegame with just the records SVGM and DATA and the end record, so it loads but
  // has no items.
  const QString path = make_file("noitems.sav", bytes_of(SavegameBytes().record("SVGM", "").record("DATA", "x").end()));
  QVERIFY(start({path}));
  for (int step = 0; step < 3; ++step) {
    QCOMPARE(boxes(), (QStringList{"", "", "", ""}));
    // The box is disabled and does not take the key; the next pass finds the boxes still empty.
    type_into(IDC_TOTAL, "9");
    QVERIFY(!document().is_modified());
    click(IDC_NEXT);
  }
  // Nothing there can act: Next did not move.
  QCOMPARE(view().current_item(), 0);
  // SVGM, DATA and the end record make 3, so the typing did not add an item record either.
  QCOMPARE(document().savegame.num_records, 3);
}

// With nothing loaded, or a file without an item record, the boxes, the
// list, Previous, Next and Save are disabled; a file with items enables
// them again.
void EditorTest::what_cannot_act_is_disabled_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<bool>("enabled");
  QTest::newRow("nothing loaded") << "" << false;
  QTest::newRow("no item record") << "noitems.sav" << false;
  QTest::newRow("a savegame") << "savegame.sav" << true;
}

void EditorTest::what_cannot_act_is_disabled() {
  QFETCH(QString, file);
  QFETCH(bool, enabled);
  make_file("noitems.sav", bytes_of(SavegameBytes().record("SVGM", "").record("DATA", "x").end()));
  example_file();
  QVERIFY(start(file.isEmpty() ? QStringList() : QStringList{folder_->filePath(file)}));
  for (int id : {IDC_TOTAL, IDC_MAX, IDC_COUNT, IDC_UNKNOWN, IDC_ITEM_LIST, IDC_PREVIOUS, IDC_NEXT})
    QVERIFY2(view().control(id)->isEnabled() == enabled, qPrintable(QString::number(id)));
  QCOMPARE(frame().action(fw::ID_FILE_SAVE)->isEnabled(), enabled);
  QCOMPARE(frame().action(fw::ID_FILE_SAVE_AS)->isEnabled(), !file.isEmpty());
  // A savegame dropped on the window later enables them all.
  if (!enabled) {
    QVERIFY(app_->open_file(local(folder_->filePath("savegame.sav"))) == fw::open_result::opened);
    QVERIFY(box(IDC_TOTAL)->isEnabled() && list()->isEnabled());
    QVERIFY(frame().action(fw::ID_FILE_SAVE)->isEnabled());
  }
}

void EditorTest::failed_open_keeps_the_loaded_savegame() {
  const QString path = example_file();
  QVERIFY(start({path}));
  choose(2);
  QVERIFY(app_->open_file(local(folder_->filePath("missing.sav"))) == fw::open_result::failed);
  QCOMPARE(messages_.size(), std::size_t{1});
  QCOMPARE(QString::fromStdString(document().path()), path);
  QCOMPARE(document().savegame.num_records, 7);
  QCOMPARE(boxes(), (QStringList{"250", "9999", "250", "0"}));
}

void EditorTest::save_writes_what_the_boxes_hold() {
  const QString path = example_file();
  QVERIFY(start({path}));
  choose(2);
  type_into(IDC_TOTAL, "4000");
  // The cursor is still in the Total box, so Save itself has to bring the typed number into the
  // record before it writes.
  QTest::keyClick(&frame(), Qt::Key_S, Qt::ControlModifier);
  QCOMPARE(messages_.size(), std::size_t{0});
  // Compares the whole file, so a save that altered any byte besides this one total would fail.
  QCOMPARE(read_file(path), with_total(2, 4000));
  QVERIFY(!document().is_modified());
}

// Each row edits a savegame and then chooses New. emptied says whether New went on, and saved
// whether the edit reached the file first.
void EditorTest::save_changes_question_data() {
  QTest::addColumn<int>("answer");
  QTest::addColumn<bool>("save_fails");
  QTest::addColumn<bool>("emptied");  // New went on
  QTest::addColumn<bool>("saved");
  QTest::newRow("yes saves, then New") << int(fw::save_answer::yes) << false << true << true;
  QTest::newRow("no goes on unsaved") << int(fw::save_answer::no) << false << true << false;
  QTest::newRow("cancel keeps all") << int(fw::save_answer::cancel) << false << false << false;
  // A yes whose save fails must stop New as cancel does; otherwise the edit would be lost with no
  // copy on disk.
  QTest::newRow("yes whose save fails keeps all") << int(fw::save_answer::yes) << true << false << false;
}

void EditorTest::save_changes_question() {
  QFETCH(int, answer);
  QFETCH(bool, save_fails);
  QFETCH(bool, emptied);
  QFETCH(bool, saved);
  const QString path = example_file();
  QVERIFY(start({path}));
  choose(2);
  type_into(IDC_TOTAL, "31");
  // Opening a folder for writing fails whatever the user's rights are, so this makes the save fail
  // reliably.
  if (save_fails) QVERIFY(QFile::remove(path) && QDir().mkdir(path));  // a folder stands in its place
  answers_ = {static_cast<fw::save_answer>(answer)};
  QTest::keyClick(&frame(), Qt::Key_N, Qt::ControlModifier);
  QCOMPARE(questions_.size(), std::size_t{1});
  QCOMPARE(QString::fromStdString(questions_[0]), QStringLiteral("Save changes to %1?").arg(path));
  // New leaves a document with 0 records; where it was stopped, the loaded records are still
  // there.
  QCOMPARE(document().savegame.num_records == 0, emptied);
  // A document that was kept still has its unsaved edit. One emptied by New has none, whether the
  // edit was saved or dropped.
  QCOMPARE(document().is_modified(), !emptied);
  // Skipped where a folder has taken the file's place, as there are no bytes to compare.
  if (!save_fails) QCOMPARE(read_file(path), saved ? with_total(2, 31) : bytes_of(example_savegame()));
  QCOMPARE(messages_.size(), std::size_t{save_fails ? 1u : 0u});
}

// The editor's own save changes the file on disk. It must remember that new state, or the exit
// would take its own write for another program's change and ask.
void EditorTest::exit_after_a_save_does_not_ask() {
  const QString path = example_file();
  QVERIFY(start({path}));
  type_into(IDC_MAX, "3");
  frame().route(fw::ID_FILE_SAVE);
  frame().route(fw::ID_APP_EXIT);
  QVERIFY(questions_.empty());
  QVERIFY(overwrite_questions_.empty());
  QVERIFY(!frame().isVisible());
}

// A file named on the command line opens without a message, and the form starts on item 0 with
// that item's values.
void EditorTest::command_line_opens_its_file() {
  const QString path = example_file();
  QVERIFY(start({path}));
  QCOMPARE(QString::fromStdString(document().path()), path);
  QCOMPARE(view().current_item(), 0);
  QCOMPARE(boxes(), (QStringList{"1", "1", "1", "0"}));
  QVERIFY(messages_.empty());
}

void EditorTest::command_line_failure_ends_the_start() {
  // Three bytes do not even hold the four letters of the SVGM record's name, so reading fails
  // before the format can be judged.
  const QString path = make_file("short.sav", "SVG");
  // A named file that fails to load ends the program's start, after the one message that tells
  // why.
  QVERIFY(!start({path}));
  QCOMPARE(messages_.size(), std::size_t{1});
  QCOMPARE(QString::fromStdString(messages_[0]),
           QStringLiteral("Error loading file '%1'!\n\n     Could not read from file!").arg(path));
}

void EditorTest::recent_files_after_two_opens_and_a_restart() {
  const QString first = example_file();
  const QString second = make_file("second.sav", bytes_of(example_savegame()));
  QVERIFY(start({first}));
  QVERIFY(app_->open_file(local(second)) == fw::open_result::opened);
  const std::vector<std::string> expected = {second.toStdString(), first.toStdString()};
  QVERIFY(app_->recent_files().entries() == expected);
  stop();

  QVERIFY(start());
  QVERIFY(app_->recent_files().entries() == expected);
  // The File menu lists them, newest first, in place of "Recent File".
  QMenu* file_menu = frame().menuBar()->actions().first()->menu();
  emit file_menu->aboutToShow();
  QStringList shown;
  for (QAction* action : file_menu->actions())
    if (action->isVisible() &&
        (action->text().startsWith(QLatin1String("&1 ")) || action->text().startsWith(QLatin1String("&2 "))))
      shown << action->text();
  QCOMPARE(shown, (QStringList{QStringLiteral("&1 %1").arg(second), QStringLiteral("&2 %1").arg(first)}));
  QVERIFY(!frame().action(fw::ID_FILE_MRU_FIRST)->isVisible());
  frame().route(fw::ID_FILE_MRU_FIRST + 1);
  QCOMPARE(QString::fromStdString(document().path()), first);
}

void EditorTest::recent_file_that_is_gone_leaves_the_list() {
  const QString first = example_file();
  const QString second = make_file("second.sav", bytes_of(example_savegame()));
  QVERIFY(start({first}));
  QVERIFY(app_->open_file(local(second)) == fw::open_result::opened);
  QVERIFY(QFile::remove(first));
  frame().route(fw::ID_FILE_MRU_FIRST + 1);
  QCOMPARE(messages_.size(), std::size_t{1});
  QVERIFY(app_->recent_files().entries() == std::vector<std::string>{second.toStdString()});
}

// A savegame named by bytes that are not UTF-8 reaches the editor by each
// way in: the recent files after a restart, the Open dialog (which lists
// it as U+FFFD text), a drop (a percent-encoded URL). It opens by its
// bytes and the save goes to it. Two names that read alike in the dialog
// cannot be told apart: nothing opens.
void EditorTest::name_that_is_not_utf8_opens_and_saves_data() {
  QTest::addColumn<QString>("way");
  QTest::addColumn<bool>("opens");
  QTest::newRow("recent file after a restart") << "recent" << true;
  QTest::newRow("open dialog") << "dialog" << true;
  QTest::newRow("dropped") << "drop" << true;
  QTest::newRow("open dialog, two names alike") << "alike" << false;
}

void EditorTest::name_that_is_not_utf8_opens_and_saves() {
  QFETCH(QString, way);
  QFETCH(bool, opens);
  const std::string folder = local(folder_->path());
  const std::string path = folder + "/\xff\xfe.sav";
  const std::string alike = folder + "/\xfe\xff.sav";
  // Removed by their bytes: QTemporaryDir cannot remove names that are not UTF-8.
  const auto remove_names = qScopeGuard([&] {
    std::filesystem::remove(path);
    std::filesystem::remove(alike);
    std::filesystem::remove_all(backup_folder(path));
  });
  write_whole_file(path, example_savegame());
  if (way == "alike") write_whole_file(alike, example_savegame());
  const QString shown = QFile::decodeName(QByteArray::fromStdString(path));
  QVERIFY(local(shown) != path);
  QVERIFY(start());
  if (way == "recent") {
    QVERIFY(app_->open_file(path) == fw::open_result::opened);
    stop();
    QVERIFY(start());
    frame().route(fw::ID_FILE_MRU_FIRST);
  } else if (way == "drop") {
    QMimeData data;
    data.setUrls({QUrl::fromEncoded("file://" + QByteArray::fromStdString(path).toPercentEncoding("/"))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&frame(), &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&frame(), &drop);
  } else {
    chosen_file_ = shown;
    frame().route(fw::ID_FILE_OPEN);
  }
  if (!opens) {
    QVERIFY(document().path().empty());
    QCOMPARE(messages_.size(), std::size_t{1});
    return;
  }
  QVERIFY(messages_.empty());
  QVERIFY(document().path() == path);
  choose(2);
  type_into(IDC_TOTAL, "31");
  frame().route(fw::ID_FILE_SAVE);
  QVERIFY(messages_.empty());
  QVERIFY(read_whole_file(path) == with_total(2, 31).toStdString());
}

// A savegame that no longer loads, with a backup from an earlier save: the
// open offers the backup, the Restore Backup dialog's choice is shown, and
// Save writes it over the damaged file.
void EditorTest::savegame_that_no_longer_loads_takes_a_backup() {
  const QString path = example_file();
  QVERIFY(start({path}));
  choose(2);
  type_into(IDC_TOTAL, "31");
  frame().route(fw::ID_FILE_SAVE);
  stop();
  QVERIFY(write_file(path, "SVGM and no more"));
  int offered = 0;
  QVERIFY(start());
  app_->choose_backup = [&](const std::string&, const std::vector<savegame_backup>& backups) {
    offered = static_cast<int>(backups.size());
    return 0;
  };
  QVERIFY(app_->open_file(local(path)) == fw::open_result::opened);
  QCOMPARE(overwrite_questions_.size(), std::size_t{1});
  QCOMPARE(offered, 1);
  QVERIFY(messages_.empty());
  QVERIFY(document().is_modified());
  choose(2);
  QCOMPARE(box(IDC_TOTAL)->text(), QStringLiteral("250"));
  frame().route(fw::ID_FILE_SAVE);
  QCOMPARE(read_file(path), bytes_of(example_savegame()));
  QCOMPARE(overwrite_questions_.size(), std::size_t{1});
}

// The window must accept the drag when it enters, because Qt delivers no drop to a widget that
// refused it. The drop then opens the file as File > Open would.
void EditorTest::dropped_file_is_opened() {
  QVERIFY(start());
  const QString path = example_file();
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(path)});
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&frame(), &enter);
  QVERIFY(enter.isAccepted());
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&frame(), &drop);
  QCOMPARE(QString::fromStdString(document().path()), path);
  QCOMPARE(boxes(), (QStringList{"1", "1", "1", "0"}));
}

// A file dropped on any control of the form opens it, after the
// save-changes question; its name never becomes a box's text.
void EditorTest::file_dropped_on_a_control_opens_it_data() {
  QTest::addColumn<int>("control");
  for (int id : {IDC_TOTAL, IDC_MAX, IDC_COUNT, IDC_UNKNOWN, IDC_ITEM_LIST, IDC_NEXT})
    QTest::addRow("%d", id) << id;
}

void EditorTest::file_dropped_on_a_control_opens_it() {
  QFETCH(int, control);
  QVERIFY(start({example_file()}));
  choose(2);
  // Makes the document modified, so that the drop has to ask before it replaces it.
  type_into(IDC_TOTAL, "31");
  const QString other = make_file("other.sav", with_total(0, 4321));
  // The edit may be dropped; with the default cancel the other file would not be opened.
  answers_ = {fw::save_answer::no};
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(other)});
  // With text on offer too, a line edit would by itself insert the path, so the drop must be
  // handled as a file before the box sees it as text.
  data.setText(other);  // as file managers offer it too
  QWidget* target = view().control(control);
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  QVERIFY(enter.isAccepted());
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  QCOMPARE(questions_.size(), std::size_t{1});
  QCOMPARE(QString::fromStdString(document().path()), other);
  // Another file starts at item 0 although item 2 was shown, whereas Reload of the same file keeps
  // its item.
  QCOMPARE(view().current_item(), 0);
  QCOMPARE(box(IDC_TOTAL)->text(), QStringLiteral("4321"));
}

void EditorTest::dropped_text_follows_the_typing_rules_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("taken");
  QTest::newRow("digits") << "42" << true;
  // The text is refused as a whole; its digits are not picked out and inserted.
  QTest::newRow("digits and letters") << "1-999xyz" << false;
  QTest::newRow("a word") << "gold" << false;
  QTest::newRow("blank") << " " << false;
}

void EditorTest::dropped_text_follows_the_typing_rules() {
  QFETCH(QString, text);
  QFETCH(bool, taken);
  QVERIFY(start({example_file()}));
  choose(2);
  QMimeData data;
  data.setText(text);
  QLineEdit* total = box(IDC_TOTAL);
  QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(total, &enter);
  QCOMPARE(enter.isAccepted(), taken);
  // Qt sends no move or drop after a refused enter, so these events are sent only for an accepted
  // one.
  if (taken) {
    QDragMoveEvent move(QPoint(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(total, &move);
    QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(total, &drop);
  }
  QCOMPARE(total->text().contains(text), taken);
  // Taking the dropped text out again leaves "250": the drop inserts it in one piece and does not
  // replace the old number. For refused text this shows that the box is unchanged.
  QCOMPARE(total->text().remove(text), QStringLiteral("250"));
}

// The open list is about as high as its template's 78 dialog units, with a
// scroll bar, not as high as the screen; a label that the closed box cuts
// shows whole as its tool tip.
void EditorTest::open_list_keeps_to_its_height_and_shows_a_cut_label_whole() {
  QVERIFY(start({example_file()}));
  list()->showPopup();
  QWidget* popup = list()->view()->window();
  QTRY_VERIFY(popup->isVisible());
  // Dialog units scale with the font, so the 78 units are turned into pixels with the view's own
  // font.
  const int units = fw::DialogUnits(view().font()).y(78);
  // The upper bound allows one closed-box height above the 78 units, and the lower bound of half
  // of them catches a list that has shrunk to a few lines.
  QVERIFY2(popup->height() <= units + list()->height() && popup->height() >= units / 2,
           qPrintable(QStringLiteral("%1 px, 78 units are %2 px").arg(popup->height()).arg(units)));
  QVERIFY(list()->view()->verticalScrollBar()->isVisible());
  list()->hidePopup();
  int cut = 0;
  for (int position = 0; position < list()->count(); ++position) {
    choose(position);
    // Some 20 pixels of the box go to its frame and arrow. Labels between half the width and this
    // limit are not checked, since the exact space depends on the style.
    const bool too_wide = list()->fontMetrics().horizontalAdvance(list()->currentText()) > list()->width() - 20;
    if (too_wide) {
      ++cut;
      QCOMPARE(list()->toolTip(), list()->currentText());
    }
    if (list()->fontMetrics().horizontalAdvance(list()->currentText()) < list()->width() / 2)
      QVERIFY2(list()->toolTip().isEmpty(), qPrintable(list()->currentText()));
  }
  // At least one label has to be cut, or the loop would have checked no tool tip.
  QVERIFY(cut > 0);
}

// File > Restore Backup: the backups of the open file; the one chosen is
// the document's content, marked modified, and Save writes it back without
// asking about the file having changed.
void EditorTest::restore_backup_loads_it_to_be_saved() {
  const QString path = example_file();
  QVERIFY(start({path}));
  QVERIFY(frame().action(ID_FILE_RESTORE_BACKUP)->isEnabled());
  frame().route(ID_FILE_RESTORE_BACKUP);
  QCOMPARE(messages_.size(), std::size_t{1});
  QVERIFY(QString::fromStdString(messages_[0]).startsWith("There are no backups of"));
  choose(2);
  for (const char* total : {"11", "22"}) {
    type_into(IDC_TOTAL, total);
    frame().route(fw::ID_FILE_SAVE);
  }
  std::vector<savegame_backup> offered;
  app_->choose_backup = [&](const std::string&, const std::vector<savegame_backup>& backups) {
    offered = backups;
    return 1;  // the older: the file as first opened
  };
  frame().route(ID_FILE_RESTORE_BACKUP);
  QCOMPARE(offered.size(), std::size_t{2});
  QVERIFY(document().is_modified());
  choose(2);
  QCOMPARE(box(IDC_TOTAL)->text(), QStringLiteral("250"));
  QCOMPARE(read_file(path), with_total(2, 22));
  frame().route(fw::ID_FILE_SAVE);
  QVERIFY(overwrite_questions_.empty());
  QCOMPARE(read_file(path), bytes_of(example_savegame()));
  // That save kept what it replaced, too.
  QCOMPARE(read_file(QString::fromStdString(list_backups(path.toStdString())[0].path)), with_total(2, 22));
}

// The form shows what the document changes: Undo and Redo move it to the
// item they change; a reload keeps it on its item with the file's value.
void EditorTest::form_follows_the_documents_changes() {
  const QString path = example_file();
  QVERIFY(start({path}));
  choose(2);
  type_into(IDC_TOTAL, "4000");
  click(IDC_NEXT);
  type_into(IDC_MAX, "77");
  frame().route(fw::ID_EDIT_UNDO);
  QCOMPARE(view().current_item(), 3);
  QCOMPARE(box(IDC_MAX)->text(), QStringLiteral("0"));
  frame().route(fw::ID_EDIT_UNDO);
  QCOMPARE(view().current_item(), 2);
  QCOMPARE(box(IDC_TOTAL)->text(), QStringLiteral("250"));
  frame().route(fw::ID_EDIT_REDO);
  frame().route(fw::ID_EDIT_REDO);
  QCOMPARE(view().current_item(), 3);
  QCOMPARE(box(IDC_MAX)->text(), QStringLiteral("77"));
  frame().route(fw::ID_FILE_SAVE);
  QVERIFY(write_file(path, with_total(2, 500)));
  choose(2);
  QEvent activate(QEvent::WindowActivate);
  QApplication::sendEvent(&frame(), &activate);
  QCOMPARE(view().current_item(), 2);
  QCOMPARE(box(IDC_TOTAL)->text(), QStringLiteral("500"));
}

// The box's context menu offers the document's Undo, not the box's own.
void EditorTest::box_context_menu_undo_is_the_documents() {
  QVERIFY(start({example_file()}));
  choose(2);
  type_into(IDC_TOTAL, "31");
  bool offered = false, enabled = false;
  // The timer fires only once an event loop runs, which is the context menu's own loop while
  // sendEvent() below waits. It then works the menu from inside and closes it, which lets the test
  // continue.
  QTimer::singleShot(0, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    // Without an open menu nothing is recorded, and the check of offered fails.
    if (menu == nullptr) return;
    for (QAction* entry : menu->actions())
      if (entry->text().section(QLatin1Char('\t'), 0, 0) == QLatin1String("&Undo")) {
        offered = true;
        enabled = entry->isEnabled();
        entry->trigger();
      }
    menu->close();
  });
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), box(IDC_TOTAL)->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(box(IDC_TOTAL), &event);
  QVERIFY(offered);
  QVERIFY(enabled);
  // The menu's Undo changed the record and the mark as well as the box; a line edit's own undo
  // would have known only its text.
  QCOMPARE(document().savegame.get_item(2)->total, 250);
  QCOMPARE(box(IDC_TOTAL)->text(), QStringLiteral("250"));
  QVERIFY(!document().is_modified());
}

void EditorTest::negative_numbers_and_the_32_bit_range_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("shown");
  QTest::addColumn<int>("value");
  QTest::addColumn<bool>("clamped");
  QTest::newRow("minus one") << "-1" << "-1" << -1 << false;
  QTest::newRow("minus only at the start") << "5-3" << "53" << 53 << false;
  QTest::newRow("one minus") << "--7" << "-7" << -7 << false;
  QTest::newRow("beyond the largest") << "99999999999" << "2147483647" << 2147483647 << true;
  QTest::newRow("beyond the smallest") << "-99999999999" << "-2147483648" << int(-2147483647 - 1) << true;
}

void EditorTest::negative_numbers_and_the_32_bit_range() {
  QFETCH(QString, typed);
  QFETCH(QString, shown);
  QFETCH(int, value);
  QFETCH(bool, clamped);
  QVERIFY(start({example_file()}));
  choose(2);
  type_into(IDC_TOTAL, typed);
  QCOMPARE(box(IDC_TOTAL)->text(), shown);
  QCOMPARE(document().savegame.get_item(2)->total, value);
  QCOMPARE(frame().statusBar()->currentMessage().contains("beyond the 32-bit range"), clamped);
  // The message has to name the value that is really stored, as the box shows a different one.
  if (clamped) QVERIFY(frame().statusBar()->currentMessage().contains(QString::number(value)));
}

void EditorTest::typing_a_word_finds_the_item_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<int>("found");
  // The search takes the first match in list order: "2 - gold" comes before "9 - gold Key".
  QTest::newRow("a word inside") << "gold" << 2;
  QTest::newRow("any case") << "SILVER" << 10;
  QTest::newRow("the leading number still") << "45" << 45;
  // After "gold" the list is at item 2; the blank and the k no longer fit that label, so the
  // search moves on to item 9.
  QTest::newRow("words with a blank") << "gold k" << 9;
}

void EditorTest::typing_a_word_finds_the_item() {
  QFETCH(QString, typed);
  QFETCH(int, found);
  QVERIFY(start({example_file()}));
  list()->setFocus();
  QTest::keyClicks(list(), typed);
  QCOMPARE(list()->currentIndex(), found);
  QCOMPARE(view().current_item(), found);
  QVERIFY(list()->currentText().contains(typed, Qt::CaseInsensitive));
  // The same in the open list: the highlight moves there, Enter chooses.
  choose(0);
  // The list joins keys typed in quick succession into one search text. Without a pause longer
  // than that interval, the second round would look for the word typed twice.
  QTest::qWait(QApplication::keyboardInputInterval() + 50);
  list()->showPopup();
  QTRY_VERIFY(list()->view()->isVisible());
  QTest::keyClicks(list()->view(), typed);
  // Typing in the open list only moves the highlight; the item is chosen with Enter.
  QCOMPARE(list()->view()->currentIndex().row(), found);
  QTest::keyClick(list()->view(), Qt::Key_Return);
  QTRY_COMPARE(view().current_item(), found);
}

// The table: a cell edited under the boxes' rules is one step and shows in
// the form; a form edit shows in the table; a row chosen shows its item.
void EditorTest::all_items_table_edits_and_follows_the_form() {
  QVERIFY(start({example_file()}));
  auto& main_frame = static_cast<CMainFrame&>(frame());
  QAction* toggle = frame().action(ID_VIEW_ALL_ITEMS);
  QVERIFY(!main_frame.all_items_dock()->isVisible());
  // An item shown in the form before the table is first shown is its row.
  choose(7);
  frame().route(ID_VIEW_ALL_ITEMS);
  QTRY_VERIFY(main_frame.all_items_dock()->isVisible());
  QVERIFY(toggle->isCheckable() && toggle->isChecked());
  QTableView* table = main_frame.all_items()->table();
  QAbstractItemModel* model = table->model();
  QCOMPARE(model->rowCount(), 86);
  QCOMPARE(table->currentIndex().row(), 7);
  // Edit gold's Max in the table, as the delegate writes it.
  const QModelIndex gold_max = model->index(2, item_table_model::FIRST_FIELD_COLUMN + 1);
  QVERIFY(model->setData(gold_max, QStringLiteral("-12"), Qt::EditRole));
  QCOMPARE(document().savegame.get_item(2)->max, -12);
  QVERIFY(document().is_modified());
  // Beyond 32 bits a cell keeps the nearest value, and the status bar says so.
  QVERIFY(model->setData(model->index(3, item_table_model::FIRST_FIELD_COLUMN), QStringLiteral("-99999999999"),
                         Qt::EditRole));
  QCOMPARE(document().savegame.get_item(3)->total, std::numeric_limits<std::int32_t>::min());
  QVERIFY(frame().statusBar()->currentMessage().contains("beyond the 32-bit range"));
  frame().route(fw::ID_EDIT_UNDO);
  choose(2);
  QCOMPARE(box(IDC_MAX)->text(), QStringLiteral("-12"));
  // The form's edit shows in the table at once.
  type_into(IDC_COUNT, "31");
  QCOMPARE(model->index(2, item_table_model::FIRST_FIELD_COLUMN + 2).data().toInt(), 31);
  // A row chosen shows its item in the form.
  table->setCurrentIndex(model->index(45, item_table_model::LABEL_COLUMN));
  QCOMPARE(view().current_item(), 45);
  QCOMPARE(boxes(), (QStringList{"2", "5", "2", "1"}));
  // The form's Next selects the row of the item it shows.
  click(IDC_NEXT);
  QCOMPARE(table->currentIndex().row(), 46);
  // Undo of the table's edit shows gold again, in both.
  frame().route(fw::ID_EDIT_UNDO);
  frame().route(fw::ID_EDIT_UNDO);
  QCOMPARE(view().current_item(), 2);
  QCOMPARE(model->index(2, item_table_model::FIRST_FIELD_COLUMN + 1).data().toInt(), 9999);
  QVERIFY(!document().is_modified());
  frame().route(ID_VIEW_ALL_ITEMS);
  QTRY_VERIFY(!main_frame.all_items_dock()->isVisible());
}

void EditorTest::all_items_table_filters_and_sorts() {
  QVERIFY(start({example_file()}));
  auto& main_frame = static_cast<CMainFrame&>(frame());
  frame().route(ID_VIEW_ALL_ITEMS);
  CAllItemsView* all = main_frame.all_items();
  QAbstractItemModel* model = all->table()->model();
  auto labels = [model] {
    QStringList shown;
    for (int row = 0; row < model->rowCount(); ++row)
      shown << model->index(row, item_table_model::LABEL_COLUMN).data().toString();
    return shown;
  };
  all->filter_box()->setText(QStringLiteral("GOLD"));
  QCOMPARE(labels(), (QStringList{"2 - gold", "9 - gold Key"}));
  all->filter_box()->clear();
  all->not_zero_box()->setChecked(true);
  QStringList not_zero;
  for (int index = 0; index < NUM_ITEMS; ++index) {
    const CRGItem* item = document().savegame.get_item(index);
    if (item->total != 0 || item->max != 0 || item->count != 0 || item->unknown != 0)
      not_zero << QString::fromLatin1(item_labels[index]);
  }
  QCOMPARE(labels(), not_zero);
  // An item whose values all become 0 leaves the rows at once.
  choose(0);
  for (int id : {IDC_TOTAL, IDC_MAX, IDC_COUNT}) type_into(id, "0");
  QVERIFY(!labels().contains("0 - compass"));
  all->not_zero_box()->setChecked(false);
  // Sorting by Max, largest first, by value and not as text.
  all->table()->sortByColumn(item_table_model::FIRST_FIELD_COLUMN + 1, Qt::DescendingOrder);
  QCOMPARE(model->index(0, item_table_model::LABEL_COLUMN).data().toString(), QStringLiteral("2 - gold"));
  QVERIFY(model->index(1, item_table_model::FIRST_FIELD_COLUMN + 1).data().toInt() <= 9999);
  QVERIFY(model->index(1, item_table_model::FIRST_FIELD_COLUMN + 1).data().toInt() >=
          model->index(2, item_table_model::FIRST_FIELD_COLUMN + 1).data().toInt());
  // Sorted by label, the items keep the order of their numbers.
  all->table()->sortByColumn(item_table_model::LABEL_COLUMN, Qt::AscendingOrder);
  for (int row = 0; row < 12; ++row)
    QCOMPARE(model->index(row, item_table_model::LABEL_COLUMN).data().toString(),
             QString::fromLatin1(item_labels[row]));
}

// With All Items the window opens within the screen's room (the offscreen
// screen is 800 x 600) and can be made smaller, the table with it; hidden
// again, the window is the form's fixed size.
void EditorTest::all_items_window_fits_the_screen_and_resizes() {
  QVERIFY(start({example_file()}));
  auto& main_frame = static_cast<CMainFrame&>(frame());
  const QSize form_only = frame().size();
  const QSize form = view().size();
  frame().route(ID_VIEW_ALL_ITEMS);
  QTRY_VERIFY(main_frame.all_items()->isVisible());
  QTest::qWait(50);
  const QRect room = frame().screen()->availableGeometry();
  QVERIFY2(room.contains(frame().frameGeometry()),
           qPrintable(QStringLiteral("%1 x %2").arg(frame().width()).arg(frame().height())));
  const int table_width = main_frame.all_items()->table()->width();
  const QSize smaller = frame().size() - QSize(100, 50);
  frame().resize(smaller);
  QTRY_COMPARE(frame().size(), smaller);
  QTRY_VERIFY(main_frame.all_items()->table()->width() < table_width);
  QCOMPARE(view().size(), form);
  frame().route(ID_VIEW_ALL_ITEMS);
  QTRY_COMPARE(frame().size(), form_only);
}

void EditorTest::accelerators_reach_their_commands_data() {
  QTest::addColumn<QString>("keys");
  QTest::addColumn<int>("command");
  QTest::addColumn<bool>("handled");
  QTest::newRow("Ctrl+N") << "Ctrl+N" << int(fw::ID_FILE_NEW) << true;
  QTest::newRow("Ctrl+O") << "Ctrl+O" << int(fw::ID_FILE_OPEN) << true;
  QTest::newRow("Ctrl+S") << "Ctrl+S" << int(fw::ID_FILE_SAVE) << true;
  QTest::newRow("Ctrl+X") << "Ctrl+X" << int(fw::ID_EDIT_CUT) << true;
  QTest::newRow("Ctrl+C") << "Ctrl+C" << int(fw::ID_EDIT_COPY) << true;
  QTest::newRow("Ctrl+V") << "Ctrl+V" << int(fw::ID_EDIT_PASTE) << true;
  // The older key pairs must reach the same commands as Ctrl+X, Ctrl+C and Ctrl+V.
  QTest::newRow("Shift+Delete") << "Shift+Del" << int(fw::ID_EDIT_CUT) << true;
  QTest::newRow("Ctrl+Insert") << "Ctrl+Ins" << int(fw::ID_EDIT_COPY) << true;
  QTest::newRow("Shift+Insert") << "Shift+Ins" << int(fw::ID_EDIT_PASTE) << true;
  QTest::newRow("F1") << "F1" << int(fw::ID_HELP) << true;
  QTest::newRow("Shift+F1") << "Shift+F1" << int(fw::ID_CONTEXT_HELP) << true;
  // Nothing to undo or redo at the start: disabled.
  QTest::newRow("Ctrl+Z") << "Ctrl+Z" << int(fw::ID_EDIT_UNDO) << false;
  QTest::newRow("Alt+Backspace") << "Alt+Backspace" << int(fw::ID_EDIT_UNDO) << false;
  QTest::newRow("Ctrl+Y") << "Ctrl+Y" << int(fw::ID_EDIT_REDO) << false;
  QTest::newRow("Ctrl+Shift+Z") << "Ctrl+Shift+Z" << int(fw::ID_EDIT_REDO) << false;
  // The pane commands stay disabled, so their keys must not trigger anything.
  QTest::newRow("F6") << "F6" << int(fw::ID_NEXT_PANE) << false;
  QTest::newRow("Shift+F6") << "Shift+F6" << int(fw::ID_PREV_PANE) << false;
}

void EditorTest::accelerators_reach_their_commands() {
  QFETCH(QString, keys);
  QFETCH(int, command);
  QFETCH(bool, handled);
  QVERIFY(start({example_file()}));
  // The focus is in a box on purpose: a line edit handles keys such as Ctrl+C itself, and the
  // window's command has to come first.
  box(IDC_TOTAL)->setFocus();
  // Watches the action, so a key counts only when it arrives as that command.
  QSignalSpy triggered(frame().action(command), &QAction::triggered);
  // Portable text means the same keys in any language; a sequence may have several parts, and
  // these have one.
  const QKeyCombination key = QKeySequence(keys, QKeySequence::PortableText)[0];
  QTest::keyClick(box(IDC_TOTAL), key.key(), key.keyboardModifiers());
  QCOMPARE(triggered.count(), handled ? 1 : 0);
  QCOMPARE(frame().action(command)->isEnabled(), handled);
  // Shift+F1 leaves the program in What's This mode, which would catch later clicks, so it is
  // ended here.
  if (QWhatsThis::inWhatsThisMode()) QWhatsThis::leaveWhatsThisMode();
  if (command == fw::ID_HELP) {
    QVERIFY(!messages_.empty() && messages_[0].find("Kestrel") != std::string::npos);
    QVERIFY(icons_[0] == fw::box_icon::information);
  }
  if (!handled) {
    // Nor does the key reach the box: its own undo stays unused. Once
    // there is something to undo, the undo keys undo the document's edit.
    type_into(IDC_TOTAL, "5");
    QTest::keyClick(box(IDC_TOTAL), key.key(), key.keyboardModifiers());
    // Item 0 starts with a Total of 1. The undo keys take back the 5; the redo keys have nothing
    // to redo after a fresh edit, and the pane keys are disabled, so the 5 stays.
    QCOMPARE(box(IDC_TOTAL)->text(), command == fw::ID_EDIT_UNDO ? QStringLiteral("1") : QStringLiteral("5"));
  }
}

void EditorTest::clipboard_commands_act_on_the_focused_box() {
  QVERIFY(start({example_file()}));
  choose(2);
  box(IDC_TOTAL)->setFocus();
  box(IDC_TOTAL)->selectAll();
  frame().route(fw::ID_EDIT_COPY);
  QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("250"));
  // Unlike typing and dropping, pasting lets letters into the box. The value is made when the item
  // is stored: the digits at the front count, so "1234 coins" gives 1234.
  QApplication::clipboard()->setText(QStringLiteral("1234 coins"));
  box(IDC_MAX)->setFocus();
  box(IDC_MAX)->selectAll();
  // The command acts on the box that has the focus now, Max, and not on Total, which the copy came
  // from.
  frame().route(fw::ID_EDIT_PASTE);
  QCOMPARE(box(IDC_MAX)->text(), QStringLiteral("1234 coins"));
  QVERIFY(document().is_modified());
  click(IDC_NEXT);
  QCOMPARE(document().savegame.get_item(2)->max, 1234);
}

void EditorTest::undo_is_shown_disabled() {
  QVERIFY(start({example_file()}));
  // The Edit menu is the second one in the bar.
  QMenu* edit_menu = frame().menuBar()->actions().at(1)->menu();
  // The commands are brought up to date when their menu is about to open; the signal stands in for
  // the user's click.
  emit edit_menu->aboutToShow();
  QAction* undo = frame().action(fw::ID_EDIT_UNDO);
  QVERIFY(edit_menu->actions().contains(undo));
  QCOMPARE(undo->text(), QStringLiteral("&Undo\tCtrl+Z"));
  QVERIFY(!undo->isEnabled());
  QVERIFY(frame().action(fw::ID_EDIT_PASTE)->isEnabled());
}

void EditorTest::window_cannot_be_resized_or_maximized() {
  QVERIFY(start({example_file()}));
  QVERIFY(!(frame().windowFlags() & Qt::WindowMaximizeButtonHint));
  QVERIFY(frame().windowFlags() & Qt::WindowMinimizeButtonHint);
  // Equal smallest and largest sizes are what keeps the window from being resized.
  QCOMPARE(frame().minimumSize(), frame().maximumSize());
  // The form fills the window between the bars.
  QCOMPARE(frame().centralWidget()->size(), view().minimumSize());
}

void EditorTest::bars_hide_and_the_window_fits_again_data() {
  QTest::addColumn<int>("command");
  QTest::newRow("toolbar") << int(fw::ID_VIEW_TOOLBAR);
  QTest::newRow("status bar") << int(fw::ID_VIEW_STATUS_BAR);
}

void EditorTest::bars_hide_and_the_window_fits_again() {
  QFETCH(int, command);
  QVERIFY(start({example_file()}));
  QWidget* bar = command == fw::ID_VIEW_TOOLBAR ? static_cast<QWidget*>(frame().toolbar())
                                                : static_cast<QWidget*>(frame().statusBar());
  // The height with both bars shown, to be reached again exactly after the bar has been hidden and
  // shown.
  const int height = frame().height();
  QVERIFY(bar->isVisible());
  QVERIFY(frame().action(command)->isChecked());
  frame().route(command);
  QVERIFY(!bar->isVisible());
  QVERIFY(!frame().action(command)->isChecked());
  // The new size may arrive only after further events, so the check waits for it.
  QTRY_VERIFY(frame().height() < height);
  frame().route(command);
  QVERIFY(bar->isVisible());
  QTRY_COMPARE(frame().height(), height);
}

void EditorTest::prompts_show_in_the_status_bar_and_as_tool_tips() {
  QVERIFY(start());
  QCOMPARE(frame().message_pane()->text(), QStringLiteral("For Help, press F1"));
  QAction* save_as = frame().action(fw::ID_FILE_SAVE_AS);
  QCOMPARE(save_as->statusTip(), QStringLiteral("Save the active document with a new name"));
  QCOMPARE(save_as->toolTip(), QStringLiteral("Save As"));
  QStringList tips;
  for (QAction* button : frame().toolbar()->actions())
    if (!button->isSeparator()) tips << button->toolTip();
  QCOMPARE(tips, (QStringList{"New", "Open", "Save", "Cut", "Copy", "Paste", "Help Topics", "Help"}));
  // The prompt covers the idle text while the pointer rests on a command.
  // One wider than the pane is cut after a whole word, with an ellipsis,
  // and shows whole as the bar's tool tip; a short one shows as it is.
  const QFontMetrics metrics(frame().statusBar()->font());
  // Three cases: a prompt of several words, one that fits, and a single word wider than the pane.
  // The last one's result is still in the bar for the checks after the loop.
  for (const QString& prompt : {save_as->statusTip(), QStringLiteral("Save"), QStringLiteral("Onewordfarlongerthanthewholestatusbarcanshowinitsmessagepane")}) {
    QStatusTipEvent resting(prompt);
    QApplication::sendEvent(&frame(), &resting);
    const QString shown = frame().statusBar()->currentMessage();
    // The limit holds for the shortened text with its ellipsis included.
    QVERIFY2(metrics.horizontalAdvance(shown) <= frame().message_pane()->width(), qPrintable(shown));
    if (shown == prompt) {
      QVERIFY(frame().statusBar()->toolTip().isEmpty());
      continue;
    }
    QVERIFY2(shown.endsWith(QChar(0x2026)), qPrintable(shown));
    // Without the ellipsis the rest must be followed by a blank in the prompt, which proves that
    // the cut is between words. It is empty when not even the first word fits.
    const QString kept = shown.chopped(1);
    QVERIFY2(kept.isEmpty() || prompt.startsWith(kept + QLatin1Char(' ')), qPrintable(shown));
    QCOMPARE(frame().statusBar()->toolTip(), prompt);
  }
  // The long word has no blank to cut at, so only the ellipsis is shown and the tool tip carries
  // the word.
  QCOMPARE(frame().statusBar()->currentMessage(), QString(QChar(0x2026)));
  QVERIFY(frame().statusBar()->toolTip().startsWith("Oneword"));
  // A short prompt after a cut one shows whole again.
  QStatusTipEvent short_one(QStringLiteral("Save"));
  QApplication::sendEvent(&frame(), &short_one);
  QCOMPARE(frame().statusBar()->currentMessage(), QStringLiteral("Save"));
  // Qt sends an empty tip when the pointer leaves a command. The braces matter: with round ones
  // this line would declare a function.
  QStatusTipEvent leaving{QString()};
  QApplication::sendEvent(&frame(), &leaving);
  QVERIFY(frame().message_pane()->isVisible());
  QVERIFY(frame().statusBar()->toolTip().isEmpty());
}

void EditorTest::caption_names_the_file() {
  QVERIFY(start());
  // Qt's own modified mark: "[*]" in the title, shown as the window says.
  QCOMPARE(frame().windowTitle(), QStringLiteral("Untitled[*] - Kestrel"));
  app_->open_file(local(example_file()));
  QCOMPARE(frame().windowTitle(), QStringLiteral("savegame.sav[*] - Kestrel"));
  QVERIFY(!frame().isWindowModified());
  type_into(IDC_TOTAL, "3");
  QVERIFY(frame().isWindowModified());
  frame().route(fw::ID_FILE_SAVE);
  QVERIFY(!frame().isWindowModified());
}

// The game installed under Wine at C:\Games\Redguard, its save folder
// named in capitals as the game names it.
void EditorTest::start_finds_the_savegame_folder_and_registers_the_type() {
  QDir root(folder_->path());
  QVERIFY(root.mkpath(QStringLiteral("prefix/drive_c/Games/Redguard/SAVEGAME")));
  QVERIFY(root.mkpath(QStringLiteral("prefix/dosdevices")));
  // The link's target is relative to dosdevices, so it leads to prefix/drive_c; this is how Wine
  // maps drive C: to a folder.
  QVERIFY(QFile::link(QStringLiteral("../drive_c"), root.filePath(QStringLiteral("prefix/dosdevices/c:"))));
  // Backslashes are doubled in the registry file itself, and doubled once more in the C++ text.
  QVERIFY(write_file(root.filePath(QStringLiteral("prefix/system.reg")),
                     "WINE REGISTRY Version 2\n\n"
                     "[Software\\\\Bethesda\\\\Redguard\\\\1.00.000] 1797914705\n"
                     "\"Installed Path\"=\"C:\\\\Games\\\\Redguard\"\n"));
  // Set before start(), which looks for the game; cleanup() puts the usual value back.
  qputenv("WINEPREFIX", root.filePath(QStringLiteral("prefix")).toLocal8Bit());
  // Started in a folder of its own with a file named from there.
  const QString file = example_file();
  QVERIFY(QDir::setCurrent(folder_->path()));
  QVERIFY(start({QStringLiteral("savegame.sav")}));
  // The relative name has to be made absolute before the start moves to the savegame folder;
  // afterwards it would point at a file there.
  QCOMPARE(QString::fromStdString(document().path()), QFileInfo(file).absoluteFilePath());
  QCOMPARE(document().savegame.num_records, 7);
  // The canonical path has links resolved, as the current folder's path has, so the two can be
  // compared as text.
  const QString saves = QFileInfo(root.filePath(QStringLiteral("prefix/drive_c/Games/Redguard/SAVEGAME"))).canonicalFilePath();
  QCOMPARE(QDir::currentPath(), saves);
  QCOMPARE(QString::fromStdString(app_->savegame_folder), saves + QLatin1Char('/'));
  std::unique_ptr<QFileDialog> open(fw::make_file_dialog(nullptr, false, app_->doc_template()->strings, QString()));
  QCOMPARE(open->directory().absolutePath(), saves);

  const QString entry = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")) + QStringLiteral("/applications/kestrel.desktop");
  // The entry must name the program that is running, which here is the test program.
  QVERIFY2(read_file(entry).contains(QCoreApplication::applicationFilePath().toUtf8()), qPrintable(entry));
  QImage icon(QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")) + QStringLiteral("/icons/hicolor/48x48/apps/kestrel.png"));
  // An icon that is missing or unreadable gives an empty image of another size, so this checks its
  // existence too.
  QCOMPARE(icon.size(), QSize(48, 48));
}

// A relative XDG_DATA_HOME counts as unset: the desktop entry and the icon
// both go below ~/.local/share, not below the folder the editor runs in.
void EditorTest::icon_goes_below_the_desktop_entrys_data_folder() {
  const QByteArray data_home = qgetenv("XDG_DATA_HOME"), home = qgetenv("HOME");
  const QString user = settings_->filePath(QStringLiteral("home"));
  qputenv("HOME", user.toLocal8Bit());
  qputenv("XDG_DATA_HOME", "relative-data");
  // A relative path would be resolved against this folder, so a wrongly created one would appear
  // here, where the last check looks for it.
  QVERIFY(QDir::setCurrent(folder_->path()));
  // The result is only kept for now: the variables have to be restored before a check can leave
  // the function.
  const bool started = start();
  qputenv("XDG_DATA_HOME", data_home);
  qputenv("HOME", home);
  QVERIFY(started);
  QVERIFY(QFileInfo::exists(user + QStringLiteral("/.local/share/applications/kestrel.desktop")));
  QCOMPARE(QImage(user + QStringLiteral("/.local/share/icons/hicolor/48x48/apps/kestrel.png")).size(), QSize(48, 48));
  QVERIFY(!QFileInfo::exists(folder_->filePath(QStringLiteral("relative-data"))));
}

// As an installed package leaves it: the system's data folder names this
// editor for the savegame type, so its start writes nothing for the user.
void EditorTest::start_writes_no_user_copy_where_the_system_registers_the_editor() {
  QDir root(folder_->path());
  QVERIFY(root.mkpath(QStringLiteral("system/applications")));
  QVERIFY(root.mkpath(QStringLiteral("system/mime/packages")));
  // The entry names this very test program as its command, so the editor finds itself registered.
  QVERIFY(write_file(root.filePath(QStringLiteral("system/applications/kestrel.desktop")),
                     "[Desktop Entry]\nType=Application\nName=Kestrel\nExec=\"" +
                         QCoreApplication::applicationFilePath().toUtf8() + "\" %f\n"));
  QVERIFY(write_file(root.filePath(QStringLiteral("system/mime/packages/kestrel.xml")),
                     QByteArray::fromStdString(savegame_mime_package())));
  const QByteArray data_home = qgetenv("XDG_DATA_HOME"), data_dirs = qgetenv("XDG_DATA_DIRS");
  const QString user = root.filePath(QStringLiteral("user"));
  // The folder does not exist yet. Anything the start wrote for the user would create it, so its
  // absence at the end is the proof.
  qputenv("XDG_DATA_HOME", user.toLocal8Bit());
  qputenv("XDG_DATA_DIRS", root.filePath(QStringLiteral("system")).toLocal8Bit());
  const bool started = start();
  qputenv("XDG_DATA_HOME", data_home);
  // A null value means that the variable was not set. Writing an empty value back would leave it
  // set, so it is removed instead.
  if (data_dirs.isNull()) {
    qunsetenv("XDG_DATA_DIRS");
  } else {
    qputenv("XDG_DATA_DIRS", data_dirs);
  }
  QVERIFY(started);
  QVERIFY2(!QFileInfo::exists(user), qPrintable(user));
}

void EditorTest::every_label_and_button_shows_its_whole_text_data() {
  QTest::addColumn<QString>("family");
  QTest::addColumn<int>("points");
  // Two font families in five sizes; the layout is measured in dialog units and has to hold for
  // each of them.
  for (int points : {8, 9, 10, 11, 13}) {
    QTest::addRow("DejaVu Sans %d", points) << "DejaVu Sans" << points;
    QTest::addRow("DejaVu Serif %d", points) << "DejaVu Serif" << points;
  }
}

void EditorTest::every_label_and_button_shows_its_whole_text() {
  QFETCH(QString, family);
  QFETCH(int, points);
  const QFont desktop = QApplication::font();
  // The forms take the application's font while they are built, so it is changed before and put
  // back right after, ahead of the checks that could return early.
  QApplication::setFont(QFont(family, points));
  CKestrelView form;
  CAboutDialog about;
  QApplication::setFont(desktop);
  for (QWidget* dialog : {static_cast<QWidget*>(&form), static_cast<QWidget*>(&about)}) {
    const QFontMetrics metrics(dialog->font());
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
      if (label->text().isEmpty()) continue;
      // The text must fit in one line; in height, two pixels of overlap are allowed, as the font's
      // height includes space that letters rarely use.
      QVERIFY2(metrics.horizontalAdvance(label->text()) <= label->width() &&
                   metrics.height() <= label->height() + 2,
               qPrintable(label->text()));
    }
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
      // The ampersand marks the access key and is not drawn, so it must not count towards the
      // width.
      const QString text = QString(button->text()).remove(QLatin1Char('&'));
      // The style's own margin belongs to the space a button needs around its text.
      const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
      QVERIFY2(metrics.horizontalAdvance(text) + margin <= button->width(), qPrintable(text));
    }
  }
}

// Makes a main() that creates the QApplication and runs the private slots in the order of their
// declaration. The include after it is needed because the Q_OBJECT class is in this source and not
// in a header.
QTEST_MAIN(EditorTest)
#include "editor_test.moc"
