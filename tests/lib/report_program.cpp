// Runs one way of ending the program through the critical-error report, so
// that a test can read the whole report, the exit status and whether the
// exit handlers ran. The mode is the first argument.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "lib/fileutil.h"
#include "lib/generr.h"
#include "lib/genmem.h"
#include "lib/genutil.h"

namespace {

void announce_exit() { std::printf("exit handler ran\n"); }

char* no_memory(std::size_t) { return nullptr; }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  std::atexit(announce_exit);
  const char* mode = argv[1];
  if (std::strcmp(mode, "critical-error") == 0) {
    errno = 0;
    err_handler.critical_error(54, "n=%d", 7);
  }
  if (std::strcmp(mode, "percent-detail") == 0) {
    errno = 0;
    err_handler.critical_error(51, "FILEUTIL - openfile (%s, %s) failed", "50%d off.sav", "rb");
  }
  if (std::strcmp(mode, "long-detail") == 0) {
    errno = 0;
    static char text[400];
    std::memset(text, 'x', sizeof text - 1);
    err_handler.critical_error(52, "%s", text);
  }
  if (std::strcmp(mode, "system-error") == 0) {
    errno = std::atoi(argv[2]);
    err_handler.critical_report("Something broke", nullptr);
  }
  if (std::strcmp(mode, "no-current-entry") == 0) {
    errno = 0;
    reg_handler.clear_programs();
    err_handler.critical_report(nullptr, nullptr);
  }
  if (std::strcmp(mode, "allocation") == 0) {
    errno = 0;
    set_block_allocator(no_memory);
    create_ptr(100);
  }
  if (std::strcmp(mode, "string-allocation") == 0) {
    errno = 0;
    set_block_allocator(no_memory);
    create_ptr("abc");
  }
  if (std::strcmp(mode, "critical-open") == 0) {
    errno = 0;
    openfile(argv[2], "rb", true);
  }
  if (std::strcmp(mode, "log-at-exit") == 0) {
    // The log must be closed by the exit that ends the report.
    open_log(argv[2]);
    errno = 0;
    err_handler.critical_error(53, nullptr);
  }
  std::printf("report did not end the program\n");
  return 3;
}
