// The reason and the next step after a failure, for a person at a terminal:
// each step of the run calls one of these where it fails, and the console
// layer drops them everywhere else (pipes, files). What the run did they
// read from its outcome (run_outcome.h); they look at the file system only
// to explain, never to decide anything of the run.
#ifndef TOOL_HINTS_H
#define TOOL_HINTS_H

#include <cstdint>

#include "messages.h"
#include "run_outcome.h"

// The set could not be opened: why, as the outcome records it.
void HintSetNotOpened(const RunOutcome& outcome);

// A read of the set failed (outcome.set.readError: the system's reason, or
// kChainsNoDiskHolds where the searches stopped on the set's own records).
// Says too that no program file was written, where a Disk B had been found.
void HintSetUnreadable(const RunOutcome& outcome);

// fileName (in the current directory) could not be created or written;
// error is errno taken at the failure, 0 when the system gave none.
void HintWriteFailed(const char* fileName, int error);

// An output that failed: the message on standard error (that the file could
// not be opened, or not written), then the hint of HintWriteFailed.
void ReportOutputFailed(const Message& message, const char* fileName, int error);

// Status 3: the new disk stays blank. Says why, load by load, and where the
// files were looked for.
void HintDiskLeftBlank(const RunOutcome& outcome);

// A Disk B was found but a cut file did not take its name: says so for each
// where an earlier file still stands at that name, since it is not this
// set's.
void HintEarlierFilesKept(const RunOutcome& outcome);

// Status 0: the disk was written. Says so when no image was Disk B, and the
// programs on the disk are those of an earlier run.
void HintDiskWritten(const RunOutcome& outcome);

// The loader file of outcome.loads[load] (0 IPL.BIN, 1 IPL2.BIN), as
// JudgeLoad judges it: an empty one is told what it must hold, a short one
// how many bytes of its sectors it leaves, and whether those stay zero or
// keep what the run left there.
void HintLoaderFile(const RunOutcome& outcome, int32_t load);

// Status 0: after "QDF4GAME.D88 written.", where a loader file was short,
// says that the disk may not boot, and the next step.
void HintMadeWithShortLoader(const RunOutcome& outcome);

// The run works in the set's folder, the current directory now: said with
// the folder, before the run's first line.
void HintInTheSetsFolder();

// names holds count arguments, the set first; the ones after it, which the
// run does not read, are named, with the next step: quotes where the names
// joined by spaces are a file's name.
void HintIgnoredArguments(const char* programName, int count, char** names);

#endif
