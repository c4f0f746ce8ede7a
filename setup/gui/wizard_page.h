// One page of the wizard: a dialog laid out from its template, in front of
// its owner, which takes no input while the page is up. The page has no close
// button; Enter presses its default button, and Escape means Cancel on a page
// that has a Cancel button (and nothing on the others).
#pragma once

#include <functional>

class QEventLoop;

#include "framework/dialog.h"

class WizardPage : public fw::Dialog {
  Q_OBJECT

 public:
  WizardPage(const fw::dialog_template& page, QWidget* owner);

  // A click on the button of that id ends the page with that id, which
  // exec() then returns.
  void end_with(int id);
  // A click on the button of that id runs action; the page stays.
  void on_click(int id, std::function<void()> action);
  // The button of that id is Cancel: a click, and Escape, run ask (which
  // asks the user); when it gives true, the page is cancelled and, when
  // ends_page, ends with that id (a page shown without a loop of its own
  // stays, for its owner to see cancelled()). Cancel only counts while the
  // button is shown.
  void cancel_with(int id, std::function<bool()> ask, bool ends_page = true);

  // The control of that id has the keyboard when the page shows, its text
  // selected, so that what the user types replaces it.
  void focus_at_start(int id) { focus_id_ = id; }

  bool cancelled() const { return cancelled_; }

  // Shows the page when it is not up yet and waits: for a button of
  // end_with, which ends the page (it goes away) and whose id is returned,
  // or for stop_waiting, after which the page stays up, to be waited on
  // again or closed by its owner.
  int wait();
  // Ends a wait with that id, the page staying up; nothing outside a wait.
  void stop_waiting(int id);
  void done(int result) override;

  // A control's text. A label of one line shows a text too long for it
  // shortened in the middle (a path keeps its both ends); text gives the
  // text in full.
  void set_text(int id, const QString& text);
  QString text(int id) const;

 public slots:
  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void ask_cancel();
  // The template's places are made for its own font: in another one, a
  // fixed label of one line grows to hold its text, and a paragraph that
  // needs more lines pushes what is below it down, the page growing with it.
  void fit_texts();

  int focus_id_ = 0;
  int cancel_id_ = 0;
  std::function<bool()> ask_cancel_;
  bool cancel_ends_page_ = true;
  bool cancelled_ = false;
  bool fitted_ = false;
  QEventLoop* waiting_ = nullptr;
};
