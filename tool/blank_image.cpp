// The blank image is laid out whole in one zero-filled area and written with
// a single write: the file is never written piece by piece.
#include "blank_image.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console.h"
#include "d88_layout.h"
#include "file_names.h"
#include "globals.h"
#include "hints.h"
#include "little_endian.h"
#include "messages.h"

namespace {

constexpr char kBlankDiskName[] = "QDF4 omake game";
constexpr uint8_t kWriteProtected = 0x01;
constexpr int32_t kBlankSectorsPerTrack = 16;
constexpr int32_t kBlankSizeCode = 1;
constexpr int32_t kBlankSectorSize = 256;
static_assert(kBlankSectorsPerTrack * kBlankSectorSize == kBlankTrackBytes, "one track's data");
constexpr int32_t kSectorRecordSize = kSectorHeaderSize + kBlankSectorSize;
constexpr int32_t kTrackRecordSize = kBlankSectorsPerTrack * kSectorRecordSize;
constexpr int32_t kBlankImageSize = kImageHeaderSize + kBlankTrackCount * kTrackRecordSize;
static_assert(kBlankImageSize == 348848, "one 2D image of 80 tracks");
static_assert(SectorSize(kBlankSizeCode) == kBlankSectorSize, "N agrees with the data length");

void LayOutBlankImage(uint8_t* area) {
  std::memcpy(area + kDiskNameOffset, kBlankDiskName, sizeof kBlankDiskName);
  area[kWriteProtectOffset] = kWriteProtected;
  area[kMediaTypeOffset] = kMedia2D;
  PutLe32(area + kDiskSizeOffset, kBlankImageSize);

  int32_t position = kImageHeaderSize;
  for (int32_t t = 0; t < kBlankTrackCount; ++t) {
    PutLe32(area + kTrackTableOffset + kTrackEntrySize * t, static_cast<uint32_t>(position));
    for (int32_t s = 0; s < kBlankSectorsPerTrack; ++s) {
      uint8_t* header = area + position;
      header[kSectorCOffset] = static_cast<uint8_t>(t >> 1);
      header[kSectorHOffset] = static_cast<uint8_t>(t & 1);
      header[kSectorROffset] = static_cast<uint8_t>(s + 1);
      header[kSectorNOffset] = kBlankSizeCode;
      PutLe16(header + kSectorCountOffset, kBlankSectorsPerTrack);
      PutLe16(header + kDataLengthOffset, kBlankSectorSize);
      position += kSectorRecordSize;
    }
  }
}

}  // namespace

bool MakeBlankImage() {
  auto* area = static_cast<uint8_t*>(std::calloc(kBlankImageSize, 1));
  if (area == nullptr) {
    outFile.NoteFailure(ENOMEM);
    PrintMessage(stderr, kMsgWriteFailed);
    return false;
  }
  LayOutBlankImage(area);

  // Read back and filled by the boot disk before it takes its name.
  if (!outFile.Create(kNewImageFile, true)) {
    ReportOutputFailed(kMsgCannotOpen, kNewImageFile, outFile.ErrorNumber());
    std::free(area);
    return false;
  }
  outFile.Write(area, kBlankImageSize);
  std::free(area);
  if (!outFile.Flush()) {
    ReportOutputFailed(kMsgWriteFailed, kNewImageFile, outFile.ErrorNumber());
    outFile.Discard();
    return false;
  }
  return true;
}
