// The process entry: the system's entry point (main, or wmain on Windows)
// is the host layer's, and hands the tool its command line in the form the
// rest of the host layer takes a path in, so that the tool's own entry is
// the same on every system.
#ifndef HOST_HOST_ENTRY_H
#define HOST_HOST_ENTRY_H

// The tool's entry, defined by the tool. argv holds argc arguments and a
// null after them: on POSIX systems the bytes given; on Windows UTF-8,
// converted once from the wide command line, so that every file name works
// whatever the code page. Null where the host could not make them (no
// memory for the copy): the run must then open nothing. What it returns is
// the process's exit status.
int ToolMain(int argc, char** argv);

#endif
