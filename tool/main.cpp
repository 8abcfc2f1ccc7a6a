// The process entry of qdf4game. The standard streams are made safe before
// anything is opened. On Windows the command line is taken in wide characters
// and converted to UTF-8 once, so that every file name works whatever the
// code page; everything after that is the same on every system.
#include "console.h"
#include "exit_status.h"
#include "host_console_window.h"
#include "host_interrupt.h"
#include "host_standard_streams.h"
#include "messages.h"
#include "run.h"

namespace {

// A closed standard stream that cannot be held on the null device would let
// the first output file take its number: the run must not start.
bool StreamsAreSafe() {
  if (GuardStandardStreams()) return true;
  PrintMessage(stderr, kMsgCannotOpen);
  return false;
}

}  // namespace

#ifdef _WIN32
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

int wmain(int argc, wchar_t** wideArgv) {
  RemoveTemporaryFilesOnInterrupt();
  if (!StreamsAreSafe()) return kStatusNoSource;
  std::vector<std::string> arguments;
  for (int i = 0; i < argc; ++i) {
    int size = WideCharToMultiByte(CP_UTF8, 0, wideArgv[i], -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(size > 0 ? static_cast<size_t>(size) : 1, '\0');
    if (size > 0) {
      WideCharToMultiByte(CP_UTF8, 0, wideArgv[i], -1, utf8.data(), size, nullptr, nullptr);
    }
    utf8.resize(utf8.find('\0'));
    arguments.push_back(utf8);
  }
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  int status = RunQdf4game(argc, argv.data());
  if (ConsoleWindowIsOurOwn()) {
    PrintMessage(stdout, kMsgPressAKey);
    std::fflush(stdout);
    WaitForKey();
  }
  return status;
}

#else

int main(int argc, char** argv) {
  RemoveTemporaryFilesOnInterrupt();
  if (!StreamsAreSafe()) return kStatusNoSource;
  return RunQdf4game(argc, argv);
}

#endif
