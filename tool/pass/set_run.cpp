// The run on a set: open the source D88 file, make sure it is none of the
// outputs, pass over its images, put the cut files under their names, lay
// out the blank image, fill it and write it. A failure ends the run at once
// with its status; nothing written before is undone. A read error of the set
// ends it before any cut file takes its name.
#include "set_run.h"

#include <cerrno>

#include "blank_image.h"
#include "boot_disk.h"
#include "console.h"
#include "disk_b.h"
#include "exit_status.h"
#include "file_names.h"
#include "globals.h"
#include "hints.h"
#include "host_name_lookup.h"
#include "messages.h"
#include "record_index.h"
#include "set_judgement.h"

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
int SetUnreadable() {
  theOutcome.set.readError = theImage.ReadError();
  theOutcome.failure = RunFailure::kSetUnreadable;
  DropCutFiles();
  for (int32_t i = 0; i < kCutFileCount; ++i) {
    theOutcome.outputs[i].earlierKept = theOutcome.outputs[i].meant;
  }
  PrintMessage(stderr, kMsgCannotOpen);
  HintSetUnreadable(theOutcome);
  return kStatusNoSource;
}

// Whether the set can be a D88 file, as the list judges it: by the first
// header, selected; a file with no whole header is none.
void JudgeSet(bool firstHeaderSelected) {
  SetOutcome& set = theOutcome.set;
  set.d88Judged = true;
  set.d88 =
      firstHeaderSelected && !CannotBeD88Header(theImage.GetMediaType(), theImage.GetWriteProtect(),
                                                theImage.GetDiskSize());
}

int RunSteps(const char* sourcePath) {
  SetOutcome& set = theOutcome.set;
  // Read-only: the tool never writes the set, and a write-protected set,
  // one of another user's, or one on read-only media serves as well.
  if (!theImage.Open(sourcePath, D88Access::kReadOnly)) {
    int error = errno;
    set.whyNotOpened = WhyNotOpenedForReading(sourcePath, error, set.openError);
    theOutcome.failure = RunFailure::kSetNotOpened;
    PrintMessage(stderr, kMsgCannotOpen);
    HintSetNotOpened(theOutcome);
    return kStatusNoSource;
  }
  set.opened = true;
  if (theImage.ReadError() != 0) return SetUnreadable();
  // Writing an output over the set would destroy it in the middle of the pass.
  const int32_t sameAsSet = theImage.FirstHeldOf(kOutputFiles, kOutputFileCount);
  if (sameAsSet >= 0) {
    set.sameAsOutput = sameAsSet;
    theOutcome.failure = RunFailure::kSetIsAnOutput;
    PrintMessage(stderr, kMsgSameFile, sourcePath, kOutputFiles[sameAsSet]);
    PrintHint(kHintRenameSet);
    return kStatusNoSource;
  }

  ProgramCuts cuts;
  const int32_t imageCount = theImage.GetImageCount();
  if (imageCount == 0) JudgeSet(false);
  for (int32_t index = 0; index < imageCount; ++index) {
    const bool selected = theImage.SelectImage(index);
    // A first header that could not be read says nothing of what the set is.
    if (index == 0 && (selected || theImage.ReadError() == 0)) JudgeSet(selected);
    set.imagesRead = index + 1;
    ProcessImage(index, cuts);
    if (theImage.ReadError() != 0) return SetUnreadable();
  }
  PlaceCutFiles(cuts);
  theOutcome.outputs[kOutputFileCount - 1].meant = true;
  uint8_t* disk = MakeBlankImage();
  theOutcome.disk.made = true;
  return WriteBootDisk(cuts, disk);
}

}  // namespace

int RunOnSet(const char* sourcePath) {
  theOutcome = RunOutcome{};
  theOutcome.set.path = sourcePath;
  theOutcome.status = RunSteps(sourcePath);
  return theOutcome.status;
}
