// Runs a piece of a test in a child process of its own, for what must not
// touch the test program: resource limits, signals, a process that ends.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

// Gives body's exit status, or -1 when the child did not exit normally. The
// child ends with body's result and runs nothing of the test after it.
template <typename Body>
int in_child(Body body) {
  pid_t child = fork();
  if (child == 0) _exit(body());
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}
