// Disk B is a 2D disk of 80 tracks (track index C * 2 + H) of five 1,024-byte
// sectors, R 1 to 5. Its last sector carries the marker byte 1; its two
// programs lie at fixed sectors, so no directory of the disk is needed.
#include "disk_b.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "console.h"
#include "file_names.h"
#include "globals.h"
#include "hints.h"
#include "host_replaced_file.h"
#include "messages.h"

namespace {

// BSAVE headers: load address, then end address (load address plus length).
constexpr uint8_t kGame1Header[4] = {0x00, 0xB0, 0x00, 0xDA};
constexpr uint8_t kGame2Header[4] = {0x00, 0xA0, 0x00, 0xC8};

// A cut: where it lies, and what its file and the boot disk get of it.
struct Cut {
  const CutPlace& place;
  bool withHeader;
  const uint8_t* header;
  // Where the outcome and the bytes are kept for the boot disk; the .BIN
  // files have none.
  bool ProgramCuts::*outcome;
  const uint8_t* ProgramCuts::*bytes;
};

constexpr Cut kCuts[kCutFileCount] = {
    {kCutPlaces[0], false, kGame1Header, &ProgramCuts::game1Written, &ProgramCuts::game1},
    {kCutPlaces[1], true, kGame1Header, nullptr, nullptr},
    {kCutPlaces[2], false, kGame2Header, &ProgramCuts::game2Written, &ProgramCuts::game2},
    {kCutPlaces[3], true, kGame2Header, nullptr, nullptr},
};

// Whatever the process still holds when it ends is removed.
StagedCut stagedCuts[kCutFileCount];

// A count of the outcome, which stops at its top: the fuzz targets make
// pass after pass in one process without a new outcome.
void CountOne(int32_t& count) {
  if (count < INT32_MAX) ++count;
}

void RecordDiskB(int32_t imageIndex) {
  if (theOutcome.diskBCount < kMostDiskBKept) {
    theOutcome.diskBImages[theOutcome.diskBCount] = imageIndex + 1;
  }
  CountOne(theOutcome.diskBCount);
  for (int32_t i = 0; i < kCutFileCount; ++i) theOutcome.outputs[i].meant = true;
}

// A cut as it went: its sectors read whole, and its file can be made (the
// reason where not); a staged cut's file is to hold this image's bytes.
void RecordCut(int32_t imageIndex, int32_t cutFile, bool read, bool staged, int reason) {
  if (theOutcome.cutCount < kMostCutsKept) {
    CutOutcome& cut = theOutcome.cuts[theOutcome.cutCount];
    cut.image = imageIndex + 1;
    cut.cutFile = cutFile;
    cut.read = read;
    cut.fileCanBeMade = staged;
  }
  CountOne(theOutcome.cutCount);
  OutputOutcome& output = theOutcome.outputs[cutFile];
  if (staged) {
    output.image = imageIndex + 1;
    output.error = 0;
  } else if (read) {
    output.error = reason;
  }
}

}  // namespace

void ProcessImage(int32_t imageIndex, ProgramCuts& cuts) {
  theImage.SetSectorRange(kSourceFirstSector, kSourceLastSector);
  // The read's result, not just workBuf[0], decides: workBuf may still hold a
  // 1 from an earlier image's program.
  bool isDiskB = theImage.ReadSector(kMarkerTrackIndex, kMarkerC, kMarkerH, kMarkerR,
                                     kSourceSizeCode, workBuf, 1) == 1 &&
                 workBuf[0] == kDiskBMarker;
  if (!isDiskB) {
    return;
  }
  PrintMessage(stdout, kMsgDiskBFound, imageIndex + 1);
  cuts.diskBFound = true;
  RecordDiskB(imageIndex);
  for (int i = 0; i < kCutFileCount; ++i) {
    const Cut& cut = kCuts[i];
    bool read = false;
    bool written = CutFile(cut.place.fileName, cut.place.trackIndex, cut.place.c, cut.place.h,
                           cut.place.r, kSourceSizeCode, cut.place.length, cut.place.loadAdr,
                           cut.place.execAdr, cut.withHeader, cut.header, stagedCuts[i], read);
    if (theImage.ReadError() != 0) return;
    RecordCut(imageIndex, i, read, written, stagedCuts[i].reason);
    if (cut.outcome == nullptr) continue;
    cuts.*cut.outcome = written;
    // A raw cut's file is the program itself, header-less.
    if (written) cuts.*cut.bytes = stagedCuts[i].bytes;
  }
}

void PlaceCutFiles(ProgramCuts& cuts) {
  // Written one right after the other; an interrupt waits for all four.
  PlacedTogether together;
  for (int i = 0; i < kCutFileCount; ++i) {
    StagedCut& staged = stagedCuts[i];
    const Cut& cut = kCuts[i];
    OutputOutcome& outcome = theOutcome.outputs[i];
    if (!staged.staged) {
      outcome.earlierKept = outcome.meant;
      continue;
    }
    staged.staged = false;
    const ReplaceOutcome replaced =
        PlaceFile(cut.place.fileName, staged.bytes, static_cast<size_t>(staged.length));
    const bool placed = replaced.replaced == Replaced::kPlaced;
    outcome.inPlace = replaced.inPlace;
    if (!placed) {
      outcome.error = replaced.reason;
      const bool made = replaced.replaced != Replaced::kKeptEarlier;
      ReportOutputFailed(made ? kMsgWriteFailed : kMsgCannotOpen, cut.place.fileName,
                         replaced.reason);
    }
    outcome.placed = placed;
    // A write in place that failed leaves the earlier file empty.
    outcome.earlierKept = !placed && !(replaced.replaced == Replaced::kFailed && replaced.inPlace);
    if (!placed) outcome.image = 0;
    if (!placed && cut.outcome != nullptr) cuts.*cut.outcome = false;
  }
  together.End();
  HintEarlierFilesKept(theOutcome);
}

void DropCutFiles() {
  for (StagedCut& staged : stagedCuts) staged.staged = false;
}

bool CutFile(const char* fileName, int32_t trackIndex, int32_t c, int32_t h, int32_t r, int32_t n,
             int32_t length, int32_t loadAdr, int32_t execAdr, bool withHeader,
             const uint8_t* header, StagedCut& staged, bool& read) {
  // Past a short run workBuf holds stale bytes: writing them would make a
  // corrupted program, so an existing file is left as it is. A missing first
  // sector is the same fault and is reported the same way. A read error is
  // no missing sector: the run ends on it, with its own message.
  read = false;
  staged.reason = 0;
  if (length < 0 || length > kLongestCut) return false;
  if (theImage.ReadSectors(trackIndex, c, h, r, n, workBuf, length) < length) {
    if (theImage.ReadError() == 0) PrintMessage(stderr, kMsgCannotReadSectors, fileName);
    return false;
  }
  read = true;

  // The whole line is printed before a byte reaches the file; how it ends
  // tells whether the file can be made, so that is asked first. The file
  // itself is made at the end of the pass, with the others: until then an
  // earlier file, written in place or not, stays as it is, and a killed run
  // leaves at most one temporary file.
  bool opened = CanReplaceFile(fileName, staged.reason);
  PrintMessage(stdout, kMsgCutting, fileName, static_cast<unsigned>(loadAdr),
               static_cast<unsigned>(execAdr));
  PrintMessage(stdout, opened && withHeader ? kMsgWithBsaveHeader : kMsgLineEnd);
  if (!opened) {
    ReportOutputFailed(kMsgCannotOpen, fileName, staged.reason);
    return false;
  }

  int32_t headerLength = withHeader ? kBsaveHeaderLength : 0;
  std::memcpy(staged.bytes, header, static_cast<size_t>(headerLength));
  std::memcpy(staged.bytes + headerLength, workBuf, static_cast<size_t>(length));
  staged.length = headerLength + length;
  staged.staged = true;
  return true;
}
