// Whether a file can be a D88 set at all, judged by its first image header:
// the one judgement of "not a D88 file" for the run and the list alike.
#ifndef TOOL_SET_JUDGEMENT_H
#define TOOL_SET_JUDGEMENT_H

#include <cstdint>

#include "d88_layout.h"

// The media type bytes that D88 writers put in a header: 2D, 2DD, 2HD, 1D
// and 1DD.
inline constexpr int32_t kKnownMediaTypes[] = {0x00, 0x10, 0x20, 0x30, 0x40};

// The write-protect byte takes one of these two values.
inline constexpr int32_t kNotWriteProtected = 0x00;
inline constexpr int32_t kWriteProtected = 0x10;

constexpr bool IsKnownMediaType(int32_t mediaType) {
  for (int32_t known : kKnownMediaTypes) {
    if (known == mediaType) return true;
  }
  return false;
}

// A header that no D88 writer makes: an unknown media type, a write-protect
// byte of neither value, or a disk size smaller than the header itself.
constexpr bool CannotBeD88Header(int32_t mediaType, int32_t writeProtect, uint32_t diskSize) {
  return !IsKnownMediaType(mediaType) ||
         (writeProtect != kNotWriteProtected && writeProtect != kWriteProtected) ||
         diskSize < static_cast<uint32_t>(kImageHeaderSize);
}

#endif
