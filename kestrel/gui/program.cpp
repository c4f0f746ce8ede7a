#include "kestrel/gui/program.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <QApplication>

#include "framework/display.h"
#include "kestrel/gui/icons.h"
#include "kestrel/gui/kestrel_app.h"
#include "platform/write_signals.h"

namespace {

constexpr char USAGE[] = "Usage: kestrel [FILE]\n";
constexpr char HELP[] =
    "Opens a Redguard savegame in a window, to step through the player's 86\n"
    "items and change their total, max, count and unknown values. Without FILE\n"
    "it starts with an empty document; open a savegame with File Open.\n"
    "\n"
    "  --help      this text\n"
    "  --version   the program's version\n"
    "\n"
    "kestrel-cli does the same work in a terminal.\n";

bool is(const char* argument, const char* option) { return std::strcmp(argument, option) == 0; }

}  // namespace

int kestrel_main(int argc, char** argv) {
  // A save past the file-size limit, or output to a reader that has gone,
  // fails with the savegame's write error instead of ending the editor
  // with the user's changes unsaved.
  ignore_write_signals();
  for (int i = 1; i < argc; ++i) {
    if (is(argv[i], "--help") || is(argv[i], "-h")) {
      std::printf("%s\n%s", USAGE, HELP);
      return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    if (is(argv[i], "--version")) {
      std::printf("kestrel %s\n", KESTREL_VERSION_TEXT);
      return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
  }
  if (!fw::display_available(argc, argv)) {
    std::fputs("kestrel: needs a graphical display and found none; kestrel-cli works in a terminal.\n", stderr);
    return 1;
  }
  QApplication qt(argc, argv);
  QApplication::setWindowIcon(application_icon());
  // Qt has taken its own options (-platform and the like) out of argv. The
  // rest stays bytes: QApplication::arguments() would turn a file name
  // that is not UTF-8 into one that names nothing.
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  for (const std::string& argument : arguments) {
    if (argument.size() > 1 && argument[0] == '-') {
      std::fprintf(stderr, "kestrel: unknown option '%s'\n%s", argument.c_str(), USAGE);
      return 2;
    }
  }
  if (arguments.size() > 1) {
    std::fprintf(stderr, "kestrel: one savegame at a time\n%s", USAGE);
    return 2;
  }
  CKestrelApp app;
  return app.run(arguments);
}
