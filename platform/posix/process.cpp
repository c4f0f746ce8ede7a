#include "platform/process.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr long POLL_NANOSECONDS = 10 * 1000 * 1000;

// Waits for child until seconds have passed, then kills it. Only calls that
// are safe between fork and exec, since a child of a program with threads
// runs it too. True when the child exited with status 0.
bool wait_with_limit(pid_t child, int seconds) {
  const long polls = static_cast<long>(seconds) * (1000000000L / POLL_NANOSECONDS);
  int status = 0;
  for (long poll = 0;; ++poll) {
    pid_t done = waitpid(child, &status, WNOHANG);
    if (done == child) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (done < 0 && errno != EINTR) return false;
    if (poll >= polls) break;
    timespec pause{0, POLL_NANOSECONDS};
    nanosleep(&pause, nullptr);
  }
  kill(child, SIGKILL);
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return false;
}

// In a new child: input and output on /dev/null, then the program. Returns
// the child's id, or -1.
pid_t start(const char* file, char* const* argv) {
  pid_t child = fork();
  if (child != 0) return child;
  int null = open("/dev/null", O_RDWR);
  if (null >= 0) {
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
  }
  execv(file, argv);
  _exit(127);
}

}  // namespace

std::vector<std::string> program_arguments(int argc, char** argv) {
  return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
}

std::string running_program_path() {
  char path[PATH_MAX + 1];
  ssize_t size = readlink("/proc/self/exe", path, PATH_MAX);
  return size > 0 ? std::string(path, static_cast<std::size_t>(size)) : std::string();
}

std::string find_program(const std::string& name) {
  auto runnable = [](const std::string& file) {
    struct stat info {};
    return stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           access(file.c_str(), X_OK) == 0;
  };
  if (name.empty()) return "";
  if (name.find('/') != std::string::npos) return runnable(name) ? name : "";
  const char* path = std::getenv("PATH");
  std::string folders = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  for (std::size_t start = 0; start <= folders.size();) {
    std::size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    std::string folder = folders.substr(start, end - start);
    std::string file = (folder.empty() ? std::string(".") : folder) + "/" + name;
    if (runnable(file)) return file;
    start = end + 1;
  }
  return "";
}

bool run_with_time_limit(const std::vector<std::string>& command, int seconds, run_mode mode) {
  if (command.empty()) return false;
  const std::string file = find_program(command[0]);
  if (file.empty()) return false;
  // Everything the children need is made before the first fork.
  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);

  if (mode == run_mode::wait) {
    pid_t child = start(file.c_str(), argv.data());
    return child > 0 && wait_with_limit(child, seconds);
  }
  // A watcher between this program and the helper keeps the limit; it
  // leaves at once so that nothing here waits, and init takes the rest.
  pid_t watcher = fork();
  if (watcher < 0) return false;
  if (watcher == 0) {
    pid_t keeper = fork();
    if (keeper == 0) {
      pid_t child = start(file.c_str(), argv.data());
      if (child > 0) wait_with_limit(child, seconds);
      _exit(0);
    }
    _exit(keeper > 0 ? 0 : 1);
  }
  int status = 0;
  while (waitpid(watcher, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool files_held_while_running() { return false; }

bool remove_after_exit(const std::vector<removal_afterwards>&, const std::vector<removal_afterwards>&) {
  return true;
}
