// The new disk's sectors are 256 bytes, sixteen to a track, so a track holds
// 4,096 bytes. Each workBuf region starts at the linear disk position of its
// first target sector (track index * 4,096 + (R - 1) * 256), and a run passes
// the sectors in linear order: the byte at workBuf offset x lands at linear
// position x. Regions are not cleared before loading: a short boot loader
// share keeps what workBuf held there, as the loader's layout expects.
#include "boot_disk.h"

#include <algorithm>
#include <cerrno>

#include "console.h"
#include "exit_status.h"
#include "file_names.h"
#include "globals.h"
#include "hints.h"
#include "host_file.h"
#include "messages.h"

namespace {

constexpr int32_t kIplOffset = 0x0000;
constexpr int32_t kIpl2Offset = 0x0100;
constexpr int32_t kGame1Offset = 0x1000;
constexpr int32_t kGame2Offset = 0x4000;
// Sector 1 from IPL.BIN, sectors 2 and 3 from IPL2.BIN.
constexpr int32_t kBootLoaderLength = 0x300;

constexpr int32_t kNewFirstSector = 1;
constexpr int32_t kNewLastSector = 16;
constexpr int32_t kNewSizeCode = 1;

int32_t LoadRegion(const char* fileName, int32_t offset) {
  return LoadFile(fileName, workBuf + offset, kWorkBufSize - offset);
}

}  // namespace

int32_t LoadFile(const char* fileName, uint8_t* destination, int32_t room) {
  FILE* stream = OpenHostFileForReading(fileName);
  if (stream == nullptr) {
    PrintMessage(stderr, kMsgFileNotFound, fileName);
    return 0;
  }
  int32_t length = std::min(GetFileLength(stream), room);
  size_t got = std::fread(destination, 1, static_cast<size_t>(length), stream);
  std::fclose(stream);
  return static_cast<int32_t>(got);
}

int WriteBootDisk(const ProgramCuts& cuts) {
  // Every load runs before any length is looked at, so that each missing file
  // gets its own message. A program whose cut failed in this run has said
  // why already and counts as missing without a word.
  int32_t iplLength = LoadRegion(kIplFile, kIplOffset);
  int32_t ipl2Length = LoadRegion(kIpl2File, kIpl2Offset);
  bool takeGame1 = !cuts.diskBFound || cuts.game1Written;
  bool takeGame2 = !cuts.diskBFound || cuts.game2Written;
  int32_t game1Length = takeGame1 ? LoadRegion(kGame1File, kGame1Offset) : 0;
  int32_t game2Length = takeGame2 ? LoadRegion(kGame2File, kGame2Offset) : 0;
  if (iplLength == 0 || ipl2Length == 0 || game1Length == 0 || game2Length == 0) {
    // The blank disk still takes the name, as the status says.
    if (!outFile.Commit()) {
      ReportOutputFailed(kMsgWriteFailed, kNewImageFile, outFile.ErrorNumber());
      return kStatusImageNotWritten;
    }
    HintDiskLeftBlank({{kIplFile, iplLength, true},
                       {kIpl2File, ipl2Length, true},
                       {kGame1File, game1Length, takeGame1},
                       {kGame2File, game2Length, takeGame2}},
                      cuts);
    return kStatusHostFileMissing;
  }

  // The new image is filled through the very file that MakeBlankImage made,
  // never reopened by a name that another process could have changed.
  if (!theImage.Adopt(outFile.HandOver()) || !theImage.SelectImage(0)) {
    // Closed first: Windows removes no file that is still open.
    theImage.Open(nullptr);
    outFile.Discard();
    ReportOutputFailed(kMsgCannotOpen, kNewImageFile, outFile.ErrorNumber());
    return kStatusImageNotWritten;
  }
  theImage.SetSectorRange(kNewFirstSector, kNewLastSector);
  // A program too long for the disk is cut where the tracks end.
  theImage.WriteSectors(0, 0, 0, 1, kNewSizeCode, workBuf + kIplOffset, kBootLoaderLength);
  theImage.WriteSectors(1, 0, 1, 1, kNewSizeCode, workBuf + kGame1Offset, game1Length);
  theImage.WriteSectors(4, 2, 0, 1, kNewSizeCode, workBuf + kGame2Offset, game2Length);
  // Only a successful close proves that the sector writes reached the file;
  // until the rename the earlier disk keeps its name. errno then holds the
  // reason that the failed write or close left.
  if (!theImage.Open(nullptr)) {
    outFile.NoteFailure(errno);
    outFile.Discard();
    ReportOutputFailed(kMsgWriteFailed, kNewImageFile, outFile.ErrorNumber());
    return kStatusImageNotWritten;
  }
  if (!outFile.Commit()) {
    ReportOutputFailed(kMsgWriteFailed, kNewImageFile, outFile.ErrorNumber());
    return kStatusImageNotWritten;
  }
  PrintMessage(stdout, kMsgImageWritten);
  HintDiskWritten(cuts);
  return kStatusOk;
}
