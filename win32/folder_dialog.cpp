#include "win32/folder_dialog.h"

#include <shobjidl.h>

#include "platform/windows/wide_text.h"

namespace win32 {

namespace {

// Releases a COM interface when it goes out of scope.
template <typename Interface>
class Held {
 public:
  Held() = default;
  ~Held() {
    if (pointer_ != nullptr) pointer_->Release();
  }
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  Interface** out() { return &pointer_; }
  Interface* operator->() const { return pointer_; }
  Interface* get() const { return pointer_; }

 private:
  Interface* pointer_ = nullptr;
};

}  // namespace

std::optional<std::string> choose_folder(HWND owner, const std::string& title, const std::string& start) {
  // COM on this thread from the first folder dialog on; a second call only
  // counts up, and the thread keeps it until the program ends.
  static const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  if (FAILED(com)) return std::nullopt;
  Held<IFileDialog> dialog;
  if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileDialog,
                              reinterpret_cast<void**>(dialog.out()))))
    return std::nullopt;
  FILEOPENDIALOGOPTIONS options = 0;
  dialog->GetOptions(&options);
  dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST);
  dialog->SetTitle(to_wide(title).c_str());
  if (!start.empty()) {
    Held<IShellItem> folder;
    if (SUCCEEDED(SHCreateItemFromParsingName(to_wide(start).c_str(), nullptr, IID_IShellItem,
                                              reinterpret_cast<void**>(folder.out()))))
      dialog->SetFolder(folder.get());
  }
  if (FAILED(dialog->Show(owner))) return std::nullopt;
  Held<IShellItem> chosen;
  if (FAILED(dialog->GetResult(chosen.out()))) return std::nullopt;
  PWSTR path = nullptr;
  if (FAILED(chosen->GetDisplayName(SIGDN_FILESYSPATH, &path))) return std::nullopt;
  std::string folder = to_utf8(path);
  // The shell's allocator gave it.
  CoTaskMemFree(path);
  return folder;
}

}  // namespace win32
