#include "win32/resource_script.h"

#include <cstdio>
#include <map>
#include <sstream>

namespace win32 {

namespace {

// The keys the accelerator tables name, as the script's virtual-key names
// (the Windows header that the script includes defines them).
const std::map<std::string, std::string>& named_keys() {
  static const std::map<std::string, std::string> keys = {
      {"Backspace", "VK_BACK"}, {"Del", "VK_DELETE"}, {"Ins", "VK_INSERT"}, {"Tab", "VK_TAB"},
      {"Return", "VK_RETURN"},  {"Esc", "VK_ESCAPE"}, {"Home", "VK_HOME"},  {"End", "VK_END"},
      {"PgUp", "VK_PRIOR"},     {"PgDown", "VK_NEXT"}, {"Left", "VK_LEFT"}, {"Right", "VK_RIGHT"},
      {"Up", "VK_UP"},          {"Down", "VK_DOWN"},
  };
  return keys;
}

// The script's name of a key: a letter or digit quoted, F1 to F24 and the
// named keys by their virtual-key names; empty when unknown.
std::string key_name(const std::string& key) {
  if (key.size() == 1 && ((key[0] >= 'A' && key[0] <= 'Z') || (key[0] >= '0' && key[0] <= '9')))
    return "\"" + key + "\"";
  if (key.size() >= 2 && key.size() <= 3 && key[0] == 'F' && key.find_first_not_of("0123456789", 1) == std::string::npos) {
    const int number = std::stoi(key.substr(1));
    if (number >= 1 && number <= 24) return "VK_" + key;
  }
  auto found = named_keys().find(key);
  return found != named_keys().end() ? found->second : std::string();
}

// "1, 0, 0, 1" as the script's "1,0,0,1"; empty when it is not four numbers.
std::string binary_version(const std::string& text) {
  int numbers[4];
  char tail = 0;
  if (std::sscanf(text.c_str(), "%d , %d , %d , %d %c", &numbers[0], &numbers[1], &numbers[2], &numbers[3],
                  &tail) != 4)
    return std::string();
  std::string out;
  for (int number : numbers) {
    if (number < 0 || number > 65535) return std::string();
    out += (out.empty() ? "" : ",") + std::to_string(number);
  }
  return out;
}

const std::string* field(const version_fields& fields, const char* name) {
  for (const auto& [key, value] : fields)
    if (key == name) return &value;
  return nullptr;
}

}  // namespace

std::string quoted(const char* text) {
  std::string out = "\"";
  for (const char* p = text; *p != '\0'; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    switch (c) {
      case '"': out += "\"\""; break;
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default:
        if (c < 32 || c > 126) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\%03o", c);
          out += escape;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

std::string accelerator_line(const fw::accelerator& key) {
  std::string keys = key.keys;
  std::string flags;
  // Qt's portable form: modifiers first, each followed by '+', the key last
  // (which may itself be '+': not used by the tables, and refused here).
  for (;;) {
    const std::size_t plus = keys.find('+');
    if (plus == std::string::npos) break;
    const std::string modifier = keys.substr(0, plus);
    if (modifier == "Ctrl") flags += ", CONTROL";
    else if (modifier == "Shift") flags += ", SHIFT";
    else if (modifier == "Alt") flags += ", ALT";
    else return std::string();
    keys.erase(0, plus + 1);
  }
  const std::string name = key_name(keys);
  if (name.empty()) return std::string();
  return name + ", " + std::to_string(key.id) + ", VIRTKEY" + flags;
}

std::string application_manifest(const std::string& name, const std::string& description,
                                 const std::string& version) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\">\n"
         "  <assemblyIdentity type=\"win32\" name=\"Tavon.Toolset." + name + "\" version=\"" + version +
         ".0\" processorArchitecture=\"amd64\"/>\n"
         "  <description>" + description + "</description>\n"
         "  <dependency>\n"
         "    <dependentAssembly>\n"
         "      <assemblyIdentity type=\"win32\" name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"\n"
         "                        processorArchitecture=\"*\" publicKeyToken=\"6595b64144ccf1df\" language=\"*\"/>\n"
         "    </dependentAssembly>\n"
         "  </dependency>\n"
         "  <trustInfo xmlns=\"urn:schemas-microsoft-com:asm.v3\">\n"
         "    <security>\n"
         "      <requestedPrivileges>\n"
         "        <requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>\n"
         "      </requestedPrivileges>\n"
         "    </security>\n"
         "  </trustInfo>\n"
         "  <application xmlns=\"urn:schemas-microsoft-com:asm.v3\">\n"
         "    <windowsSettings>\n"
         "      <dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">true/pm</dpiAware>\n"
         "      <dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">PerMonitorV2</dpiAwareness>\n"
         "      <activeCodePage xmlns=\"http://schemas.microsoft.com/SMI/2019/WindowsSettings\">UTF-8</activeCodePage>\n"
         "    </windowsSettings>\n"
         "  </application>\n"
         "  <compatibility xmlns=\"urn:schemas-microsoft-com:compatibility.v1\">\n"
         "    <application>\n"
         // Windows 10 and 11.
         "      <supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>\n"
         "    </application>\n"
         "  </compatibility>\n"
         "</assembly>\n";
}

ResourceScript::ResourceScript() {
  text_ =
      "// Written at build time from the program's resource tables; not edited\n"
      "// by hand.\n"
      "#include <windows.h>\n"
      "\n";
}

void ResourceScript::add_icon(int id, const std::string& file) {
  text_ += std::to_string(id) + " ICON " + quoted(file.c_str()) + "\n";
}

void ResourceScript::add_bitmap(int id, const std::string& file) {
  text_ += std::to_string(id) + " BITMAP " + quoted(file.c_str()) + "\n";
}

void ResourceScript::add_manifest(const std::string& file) {
  text_ += "CREATEPROCESS_MANIFEST_RESOURCE_ID RT_MANIFEST " + quoted(file.c_str()) + "\n";
}

void ResourceScript::add_menu(int id, const std::vector<fw::menu_popup>& menu) {
  std::ostringstream out;
  out << "\n" << id << " MENU\nBEGIN\n";
  for (const fw::menu_popup& popup : menu) {
    out << "  POPUP " << quoted(popup.title) << "\n  BEGIN\n";
    for (const fw::menu_entry& entry : popup.entries) {
      if (entry.id == 0)
        out << "    MENUITEM SEPARATOR\n";
      else
        out << "    MENUITEM " << quoted(entry.text) << ", " << entry.id << "\n";
    }
    out << "  END\n";
  }
  out << "END\n";
  text_ += out.str();
}

bool ResourceScript::add_accelerators(int id, const std::vector<fw::accelerator>& keys, std::string& error) {
  std::string lines;
  for (const fw::accelerator& key : keys) {
    const std::string line = accelerator_line(key);
    if (line.empty()) {
      error = std::string("an accelerator's keys are not known: ") + key.keys;
      return false;
    }
    lines += "  " + line + "\n";
  }
  text_ += "\n" + std::to_string(id) + " ACCELERATORS\nBEGIN\n" + lines + "END\n";
  return true;
}

void ResourceScript::add_strings(const std::vector<std::pair<int, const char*>>& strings) {
  text_ += "\nSTRINGTABLE\nBEGIN\n";
  for (const auto& [id, string] : strings) text_ += "  " + std::to_string(id) + ", " + quoted(string) + "\n";
  text_ += "END\n";
}

version_fields read_version_block(const char* block) {
  version_fields fields;
  std::istringstream in(block);
  std::string line;
  while (std::getline(in, line)) {
    const std::size_t colon = line.find(": ");
    if (colon != std::string::npos) fields.emplace_back(line.substr(0, colon), line.substr(colon + 2));
  }
  return fields;
}

bool ResourceScript::add_version(const version_fields& fields, std::string& error) {
  std::string binary[2];
  const char* const names[2] = {"FileVersion", "ProductVersion"};
  for (int i = 0; i < 2; ++i) {
    const std::string* value = field(fields, names[i]);
    if (value != nullptr) binary[i] = binary_version(*value);
    if (binary[i].empty()) {
      error = std::string("the version block's ") + names[i] + " is not four numbers from 0 to 65535";
      return false;
    }
  }
  std::ostringstream out;
  out << "\nVS_VERSION_INFO VERSIONINFO\n"
      << "FILEVERSION " << binary[0] << "\n"
      << "PRODUCTVERSION " << binary[1] << "\n"
      << "FILEFLAGSMASK VS_FFI_FILEFLAGSMASK\n"
      << "FILEFLAGS 0\n"
      << "FILEOS VOS_NT_WINDOWS32\n"
      << "FILETYPE VFT_APP\n"
      << "FILESUBTYPE VFT2_UNKNOWN\n"
      << "BEGIN\n"
      // English (United States) in Unicode: the texts are read through the
      // W functions.
      << "  BLOCK \"StringFileInfo\"\n  BEGIN\n    BLOCK \"040904B0\"\n    BEGIN\n";
  for (const auto& [name, value] : fields)
    out << "      VALUE " << quoted(name.c_str()) << ", " << quoted(value.c_str()) << "\n";
  out << "    END\n  END\n"
      << "  BLOCK \"VarFileInfo\"\n  BEGIN\n    VALUE \"Translation\", 0x409, 1200\n  END\n"
      << "END\n";
  text_ += out.str();
  return true;
}

}  // namespace win32
