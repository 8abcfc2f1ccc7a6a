// Single-sector access: find a track through the selected image's track table,
// then the sector on the walk of its records, through the record index
// (record_index.h), which reads each record once however often the walk is
// searched, with the results of a walk made afresh on every call, and so every
// seek or read failure kept in readError. Bytes held in memory take the same
// path: the index reads them through its blocks, which read them in place.
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "d88_image.h"
#include "file_read.h"
#include "record_index.h"
#include "sector_record.h"

void D88Image::SearchWith(D88Search search) {
  plainSearch = search;
  RecordIndex::Destroy(recordIndex);
  recordIndex = nullptr;
}

void D88Image::ForgetRecords() {
  if (recordIndex != nullptr) {
    recordIndex->Forget();
    // Nothing points at bytes in memory past their close: the caller may
    // free them.
    recordIndex->Blocks().ReadFrom(HeldBytes{});
  }
}

FileBlocks* D88Image::Blocks() {
  // Without the index the reads go to the stream, as a plain search's do.
  if (WalksPlainly()) return nullptr;
  if (recordIndex == nullptr) recordIndex = RecordIndex::Create();
  if (recordIndex == nullptr) return nullptr;
  recordIndex->Blocks().ReadFrom(held);
  return &recordIndex->Blocks();
}

bool D88Image::TrackStart(int32_t trackIndex, int64_t& position) const {
  if (!IsOpen() || trackIndex < 0 || trackIndex >= kTrackCount) {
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

// Through the held blocks when there are any, else one seek and one read.
int32_t D88Image::ReadBytes(FileBlocks* blocks, int64_t position, uint8_t* bytes, int32_t count) {
  if (blocks != nullptr) {
    return blocks->Read(stream, position, bytes, count, readError);
  }
  return ReadAt(position, bytes, count);
}

// The stream is sought before the write, as an update stream must be
// between a read and a write; -1 when that fails. Held bytes take what fits
// before their end.
int32_t D88Image::WriteAt(int64_t position, const uint8_t* bytes, int32_t count) {
  if (held.bytes != nullptr) {
    const int64_t room = position < held.size ? held.size - position : 0;
    const auto fits = static_cast<int32_t>(count < room ? count : room);
    if (fits > 0) std::memcpy(held.bytes + position, bytes, static_cast<size_t>(fits));
    if (fits < count) {
      heldWriteFailed = true;
      errno = ENOSPC;
    }
    return fits;
  }
  if (!SeekFileTo(stream, position, readError)) {
    return -1;
  }
  const auto written =
      static_cast<int32_t>(std::fwrite(bytes, 1, static_cast<size_t>(count), stream));
  // Reads go to the file at their positions (host_file.h): a stream that
  // buffers its writes passes them on at once. A failure here sets the
  // stream's error mark, which the close reports.
  std::fflush(stream);
  return written;
}

// Returns the found sector's data length and the position of its first data
// byte, or -1 when the sector is not in the track.
int32_t D88Image::FindSector(const SectorId& id, int64_t& dataPosition) {
  int64_t start = 0;
  uint32_t wanted = 0;
  if (!TrackStart(id.trackIndex, start) || !PackSectorId(id.c, id.h, id.r, id.n, wanted)) {
    return -1;
  }
  int64_t headerPosition = 0;
  int32_t dataLength = -1;
  if (Blocks() == nullptr) {
    // No memory for the index: a failure to read, never a sector missing.
    if (!WalksPlainly()) {
      KeepFirstFailure(readError, ENOMEM);
      return -1;
    }
    dataLength = plainSearch(stream, start, wanted, headerPosition, readError);
  } else {
    dataLength = recordIndex->Find(stream, start, wanted, headerPosition, readError);
  }
  dataPosition = headerPosition + kSectorHeaderSize;
  return dataLength;
}

int32_t D88Image::ReadSector(int32_t trackIndex, int32_t c, int32_t h, int32_t r, int32_t n,
                             uint8_t* buffer, int32_t maxLength) {
  if (maxLength < 0) {
    return 0;
  }
  int64_t dataPosition = 0;
  int32_t dataLength = FindSector({trackIndex, c, h, r, n}, dataPosition);
  if (dataLength < 0) {
    return 0;
  }
  // A file that ends inside the sector delivers fewer bytes; report those.
  int32_t transfer = std::min(maxLength, dataLength);
  return ReadBytes(Blocks(), dataPosition, buffer, transfer);
}

int32_t D88Image::WriteSector(int32_t trackIndex, int32_t c, int32_t h, int32_t r, int32_t n,
                              const uint8_t* buffer, int32_t maxLength) {
  if (maxLength < 0 || !writable) {
    return 0;
  }
  int64_t dataPosition = 0;
  int32_t dataLength = FindSector({trackIndex, c, h, r, n}, dataPosition);
  if (dataLength < 0) {
    return 0;
  }
  int32_t transfer = std::min(maxLength, dataLength);
  int32_t written = WriteAt(dataPosition, buffer, transfer);
  if (written < 0) {
    return 0;
  }
  if (recordIndex != nullptr) {
    recordIndex->Blocks().Written(dataPosition, buffer, written);
    recordIndex->Written(dataPosition, written);
    // After a failed write nothing is known of what the file holds.
    if (written < transfer) recordIndex->Forget();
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
    if (ReadBytes(blocks, position, header, kSectorHeaderSize) != kSectorHeaderSize) {
      break;
    }
    const SectorRecord record = DecodeSectorRecord(header);
    for (int32_t i = 0; i < 4; ++i) buffer[stored + i] = static_cast<uint8_t>(record.id >> (8 * i));
    stored += 4;
    position += kSectorHeaderSize + record.dataLength;
    if (k + 1 == record.count || position > kMaxFileOffset) {
      break;
    }
  }
  return stored;
}
