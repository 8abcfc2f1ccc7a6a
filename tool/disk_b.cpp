// Disk B is a 2D disk of 80 tracks (track index C * 2 + H) of five 1,024-byte
// sectors, R 1 to 5. Its last sector carries the marker byte 1; its two
// programs lie at fixed sectors, so no directory of the disk is needed.
#include "disk_b.h"

#include <cstdio>

#include "console.h"
#include "file_names.h"
#include "globals.h"
#include "hints.h"
#include "messages.h"

namespace {

constexpr int32_t kSourceFirstSector = 1;
constexpr int32_t kSourceLastSector = 5;
constexpr int32_t kSourceSizeCode = 3;

// The marker sector: track index 79, C 39, H 1, R 5.
constexpr int32_t kMarkerTrackIndex = 79;
constexpr int32_t kMarkerC = 39;
constexpr int32_t kMarkerH = 1;
constexpr int32_t kMarkerR = 5;
constexpr uint8_t kDiskBMarker = 1;

// BSAVE headers: load address, then end address (load address plus length).
constexpr uint8_t kGame1Header[4] = {0x00, 0xB0, 0x00, 0xDA};
constexpr uint8_t kGame2Header[4] = {0x00, 0xA0, 0x00, 0xC8};

struct Cut {
  const char* fileName;
  int32_t trackIndex, c, h, r;
  int32_t length;
  int32_t loadAdr, execAdr;
  bool withHeader;
  const uint8_t* header;
  // Where the outcome is kept for the boot disk; the .BIN files have none.
  bool ProgramCuts::*outcome;
};

// In the order the cuts are made. GAME1 ends halfway into R 3 of track index
// 72; GAME2 begins in the sector after it.
constexpr Cut kCuts[] = {
    {kGame1File, 70, 35, 0, 3, 0x2A00, 0xB000, 0xD900, false, kGame1Header,
     &ProgramCuts::game1Written},
    {kGame1BinFile, 70, 35, 0, 3, 0x2A00, 0xB000, 0xD900, true, kGame1Header, nullptr},
    {kGame2File, 72, 36, 0, 4, 0x2800, 0xA000, 0xC700, false, kGame2Header,
     &ProgramCuts::game2Written},
    {kGame2BinFile, 72, 36, 0, 4, 0x2800, 0xA000, 0xC700, true, kGame2Header, nullptr},
};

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
  for (const Cut& cut : kCuts) {
    bool written = CutFile(cut.fileName, cut.trackIndex, cut.c, cut.h, cut.r, kSourceSizeCode,
                           cut.length, cut.loadAdr, cut.execAdr, cut.withHeader, cut.header);
    if (cut.outcome != nullptr) cuts.*cut.outcome = written;
  }
}

bool CutFile(const char* fileName, int32_t trackIndex, int32_t c, int32_t h, int32_t r, int32_t n,
             int32_t length, int32_t loadAdr, int32_t execAdr, bool withHeader,
             const uint8_t* header) {
  // Past a short run workBuf holds stale bytes: writing them would make a
  // corrupted program, so an existing file is left as it is. A missing first
  // sector is the same fault and is reported the same way.
  if (theImage.ReadSectors(trackIndex, c, h, r, n, workBuf, length) < length) {
    PrintMessage(stderr, kMsgCannotReadSectors, fileName);
    return false;
  }

  // The whole line is printed before a byte reaches the file; how it ends
  // tells whether the file could be opened, so the opening comes first.
  bool opened = outFile.Create(fileName);
  PrintMessage(stdout, kMsgCutting, fileName, static_cast<unsigned>(loadAdr),
               static_cast<unsigned>(execAdr));
  PrintMessage(stdout, opened && withHeader ? kMsgWithBsaveHeader : kMsgLineEnd);
  if (!opened) {
    ReportOutputFailed(kMsgCannotOpen, fileName, outFile.ErrorNumber());
    return false;
  }

  if (withHeader) outFile.Write(header, 4);
  outFile.Write(workBuf, static_cast<size_t>(length));
  // The earlier file of this name stays whole unless the new one is.
  if (!outFile.Commit()) {
    ReportOutputFailed(kMsgWriteFailed, fileName, outFile.ErrorNumber());
    return false;
  }
  return true;
}
