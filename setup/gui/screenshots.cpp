// setup-screenshots FOLDER EXAMPLE: pictures of the setup wizard as a user
// sees it, drawn offscreen: the background window with each page in front
// of it (Welcome, the install folder, the install, the overwrite question,
// the shortcut, Complete) and with the error box. The wizard installs the
// example (a folder with a setup.ini) in a temporary folder, with an older
// version of one of its files already there.
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "lib/generr.h"
#include "setup/gui/background_window.h"
#include "setup/gui/icons.h"
#include "setup/gui/resources.h"
#include "setup/gui/setup_wizard.h"
#include "setup/gui/wizard_dialogs.h"
#include "setup/gui/wizard_page.h"
#include "setup/command_line.h"
#include "setup/engine/setup_errors.h"
#include "setup/wizard/wizard_text.h"

namespace fs = std::filesystem;

namespace {

void settle() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// The title bar that a window manager would draw, for the offscreen
// platform draws none.
constexpr int TITLE_BAR = 22;

QPixmap with_title_bar(QWidget& window) {
  const QPixmap inside = window.grab();
  QPixmap picture(inside.width() + 2, inside.height() + TITLE_BAR + 1);
  picture.fill(QColor(90, 90, 110));
  QPainter painter(&picture);
  painter.fillRect(1, 1, inside.width(), TITLE_BAR - 1, QColor(40, 70, 140));
  painter.setPen(Qt::white);
  QFont font = QApplication::font();
  font.setBold(true);
  painter.setFont(font);
  painter.drawText(QRect(8, 1, inside.width() - 16, TITLE_BAR - 1), Qt::AlignVCenter | Qt::AlignLeft,
                   window.windowTitle());
  painter.drawPixmap(1, TITLE_BAR, inside);
  return picture;
}

// The background with window centred in front of it.
QPixmap in_front(BackgroundWindow& background, QWidget& window) {
  QPixmap picture = background.grab();
  const QPixmap front = with_title_bar(window);
  QPainter painter(&picture);
  painter.drawPixmap((picture.width() - front.width()) / 2, (picture.height() - front.height()) / 2,
                     front);
  return picture;
}

class Photographer {
 public:
  Photographer(const QDir& folder, SetupWizard& wizard) : folder_(folder), wizard_(wizard) {}

  bool written() const { return written_; }

  void save(const QPixmap& picture, const std::string& name) {
    const QString path = folder_.filePath(QString::fromStdString("setup-" + name + ".png"));
    if (!picture.save(path)) {
      std::fprintf(stderr, "setup-screenshots: cannot write %s\n", path.toLocal8Bit().constData());
      written_ = false;
      return;
    }
    std::printf("%s\n", path.toLocal8Bit().constData());
  }

  // Takes each page once as it comes up, then presses its forward button.
  void look() {
    BackgroundWindow* background = wizard_.background();
    if (background == nullptr) return;
    for (QWidget* window : QApplication::topLevelWidgets()) {
      auto* page = qobject_cast<WizardPage*>(window);
      if (page == nullptr || !page->isVisible()) continue;
      const std::string caption = page->windowTitle().toStdString();
      auto name = NAMES.find(caption);
      if (name == NAMES.end()) continue;
      // The install page once it shows its second file.
      if (caption == CAPTION_INSTALL && !page->text(IDC_POSITION).startsWith(QStringLiteral("File 2")))
        continue;
      if (!taken_.insert(caption).second) continue;
      settle();
      save(in_front(*background, *page), name->second);
      const int button = caption == CAPTION_OVERWRITE ? IDC_SKIP_FILE : IDC_FORWARD;
      if (auto* forward = qobject_cast<QPushButton*>(page->control(button))) forward->click();
    }
  }

 private:
  const std::map<std::string, std::string> NAMES = {
      {CAPTION_WELCOME, "welcome"},     {CAPTION_DIRECTORY, "directory"},
      {CAPTION_INSTALL, "installing"},  {CAPTION_OVERWRITE, "overwrite"},
      {CAPTION_SHORTCUT, "shortcut"},   {CAPTION_COMPLETE, "complete"},
  };
  QDir folder_;
  SetupWizard& wizard_;
  std::set<std::string> taken_;
  bool written_ = true;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("Usage: setup-screenshots FOLDER EXAMPLE\n", stderr);
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qt(argc, argv);
  QDir folder(QString::fromLocal8Bit(argv[1]));
  if (!folder.mkpath(QStringLiteral("."))) {
    std::fprintf(stderr, "setup-screenshots: cannot make %s\n", argv[1]);
    return 1;
  }
  folder.setPath(folder.absolutePath());

  // The example in a folder of its own, with the folders the setup writes to.
  QTemporaryDir work;
  const fs::path root = work.path().toStdString();
  const fs::path source = root / "source";
  std::error_code error;
  fs::copy(argv[2], source, fs::copy_options::recursive, error);
  if (error) {
    std::fprintf(stderr, "setup-screenshots: cannot copy %s: %s\n", argv[2], error.message().c_str());
    return 1;
  }
  for (const char* name : {"windows", "system", "programs", "home"}) fs::create_directories(root / name);
  qputenv("SETUP_WINDOWS_DIR", (root / "windows").c_str());
  qputenv("SETUP_SYSTEM_DIR", (root / "system").c_str());
  qputenv("SETUP_PROGRAMS_DIR", (root / "programs").c_str());
  qputenv("HOME", (root / "home").c_str());
  fs::current_path(source);
  // An older chart where the example installs its own, for the overwrite page.
  fs::create_directories(source / "installed" / "Star Chart");
  std::FILE* older = std::fopen((source / "installed" / "Star Chart" / "chart.txt").c_str(), "w");
  if (older != nullptr) {
    std::fputs("an older chart\n", older);
    std::fclose(older);
  }

  SETUP_TYPE setup;
  SetupWizard wizard(setup);
  Photographer photographer(folder, wizard);
  setup_gui::set_message_box_hook([](QWidget*, setup_gui::box_kind, const std::string& caption,
                                     const std::string& text) {
    std::fprintf(stderr, "setup-screenshots: unexpected box %s: %s\n", caption.c_str(), text.c_str());
    return false;
  });
  QTimer look;
  QObject::connect(&look, &QTimer::timeout, [&photographer] { photographer.look(); });
  look.start(0);
  const int status = wizard.run(config_request{DEFAULT_CONFIG, false, ""});
  look.stop();
  if (status != 0 || wizard.background() == nullptr) {
    std::fprintf(stderr, "setup-screenshots: the wizard ended with status %d\n", status);
    return 1;
  }

  // The error box as a file that cannot be copied shows it.
  const std::string text =
      setup_error_text("Error installing file 'chart.txt'!",
                       err_handler.get_error_msg(SETUP_ERR_COPY), setup.config);
  std::unique_ptr<QMessageBox> box = setup_gui::make_message_box(
      wizard.background(), setup_gui::box_kind::error, CAPTION_SETUP_ERROR, text);
  box->show();
  settle();
  photographer.save(in_front(*wizard.background(), *box), "error");
  box->hide();

  // The directory page where an earlier install stands in the folder shown.
  WizardPage upgrade(page_template(IDD_DIRECTORY_PAGE), wizard.background());
  upgrade.set_text(IDC_INSTALL_PATH, QStringLiteral("installed/Star Chart/"));
  upgrade.set_text(IDC_UPGRADE_NOTE, QString::fromLatin1(UPGRADE_NOTE));
  upgrade.show();
  settle();
  photographer.save(in_front(*wizard.background(), upgrade), "directory-upgrade");
  upgrade.hide();

  // The question after a cancel or a fatal error, and the closing box once
  // what was installed has been removed.
  std::unique_ptr<QMessageBox> rollback = setup_gui::make_message_box(
      wizard.background(), setup_gui::box_kind::question, CAPTION_SETUP, ROLLBACK_QUESTION);
  rollback->show();
  settle();
  photographer.save(in_front(*wizard.background(), *rollback), "rollback");
  rollback->hide();
  std::unique_ptr<QMessageBox> removed = setup_gui::make_message_box(
      wizard.background(), setup_gui::box_kind::information, CAPTION_SETUP,
      rolled_back_message(setup.config, true, ""));
  removed->show();
  settle();
  photographer.save(in_front(*wizard.background(), *removed), "rolled-back");
  removed->hide();

  // The closing box of a setup that did not finish.
  std::unique_ptr<QMessageBox> closing = setup_gui::make_message_box(
      wizard.background(), setup_gui::box_kind::information, CAPTION_SETUP,
      closing_message(setup.config, (root / "windows" / "UnInstal" / "Star Chart.log").string(),
                      (source / "installed" / "Star Chart" / "uninstal.sh").string()));
  closing->show();
  settle();
  photographer.save(in_front(*wizard.background(), *closing), "closing");
  closing->hide();

  // The icon's two groups, each at its own size and enlarged four times.
  QPixmap icons(2 * 4 * 32 + 3 * 8, 4 * 32 + 16);
  icons.fill(QColor(200, 200, 200));
  QPainter painter(&icons);
  painter.drawPixmap(QRect(8, 8, 4 * 32, 4 * 32), setup_icon_picture(IDI_SETUP, 32));
  painter.drawPixmap(QRect(16 + 4 * 32, 8, 4 * 32, 4 * 32), setup_icon_picture(IDI_SETUP_SMALL, 16));
  painter.end();
  photographer.save(icons, "icon");

  // A shortcut folder chosen outside the Programs folder is refused.
  std::unique_ptr<QMessageBox> refused = setup_gui::make_message_box(
      wizard.background(), setup_gui::box_kind::warning, CAPTION_SETUP_WARNING,
      SHORTCUT_OUTSIDE_PROGRAMS + (root / "programs").string() + "/.");
  refused->show();
  settle();
  photographer.save(in_front(*wizard.background(), *refused), "shortcut-refused");
  refused->hide();
  return photographer.written() ? 0 : 1;
}
