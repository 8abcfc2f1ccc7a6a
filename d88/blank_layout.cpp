// The blank image is laid out field by field, in the order of the reader's
// layout constants; the caller's area is already zero.
#include "blank_layout.h"

#include "little_endian.h"

void LayOutBlankImage(const BlankGeometry& geometry, uint8_t* area) {
  for (int32_t i = 0; i < kDiskNameMaxLength && geometry.diskName[i] != '\0'; ++i) {
    area[kDiskNameOffset + i] = static_cast<uint8_t>(geometry.diskName[i]);
  }
  area[kWriteProtectOffset] = geometry.writeProtect;
  area[kMediaTypeOffset] = geometry.mediaType;
  PutLe32(area + kDiskSizeOffset, static_cast<uint32_t>(BlankImageSize(geometry)));

  const int32_t sectorSize = SectorSize(geometry.sizeCode);
  int32_t position = kImageHeaderSize;
  for (int32_t t = 0; t < geometry.trackCount; ++t) {
    PutLe32(area + kTrackTableOffset + kTrackEntrySize * t, static_cast<uint32_t>(position));
    for (int32_t s = 0; s < geometry.sectorsPerTrack; ++s) {
      uint8_t* header = area + position;
      header[kSectorCOffset] = static_cast<uint8_t>(t >> 1);
      header[kSectorHOffset] = static_cast<uint8_t>(t & 1);
      header[kSectorROffset] = static_cast<uint8_t>(s + 1);
      header[kSectorNOffset] = static_cast<uint8_t>(geometry.sizeCode);
      PutLe16(header + kSectorCountOffset, static_cast<uint32_t>(geometry.sectorsPerTrack));
      PutLe16(header + kDataLengthOffset, static_cast<uint32_t>(sectorSize));
      position += kSectorHeaderSize + sectorSize;
    }
  }
}
