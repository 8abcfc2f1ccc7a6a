// A terminal's window is never the tool's own.
#include "host_console_window.h"

bool ConsoleWindowIsOurOwn() { return false; }

void WaitForKey() {}

bool EnterFolderOf(const char*, const char**) { return false; }
