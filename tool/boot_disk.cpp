// The new disk's sectors are 256 bytes, sixteen to a track, so a track holds
// 4,096 bytes. Each workBuf region starts at the linear disk position of its
// first target sector (track index * 4,096 + (R - 1) * 256), and a run passes
// the sectors in linear order: the byte at workBuf offset x lands at linear
// position x. Regions are not cleared before loading: a short boot loader
// share keeps what workBuf held there, as the loader's layout expects.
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

int32_t LoadRegion(const char* fileName, int32_t offset, LoadLinks links, int& error) {
  return LoadFile(fileName, workBuf + offset, kWorkBufSize - offset, links, error);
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

}  // namespace

int32_t LoadFile(const char* fileName, uint8_t* destination, int32_t room, LoadLinks links,
                 int& error) {
  error = 0;
  FILE* stream = OpenHostFileToLoad(fileName, links, error);
  if (stream == nullptr) {
    // The hints look again at what stands there; only the host's refusals
    // are told from here.
    if (error != ELOOP && error != kLinkNotFollowed && error != kNotTheirsToRead) error = 0;
    PrintMessage(stderr, kMsgFileNotFound, fileName);
    return 0;
  }
  errno = 0;
  int32_t length = std::min(GetFileLength(stream), room);
  size_t got = 0;
  if (length > 0) got = std::fread(destination, 1, static_cast<size_t>(length), stream);
  // A read that fails is no end of the file: what it stored is no program.
  bool failed = length < 0 || std::ferror(stream) != 0;
  if (failed) error = errno != 0 ? errno : EIO;
  std::fclose(stream);
  if (failed) {
    PrintMessage(stderr, kMsgFileNotFound, fileName);
    return 0;
  }
  error = 0;
  return static_cast<int32_t>(got);
}

int WriteBootDisk(const ProgramCuts& cuts) {
  // Every load runs before any length is looked at, so that each missing file
  // gets its own message. A program whose cut failed in this run has said
  // why already and counts as missing without a word. Once a Disk B was
  // found, the programs come from this run's cuts, not from the files read
  // back; else from files an earlier run left, never through a link.
  int iplError = 0, ipl2Error = 0, game1Error = 0, game2Error = 0;
  int32_t iplLength = LoadRegion(kIplFile, kIplOffset, LoadLinks::kTrusted, iplError);
  int32_t ipl2Length = LoadRegion(kIpl2File, kIpl2Offset, LoadLinks::kTrusted, ipl2Error);
  bool takeGame1 = !cuts.diskBFound || cuts.game1Written;
  bool takeGame2 = !cuts.diskBFound || cuts.game2Written;
  int32_t game1Length = 0, game2Length = 0;
  if (cuts.diskBFound) {
    if (takeGame1) game1Length = TakeCut(cuts.game1, kGame1Length, kGame1Offset);
    if (takeGame2) game2Length = TakeCut(cuts.game2, kGame2Length, kGame2Offset);
  } else {
    game1Length = LoadRegion(kGame1File, kGame1Offset, LoadLinks::kNever, game1Error);
    game2Length = LoadRegion(kGame2File, kGame2Offset, LoadLinks::kNever, game2Error);
  }
  // Said before the run tells whether the disk was written.
  HintLoaderFile(kIplFile, iplLength, kIplLength,
                 RestIsZero(kIplOffset + iplLength, kIplOffset + kIplLength));
  HintLoaderFile(kIpl2File, ipl2Length, kIpl2Length,
                 RestIsZero(kIpl2Offset + ipl2Length, kIpl2Offset + kIpl2Length));
  if (iplLength == 0 || ipl2Length == 0 || game1Length == 0 || game2Length == 0) {
    // The blank disk still takes the name, as the status says.
    if (!outFile.Commit()) {
      ReportOutputFailed(kMsgWriteFailed, kNewImageFile, outFile.ErrorNumber());
      return kStatusImageNotWritten;
    }
    HintDiskLeftBlank({{kIplFile, iplLength, true, iplError},
                       {kIpl2File, ipl2Length, true, ipl2Error},
                       {kGame1File, game1Length, takeGame1, game1Error},
                       {kGame2File, game2Length, takeGame2, game2Error}},
                      cuts);
    return kStatusHostFileMissing;
  }

  // The new image is filled through the very file that MakeBlankImage made,
  // never reopened by a name that another process could have changed.
  if (!theImage.Adopt(outFile.HandOver()) || theImage.ReadError() != 0 ||
      !theImage.SelectImage(0)) {
    int reason = theImage.ReadError();
    // Closed first: Windows removes no file that is still open.
    theImage.Close();
    outFile.NoteFailure(reason);
    outFile.Discard();
    ReportOutputFailed(kMsgCannotOpen, kNewImageFile, outFile.ErrorNumber());
    return kStatusImageNotWritten;
  }
  theImage.SetSectorRange(kNewFirstSector, kNewLastSector);
  // Each run must write all it was given, up to where the tracks end; a
  // shorter one is a failed write or read of the new file.
  errno = 0;
  bool filled = theImage.WriteSectors(0, 0, 0, 1, kNewSizeCode, workBuf + kIplOffset,
                                      kBootLoaderLength) == kBootLoaderLength &&
                theImage.WriteSectors(1, 0, 1, 1, kNewSizeCode, workBuf + kGame1Offset,
                                      game1Length) == std::min(game1Length, DiskRoomFrom(1)) &&
                theImage.WriteSectors(4, 2, 0, 1, kNewSizeCode, workBuf + kGame2Offset,
                                      game2Length) == std::min(game2Length, DiskRoomFrom(4));
  int fillReason = theImage.ReadError() != 0 ? theImage.ReadError() : errno;
  // Only a successful close proves that the sector writes reached the file;
  // until the rename the earlier disk keeps its name. errno then holds the
  // reason that the failed write or close left.
  bool closed = theImage.Close();
  int closeReason = errno;
  if (!filled || !closed) {
    outFile.NoteFailure(!filled ? fillReason : closeReason);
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
  HintMadeWithShortLoader(iplLength, ipl2Length);
  return kStatusOk;
}
