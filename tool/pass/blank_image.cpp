// The blank image is laid out whole in one zero-filled area, which the boot
// disk fills in place: the file is never written piece by piece.
#include "blank_image.h"

#include <cstdint>
#include <cstdlib>

#include "blank_layout.h"
#include "console.h"
#include "messages.h"

namespace {

// One 2D image of 80 tracks of sixteen 256-byte sectors, write-protected.
constexpr BlankGeometry kBlankDisk{"QDF4 omake game", 0x01, kMedia2D, kBlankTrackCount, 16, 1};
static_assert(BlankImageSize(kBlankDisk) == kBlankImageSize, "one 2D image of 80 tracks");
static_assert(kBlankDisk.sectorsPerTrack * SectorSize(kBlankDisk.sizeCode) == kBlankTrackBytes,
              "one track's data");

}  // namespace

uint8_t* MakeBlankImage() {
  auto* area = static_cast<uint8_t*>(std::calloc(kBlankImageSize, 1));
  if (area == nullptr) {
    PrintMessage(stderr, kMsgWriteFailed);
    return nullptr;
  }
  LayOutBlankImage(kBlankDisk, area);
  return area;
}
