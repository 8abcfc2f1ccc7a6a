// The rule of the window of its own, the same on every system so that it is
// tested everywhere.
#include "host_console_window.h"

bool ShouldWaitForKey(unsigned long consoleProcessCount, bool inputIsConsole,
                      bool outputIsConsole) {
  return consoleProcessCount == 1 && inputIsConsole && outputIsConsole;
}
