// The run on one set, from its path to the exit status.
#ifndef TOOL_SET_RUN_H
#define TOOL_SET_RUN_H

// Makes the boot disk from the D88 file at sourcePath (and the host files
// beside it), printing each step; returns the exit status.
int RunOnSet(const char* sourcePath);

#endif
