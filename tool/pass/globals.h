// The two objects that carry everything from one step of the run to the
// next. workBuf is zero at process start and never cleared: each step finds
// there what earlier steps left beyond the bytes it writes itself.
#ifndef TOOL_GLOBALS_H
#define TOOL_GLOBALS_H

#include <cstdint>
#include <cstdio>

#include "d88_image.h"

// As much as the 80 tracks of five 1,024-byte sectors of a source disk hold.
constexpr int32_t kWorkBufSize = 0x64000;

extern D88Image theImage;
extern uint8_t workBuf[kWorkBufSize];

#endif
