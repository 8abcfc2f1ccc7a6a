// Runs the built qdf4game as a process in a directory of the test's, with
// standard output and standard error captured apart, and optionally with a
// file-size or memory limit or as an unprivileged user.
#ifndef TESTS_E2E_TOOL_PROCESS_H
#define TESTS_E2E_TOOL_PROCESS_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

struct ToolRun {
  bool exited = false;  // false: killed by a signal, or it could not be started
  int status = -1;
  // The tool's standard output and error; for a Windows target with every
  // "\r\n" turned back into "\n", after checking that no bare "\n" was there.
  std::string out;
  std::string err;
};

struct RunOptions {
  // The whole argument vector, argv[0] included; by default the tool's path
  // followed by the arguments given to RunTool.
  std::optional<std::vector<std::string>> argv;
  // RLIMIT_FSIZE in bytes, with SIGXFSZ ignored so that a write past it fails
  // instead of killing the process.
  std::optional<uint64_t> fileSizeLimit;
  // With fileSizeLimit: SIGXFSZ at its default action instead, as a shell's
  // `ulimit -f` leaves it, so that only the tool itself can keep the signal
  // from ending the run.
  bool fileSizeSignalAtDefault = false;
  // RLIMIT_DATA in bytes: the most memory that the process may allocate.
  std::optional<uint64_t> dataLimit;
  // Standard streams (0, 1, 2) closed in the tool's process, as `<&- >&-`
  // leaves them; what it would print there is lost.
  std::vector<int> closedStreams;
  // Standard output a pipe whose reader has gone, with SIGPIPE at its default
  // action, as `| head -1` leaves it once head has ended: the first write
  // that reaches the pipe kills the tool.
  bool stdoutUnread = false;
  // Run as user and group 65534 when the tests run as root.
  bool unprivileged = false;
  // Standard input: a pipe that a writer process fills with these bytes, in
  // place of /dev/null.
  std::optional<std::string> stdinBytes;
  // Standard output into a new file of this name in the work directory, as
  // `> NAME` does, in place of the pipe; the file's bytes arrive in
  // ToolRun::out once the tool has ended, and the file stays.
  std::optional<std::string> stdoutFile;
  // Standard error into the same pipe as standard output, as `2>&1` does;
  // everything then arrives in ToolRun::out.
  bool oneStream = false;
  // Which of the standard streams a pseudo-terminal (raw, no line ending
  // conversion) stands in for; what the terminal shows arrives in
  // ToolRun::out, or in ToolRun::err when it stands for standard error only.
  // kAll makes the terminal standard input too, with `typed` typed at it.
  enum class Terminal { kNone, kStdout, kStderr, kBoth, kAll };
  Terminal terminal = Terminal::kNone;
  std::string typed;
  // The terminal's width in columns, when given; a terminal of no size else.
  std::optional<int> terminalColumns;
  // LC_ALL for the tool, with LC_CTYPE and LANG unset, when given.
  std::optional<std::string> locale;
  // Variables taken out of the tool's environment (before `locale` and
  // `environment` are applied), by name.
  std::vector<std::string> unsetVariables;
  // More variables for the tool's environment, each "NAME=value".
  std::vector<std::string> environment;
};

// The path of the binary under test: $QDF4GAME_EXE, else the one built here.
std::string ToolPath();

// True when $QDF4GAME_TARGET is "windows": the binary under test is the
// Windows build, run through a wrapper under Wine. Its console streams are in
// text mode, and a directory cannot be opened as a file.
bool TargetIsWindows();

ToolRun RunTool(const std::string& workDir, const std::vector<std::string>& args,
                const RunOptions& options = {});

// Runs any program the same way; argv[0] included in argv.
ToolRun RunProgram(const std::string& program, std::vector<std::string> argv,
                   const std::string& workDir, const RunOptions& options = {});

constexpr unsigned kNobody = 65534;

}  // namespace e2e

#endif
