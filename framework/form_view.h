// A form view: a window area laid out from a dialog template, showing a
// document. Its controls report to it by id: a button click, a new choice
// in a list, a change of an edit box's text. When it is shown for a document
// it asks its frame to fit itself around the form.
#pragma once

#include <QString>
#include <QWidget>

#include "framework/document/commands.h"
#include "framework/dialog_template.h"
#include "framework/document/document.h"

namespace fw {

class FormView : public QWidget, public DocumentView, public CommandTarget {
  Q_OBJECT

 public:
  FormView(const dialog_template& form, QWidget* parent = nullptr);
  ~FormView() override;

  // Shows document, or nothing when it is null.
  virtual void attach(Document* document);
  Document* document() const { return document_; }

  // DocumentView: the standard first show refreshes the view and fits the
  // frame around it.
  void on_initial_show() override;
  void on_refresh() override;

  QWidget* control(int id) const { return find_control(this, id); }

 protected:
  virtual void on_button_clicked(int id);
  virtual void on_selection_changed(int id);
  virtual void on_text_changed(int id);
  // Has the frame lay out its bars and fit around the form.
  void fit_frame();

 private:
  void connect_controls();

  Document* document_ = nullptr;
};

}  // namespace fw
