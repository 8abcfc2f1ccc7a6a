// The blank image is laid out whole in one zero-filled area, which the boot
// disk fills in place: the file is never written piece by piece. The area is
// the run's own, its pages asked for at once, as every one of them is
// written.
#include "blank_image.h"

#include <cstdint>
#include <cstring>

#include "blank_layout.h"
#include "host_memory.h"

namespace {

// One 2D image of 80 tracks of sixteen 256-byte sectors, write-protected.
constexpr BlankGeometry kBlankDisk{"QDF4 omake game", 0x01, kMedia2D, kBlankTrackCount, 16, 1};
static_assert(BlankImageSize(kBlankDisk) == kBlankImageSize, "one 2D image of 80 tracks");
static_assert(kBlankDisk.sectorsPerTrack * SectorSize(kBlankDisk.sizeCode) == kBlankTrackBytes,
              "one track's data");

// Zero until a disk is laid out in it.
alignas(4096) uint8_t area[kBlankImageSize];
bool areaUsed = false;

}  // namespace

uint8_t* MakeBlankImage() {
  if (areaUsed) std::memset(area, 0, sizeof area);
  areaUsed = true;
  PrepareToFillWhole(area, sizeof area);
  LayOutBlankImage(kBlankDisk, area);
  return area;
}
