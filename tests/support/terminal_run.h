// Runs a program on a pseudo-terminal of its own, as when a person starts it
// from a terminal window, and types answers when their prompts appear.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct terminal_run {
  int exit_status = -1;  // -1 when the program did not exit normally
  std::string output;    // what it wrote to the terminal (line ends as CR LF)
  bool timed_out = false;
};

// A change of the child's environment: a value to set, or none to unset.
using environment_change = std::pair<std::string, std::optional<std::string>>;
// A text to wait for in the output, and what is then typed.
using typed_answer = std::pair<std::string, std::string>;

inline terminal_run run_on_terminal(const std::string& program,
                                    const std::vector<std::string>& arguments,
                                    const std::string& folder,
                                    const std::vector<environment_change>& environment,
                                    const std::vector<typed_answer>& answers,
                                    std::chrono::seconds limit = std::chrono::seconds(30)) {
  terminal_run run;
  int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
    if (master >= 0) ::close(master);
    return run;
  }
  const std::string terminal = ::ptsname(master);
  std::vector<std::string> words{program};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  pid_t child = ::fork();
  if (child == 0) {
    // A new session whose controlling terminal is the pseudo-terminal.
    ::setsid();
    int slave = ::open(terminal.c_str(), O_RDWR);
    if (slave < 0) ::_exit(126);
    for (int fd = 0; fd <= 2; ++fd) ::dup2(slave, fd);
    if (slave > 2) ::close(slave);
    ::close(master);
    for (const environment_change& change : environment) {
      if (change.second) {
        ::setenv(change.first.c_str(), change.second->c_str(), 1);
      } else {
        ::unsetenv(change.first.c_str());
      }
    }
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  if (child < 0) {
    ::close(master);
    return run;
  }

  const auto deadline = std::chrono::steady_clock::now() + limit;
  std::size_t next_answer = 0, searched = 0;
  for (;;) {
    if (std::chrono::steady_clock::now() > deadline) {
      run.timed_out = true;
      // The child leads a process group of its own (setsid): what it started,
      // an X server under xvfb-run for one, ends with it.
      ::kill(-child, SIGKILL);
      break;
    }
    pollfd ready{master, POLLIN, 0};
    if (::poll(&ready, 1, 100) <= 0) continue;
    char buffer[4096];
    ssize_t count = ::read(master, buffer, sizeof buffer);
    // EIO once every holder of the terminal's other end has closed it.
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    run.output.append(buffer, static_cast<std::size_t>(count));
    if (next_answer < answers.size()) {
      std::size_t found = run.output.find(answers[next_answer].first, searched);
      if (found != std::string::npos) {
        const std::string& typed = answers[next_answer].second;
        if (::write(master, typed.data(), typed.size()) < 0) break;
        searched = found + answers[next_answer].first.size();
        ++next_answer;
      }
    }
  }
  int status = 0;
  if (::waitpid(child, &status, 0) == child && WIFEXITED(status))
    run.exit_status = WEXITSTATUS(status);
  ::close(master);
  return run;
}
