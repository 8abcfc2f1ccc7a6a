// Disk B is a 2D disk of 80 tracks (track index C * 2 + H) of five 1,024-byte
// sectors, R 1 to 5. Its last sector carries the marker byte 1; its two
// programs lie at fixed sectors, so no directory of the disk is needed.
#include "disk_b.h"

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
  for (int i = 0; i < kCutFileCount; ++i) {
    const Cut& cut = kCuts[i];
    bool written = CutFile(cut.place.fileName, cut.place.trackIndex, cut.place.c, cut.place.h,
                           cut.place.r, kSourceSizeCode, cut.place.length, cut.place.loadAdr,
                           cut.place.execAdr, cut.withHeader, cut.header, stagedCuts[i]);
    if (theImage.ReadError() != 0) return;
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
    if (!staged.staged) {
      cuts.earlierKept[i] = cuts.diskBFound;
      continue;
    }
    staged.staged = false;
    const ReplaceOutcome outcome =
        PlaceFile(cut.place.fileName, staged.bytes, static_cast<size_t>(staged.length));
    const bool placed = outcome.replaced == Replaced::kPlaced;
    if (outcome.replaced == Replaced::kKeptEarlier) {
      ReportOutputFailed(kMsgCannotOpen, cut.place.fileName, outcome.reason);
    } else if (!placed) {
      ReportOutputFailed(kMsgWriteFailed, cut.place.fileName, outcome.reason);
    }
    cuts.earlierKept[i] = !placed;
    if (!placed && cut.outcome != nullptr) cuts.*cut.outcome = false;
  }
  together.End();
  for (int i = 0; i < kCutFileCount; ++i) {
    if (cuts.earlierKept[i]) HintEarlierFileKept(kCuts[i].place.fileName);
  }
}

void DropCutFiles() {
  for (StagedCut& staged : stagedCuts) staged.staged = false;
}

bool CutFile(const char* fileName, int32_t trackIndex, int32_t c, int32_t h, int32_t r, int32_t n,
             int32_t length, int32_t loadAdr, int32_t execAdr, bool withHeader,
             const uint8_t* header, StagedCut& staged) {
  // Past a short run workBuf holds stale bytes: writing them would make a
  // corrupted program, so an existing file is left as it is. A missing first
  // sector is the same fault and is reported the same way. A read error is
  // no missing sector: the run ends on it, with its own message.
  if (length < 0 || length > kLongestCut) return false;
  if (theImage.ReadSectors(trackIndex, c, h, r, n, workBuf, length) < length) {
    if (theImage.ReadError() == 0) PrintMessage(stderr, kMsgCannotReadSectors, fileName);
    return false;
  }

  // The whole line is printed before a byte reaches the file; how it ends
  // tells whether the file can be made, so that is asked first. The file
  // itself is made at the end of the pass, with the others: until then an
  // earlier file, written in place or not, stays as it is, and a killed run
  // leaves at most one temporary file.
  int reason = 0;
  bool opened = CanReplaceFile(fileName, reason);
  PrintMessage(stdout, kMsgCutting, fileName, static_cast<unsigned>(loadAdr),
               static_cast<unsigned>(execAdr));
  PrintMessage(stdout, opened && withHeader ? kMsgWithBsaveHeader : kMsgLineEnd);
  if (!opened) {
    ReportOutputFailed(kMsgCannotOpen, fileName, reason);
    return false;
  }

  int32_t headerLength = withHeader ? kBsaveHeaderLength : 0;
  std::memcpy(staged.bytes, header, static_cast<size_t>(headerLength));
  std::memcpy(staged.bytes + headerLength, workBuf, static_cast<size_t>(length));
  staged.length = headerLength + length;
  staged.staged = true;
  return true;
}
