// The writer beside the reader: a blank image laid out in D88 form, for a
// geometry that the caller names. Track index t holds cylinder t / 2, side
// t % 2, as the track tables that the searches read are ordered; each track
// has its sectors R = 1 up to the count, all of one size, every data byte 0.
#ifndef D88_BLANK_LAYOUT_H
#define D88_BLANK_LAYOUT_H

#include <cstdint>

#include "d88_layout.h"

struct BlankGeometry {
  const char* diskName;  // at most kDiskNameMaxLength bytes
  uint8_t writeProtect;
  uint8_t mediaType;
  int32_t trackCount;  // at most kTrackCount
  int32_t sectorsPerTrack;
  int32_t sizeCode;  // N: each sector holds SectorSize(N) bytes
};

constexpr int32_t BlankImageSize(const BlankGeometry& geometry) {
  return kImageHeaderSize + geometry.trackCount * geometry.sectorsPerTrack *
                                (kSectorHeaderSize + SectorSize(geometry.sizeCode));
}

// Lays the image out in area, BlankImageSize(geometry) bytes that are zero.
void LayOutBlankImage(const BlankGeometry& geometry, uint8_t* area);

#endif
