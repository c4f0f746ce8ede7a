#include "platform/unnamed_file.h"

#include "platform/posix/descriptor.h"
#include "platform/posix/posix_calls.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// File names have at most 255 bytes; the temporary's dot and suffix need 8.
constexpr std::size_t MAX_NAME_IN_TEMPORARY = 200;

// The six characters that make a temporary's name unique.
constexpr char UNIQUE_SUFFIX[] = "XXXXXX";

// How many fresh names are tried before the naming gives up.
constexpr int NAME_ATTEMPTS = 100;

// Whether /proc shows this process's descriptors, through which an unnamed
// file can always be named. Looked at once: it does not come and go.
enum class proc_state { unknown, present, absent };
proc_state proc_descriptors = proc_state::unknown;

// Newer kernels let anyone link a file by its descriptor (AT_EMPTY_PATH);
// older ones only a privileged process, and refuse everyone else with
// ENOENT. The first refusal sends every later naming through /proc.
bool descriptor_linking_refused = false;

// Both are learnt from the answers of one table of system calls; a table
// put back (by a test) is asked again.
unsigned learnt_in_generation = 0;

void forget_if_table_changed() {
  if (learnt_in_generation == posix_calls_generation()) return;
  learnt_in_generation = posix_calls_generation();
  proc_descriptors = proc_state::unknown;
  descriptor_linking_refused = false;
}

std::string descriptor_path(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

bool proc_shows_descriptor(int fd) {
  forget_if_table_changed();
  if (proc_descriptors == proc_state::unknown)
    proc_descriptors = posix_calls.faccessat(AT_FDCWD, descriptor_path(fd).c_str(), F_OK, 0) == 0
                           ? proc_state::present
                           : proc_state::absent;
  return proc_descriptors == proc_state::present;
}

// Puts a fresh unique suffix in place of the pattern's last six characters.
void fill_unique_suffix(std::string& name) {
  static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static unsigned long long state =
      static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
      (static_cast<unsigned long long>(getpid()) << 32);
  // splitmix64: cheap, and every call moves on.
  state += 0x9e3779b97f4a7c15ULL;
  unsigned long long bits = state;
  bits = (bits ^ (bits >> 30)) * 0xbf58476d1ce4e5b9ULL;
  bits = (bits ^ (bits >> 27)) * 0x94d049bb133111ebULL;
  bits ^= bits >> 31;
  std::size_t first = name.size() - (sizeof UNIQUE_SUFFIX - 1);
  for (std::size_t i = first; i < name.size(); ++i, bits /= sizeof letters - 1)
    name[i] = letters[bits % (sizeof letters - 1)];
}

std::string name_of(const std::string& path) {
  std::string::size_type slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

namespace {

unsigned current_umask() {
  // The umask can only be read by setting it, so it is put back at once.
  mode_t mask = umask(0);
  umask(mask);
  return static_cast<unsigned>(mask);
}

}  // namespace

unsigned new_file_mode() { return 0666u & ~current_umask(); }

unsigned process_umask() {
  static const unsigned mask = current_umask();
  return mask;
}

bool is_temporary_name(const std::string& name) {
  const std::size_t suffix = sizeof UNIQUE_SUFFIX - 1;
  if (name.size() < suffix + 3 || name[0] != '.') return false;
  const std::size_t dot = name.size() - suffix - 1;
  return name[dot] == '.' && is_temporary_beside(name, name.substr(1, dot - 1));
}

std::string containing_folder(const std::string& path) {
  std::string::size_type slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool is_temporary_beside(const std::string& name, const std::string& target_name) {
  const std::string start = "." + target_name.substr(0, MAX_NAME_IN_TEMPORARY) + ".";
  const std::size_t suffix = sizeof UNIQUE_SUFFIX - 1;
  if (name.size() != start.size() + suffix || name.compare(0, start.size(), start) != 0) return false;
  return std::all_of(name.begin() + static_cast<long>(start.size()), name.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

namespace {

// The pattern of a temporary file's name beside target, for mkostemp.
std::string temporary_name_pattern(const std::string& target) {
  return containing_folder(target) + "/." + name_of(target).substr(0, MAX_NAME_IN_TEMPORARY) + "." +
         UNIQUE_SUFFIX;
}

}  // namespace

native_file open_file_beside(const std::string& target, std::string& temporary,
                             unsigned unnamed_mode) {
  temporary.clear();
  native_file unnamed = open_unnamed_file(containing_folder(target), unnamed_mode);
  if (unnamed.valid()) return unnamed;
  std::string name = temporary_name_pattern(target);
  int fd = posix_calls.mkostemp(name.data(), O_CLOEXEC);
  if (fd >= 0) temporary = name;
  return handle_of(fd);
}

native_file open_unnamed_file(const std::string& folder, unsigned mode) {
  int fd = posix_calls.open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC,
                             static_cast<mode_t>(mode & 0777));
  if (fd < 0) return native_file();
  // Without /proc the file might find no name at all; better none at once.
  if (!proc_shows_descriptor(fd)) {
    posix_calls.close(fd);
    return native_file();
  }
  return handle_of(fd);
}

bool link_unnamed_file(native_file file, const std::string& destination) {
  const int fd = descriptor_of(file);
  forget_if_table_changed();
  bool tried = !descriptor_linking_refused;
  if (tried) {
    if (posix_calls.linkat(fd, "", AT_FDCWD, destination.c_str(), AT_EMPTY_PATH) == 0) return true;
    if (errno != ENOENT) return false;
  }
  bool linked = posix_calls.linkat(AT_FDCWD, descriptor_path(fd).c_str(), AT_FDCWD,
                                    destination.c_str(), AT_SYMLINK_FOLLOW) == 0;
  // ENOENT is also what a missing folder gives: only a link that /proc
  // could make shows that the kernel refused the descriptor.
  if (linked && tried) descriptor_linking_refused = true;
  return linked;
}

std::string name_unnamed_file_for(native_file file, const std::string& target,
                                  bool take_free_name, bool& linked) {
  linked = false;
  if (take_free_name) {
    // Where target is free, linking is the one step it takes.
    if (link_unnamed_file(file, target)) {
      linked = true;
      return std::string();
    }
    if (errno != EEXIST) return std::string();
  }
  return link_unnamed_file_beside(file, target);
}

namespace {

// A fresh temporary name beside target, for which link succeeded.
template <typename Link>
std::string linked_beside(const std::string& target, Link link) {
  std::string name = temporary_name_pattern(target);
  for (int attempt = 0; attempt < NAME_ATTEMPTS; ++attempt) {
    fill_unique_suffix(name);
    if (link(name)) return name;
    if (errno != EEXIST) return "";
  }
  return "";
}

}  // namespace

std::string link_unnamed_file_beside(native_file file, const std::string& target) {
  return linked_beside(target,
                       [file](const std::string& name) { return link_unnamed_file(file, name); });
}

std::string link_file_beside(const std::string& source, const std::string& target) {
  return linked_beside(target, [&source](const std::string& name) {
    return posix_calls.linkat(AT_FDCWD, source.c_str(), AT_FDCWD, name.c_str(), 0) == 0;
  });
}
