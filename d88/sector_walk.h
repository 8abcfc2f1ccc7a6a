// The walk through a track's sector records, as every search makes it: from
// a record at a known place in the walk, by each record's data length, until
// the sector sought, a count of 0, the record whose count equals its place,
// a header that cannot be read whole, or a position past the largest offset.
// The walk with memory (walk_memory.h) reads and decides exactly the same way
// and walks on with this one once its memory is full. A header that cannot be
// read because a seek or read failed ends the walk as one past the end of the
// file does, with the failure kept in failure (file_read.h), so that the
// caller can tell a track that cannot be read from one without the sector.
#ifndef D88_SECTOR_WALK_H
#define D88_SECTOR_WALK_H

#include <cstdint>
#include <cstdio>

#include "d88_layout.h"
#include "file_blocks.h"
#include "little_endian.h"

// A sector ID as one number, C in the low byte; false for an ID with a value
// outside 0 to 255, which no header bears (every 32-bit number, FF FF FF FF
// too, is the ID of some header).
constexpr int32_t kIdBytes = 4;
inline bool PackSectorId(int32_t c, int32_t h, int32_t r, int32_t n, uint32_t& id) {
  const int32_t values[kIdBytes] = {c, h, r, n};
  id = 0;
  for (int32_t i = kIdBytes - 1; i >= 0; --i) {
    if (values[i] < 0 || values[i] > 255) return false;
    id = id << 8 | static_cast<uint32_t>(values[i]);
  }
  return true;
}
inline uint32_t HeaderSectorId(const uint8_t* header) {
  return uint32_t{header[kSectorCOffset]} | uint32_t{header[kSectorHOffset]} << 8 |
         uint32_t{header[kSectorROffset]} << 16 | uint32_t{header[kSectorNOffset]} << 24;
}
static_assert(kSectorCOffset == 0 && kSectorNOffset == 3, "the ID is the header's first 4 bytes");

// Reads count bytes at position, through the held blocks when there are any,
// else by a seek and a read of the stream; returns the bytes the file holds,
// or those read before a failure, which is kept in failure.
int32_t ReadFileBytes(FILE* stream, FileBlocks* blocks, int64_t position, uint8_t* bytes,
                      int32_t count, int& failure);

// Walks on from the header at position, which stands at place in the walk;
// returns the data length of the first record bearing id and its header's
// position in headerPosition, or -1 when the walk ends without it.
int32_t WalkOn(FILE* stream, FileBlocks* blocks, int64_t position, int32_t place, uint32_t id,
               int64_t& headerPosition, int& failure);

#endif
