// The plain walk over sector records, and the one way the walks read the file.
#include "sector_walk.h"

#include "file_read.h"

int32_t ReadFileBytes(FILE* stream, FileBlocks* blocks, int64_t position, uint8_t* bytes,
                      int32_t count, int& failure) {
  if (blocks != nullptr) {
    return blocks->Read(stream, position, bytes, count, failure);
  }
  return ReadFileAt(stream, position, bytes, count, failure);
}

int32_t WalkOn(FILE* stream, FileBlocks* blocks, int64_t position, int32_t place, uint32_t id,
               int64_t& headerPosition, int& failure) {
  uint8_t spare[kSectorHeaderSize];
  for (;; ++place) {
    // A record whose header cannot be read whole ends the walk: the file was
    // cut inside the track, or the read failed (kept in failure).
    const uint8_t* header = nullptr;
    if (blocks != nullptr) {
      header = blocks->View(stream, position, spare, kSectorHeaderSize, failure);
    } else if (ReadFileBytes(stream, nullptr, position, spare, kSectorHeaderSize, failure) ==
               kSectorHeaderSize) {
      header = spare;
    }
    if (header == nullptr) {
      return -1;
    }
    uint16_t sectorCount = GetLe16(header + kSectorCountOffset);
    // A count of 0 ends the search even at the track's first record.
    if (sectorCount == 0) {
      return -1;
    }
    uint16_t dataLength = GetLe16(header + kDataLengthOffset);
    if (HeaderSectorId(header) == id) {
      headerPosition = position;
      return dataLength;
    }
    position += kSectorHeaderSize + dataLength;
    // Every position that a walk reads is bounded here: it never goes beyond
    // the largest offset of the layout.
    if (place + 1 == sectorCount || position > kMaxFileOffset) {
      return -1;
    }
  }
}
