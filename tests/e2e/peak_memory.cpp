// Runs a program and writes its peak resident set size in KiB (ru_maxrss of
// the child) to a file, then exits with the program's status. A process of
// its own, and one of the C library only: a child forked from the test binary
// starts with the test's pages and would count them as the program's.
//   peak_memory OUTPUT PROGRAM [ARGUMENT...]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: peak_memory OUTPUT PROGRAM [ARGUMENT...]\n", stderr);
    return 125;
  }
  const pid_t pid = fork();
  if (pid == 0) {
    execv(argv[2], argv + 2);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return 125;
  FILE* output = std::fopen(argv[1], "w");
  if (output == nullptr) return 125;
  const bool written = std::fprintf(output, "%ld\n", usage.ru_maxrss) > 0;
  if (std::fclose(output) != 0 || !written) return 125;
  if (WIFSIGNALED(status)) {
    // Ended by the same signal, so that the caller sees how the program ended.
    std::signal(WTERMSIG(status), SIG_DFL);
    std::raise(WTERMSIG(status));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 125;
}
