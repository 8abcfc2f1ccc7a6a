// --list: what each D88 file named holds, instead of a run. It opens each
// file for reading only, writes no file, and runs none of the run's steps.
#ifndef TOOL_LIST_MODE_H
#define TOOL_LIST_MODE_H

// True when the first argument asks for the list (--list or -l).
bool AsksForList(const char* firstArgument);

// argv as the run gets it, argv[1] being --list or -l; after it --json
// (the JSON form), "--" (every argument after it is a file), then the files.
// Returns the exit status: 0 when every file was read as a D88 file,
// whatever it holds; 1 when one could not be opened or read, or is not a
// D88 file, and for a usage error (an unknown option, no file), or when the
// list could not be written whole (a full disk). shownName: the program's
// name as the usage line shows it.
int RunList(int argc, char** argv, const char* shownName);

#endif
