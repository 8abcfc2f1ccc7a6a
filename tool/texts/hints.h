// The reason and the next step after a failure, for a person at a terminal:
// each step of the run calls one of these where it fails, and the console
// layer drops them everywhere else (pipes, files). They look at the file
// system only to explain, never to decide anything of the run.
#ifndef TOOL_HINTS_H
#define TOOL_HINTS_H

#include <cstdint>

#include "messages.h"
#include "program_cuts.h"

// The set at path could not be opened; error is errno taken at the failure.
void HintSetNotOpened(const char* path, int error);

// A read of the set at path failed; error is the system's reason, or
// kChainsNoDiskHolds where the searches stopped on the set's own records.
// Says too that no program file was written, where a Disk B had been found.
void HintSetUnreadable(const char* path, int error, const ProgramCuts& cuts);

// fileName (in the current directory) could not be created or written;
// error is errno taken at the failure, 0 when the system gave none.
void HintWriteFailed(const char* fileName, int error);

// An output that failed: the message on standard error (that the file could
// not be opened, or not written), then the hint of HintWriteFailed.
void ReportOutputFailed(const Message& message, const char* fileName, int error);

// One host file that the boot disk needs, as its load went.
struct HostFileLoad {
  const char* name;
  int32_t length;  // 0: missing or empty
  bool loaded;     // false: not loaded, its cut in this run having failed
  int error;       // ELOOP, kLinkNotFollowed, kNotTheirsToRead; else a read's failure, or 0
};

// Status 3: the new disk stays blank. Says why, file by file, and where the
// files were looked for.
void HintDiskLeftBlank(const HostFileLoad (&loads)[4], const ProgramCuts& cuts);

// A Disk B was found but the cut for fileName failed: says so where an
// earlier file still stands at that name, since it is not this set's.
void HintEarlierFileKept(const char* fileName);

// Status 0: the disk was written. Says so when no image was Disk B, and the
// programs on the disk are those of an earlier run.
void HintDiskWritten(const ProgramCuts& cuts);

// A loader file of length bytes for sectors of sectorsLength bytes, as
// JudgeLoaderFile judges it: an empty one is told what it must hold, a short
// one how many bytes of its sectors it leaves, and whether those stay zero
// (restIsZero) or keep what the run left there.
void HintLoaderFile(const char* fileName, int32_t length, int32_t sectorsLength, bool restIsZero);

// Status 0: after "QDF4GAME.D88 written.", where a loader file was short,
// says that the disk may not boot, and the next step.
void HintMadeWithShortLoader(int32_t iplLength, int32_t ipl2Length);

// names holds count arguments, the set first; the ones after it, which the
// run does not read, are named, with the next step: quotes where the names
// joined by spaces are a file's name.
void HintIgnoredArguments(const char* programName, int count, char** names);

#endif
