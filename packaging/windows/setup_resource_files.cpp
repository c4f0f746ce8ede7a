#include "packaging/windows/resource_writer.h"
#include "setup/gui/icons.h"
#include "setup/resources/setup_resources.h"
#include "setup/wizard/wizard_text.h"
#include "win32/resource_script.h"

void write_setup(ResourceWriter& out, const std::string& version) {
  win32::ResourceScript script;
  std::string error;
  script.add_manifest("setup.exe.manifest");
  // The large icon first: the shell shows a program's first icon group.
  script.add_icon(IDI_SETUP, "setup.ico");
  script.add_icon(IDI_SETUP_SMALL, "setup-small.ico");
  script.add_strings(setup_strings());
  if (!script.add_version(win32::read_version_block(VERSION_BLOCK), error)) out.fail(error);
  out.file("setup.rc", script.text());
  out.file("setup.exe.manifest", win32::application_manifest("Setup", "Setup program", version));
  out.file("setup.ico", win32::icon_file(sizes_of([](int side) { return setup_icon_picture(IDI_SETUP, side); },
                                                  {32, 48, 64, 256})));
  out.file("setup-small.ico",
           win32::icon_file(sizes_of([](int side) { return setup_icon_picture(IDI_SETUP_SMALL, side); }, {16, 24})));

  win32::ResourceScript uninstal;
  uninstal.add_manifest("uninstal.exe.manifest");
  uninstal.add_icon(IDI_SETUP, "setup.ico");
  out.file("uninstal.rc", uninstal.text());
  out.file("uninstal.exe.manifest", win32::application_manifest("Uninstal", "Uninstaller", version));
}

