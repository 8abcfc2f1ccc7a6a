// The run on a set: open the source D88 file, make sure it is none of the
// outputs, pass over its images, put the cut files under their names, lay
// out the blank image, fill it and write it. A failure ends the run at once
// with its status; nothing written before is undone. A read error of the set
// ends it before any cut file takes its name.
#include "set_run.h"

#include <cerrno>
#include <cstdlib>

#include "blank_image.h"
#include "boot_disk.h"
#include "console.h"
#include "disk_b.h"
#include "exit_status.h"
#include "file_names.h"
#include "globals.h"
#include "hints.h"
#include "messages.h"
#include "record_index.h"

namespace {

// How often the run searches one track of an image, and so does the list,
// which makes the same reads: the marker's track once, and a track of a cut
// once for each of its sectors that the cut reads, R up to the last sector
// and then the next track, as ReadSectors steps; GAME1 and GAME1.BIN (GAME2
// and GAME2.BIN) read the same ones. The record index's bound on the headers
// read leaves every set that a machine made alone only for a caller that
// searches no track more than kMostSearchesOfATrack times.
constexpr int MostSearchesOfATrack() {
  int searches[kTrackCount] = {};
  searches[kMarkerTrackIndex] += 1;
  for (const CutPlace& cut : kCutPlaces) {
    int32_t trackIndex = cut.trackIndex, r = cut.r;
    for (int32_t read = 0; read < cut.length; read += SectorSize(kSourceSizeCode)) {
      if (trackIndex < kTrackCount) searches[trackIndex] += 1;
      trackIndex += r == kSourceLastSector ? 1 : 0;
      r = r == kSourceLastSector ? kSourceFirstSector : r + 1;
    }
  }
  int most = 0;
  for (int count : searches) most = count > most ? count : most;
  return most;
}
static_assert(MostSearchesOfATrack() <= RecordIndex::kMostSearchesOfATrack,
              "the run searches a track more often than the record index allows");

// A read of the set that failed is no end of the set: nothing of this run
// takes a name, and the disk is not made from what an earlier run left.
int SetUnreadable(const char* sourcePath, const ProgramCuts& cuts) {
  int error = theImage.ReadError();
  DropCutFiles();
  PrintMessage(stderr, kMsgCannotOpen);
  HintSetUnreadable(sourcePath, error, cuts);
  return kStatusNoSource;
}

}  // namespace

int RunOnSet(const char* sourcePath) {
  // Read-only: the tool never writes the set, and a write-protected set,
  // one of another user's, or one on read-only media serves as well.
  if (!theImage.Open(sourcePath, D88Access::kReadOnly)) {
    int error = errno;
    PrintMessage(stderr, kMsgCannotOpen);
    HintSetNotOpened(sourcePath, error);
    return kStatusNoSource;
  }
  if (theImage.ReadError() != 0) return SetUnreadable(sourcePath, ProgramCuts{});
  // Writing an output over the set would destroy it in the middle of the pass.
  const int32_t sameAsSet = theImage.FirstHeldOf(kOutputFiles, kOutputFileCount);
  if (sameAsSet >= 0) {
    PrintMessage(stderr, kMsgSameFile, sourcePath, kOutputFiles[sameAsSet]);
    PrintHint(kHintRenameSet);
    return kStatusNoSource;
  }

  ProgramCuts cuts;
  const int32_t imageCount = theImage.GetImageCount();
  cuts.imagesRead = imageCount;
  for (int32_t index = 0; index < imageCount; ++index) {
    theImage.SelectImage(index);
    ProcessImage(index, cuts);
    if (theImage.ReadError() != 0) return SetUnreadable(sourcePath, cuts);
  }
  PlaceCutFiles(cuts);
  uint8_t* disk = MakeBlankImage();
  if (disk == nullptr) {
    return kStatusImageNotWritten;
  }
  const int status = WriteBootDisk(cuts, disk);
  std::free(disk);
  return status;
}
