// Gathering a file's facts. The index, the header fields, the track test,
// the marker read and the cuts' reads are the accessor calls of the run,
// with its sector range; only the file's size is asked in addition, to tell
// what lies after the last image. Reads stay those of the headers and of the
// few sectors the run looks at, never the whole file.
#include "list_facts.h"

#include <cerrno>

#include "file_names.h"
#include "globals.h"
#include "set_judgement.h"

namespace {

struct MediaName {
  int32_t mediaType;
  const char* name;
};
constexpr MediaName kMediaNames[] = {
    {0x00, "2D"}, {0x10, "2DD"}, {0x20, "2HD"}, {0x30, "1D"}, {0x40, "1DD"},
};

// The first image's header tells a file of some other kind from a set, as
// the run tells it.
bool HeaderCannotBeD88(const ImageFacts& image) {
  return CannotBeD88Header(image.mediaType, image.writeProtect, image.diskSize);
}

// The scratch bytes of the cuts' reads: as long as the longest cut.
uint8_t scratch[kLongestCut];

// False when the image's header cannot be read again (a read failed, or the
// file has shrunk since it was indexed): the image then has no facts.
bool GatherImage(int32_t index, ImageFacts& image) {
  image.offset = theImage.GetImageOffset(index);
  if (!theImage.SelectImage(index)) return false;
  for (int32_t i = 0; i < kDiskNameFieldSize; ++i) image.name[i] = theImage.GetDiskName()[i];
  image.mediaType = theImage.GetMediaType();
  image.writeProtect = theImage.GetWriteProtect();
  image.diskSize = theImage.GetDiskSize();
  for (int32_t t = 0; t < kTrackCount; ++t) {
    if (theImage.HasTrack(t)) {
      ++image.tracksPresent;
    } else if (theImage.GetTrackEntry(t) != 0) {
      ++image.tracksOutside;
    }
  }

  theImage.SetSectorRange(kSourceFirstSector, kSourceLastSector);
  uint8_t marker = 0;
  image.diskB = theImage.ReadSector(kMarkerTrackIndex, kMarkerC, kMarkerH, kMarkerR,
                                    kSourceSizeCode, &marker, 1) == 1 &&
                marker == kDiskBMarker;
  if (!image.diskB) return true;
  for (int32_t i = 0; i < kCutFileCount; ++i) {
    const CutPlace& cut = kCutPlaces[i];
    image.cutSucceeds[i] = theImage.ReadSectors(cut.trackIndex, cut.c, cut.h, cut.r,
                                                kSourceSizeCode, scratch, cut.length) == cut.length;
  }
  return true;
}

}  // namespace

const char* MediaTypeName(int32_t mediaType) {
  for (const MediaName& known : kMediaNames) {
    if (known.mediaType == mediaType) return known.name;
  }
  return nullptr;
}

void GatherFileFacts(const char* path, FileFacts& facts) {
  facts = FileFacts{};
  errno = 0;
  if (!theImage.Open(path, D88Access::kReadOnly)) {
    const int error = errno;
    theImage.Close();
    facts.whyNotOpened = WhyNotOpenedForReading(path, error, facts.openError);
    return;
  }
  facts.opened = true;
  // The list stops where a run stops: at a read that fails. No later header
  // can be read either where one cannot be read again, the offsets only
  // growing.
  const int32_t indexed = theImage.GetImageCount();
  while (facts.imageCount < indexed && theImage.ReadError() == 0 &&
         GatherImage(facts.imageCount, facts.images[facts.imageCount])) {
    ++facts.imageCount;
  }
  const bool listedAll = facts.imageCount == indexed;
  facts.size = theImage.GetFileSize();
  // A first header that could not be read says nothing of what the file is.
  facts.notD88 =
      facts.imageCount == 0 ? theImage.ReadError() == 0 : HeaderCannotBeD88(facts.images[0]);

  for (int32_t index = 0; index < facts.imageCount; ++index) {
    const ImageFacts& image = facts.images[index];
    const int64_t end = image.offset + int64_t{image.diskSize};
    if (facts.cutShortImage == 0 && facts.size >= 0 && end > facts.size) {
      facts.cutShortImage = index + 1;
      facts.bytesMissing = end - facts.size;
    }
    if (facts.tooSmallImage == 0 && image.diskSize < static_cast<uint32_t>(kImageHeaderSize)) {
      facts.tooSmallImage = index + 1;
    }
  }
  // What follows the last image indexed: nothing, a piece too short for a
  // header, or (after the 64th) a header that the run does not read.
  // After an image too small for its header the index stands inside the
  // images, not after them: nothing is said of what follows.
  const int64_t end = theImage.GetIndexedEnd();
  if (listedAll && facts.imageCount > 0 && facts.cutShortImage == 0 && facts.tooSmallImage == 0 &&
      facts.size > end) {
    const bool anotherHeader = facts.size - end >= kImageHeaderSize;
    if (theImage.GetIndexEnd() == D88IndexEnd::kImageLimit && anotherHeader) {
      facts.moreImagesThanRead = true;
    } else {
      facts.bytesLeftOver = facts.size - end;
    }
  }
  facts.readError = theImage.ReadError();
  if (facts.readError == kChainsNoDiskHolds) {
    facts.chainsNoDiskHolds = true;
    facts.readError = 0;
  }
  theImage.Close();
}
