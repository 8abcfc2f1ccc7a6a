// GetConsoleProcessList counts the processes attached to the console: 1 when
// Windows made the console for this process alone.
#include "console_window.h"

#ifdef _WIN32
#include <conio.h>
#include <windows.h>

#include <cstdio>

#include "console.h"
#include "messages.h"
#endif

bool ShouldWaitForKey(unsigned long consoleProcessCount, bool inputIsConsole,
                      bool outputIsConsole) {
  return consoleProcessCount == 1 && inputIsConsole && outputIsConsole;
}

#ifdef _WIN32

void WaitForKeyIfTheWindowIsOurOwn() {
  DWORD processes[2];
  DWORD count = GetConsoleProcessList(processes, 2);
  bool outputIsConsole = IsWindowsConsole(stdout) || IsWindowsConsole(stderr);
  if (!ShouldWaitForKey(count, IsWindowsConsole(stdin), outputIsConsole)) return;
  PrintMessage(stdout, kMsgPressAKey);
  std::fflush(stdout);
  _getch();
}

#else

void WaitForKeyIfTheWindowIsOurOwn() {}

#endif
