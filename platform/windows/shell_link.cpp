#include "platform/shell_link.h"

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include "platform/windows/system_message.h"
#include "platform/windows/wide_text.h"

namespace {

// COM for the calls of one shortcut: started here unless the thread has it
// already, in whatever model it chose.
class com_scope {
 public:
  com_scope() {
    const HRESULT started = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    owned_ = SUCCEEDED(started);
    usable_ = owned_ || started == RPC_E_CHANGED_MODE;
    result_ = started;
  }
  ~com_scope() {
    if (owned_) CoUninitialize();
  }
  com_scope(const com_scope&) = delete;
  com_scope& operator=(const com_scope&) = delete;
  bool usable() const { return usable_; }
  HRESULT result() const { return result_; }

 private:
  bool owned_ = false;
  bool usable_ = false;
  HRESULT result_ = S_OK;
};

template <class Interface>
void release(Interface*& object) {
  if (object != nullptr) object->Release();
  object = nullptr;
}

}  // namespace

bool write_shell_link(const std::string& path, const shell_link& link, std::string& problem) {
  // The shell's own calls take no "\\?\" form: a longer path cannot name a
  // shortcut, and is refused in words rather than cut.
  const std::wstring wide_path = to_wide(path);
  if (wide_path.size() >= MAX_PATH) {
    problem = "the shortcut's path is longer than Windows allows (" + std::to_string(MAX_PATH - 1) +
              " characters)";
    return false;
  }
  com_scope com;
  if (!com.usable()) {
    problem = system_message(static_cast<unsigned long>(com.result()));
    return false;
  }
  IShellLinkW* shortcut = nullptr;
  IPersistFile* file = nullptr;
  HRESULT result = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                    reinterpret_cast<void**>(&shortcut));
  if (SUCCEEDED(result)) result = shortcut->SetPath(to_wide(link.target).c_str());
  if (SUCCEEDED(result)) result = shortcut->SetArguments(to_wide(link.arguments).c_str());
  if (SUCCEEDED(result)) result = shortcut->SetWorkingDirectory(to_wide(link.working_folder).c_str());
  if (SUCCEEDED(result)) result = shortcut->SetDescription(to_wide(link.description).c_str());
  if (SUCCEEDED(result))
    result = shortcut->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file));
  if (SUCCEEDED(result)) result = file->Save(wide_path.c_str(), TRUE);
  release(file);
  release(shortcut);
  if (SUCCEEDED(result)) return true;
  problem = system_message(static_cast<unsigned long>(result));
  return false;
}
