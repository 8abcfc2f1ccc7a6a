// Opening a D88 file, indexing its images and selecting one. The scan reads
// only the 688-byte headers, stepping from one to the next by the disk size;
// SelectImage reads the chosen header again rather than keeping all of them.
// A header that cannot be read ends the scan or the selection, whether the
// file ends there or the read fails; a failure is kept in readError. Bytes
// held in memory are read in the same steps, from the caller's buffer.
#include "d88_image.h"

#include <cerrno>
#include <cstring>

#include "file_read.h"
#include "host_file.h"
#include "little_endian.h"
#include "record_index.h"

D88Image::D88Image()
    : stream(nullptr),
      held{},
      heldWriteFailed(false),
      imageCount(0),
      firstSector(1),
      lastSector(16),
      imageOffsets{},
      diskSize(0),
      // A new object has no file, so no sector operation can use this; a
      // selection that is cleared later sets -1.
      imageOffset(0),
      trackOffsets{},
      mediaType(-1),
      writeProtect(-1),
      indexEnd(D88IndexEnd::kHeaderNotRead),
      indexedEnd(0),
      diskName{},
      writable(false),
      plainSearch(nullptr),
      readError(0),
      recordIndex(nullptr) {}

D88Image::~D88Image() {
  CloseStream();
  RecordIndex::Destroy(recordIndex);
}

void D88Image::CloseStream() {
  if (stream != nullptr) {
    std::fclose(stream);
    stream = nullptr;
  }
  held = HeldBytes{};
  heldWriteFailed = false;
}

bool D88Image::Close() {
  ForgetRecords();
  bool closed = !heldWriteFailed;
  held = HeldBytes{};
  heldWriteFailed = false;
  if (stream != nullptr) {
    // A write that failed earlier leaves only the error mark behind, with
    // nothing for the close itself to fail on.
    closed = std::ferror(stream) == 0;
    closed = std::fclose(stream) == 0 && closed;
    stream = nullptr;
  }
  imageCount = 0;
  mediaType = -1;
  return closed;
}

bool D88Image::Open(const char* path, D88Access access) {
  ForgetRecords();
  // The earlier file is only ever read by the time another is opened, so its
  // close has nothing left to report.
  CloseStream();
  imageCount = 0;
  readError = 0;
  writable = access == D88Access::kUpdate;
  stream = writable ? OpenHostFileForUpdate(path) : OpenHostFileForReading(path);
  // Unbuffered: the searches read whole blocks themselves (file_blocks.h),
  // and a sector write is then one seek and one write, with no read around
  // it. With a plain search the stream keeps its buffer, as an adopted one
  // does (a buffer can only be chosen before the first transfer); reads at
  // positions pass it by, and each write is flushed as it is made.
  if (stream != nullptr && plainSearch == nullptr) std::setvbuf(stream, nullptr, _IONBF, 0);
  return IndexImages();
}

bool D88Image::Adopt(FILE* openStream) {
  ForgetRecords();
  CloseStream();
  imageCount = 0;
  readError = 0;
  writable = true;
  stream = openStream;
  return IndexImages();
}

bool D88Image::OpenInMemory(uint8_t* bytes, int32_t size) {
  ForgetRecords();
  CloseStream();
  imageCount = 0;
  readError = 0;
  writable = true;
  if (bytes != nullptr && size >= 0) held = HeldBytes{bytes, size};
  return IndexImages();
}

int32_t D88Image::ReadAt(int64_t position, uint8_t* bytes, int32_t count) {
  if (held.bytes != nullptr) return ReadHeldAt(held, position, bytes, count);
  return ReadFileAt(stream, position, bytes, count, readError);
}

bool D88Image::IndexImages() {
  if (!IsOpen()) {
    return false;
  }
  // A stream that cannot be sought in would read as a file without images.
  if (held.bytes == nullptr && !SeekFileTo(stream, 0, readError)) {
    CloseStream();
    return false;
  }

  int64_t offset = 0;
  uint8_t header[kImageHeaderSize];
  indexEnd = D88IndexEnd::kImageLimit;
  while (imageCount < kMaxImages) {
    if (ReadAt(offset, header, kImageHeaderSize) != kImageHeaderSize) {
      indexEnd = D88IndexEnd::kHeaderNotRead;
      break;
    }
    imageOffsets[imageCount++] = static_cast<int32_t>(offset);
    offset += GetLe32(header + kDiskSizeOffset);
    if (offset > kMaxFileOffset) {
      indexEnd = D88IndexEnd::kPastLargestOffset;
      break;
    }
  }
  indexedEnd = offset;
  return true;
}

int64_t D88Image::GetFileSize() {
  if (held.bytes != nullptr) return held.size;
  if (stream == nullptr || !SeekHostFile(stream, 0, SEEK_END)) {
    if (stream != nullptr) KeepFirstFailure(readError, errno);
    return -1;
  }
  const int64_t size = TellHostFile(stream);
  if (size < 0) KeepFirstFailure(readError, errno);
  return size;
}

bool D88Image::HoldsFile(const char* path) const {
  return stream != nullptr && IsSameHostFile(stream, path);
}

int32_t D88Image::FirstHeldOf(const char* const* paths, int32_t count) const {
  return stream != nullptr ? FirstSameHostFile(stream, paths, count) : -1;
}

void D88Image::ClearSelection() {
  imageOffset = -1;
  mediaType = -1;
  writeProtect = -1;
  diskSize = 0;
  diskName[0] = '\0';
}

bool D88Image::SelectImage(int32_t index) {
  if (!IsOpen()) {
    return false;
  }
  // What was read of the file holds for every image: only writes change it.
  ClearSelection();
  if (index < 0 || index >= imageCount) {
    return false;
  }
  // The file may have shrunk since it was indexed.
  uint8_t header[kImageHeaderSize];
  if (ReadAt(imageOffsets[index], header, kImageHeaderSize) != kImageHeaderSize) {
    return false;
  }

  imageOffset = imageOffsets[index];
  for (int32_t t = 0; t < kTrackCount; ++t) {
    trackOffsets[t] = GetLe32(header + kTrackTableOffset + kTrackEntrySize * t);
  }
  mediaType = header[kMediaTypeOffset];
  writeProtect = header[kWriteProtectOffset];
  diskSize = GetLe32(header + kDiskSizeOffset);

  const void* nameEnd = std::memchr(header + kDiskNameOffset, 0, kDiskNameMaxLength);
  size_t nameLength =
      nameEnd != nullptr
          ? static_cast<size_t>(static_cast<const uint8_t*>(nameEnd) - (header + kDiskNameOffset))
          : kDiskNameMaxLength;
  std::memset(diskName, 0, kDiskNameMaxLength);
  std::memcpy(diskName, header + kDiskNameOffset, nameLength);
  return true;
}

void D88Image::SetSectorRange(int32_t first, int32_t last) {
  firstSector = first;
  lastSector = last;
}
