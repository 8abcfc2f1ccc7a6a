// fork and exec rather than a shell, so that the argument vector reaches the
// tool exactly as given, an empty one included.
#include "tool_process.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "d88_builder.h"

namespace e2e {
namespace {

// Reads both pipes until the child has exited and they hold nothing more,
// whichever the tool writes first. Pipes, not files, so that a file-size
// limit on the tool does not reach its output. The end of the pipes is not
// awaited: helper processes that Wine starts inherit them and outlive the
// tool. Returns the child's wait status.
int DrainUntilExit(pid_t pid, int outFd, int errFd, std::string& out, std::string& err) {
  pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
  std::string* sinks[2] = {&out, &err};
  char chunk[4096];
  int waitStatus = 0;
  bool exited = false;
  for (;;) {
    int ready = poll(fds, 2, exited ? 0 : 20);
    if (ready < 0 && errno != EINTR) break;
    if (ready <= 0) {
      if (exited) break;
      exited = waitpid(pid, &waitStatus, WNOHANG) == pid;
      continue;
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      ssize_t got = read(fds[i].fd, chunk, sizeof chunk);
      if (got > 0) {
        sinks[i]->append(chunk, static_cast<size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        fds[i].fd = -1;  // poll skips it from now on
      }
    }
  }
  if (!exited) waitpid(pid, &waitStatus, 0);
  return waitStatus;
}

}  // namespace

std::string ToolPath() {
  const char* fromEnvironment = std::getenv("QDF4GAME_EXE");
  return fromEnvironment != nullptr && *fromEnvironment != '\0' ? fromEnvironment
                                                                : QDF4GAME_EXE_DEFAULT;
}

bool TargetIsWindows() {
  const char* target = std::getenv("QDF4GAME_TARGET");
  return target != nullptr && std::string(target) == "windows";
}

namespace {

// A text-mode console stream writes every "\n" as "\r\n". Marks a bare
// "\n" with "<bare LF>" so that the comparison with the expected text fails.
std::string FromTextMode(const std::string& text) {
  std::string converted;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) converted += "<bare LF>";
    converted += text[i];
  }
  return converted;
}

}  // namespace

ToolRun RunTool(const std::string& workDir, const std::vector<std::string>& args,
                const RunOptions& options) {
  std::vector<std::string> argv;
  if (options.argv) {
    argv = *options.argv;
  } else {
    argv.push_back(ToolPath());
    argv.insert(argv.end(), args.begin(), args.end());
  }
  ToolRun run = RunProgram(ToolPath(), argv, workDir, options);
  if (TargetIsWindows()) {
    run.out = FromTextMode(run.out);
    run.err = FromTextMode(run.err);
  }
  return run;
}

ToolRun RunProgram(const std::string& program, std::vector<std::string> argvStrings,
                   const std::string& workDir, const RunOptions& options) {
  std::vector<char*> argv;
  argv.reserve(argvStrings.size() + 1);
  for (std::string& arg : argvStrings) argv.push_back(arg.data());
  argv.push_back(nullptr);

  ToolRun run;
  int outPipe[2], errPipe[2];
  if (pipe(outPipe) != 0) return run;
  if (pipe(errPipe) != 0) {
    close(outPipe[0]);
    close(outPipe[1]);
    return run;
  }
  using Terminal = RunOptions::Terminal;
  int master = -1, slave = -1;
  if (options.terminal != Terminal::kNone) {
    termios raw{};
    cfmakeraw(&raw);
    winsize size{};
    size.ws_row = 25;
    size.ws_col = static_cast<unsigned short>(options.terminalColumns.value_or(0));
    winsize* sized = options.terminalColumns ? &size : nullptr;
    if (openpty(&master, &slave, nullptr, &raw, sized) != 0) return run;
  }
  bool inOnTerminal = options.terminal == Terminal::kAll;
  bool outOnTerminal =
      options.terminal == Terminal::kStdout || options.terminal == Terminal::kBoth || inOnTerminal;
  bool errOnTerminal =
      options.terminal == Terminal::kStderr || options.terminal == Terminal::kBoth || inOnTerminal;
  std::fflush(nullptr);
  int inPipe[2] = {-1, -1};
  pid_t writer = -1;
  if (options.stdinBytes && pipe(inPipe) == 0) {
    writer = fork();
    if (writer == 0) {
      // The reader may stop early: a broken pipe is no failure here.
      std::signal(SIGPIPE, SIG_IGN);
      close(inPipe[0]);
      const std::string& bytes = *options.stdinBytes;
      for (size_t done = 0; done < bytes.size();) {
        ssize_t put = write(inPipe[1], bytes.data() + done, bytes.size() - done);
        if (put <= 0) break;
        done += static_cast<size_t>(put);
      }
      _exit(0);
    }
    close(inPipe[1]);
  }
  int unreadPipe[2] = {-1, -1};
  if (options.stdoutUnread && pipe(unreadPipe) == 0) close(unreadPipe[0]);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(outOnTerminal ? slave : outPipe[1], STDOUT_FILENO);
    if (unreadPipe[1] >= 0) {
      dup2(unreadPipe[1], STDOUT_FILENO);
      close(unreadPipe[1]);
      std::signal(SIGPIPE, SIG_DFL);
    }
    dup2(errOnTerminal ? slave : options.oneStream ? outPipe[1] : errPipe[1], STDERR_FILENO);
    if (options.stdoutFile) {
      const std::string path = workDir + "/" + *options.stdoutFile;
      int fileFd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
      if (fileFd < 0) _exit(126);
      dup2(fileFd, STDOUT_FILENO);
      close(fileFd);
    }
    for (const std::string& name : options.unsetVariables) unsetenv(name.c_str());
    if (options.locale) {
      unsetenv("LC_CTYPE");
      unsetenv("LANG");
      setenv("LC_ALL", options.locale->c_str(), 1);
    }
    for (const std::string& variable : options.environment) {
      size_t equals = variable.find('=');
      setenv(variable.substr(0, equals).c_str(), variable.substr(equals + 1).c_str(), 1);
    }
    close(outPipe[0]);
    close(errPipe[0]);
    int inFd = inOnTerminal ? slave : inPipe[0] >= 0 ? inPipe[0] : open("/dev/null", O_RDONLY);
    dup2(inFd, STDIN_FILENO);
    if (master >= 0) {
      close(master);
      close(slave);
    }
    if (chdir(workDir.c_str()) != 0) _exit(126);
    for (int fd : options.closedStreams) close(fd);
    if (options.fileSizeLimit) {
      std::signal(SIGXFSZ, options.fileSizeSignalAtDefault ? SIG_DFL : SIG_IGN);
      rlimit limit{*options.fileSizeLimit, *options.fileSizeLimit};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
    }
    if (options.dataLimit) {
      rlimit limit{*options.dataLimit, *options.dataLimit};
      if (setrlimit(RLIMIT_DATA, &limit) != 0) _exit(126);
    }
    if (options.unprivileged && geteuid() == 0) {
      if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(126);
    }
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  close(outPipe[1]);
  close(errPipe[1]);
  if (unreadPipe[1] >= 0) close(unreadPipe[1]);
  if (inPipe[0] >= 0) close(inPipe[0]);
  if (slave >= 0) close(slave);
  if (inOnTerminal && !options.typed.empty()) {
    ssize_t typed = write(master, options.typed.data(), options.typed.size());
    (void)typed;  // what was not typed shows as a run that waits
  }
  // The terminal takes the place of the pipe of the stream it stands for.
  int outFd = outOnTerminal ? master : outPipe[0];
  int errFd = errOnTerminal && !outOnTerminal ? master : errPipe[0];
  int waitStatus = pid > 0 ? DrainUntilExit(pid, outFd, errFd, run.out, run.err) : -1;
  close(outPipe[0]);
  close(errPipe[0]);
  if (master >= 0) close(master);
  if (writer > 0) waitpid(writer, nullptr, 0);
  if (pid > 0 && WIFEXITED(waitStatus)) {
    run.exited = true;
    run.status = WEXITSTATUS(waitStatus);
  }
  if (options.stdoutFile) {
    std::ifstream file(workDir + "/" + *options.stdoutFile, std::ios::binary);
    run.out.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  return run;
}

}  // namespace e2e
