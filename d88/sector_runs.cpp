// Runs of consecutive sectors. Each sector is one call of ReadSector or
// WriteSector, which finds it through the record index; the run keeps only its
// cursor. The cursor steps R up to lastSector, then to the other side of the
// cylinder (the next track index), then to side 0 of the next cylinder: the
// order of the track tables whose track index is C * 2 + H.
#include <algorithm>

#include "d88_image.h"

void D88Image::StepToNextSector(SectorId& id) const {
  // Only equality ends a track: an R above lastSector keeps counting upward in
  // the same track, where it soon finds no sector.
  if (id.r == lastSector) {
    id.trackIndex += 1;
    if (id.h == 0) {
      id.h = 1;
    } else {
      id.h = 0;
      id.c += 1;
    }
    id.r = firstSector;
  } else {
    id.r += 1;
  }
}

// Reading and writing step alike and differ in what a short sector does: a
// read ends the run uncounted there, though the sector's bytes may already
// stand in the buffer; a write puts what fits there and offers the rest to
// the next sector.
int32_t D88Image::TransferSectors(const SectorId& first, uint8_t* readInto,
                                  const uint8_t* writeFrom, int32_t length) {
  if (first.n < 0 || first.n > kMaxSizeCode) {
    return 0;
  }
  const int32_t chunk = SectorSize(first.n);
  SectorId id = first;
  int32_t total = 0;
  while (total < length) {
    const int32_t part = std::min(chunk, length - total);
    if (writeFrom != nullptr) {
      const int32_t written =
          WriteSector(id.trackIndex, id.c, id.h, id.r, id.n, writeFrom + total, part);
      if (written == 0) return total;
      total += written;
    } else {
      if (ReadSector(id.trackIndex, id.c, id.h, id.r, id.n, readInto + total, part) < part) {
        return total;
      }
      total += part;
    }
    if (total < length) StepToNextSector(id);
  }
  return total;
}

int32_t D88Image::ReadSectors(int32_t trackIndex, int32_t c, int32_t h, int32_t r, int32_t n,
                              uint8_t* buffer, int32_t length) {
  return TransferSectors({trackIndex, c, h, r, n}, buffer, nullptr, length);
}

int32_t D88Image::WriteSectors(int32_t trackIndex, int32_t c, int32_t h, int32_t r, int32_t n,
                               const uint8_t* buffer, int32_t length) {
  return TransferSectors({trackIndex, c, h, r, n}, nullptr, buffer, length);
}
