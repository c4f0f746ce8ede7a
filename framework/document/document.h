// The document: what one open file is for the framework, apart from the
// windows that show it. It keeps the path, the title and the modified mark,
// calls the four hooks that a program's document fills in, and asks the
// save-changes question before a command drops unsaved changes. No windows
// here: the front-end gives the question boxes (framework/document/messages.h) and
// the Save As file dialog (choose_save_path).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/document/commands.h"

namespace fw {

// What the document needs of a window that shows it.
class DocumentView {
 public:
  virtual ~DocumentView() = default;
  // The document was created, emptied or loaded: show it from the start.
  virtual void on_initial_show() = 0;
  // Show the document's state again.
  virtual void on_refresh() = 0;
};

// Where Save puts the document: at its file, through Save As, or nowhere.
enum class save_place { here, elsewhere, none };

enum class open_result {
  opened,
  abandoned,  // the user kept the changes to the open document (Cancel)
  failed,     // the file could not be loaded; the user has been told
};

class Document : public CommandTarget {
 public:
  // The title of a document that has no file yet.
  static constexpr const char* UNTITLED = "Untitled";

  Document();
  ~Document() override;
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  // The hooks, as a program's document fills them in. new_document runs
  // the standard step: the document emptied through clear_document and its
  // modified mark cleared. open_document and save_document report their
  // own failures to the user and return false.
  virtual bool new_document();
  virtual bool open_document(const std::string& path) = 0;
  virtual bool save_document(const std::string& path) = 0;
  virtual void clear_document();
  // After a successful open_document: whether what it loaded is the file's
  // own content. Content put in the file's place (a backup of a file that
  // no longer loads) leaves the opened document modified, to be saved.
  virtual bool holds_file_content() const { return true; }

  bool is_modified() const { return modified_; }
  void set_modified(bool modified);

  const std::string& path() const { return path_; }
  const std::string& title() const { return title_; }
  // Records the file: the title becomes its name without the folder.
  void set_path(const std::string& path);
  // The main window's caption: "title[*] - application", where the window
  // shows its modified mark in place of "[*]".
  std::string caption(const std::string& application_title) const;

  void add_view(DocumentView* view);
  void remove_view(DocumentView* view);

  // The commands as the framework carries them out. Each returns true when
  // it did its work; false when it failed or the user abandoned it.
  // Before New and Open: the save-changes question (save_modified).
  bool file_new();
  open_result file_open(const std::string& path);
  // Save: to the document's file, or through Save As when it has none.
  bool file_save();
  bool file_save_as();

  // Loads the document's file again, dropping the changes: the modified
  // mark is cleared and the views show the document again where they were.
  // False when the file could not be loaded (the user has been told).
  bool reload();

  // Asked by Save before it writes the document's file: a program's
  // document may find it gone and ask the user. The default is here.
  virtual save_place place_to_save();

  // The main window became the active one: a program's document may look
  // whether its file changed meanwhile. The default does nothing.
  virtual void on_activated();

  // Has the views show the document's state again.
  void refresh_views();

  // Asks whether to save changes when the modified mark is set. Yes saves
  // (Save As when there is no path yet) and is true only when the save
  // worked; No is true; Cancel is false. True at once when unmodified.
  bool save_modified();

  // Where Save As gets its file name (the front-end's file dialog); empty
  // when the user cancels. Without it, Save As is abandoned.
  std::function<std::optional<std::string>(const std::string& suggested)> choose_save_path;
  // The name Save As suggests for a document without a file.
  std::string new_file_name;
  // Told when the title or the modified mark changes (the caption), and
  // when a file was opened or saved under a path (the recent-file list).
  std::function<void()> on_caption_changed;
  std::function<void(const std::string& path)> on_path_recorded;
  // Told when what the document's commands can do changed (something to
  // undo now), so that menus, buttons and keys follow.
  std::function<void()> on_commands_changed;

 private:
  bool save_to(const std::string& path);
  void start_views();
  void caption_changed();

  std::string path_;
  std::string title_;
  bool modified_ = false;
  std::vector<DocumentView*> views_;
};

}  // namespace fw
