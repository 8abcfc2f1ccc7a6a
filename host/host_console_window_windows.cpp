// GetConsoleProcessList counts the processes attached to the console: 1 when
// Windows made the console for this process alone.
#include <conio.h>
#include <windows.h>

#include <cstdio>

#include "host_console_window.h"
#include "host_terminal.h"

bool ConsoleWindowIsOurOwn() {
  DWORD processes[2];
  DWORD count = GetConsoleProcessList(processes, 2);
  auto isConsole = [](FILE* stream) { return KindOfStream(stream) == StreamKind::kWindowsConsole; };
  bool outputIsConsole = isConsole(stdout) || isConsole(stderr);
  return ShouldWaitForKey(count, isConsole(stdin), outputIsConsole);
}

void WaitForKey() { _getch(); }
