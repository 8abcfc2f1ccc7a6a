// The blank image is laid out whole in one zero-filled area and written with
// a single write: the file is never written piece by piece.
#include "blank_image.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "blank_layout.h"
#include "console.h"
#include "file_names.h"
#include "globals.h"
#include "hints.h"
#include "messages.h"

namespace {

// One 2D image of 80 tracks of sixteen 256-byte sectors, write-protected.
constexpr BlankGeometry kBlankDisk{"QDF4 omake game", 0x01, kMedia2D, kBlankTrackCount, 16, 1};
constexpr int32_t kBlankImageSize = BlankImageSize(kBlankDisk);
static_assert(kBlankImageSize == 348848, "one 2D image of 80 tracks");
static_assert(kBlankDisk.sectorsPerTrack * SectorSize(kBlankDisk.sizeCode) == kBlankTrackBytes,
              "one track's data");

}  // namespace

bool MakeBlankImage() {
  auto* area = static_cast<uint8_t*>(std::calloc(kBlankImageSize, 1));
  if (area == nullptr) {
    outFile.NoteFailure(ENOMEM);
    PrintMessage(stderr, kMsgWriteFailed);
    return false;
  }
  LayOutBlankImage(kBlankDisk, area);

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
