// The boot loader that the user brings, in two files: IPL.BIN fills sector 1
// of the new disk's first track, IPL2.BIN sectors 2 and 3. A file shorter
// than its sectors leaves the rest of them holding what the run's buffer held
// there (after a Disk B, the bytes of GAME2 at the same places, its last
// cut), which no loader expects; the bytes of a longer file
// past its sectors do not reach the disk (IPL2.BIN's first bytes take the
// place of IPL.BIN's tail). The rule is here once, for the run's warnings
// and for the page, which says it before a run.
#ifndef TOOL_LOADER_FILES_H
#define TOOL_LOADER_FILES_H

#include <cstdint>

inline constexpr int32_t kIplLength = 0x100;
inline constexpr int32_t kIpl2Length = 0x200;

enum class LoaderFit { kEmpty, kShort, kWhole, kLonger };

// How a loader file of length bytes fills the sectorsLength bytes it is for.
constexpr LoaderFit JudgeLoaderFile(int64_t length, int32_t sectorsLength) {
  if (length <= 0) return LoaderFit::kEmpty;
  if (length < sectorsLength) return LoaderFit::kShort;
  if (length == sectorsLength) return LoaderFit::kWhole;
  return LoaderFit::kLonger;
}

#endif
