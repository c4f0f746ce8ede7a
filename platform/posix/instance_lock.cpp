#include "platform/instance_lock.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/posix/descriptor.h"

namespace {

// FNV-1a: a short, stable file name for any name.
std::string digest(const std::string& name) {
  unsigned long long hash = 1469598103934665603ull;
  for (unsigned char c : name) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", hash);
  return text;
}

std::string lock_folder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && *runtime == '/') return runtime;
  const char* temporary = std::getenv("TMPDIR");
  if (temporary != nullptr && *temporary == '/') return temporary;
  return "/tmp";
}

}  // namespace

instance_lock::~instance_lock() { release(); }

instance_lock::attempt instance_lock::try_take(const std::string& name) {
  if (holder_.valid()) return attempt::taken;
  // The user's id keeps the names of two users apart in a shared folder.
  const std::string path = lock_folder() + "/toolset-" + std::to_string(getuid()) + "-" +
                           digest(name) + ".lock";
  const int descriptor = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (descriptor < 0) return attempt::failed;
  int locked;
  do {
    locked = flock(descriptor, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    const bool busy = errno == EWOULDBLOCK;
    close(descriptor);
    return busy ? attempt::busy : attempt::failed;
  }
  holder_ = handle_of(descriptor);
  return attempt::taken;
}

void instance_lock::release() {
  if (holder_.valid()) close(descriptor_of(holder_));
  holder_ = native_file();
}
