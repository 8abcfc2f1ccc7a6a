// Single-sector access: find a track through the selected image's track table,
// then walk its sector records from the first one, by each record's data
// length. The walks keep what they have read (walk_memory.h), so a track is
// read once however often it is searched; the results are those of a walk
// made afresh on every call, and so is every seek or read failure kept in
// readError.
#include <algorithm>

#include "d88_image.h"
#include "file_read.h"
#include "little_endian.h"
#include "sector_walk.h"
#include "walk_memory.h"

void D88Image::RememberWalks(bool remember) {
  rememberWalks = remember;
  if (!remember) {
    WalkMemory::Destroy(walkMemory);
    walkMemory = nullptr;
  }
}

void D88Image::ForgetWalks() {
  if (walkMemory != nullptr) {
    walkMemory->Forget();
  }
}

FileBlocks* D88Image::Blocks() {
  if (walkMemory == nullptr && rememberWalks) {
    // Without the memory the walks read through the stream, as plain walks.
    walkMemory = WalkMemory::Create();
  }
  return walkMemory != nullptr ? &walkMemory->Blocks() : nullptr;
}

bool D88Image::TrackStart(int32_t trackIndex, int64_t& position) const {
  if (stream == nullptr || trackIndex < 0 || trackIndex >= kTrackCount) {
    return false;
  }
  uint32_t entry = trackOffsets[trackIndex];
  if (entry == 0 || entry > diskSize) {
    return false;
  }
  position = int64_t{imageOffset} + entry;
  // No position beyond the largest offset of the layout is ever sought.
  return position <= kMaxFileOffset;
}

namespace {

bool HasId(const uint8_t* header, int32_t c, int32_t h, int32_t r, int32_t n) {
  return header[kSectorCOffset] == c && header[kSectorHOffset] == h &&
         header[kSectorROffset] == r && header[kSectorNOffset] == n;
}

// The walk afresh through the stream, record by record, comparing each ID
// byte with the arguments: the search as it was before walks were
// remembered, kept for RememberWalks(false), against which the fuzzing
// compares the remembered walks.
int32_t FindAfresh(FILE* stream, int64_t position, int32_t c, int32_t h, int32_t r, int32_t n,
                   int64_t& headerPosition, int& failure) {
  uint8_t header[kSectorHeaderSize];
  for (int32_t k = 0;; ++k) {
    if (ReadFileBytes(stream, nullptr, position, header, kSectorHeaderSize, failure) !=
        kSectorHeaderSize) {
      return -1;
    }
    uint16_t sectorCount = GetLe16(header + kSectorCountOffset);
    if (sectorCount == 0) {
      return -1;
    }
    uint16_t dataLength = GetLe16(header + kDataLengthOffset);
    if (HasId(header, c, h, r, n)) {
      headerPosition = position;
      return dataLength;
    }
    position += kSectorHeaderSize + dataLength;
    if (k + 1 == sectorCount || position > kMaxFileOffset) {
      return -1;
    }
  }
}

}  // namespace

// Returns the found sector's data length and the position of its first data
// byte, or -1 when the sector is not in the track.
int32_t D88Image::FindSector(const SectorId& id, int64_t& dataPosition, int64_t& start) {
  if (!TrackStart(id.trackIndex, start)) {
    return -1;
  }
  int64_t headerPosition = 0;
  int32_t dataLength = -1;
  if (Blocks() == nullptr) {
    dataLength = FindAfresh(stream, start, id.c, id.h, id.r, id.n, headerPosition, readError);
  } else {
    uint32_t wanted = 0;
    if (!PackSectorId(id.c, id.h, id.r, id.n, wanted)) {
      return -1;
    }
    dataLength = walkMemory->Find(stream, start, wanted, headerPosition, readError);
  }
  dataPosition = headerPosition + kSectorHeaderSize;
  return dataLength;
}

int32_t D88Image::ReadSector(int32_t trackIndex, int32_t c, int32_t h, int32_t r, int32_t n,
                             uint8_t* buffer, int32_t maxLength) {
  if (maxLength < 0) {
    return 0;
  }
  int64_t dataPosition = 0, start = 0;
  int32_t dataLength = FindSector({trackIndex, c, h, r, n}, dataPosition, start);
  if (dataLength < 0) {
    return 0;
  }
  // A file that ends inside the sector delivers fewer bytes; report those.
  int32_t transfer = std::min(maxLength, dataLength);
  return ReadFileBytes(stream, Blocks(), dataPosition, buffer, transfer, readError);
}

int32_t D88Image::WriteSector(int32_t trackIndex, int32_t c, int32_t h, int32_t r, int32_t n,
                              const uint8_t* buffer, int32_t maxLength) {
  if (maxLength < 0 || !writable) {
    return 0;
  }
  int64_t dataPosition = 0, start = 0;
  int32_t dataLength = FindSector({trackIndex, c, h, r, n}, dataPosition, start);
  if (dataLength < 0) {
    return 0;
  }
  // The stream is sought before the write, as an update stream must be
  // between a read and a write.
  if (!SeekFileTo(stream, dataPosition, readError)) {
    return 0;
  }
  int32_t transfer = std::min(maxLength, dataLength);
  int32_t written =
      static_cast<int32_t>(std::fwrite(buffer, 1, static_cast<size_t>(transfer), stream));
  if (walkMemory != nullptr) {
    walkMemory->Blocks().Written(dataPosition, buffer, written);
    walkMemory->Written(dataPosition, written, start);
    // After a failed write nothing is known of what the file holds.
    if (written < transfer) walkMemory->Forget();
  }
  return written;
}

int32_t D88Image::GetSectorIds(int32_t trackIndex, uint8_t* buffer, int32_t length) {
  int64_t position = 0;
  if (!TrackStart(trackIndex, position)) {
    return 0;
  }
  FileBlocks* blocks = Blocks();
  // Unlike the search, the listing does not stop at a count of 0.
  int32_t stored = 0;
  uint8_t header[kSectorHeaderSize];
  for (int32_t k = 0; int64_t{stored} + 4 <= length; ++k) {
    if (ReadFileBytes(stream, blocks, position, header, kSectorHeaderSize, readError) !=
        kSectorHeaderSize) {
      break;
    }
    buffer[stored + 0] = header[kSectorCOffset];
    buffer[stored + 1] = header[kSectorHOffset];
    buffer[stored + 2] = header[kSectorROffset];
    buffer[stored + 3] = header[kSectorNOffset];
    stored += 4;
    position += kSectorHeaderSize + GetLe16(header + kDataLengthOffset);
    if (k + 1 == GetLe16(header + kSectorCountOffset) || position > kMaxFileOffset) {
      break;
    }
  }
  return stored;
}
