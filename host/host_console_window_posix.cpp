// A terminal's window is never the tool's own.
#include "host_console_window.h"

bool ConsoleWindowIsOurOwn() { return false; }

void WaitForKey() {}
