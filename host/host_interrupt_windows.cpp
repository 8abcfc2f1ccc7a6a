// On Windows a console's Ctrl-C ends the process from a thread of its own,
// while the run's thread still holds its files open, and an open file cannot
// be removed there: nothing is installed, and a temporary file of an
// interrupted run may stay, as after a kill on other systems.
#include "host_interrupt.h"
#include "host_replaced_file.h"
#include "host_temporary_files.h"

void RemoveTemporaryFilesOnInterrupt() {}
void HoldInterrupts() {}
void ReleaseInterrupts() {}
void NoteTemporaryFile(const char*) {}
void ForgetTemporaryFile(const char*) {}
