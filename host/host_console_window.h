// A console window of the tool's own, as Windows makes one when a set is
// dropped onto the exe in Explorer, closes the moment the tool ends; the tool
// then waits for a key, so that the user can read the result first.
#ifndef HOST_HOST_CONSOLE_WINDOW_H
#define HOST_HOST_CONSOLE_WINDOW_H

// The rule: wait only when no other process shares the console (a command
// prompt, a script's interpreter) and both the keyboard and the messages are
// that console, never when input or output is a pipe or a file.
bool ShouldWaitForKey(unsigned long consoleProcessCount, bool inputIsConsole, bool outputIsConsole);

// The rule applied to this process; false outside Windows.
bool ConsoleWindowIsOurOwn();

// Waits for one key on the console; does nothing outside Windows.
void WaitForKey();

// A set dropped onto the exe starts the tool in a folder that Windows
// chooses (the exe's, or System32), not the set's. Makes the folder that
// holds path the current directory and points setName at the path's last
// part, so that the loader files are looked for and the outputs written
// beside the set. False, with nothing changed, where path names no folder
// or the folder cannot be entered, and outside Windows.
bool EnterFolderOf(const char* path, const char** setName);

#endif
