// The objects that carry everything from one step of the run to the next,
// and the record of what the run did. workBuf is zero at process start and
// never cleared: each step finds there what earlier steps left beyond the
// bytes it writes itself.
#ifndef TOOL_GLOBALS_H
#define TOOL_GLOBALS_H

#include <cstdint>
#include <cstdio>

#include "d88_image.h"
#include "host_replaced_file.h"
#include "run_outcome.h"

// As much as the 80 tracks of five 1,024-byte sectors of a source disk hold.
constexpr int32_t kWorkBufSize = 0x64000;

extern D88Image theImage;
extern uint8_t workBuf[kWorkBufSize];
// The new disk's output, held by the boot disk from the disk's write to its
// rename. Whatever it still holds when the process ends is removed.
extern ReplacedFile outFile;
// What the run did, recorded by each step where it says so; the hints, the
// --json document and the page are written from it.
extern RunOutcome theOutcome;

#endif
