// kestrel-desktop-files FOLDER: writes the editor's desktop entry
// (kestrel.desktop) and the savegame type's shared-mime-info package
// (kestrel.xml) into FOLDER, for the system's data folders. They are the
// texts the editor registers for one user, with the editor started by name
// from $PATH instead of from the folder it was built in.
#include <cstdio>
#include <iostream>
#include <string>

#include "kestrel/shell_registration.h"

namespace {

constexpr char EDITOR_NAME[] = "kestrel";

bool write_text(const std::string& path, const std::string& text) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  return std::fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "Usage: kestrel-desktop-files FOLDER\n";
    return 2;
  }
  const std::string folder = argv[1];
  const struct {
    const char* name;
    std::string text;
  } files[] = {
      {"kestrel.desktop", editor_desktop_entry(EDITOR_NAME)},
      {"kestrel.xml", savegame_mime_package()},
  };
  for (const auto& file : files) {
    const std::string path = folder + "/" + file.name;
    if (!write_text(path, file.text)) {
      std::perror(("kestrel-desktop-files: " + path).c_str());
      return 1;
    }
  }
  return 0;
}
