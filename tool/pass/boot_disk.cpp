// The new disk's sectors are 256 bytes, sixteen to a track, so a track holds
// 4,096 bytes. Each workBuf region starts at the linear disk position of its
// first target sector (track index * 4,096 + (R - 1) * 256), and a run passes
// the sectors in linear order: the byte at workBuf offset x lands at linear
// position x. Regions are not cleared before loading: a short boot loader
// share keeps what workBuf held there, as the loader's layout expects.
//
// The disk is filled in memory, through the accessor as a file would be, and
// reaches the file system whole, with one write under a temporary name and
// a rename. The loads say what they found only once the disk is written: a
// run whose disk cannot be made or written says that alone, as it did when
// the blank disk was written before the loads.
#include "boot_disk.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "blank_image.h"
#include "console.h"
#include "exit_status.h"
#include "file_names.h"
#include "globals.h"
#include "hints.h"
#include "host_file.h"
#include "host_replaced_file.h"
#include "loader_files.h"
#include "messages.h"

namespace {

constexpr int32_t kIplOffset = 0x0000;
constexpr int32_t kIpl2Offset = kIplOffset + kIplLength;
constexpr int32_t kGame1Offset = 0x1000;
constexpr int32_t kGame2Offset = 0x4000;
// Sector 1 from IPL.BIN, sectors 2 and 3 from IPL2.BIN.
constexpr int32_t kBootLoaderLength = kIplLength + kIpl2Length;

constexpr int32_t kNewFirstSector = 1;
constexpr int32_t kNewLastSector = 16;
constexpr int32_t kNewSizeCode = 1;

// A host file's load, kept until the disk is written: its length, and
// whether it failed (a "not found" line).
struct Load {
  int32_t length = 0;
  bool failed = false;
  int error = 0;
};

Load LoadRegion(const char* fileName, int32_t offset, LoadLinks links) {
  Load load;
  const int32_t stored =
      LoadFile(fileName, workBuf + offset, kWorkBufSize - offset, links, load.error);
  load.failed = stored < 0;
  load.length = load.failed ? 0 : stored;
  return load;
}

// This run's cut, as the file of its name got it.
int32_t TakeCut(const uint8_t* bytes, int32_t length, int32_t offset) {
  std::memcpy(workBuf + offset, bytes, static_cast<size_t>(length));
  return length;
}

// The sector data from trackIndex to the end of the new disk: a longer
// program is cut where the tracks end.
int32_t DiskRoomFrom(int32_t trackIndex) {
  return (kBlankTrackCount - trackIndex) * kBlankTrackBytes;
}

// What a short loader file leaves in its sectors: workBuf from begin to end,
// which earlier steps of the run may have used.
bool RestIsZero(int32_t begin, int32_t end) {
  for (int32_t at = begin; at < end; ++at) {
    if (workBuf[at] != 0) return false;
  }
  return true;
}

// The four loads as the boot disk takes them, in load order.
struct Loads {
  Load ipl, ipl2, game1, game2;
};

// The loads as the outcome tells them: where each program's bytes came from
// (a Disk B's cut, none where its cut failed, else the file of its name),
// and what each found.
void RecordLoads(const Loads& loads, const ProgramCuts& cuts) {
  const Load* const each[kLoadCount] = {&loads.ipl, &loads.ipl2, &loads.game1, &loads.game2};
  const bool cutTaken[kLoadCount] = {false, false, cuts.game1Written, cuts.game2Written};
  const int32_t cutOutput[kLoadCount] = {0, 0, 0, 2};
  for (int32_t i = 0; i < kLoadCount; ++i) {
    LoadOutcome& load = theOutcome.loads[i];
    load.from = LoadSource::kFile;
    if (i >= 2 && cuts.diskBFound) {
      load.from = cutTaken[i] ? LoadSource::kCut : LoadSource::kNone;
      load.image = cutTaken[i] ? theOutcome.outputs[cutOutput[i]].image : 0;
    }
    load.found = load.from != LoadSource::kNone && !each[i]->failed;
    load.length = each[i]->length;
    load.error = each[i]->error;
  }
  theOutcome.loads[0].restIsZero =
      RestIsZero(kIplOffset + loads.ipl.length, kIplOffset + kIplLength);
  theOutcome.loads[1].restIsZero =
      RestIsZero(kIpl2Offset + loads.ipl2.length, kIpl2Offset + kIpl2Length);
}

// What the loads found: a "not found" line for each file that failed, in
// load order, then what the loader files leave in their sectors.
void SayLoads() {
  for (int32_t i = 0; i < kLoadCount; ++i) {
    const LoadOutcome& load = theOutcome.loads[i];
    if (load.from != LoadSource::kNone && !load.found) {
      PrintMessage(stderr, kMsgFileNotFound, kLoadFiles[i]);
    }
  }
  HintLoaderFile(theOutcome, 0);
  HintLoaderFile(theOutcome, 1);
}

// True when a file stands at the new disk's name that holds other bytes
// than these of a disk; false where none can be read there.
bool EarlierDiskDiffers(const uint8_t* disk) {
  int error = 0;
  int64_t length = -1;
  FILE* earlier = OpenHostFileToLoad(kNewImageFile, LoadLinks::kNever, error, &length);
  if (earlier == nullptr) return false;
  bool same = length == kBlankImageSize;
  static uint8_t block[32768];
  for (int32_t at = 0; same && at < kBlankImageSize; at += sizeof block) {
    const size_t count = std::min(sizeof block, static_cast<size_t>(kBlankImageSize - at));
    same =
        std::fread(block, 1, count, earlier) == count && std::memcmp(block, disk + at, count) == 0;
  }
  std::fclose(earlier);
  return !same;
}

// The new disk's output failed: its reason, and the earlier disk stays, but
// where a write in place failed, which leaves it empty.
void RecordDiskNotWritten(int reason, bool emptied = false) {
  OutputOutcome& output = theOutcome.outputs[kOutputFileCount - 1];
  output.error = reason;
  output.earlierKept = !emptied;
  theOutcome.failure = RunFailure::kDiskNotWritten;
}

// The three runs of sectors written into the disk, held in memory and
// opened as a file for update would be. Each run must write all it was
// given, up to where the tracks end. Null when all did; else the message of
// the failure (no memory for the search), with its reason.
const Message* FillDisk(uint8_t* disk, int32_t game1Length, int32_t game2Length, int& reason) {
  if (!theImage.OpenInMemory(disk, kBlankImageSize) || theImage.ReadError() != 0 ||
      !theImage.SelectImage(0)) {
    reason = theImage.ReadError();
    theImage.Close();
    return &kMsgCannotOpen;
  }
  theImage.SetSectorRange(kNewFirstSector, kNewLastSector);
  errno = 0;
  bool filled = theImage.WriteSectors(0, 0, 0, 1, kNewSizeCode, workBuf + kIplOffset,
                                      kBootLoaderLength) == kBootLoaderLength &&
                theImage.WriteSectors(1, 0, 1, 1, kNewSizeCode, workBuf + kGame1Offset,
                                      game1Length) == std::min(game1Length, DiskRoomFrom(1)) &&
                theImage.WriteSectors(4, 2, 0, 1, kNewSizeCode, workBuf + kGame2Offset,
                                      game2Length) == std::min(game2Length, DiskRoomFrom(4));
  int fillReason = theImage.ReadError() != 0 ? theImage.ReadError() : errno;
  bool closed = theImage.Close();
  int closeReason = errno;
  if (filled && closed) return nullptr;
  reason = !filled ? fillReason : closeReason;
  return &kMsgWriteFailed;
}

}  // namespace

int32_t LoadFile(const char* fileName, uint8_t* destination, int32_t room, LoadLinks links,
                 int& error) {
  error = 0;
  int64_t fileLength = 0;
  FILE* stream = OpenHostFileToLoad(fileName, links, error, &fileLength);
  if (stream == nullptr) {
    // The hints look again at what stands there; only the host's refusals
    // are told from here.
    if (error != ELOOP && error != kLinkNotFollowed && error != kNotTheirsToRead) error = 0;
    return -1;
  }
  // Read straight into destination, as far as the length that the open
  // found: nothing to seek, no buffer to size.
  std::setvbuf(stream, nullptr, _IONBF, 0);
  errno = 0;
  int32_t length = static_cast<int32_t>(std::min<int64_t>(fileLength, room));
  size_t got = 0;
  if (length > 0) got = std::fread(destination, 1, static_cast<size_t>(length), stream);
  // A read that fails is no end of the file: what it stored is no program.
  bool failed = std::ferror(stream) != 0;
  if (failed) error = errno != 0 ? errno : EIO;
  std::fclose(stream);
  if (failed) return -1;
  error = 0;
  return static_cast<int32_t>(got);
}

int WriteBootDisk(const ProgramCuts& cuts, uint8_t* disk) {
  // Every load runs before any length is looked at, so that each missing file
  // gets its own message. A program whose cut failed in this run has said
  // why already and counts as missing without a word. Once a Disk B was
  // found, the programs come from this run's cuts, not from the files read
  // back; else from files an earlier run left, never through a link.
  Loads loads;
  loads.ipl = LoadRegion(kIplFile, kIplOffset, LoadLinks::kTrusted);
  loads.ipl2 = LoadRegion(kIpl2File, kIpl2Offset, LoadLinks::kTrusted);
  bool takeGame1 = !cuts.diskBFound || cuts.game1Written;
  bool takeGame2 = !cuts.diskBFound || cuts.game2Written;
  if (cuts.diskBFound) {
    if (takeGame1) loads.game1.length = TakeCut(cuts.game1, kGame1Length, kGame1Offset);
    if (takeGame2) loads.game2.length = TakeCut(cuts.game2, kGame2Length, kGame2Offset);
  } else {
    loads.game1 = LoadRegion(kGame1File, kGame1Offset, LoadLinks::kNever);
    loads.game2 = LoadRegion(kGame2File, kGame2Offset, LoadLinks::kNever);
  }
  // With a file missing the blank disk still takes the name, as the status
  // says.
  const bool complete = loads.ipl.length != 0 && loads.ipl2.length != 0 &&
                        loads.game1.length != 0 && loads.game2.length != 0;
  RecordLoads(loads, cuts);
  int fillReason = 0;
  const Message* fillFailure =
      complete ? FillDisk(disk, loads.game1.length, loads.game2.length, fillReason) : nullptr;
  if (fillFailure != nullptr) {
    RecordDiskNotWritten(fillReason != 0 ? fillReason : EIO);
    SayLoads();
    ReportOutputFailed(*fillFailure, kNewImageFile, fillReason != 0 ? fillReason : EIO);
    return kStatusImageNotWritten;
  }
  theOutcome.disk.filled = complete;

  // Made, written and put under its name with interrupts held, as the four
  // programs are: until the rename the earlier disk keeps its name.
  int status = kStatusImageNotWritten;
  OutputOutcome& output = theOutcome.outputs[kOutputFileCount - 1];
  // A blank disk is held against the earlier file before a byte is written,
  // while it still stands whole: a write in place empties it first.
  const bool overOther = !complete && EarlierDiskDiffers(disk);
  PlacedTogether together;
  ReplaceOutcome outcome = outFile.Write(kNewImageFile, disk, kBlankImageSize);
  output.inPlace = outcome.inPlace;
  if (outcome.replaced == Replaced::kWritten) {
    // Said before the run tells whether the disk took its name.
    SayLoads();
    outcome = outFile.Place();
  }
  if (outcome.replaced == Replaced::kPlaced) {
    status = complete ? kStatusOk : kStatusHostFileMissing;
    output.placed = true;
    theOutcome.disk.written = true;
    theOutcome.disk.replacedEarlier = outcome.earlierStood;
    theOutcome.disk.blankOverOther = overOther && outcome.earlierStood;
    if (!complete) theOutcome.failure = RunFailure::kDiskLeftBlank;
  } else {
    RecordDiskNotWritten(outcome.reason, outcome.replaced == Replaced::kFailed && outcome.inPlace);
    const bool made = outcome.replaced != Replaced::kKeptEarlier;
    ReportOutputFailed(made ? kMsgWriteFailed : kMsgCannotOpen, kNewImageFile, outcome.reason);
  }
  together.End();
  if (status == kStatusHostFileMissing) {
    HintDiskLeftBlank(theOutcome);
  } else if (status == kStatusOk) {
    PrintMessage(stdout, kMsgImageWritten);
    HintDiskWritten(theOutcome);
    HintMadeWithShortLoader(theOutcome);
  }
  return status;
}
