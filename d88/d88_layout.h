// The D88 container layout. A D88 file is images back to back with nothing
// before, between or after them; each image is a 688-byte header (name, flags,
// disk size, track table) followed by tracks, each track a chain of sector
// records (16-byte sector header, then the data bytes). Offsets in the track
// table count from the image's first byte.
#ifndef D88_D88_LAYOUT_H
#define D88_D88_LAYOUT_H

#include <cstdint>

// Image header.
constexpr int32_t kImageHeaderSize = 0x2B0;
constexpr int32_t kDiskNameOffset = 0x00;
constexpr int32_t kDiskNameFieldSize = 17;
constexpr int32_t kDiskNameMaxLength = 16;  // byte 0x10 is never read
constexpr int32_t kWriteProtectOffset = 0x1A;
constexpr int32_t kMediaTypeOffset = 0x1B;
constexpr int32_t kDiskSizeOffset = 0x1C;
constexpr int32_t kTrackTableOffset = 0x20;
constexpr int32_t kTrackCount = 164;
constexpr int32_t kTrackEntrySize = 4;
static_assert(kTrackTableOffset + kTrackCount * kTrackEntrySize == kImageHeaderSize,
              "the track table closes the image header");

constexpr uint8_t kMedia2D = 0x00;

// One file indexes at most this many images.
constexpr int32_t kMaxImages = 64;

// Sector header.
constexpr int32_t kSectorHeaderSize = 16;
constexpr int32_t kSectorCOffset = 0;
constexpr int32_t kSectorHOffset = 1;
constexpr int32_t kSectorROffset = 2;
constexpr int32_t kSectorNOffset = 3;
constexpr int32_t kSectorCountOffset = 4;
constexpr int32_t kDataLengthOffset = 14;

// The largest size code for which 128 << N still fits a signed 32-bit count.
constexpr int32_t kMaxSizeCode = 23;

constexpr int32_t SectorSize(int32_t sizeCode) { return 128 << sizeCode; }

// Files of 2 GiB or more are outside the design: no position beyond this is
// ever sought.
constexpr int64_t kMaxFileOffset = 0x7FFFFFFF;

#endif
