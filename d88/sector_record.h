// A sector record's header, decoded in one place for every walk: its ID as
// one number, the count of sectors that the track claims, and the length of
// the data that follows the header.
#ifndef D88_SECTOR_RECORD_H
#define D88_SECTOR_RECORD_H

#include <cstdint>

#include "d88_layout.h"
#include "little_endian.h"

struct SectorRecord {
  uint32_t id;  // C in the low byte, then H, R, N
  uint16_t count;
  uint16_t dataLength;
};

static_assert(kSectorCOffset == 0 && kSectorNOffset == 3, "the ID is the header's first 4 bytes");

inline SectorRecord DecodeSectorRecord(const uint8_t* header) {
  return {GetLe32(header + kSectorCOffset), GetLe16(header + kSectorCountOffset),
          GetLe16(header + kDataLengthOffset)};
}

// A sector ID as one number; false for an ID with a value outside 0 to 255,
// which no header bears (every 32-bit number is the ID of some header).
inline bool PackSectorId(int32_t c, int32_t h, int32_t r, int32_t n, uint32_t& id) {
  const int32_t values[4] = {c, h, r, n};
  id = 0;
  for (int32_t i = 3; i >= 0; --i) {
    if (values[i] < 0 || values[i] > 255) return false;
    id = id << 8 | static_cast<uint32_t>(values[i]);
  }
  return true;
}

#endif
