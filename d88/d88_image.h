// D88Image: one open D88 file, the index of the images in it, and the header
// data of one selected image, against which sectors are found, read and
// overwritten by track index and sector ID. It owns its stream and prints
// nothing: every outcome is a result, and a seek or read of the file that
// fails is one too (ReadError). What its searches read of the file is kept in
// the record index (record_index.h), made on the first sector operation. The
// file can also be bytes that the caller holds in memory (OpenInMemory),
// searched, read and written as the same bytes in a file would be.
#ifndef D88_D88_IMAGE_H
#define D88_D88_IMAGE_H

#include <cstdint>
#include <cstdio>

#include "d88_layout.h"
#include "file_read.h"

class FileBlocks;
class RecordIndex;

// How Open holds the file: a source is only read, the new image is updated.
enum class D88Access { kReadOnly, kUpdate };

// A search of a track whose first record stands at start for the record of
// id (sector_record.h), in the form of RecordIndex::Find: a walk that the
// tests and the fuzzing put in the index's place to compare the two.
using D88Search = int32_t (*)(FILE* stream, int64_t start, uint32_t id, int64_t& headerPosition,
                              int& failure);

// Why the index of a file's images ended: at a header that could not be read
// whole (the file ends there, or a read failed: see ReadError), at the most
// images a file indexes, or at a disk size that leads past the largest
// offset of the layout.
enum class D88IndexEnd { kHeaderNotRead, kImageLimit, kPastLargestOffset };

// The failure that ReadError gives, beside the system's errno values (it is
// none of them), when the searches stop because the set's sector records form
// chains that no disk holds (record_index.h says when).
constexpr int kChainsNoDiskHolds = -1101;

class D88Image {
 public:
  D88Image();
  ~D88Image();
  D88Image(const D88Image&) = delete;
  D88Image& operator=(const D88Image&) = delete;

  // Closes any file still held, opens the file (read-only unless the caller
  // asks to update it) and indexes its images; false when it cannot be
  // opened, is a directory, or cannot be sought in (a pipe, a socket, a
  // terminal). A file whose index stops at a read error opens all the same,
  // with the images before it: see ReadError.
  bool Open(const char* path, D88Access access = D88Access::kReadOnly);
  // Closes the file; false when a sector write or the close failed, that is
  // when sector data written since the open may not have reached the file.
  bool Close();
  // Takes a stream open for reading and writing that the caller has just
  // created (so that no other file can have come to stand at its name) and
  // indexes it as Open does for update. The object owns it from then on and
  // closes it, also when the result is false.
  bool Adopt(FILE* openStream);
  // Closes any file still held and indexes the size bytes at bytes, which
  // stay the caller's and must outlast the object's use of them, as a file
  // of those bytes opened for update: the same reads, the same bounds, and
  // the same writes in place, with the record index forgotten where a file's
  // would be. Nothing can fail to be read. The bytes cannot grow: a write
  // that would lengthen the file writes what fits before their end and
  // fails there (ENOSPC), as on a full disk.
  bool OpenInMemory(uint8_t* bytes, int32_t size);
  // The system's errno value (EIO where it gave none) of the first seek or
  // read of the file that failed since the last Open with a path or Adopt;
  // 0 when none has. A read error is not the end of the file, yet every
  // result stays what the short read gives (fewer images, a selection or a
  // sector not found, fewer bytes), as for a file cut there: only this tells
  // the two apart, and the caller decides what a failure means, so that a
  // disk that cannot be read does not pass for a set without that disk. Ask
  // it after Open and after the reads; Close keeps it. The
  // seek before a sector write counts too, and so does kChainsNoDiskHolds.
  int ReadError() const { return readError; }
  // True when path names the very file that is open, however it is spelled
  // or reached (see IsSameHostFile); never for bytes in memory.
  bool HoldsFile(const char* path) const;
  // The first of the count paths for which HoldsFile is true, looking at the
  // open file once; -1 when there is none.
  int32_t FirstHeldOf(const char* const* paths, int32_t count) const;
  int32_t GetImageCount() const { return imageCount; }
  bool SelectImage(int32_t index);
  void SetSectorRange(int32_t first, int32_t last);
  int32_t GetMediaType() const { return mediaType; }
  const char* GetDiskName() const { return diskName; }

  // What the index found, for a look at the file without a run: where each
  // image begins, why the index ended, and where the header after the last
  // image indexed would begin (the end of that image by its disk size).
  int32_t GetImageOffset(int32_t index) const {
    return index >= 0 && index < imageCount ? imageOffsets[index] : -1;
  }
  D88IndexEnd GetIndexEnd() const { return indexEnd; }
  int64_t GetIndexedEnd() const { return indexedEnd; }
  // The length of the open file, or -1 when it cannot be told (kept in
  // ReadError). One seek to the end: the index never needs it.
  int64_t GetFileSize();
  // The selected image's header fields that the sector search does not use
  // beyond the disk size: the write-protect byte and the disk size as stored.
  int32_t GetWriteProtect() const { return writeProtect; }
  uint32_t GetDiskSize() const { return diskSize; }
  // The table entry of a track of the selected image, as stored, and whether
  // a sector search would take the track (the same test as every search).
  uint32_t GetTrackEntry(int32_t trackIndex) const {
    return trackIndex >= 0 && trackIndex < kTrackCount ? trackOffsets[trackIndex] : 0;
  }
  bool HasTrack(int32_t trackIndex) const {
    int64_t position = 0;
    return TrackStart(trackIndex, position);
  }

  // Single sectors of the selected image. Results are byte counts; 0 means
  // the track was refused or the sector not found, and for a write also that
  // the file was opened read-only.
  int32_t ReadSector(int32_t trackIndex, int32_t c, int32_t h, int32_t r, int32_t n,
                     uint8_t* buffer, int32_t maxLength);
  int32_t WriteSector(int32_t trackIndex, int32_t c, int32_t h, int32_t r, int32_t n,
                      const uint8_t* buffer, int32_t maxLength);
  // Stores C, H, R, N of each record of the track, 4 bytes each, in file order.
  int32_t GetSectorIds(int32_t trackIndex, uint8_t* buffer, int32_t length);

  // Runs of consecutive sectors: R up to lastSector, then the other side, then
  // the next cylinder.
  int32_t ReadSectors(int32_t trackIndex, int32_t c, int32_t h, int32_t r, int32_t n,
                      uint8_t* buffer, int32_t length);
  int32_t WriteSectors(int32_t trackIndex, int32_t c, int32_t h, int32_t r, int32_t n,
                       const uint8_t* buffer, int32_t length);

  // Every search walks through search instead of the record index, and every
  // read goes to the stream, which keeps its buffer when this is called
  // before Open: the comparison of the tests and the fuzzing. Bytes in
  // memory have no stream to walk: they are searched through the index all
  // the same.
  void SearchWith(D88Search search);

 private:
  struct SectorId {
    int32_t trackIndex, c, h, r, n;
  };

  void CloseStream();
  bool IsOpen() const { return stream != nullptr || held.bytes != nullptr; }
  bool WalksPlainly() const { return plainSearch != nullptr && held.bytes == nullptr; }
  // From the held bytes or the stream.
  int32_t ReadAt(int64_t position, uint8_t* bytes, int32_t count);
  int32_t ReadBytes(FileBlocks* blocks, int64_t position, uint8_t* bytes, int32_t count);
  int32_t WriteAt(int64_t position, const uint8_t* bytes, int32_t count);
  bool IndexImages();
  void ClearSelection();
  void ForgetRecords();
  FileBlocks* Blocks();
  bool TrackStart(int32_t trackIndex, int64_t& position) const;
  int32_t FindSector(const SectorId& id, int64_t& dataPosition);
  void StepToNextSector(SectorId& id) const;
  // A run read into readInto, or written from writeFrom (the other null).
  int32_t TransferSectors(const SectorId& first, uint8_t* readInto, const uint8_t* writeFrom,
                          int32_t length);

  FILE* stream;
  HeldBytes held;
  // A write to the held bytes fell short of their end.
  bool heldWriteFailed;
  int32_t imageCount;
  int32_t firstSector;
  int32_t lastSector;
  int32_t imageOffsets[kMaxImages];
  // Header fields are unsigned 32-bit values; kept unsigned so that no entry
  // or size of 2 GiB or more turns negative in a comparison.
  uint32_t diskSize;
  int32_t imageOffset;
  uint32_t trackOffsets[kTrackCount];
  int32_t mediaType;
  int32_t writeProtect;
  D88IndexEnd indexEnd;
  int64_t indexedEnd;
  char diskName[kDiskNameFieldSize];
  bool writable;
  D88Search plainSearch;
  int readError;
  RecordIndex* recordIndex;
};

#endif
