// fork and exec rather than a shell, so that the argument vector reaches the
// tool exactly as given, an empty one included.
#include "tests/e2e/tool_process.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "tests/fixture/d88_builder.h"

namespace e2e {
namespace {

std::string ReadAll(int fd) {
  std::string text;
  char chunk[4096];
  lseek(fd, 0, SEEK_SET);
  ssize_t got;
  while ((got = read(fd, chunk, sizeof chunk)) > 0) text.append(chunk, static_cast<size_t>(got));
  return text;
}

int CaptureFile() {
  char pattern[] = "/tmp/qdf4game-capture-XXXXXX";
  int fd = mkstemp(pattern);
  if (fd >= 0) unlink(pattern);
  return fd;
}

}  // namespace

std::string ToolPath() {
  const char* fromEnvironment = std::getenv("QDF4GAME_EXE");
  return fromEnvironment != nullptr && *fromEnvironment != '\0' ? fromEnvironment
                                                                : QDF4GAME_EXE_DEFAULT;
}

ToolRun RunTool(const std::string& workDir, const std::vector<std::string>& args,
                const RunOptions& options) {
  std::vector<std::string> argvStrings;
  if (options.argv) {
    argvStrings = *options.argv;
  } else {
    argvStrings.push_back(ToolPath());
    argvStrings.insert(argvStrings.end(), args.begin(), args.end());
  }
  std::vector<char*> argv;
  for (std::string& arg : argvStrings) argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::string tool = ToolPath();

  ToolRun run;
  int outFd = CaptureFile();
  int errFd = CaptureFile();
  if (outFd < 0 || errFd < 0) return run;
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(outFd, STDOUT_FILENO);
    dup2(errFd, STDERR_FILENO);
    int nullFd = open("/dev/null", O_RDONLY);
    dup2(nullFd, STDIN_FILENO);
    if (chdir(workDir.c_str()) != 0) _exit(126);
    if (options.fileSizeLimit) {
      std::signal(SIGXFSZ, SIG_IGN);
      rlimit limit{*options.fileSizeLimit, *options.fileSizeLimit};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
    }
    if (options.unprivileged && geteuid() == 0) {
      if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(126);
    }
    execv(tool.c_str(), argv.data());
    _exit(127);
  }
  int waitStatus = 0;
  if (pid > 0 && waitpid(pid, &waitStatus, 0) == pid && WIFEXITED(waitStatus)) {
    run.exited = true;
    run.status = WEXITSTATUS(waitStatus);
  }
  run.out = ReadAll(outFd);
  run.err = ReadAll(errFd);
  close(outFd);
  close(errFd);
  return run;
}

}  // namespace e2e
