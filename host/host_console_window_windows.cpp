// GetConsoleProcessList counts the processes attached to the console: 1 when
// Windows made the console for this process alone.
#include <conio.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>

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

bool EnterFolderOf(const char* path, const char** setName) {
  // The arguments are UTF-8 here, converted once from the wide command line.
  const char* name = nullptr;
  for (const char* at = path; *at != '\0'; ++at) {
    if (*at == '\\' || *at == '/') name = at + 1;
  }
  if (name == nullptr || *name == '\0') return false;
  // "C:\GAME.D88" is in the root "C:\", which keeps its backslash.
  size_t folderLength = static_cast<size_t>(name - path) - 1;
  if (folderLength == 0 || (folderLength == 2 && path[1] == ':')) ++folderLength;
  int wideLength = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path,
                                       static_cast<int>(folderLength), nullptr, 0);
  if (wideLength <= 0) return false;
  auto* folder = static_cast<wchar_t*>(std::malloc(sizeof(wchar_t) * (wideLength + 1)));
  if (folder == nullptr) return false;
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path, static_cast<int>(folderLength), folder,
                      wideLength);
  folder[wideLength] = L'\0';
  bool entered = SetCurrentDirectoryW(folder) != 0;
  std::free(folder);
  if (entered) *setName = name;
  return entered;
}
