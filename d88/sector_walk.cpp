// The plain walk over sector records, and the one way the walks read the file.
#include "sector_walk.h"

#include "host_file.h"

int32_t ReadFileBytes(FILE* stream, FileBlocks* blocks, int64_t position, uint8_t* bytes,
                      int32_t count) {
  if (blocks != nullptr) {
    return blocks->Read(stream, position, bytes, count);
  }
  if (!SeekHostFile(stream, position, SEEK_SET)) {
    return 0;
  }
  return static_cast<int32_t>(std::fread(bytes, 1, static_cast<size_t>(count), stream));
}

int32_t WalkOn(FILE* stream, FileBlocks* blocks, int64_t position, int32_t place, uint32_t id,
               int64_t& headerPosition) {
  uint8_t spare[kSectorHeaderSize];
  for (;; ++place) {
    // A record whose header cannot be read whole ends the walk: the file was
    // cut inside the track.
    const uint8_t* header =
        blocks != nullptr ? blocks->View(stream, position, spare, kSectorHeaderSize)
        : ReadFileBytes(stream, nullptr, position, spare, kSectorHeaderSize) == kSectorHeaderSize
            ? spare
            : nullptr;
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
