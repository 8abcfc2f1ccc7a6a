// The tool's entry, the same on every system: the host's entry point calls
// it with the command line as the host layer takes paths. The standard
// streams are made safe before anything is opened.
#include <cstdio>

#include "console.h"
#include "exit_status.h"
#include "host_console_window.h"
#include "host_entry.h"
#include "host_replaced_file.h"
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

int ToolMain(int argc, char** argv) {
  RemoveTemporaryFilesOnInterrupt();
  if (!StreamsAreSafe()) return kStatusNoSource;
  // Without its arguments the run cannot know what to open.
  if (argv == nullptr) {
    PrintMessage(stderr, kMsgCannotOpen);
    return kStatusNoSource;
  }
  int status = RunQdf4game(argc, argv);
  // A window that closes when the run ends (Windows made it for a set
  // dropped onto the exe) keeps the result on screen until a key.
  if (ConsoleWindowIsOurOwn()) {
    PrintMessage(stdout, kMsgPressAKey);
    std::fflush(stdout);
    WaitForKey();
  }
  return status;
}
