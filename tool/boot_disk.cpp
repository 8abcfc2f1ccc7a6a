// The new disk's sectors are 256 bytes, sixteen to a track, so a track holds
// 4,096 bytes. Each workBuf region starts at the linear disk position of its
// first target sector (track index * 4,096 + (R - 1) * 256), and a run passes
// the sectors in linear order: the byte at workBuf offset x lands at linear
// position x. Regions are not cleared before loading: a short boot loader
// share keeps what workBuf held there, as the loader's layout expects.
#include "tool/boot_disk.h"

#include <algorithm>

#include "tool/exit_status.h"
#include "tool/file_names.h"
#include "tool/globals.h"
#include "tool/messages.h"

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

int32_t GetFileLength(FILE* stream) {
  if (std::fseek(stream, 0, SEEK_END) != 0) {
    return 0;
  }
  long end = std::ftell(stream);
  if (std::fseek(stream, 0, SEEK_SET) != 0 || end < 0) {
    return 0;
  }
  return static_cast<int32_t>(std::min<long>(end, INT32_MAX));
}

int32_t LoadFile(const char* fileName, uint8_t* destination, int32_t room) {
  FILE* stream = std::fopen(fileName, "rb");
  if (stream == nullptr) {
    std::fprintf(stderr, kMsgFileNotFound, fileName);
    return 0;
  }
  int32_t length = std::min(GetFileLength(stream), room);
  size_t got = std::fread(destination, 1, static_cast<size_t>(length), stream);
  std::fclose(stream);
  return static_cast<int32_t>(got);
}

int WriteBootDisk() {
  // Every load runs before any length is looked at, so that each missing file
  // gets its own message.
  int32_t iplLength = LoadRegion(kIplFile, kIplOffset);
  int32_t ipl2Length = LoadRegion(kIpl2File, kIpl2Offset);
  int32_t game1Length = LoadRegion(kGame1File, kGame1Offset);
  int32_t game2Length = LoadRegion(kGame2File, kGame2Offset);
  if (iplLength == 0 || ipl2Length == 0 || game1Length == 0 || game2Length == 0) {
    return kStatusHostFileMissing;
  }

  if (!theImage.Open(kNewImageFile) || !theImage.SelectImage(0)) {
    std::fputs(kMsgCannotOpen, stderr);
    return kStatusImageNotWritten;
  }
  theImage.SetSectorRange(kNewFirstSector, kNewLastSector);
  // A program too long for the disk is cut where the tracks end.
  theImage.WriteSectors(0, 0, 0, 1, kNewSizeCode, workBuf + kIplOffset, kBootLoaderLength);
  theImage.WriteSectors(1, 0, 1, 1, kNewSizeCode, workBuf + kGame1Offset, game1Length);
  theImage.WriteSectors(4, 2, 0, 1, kNewSizeCode, workBuf + kGame2Offset, game2Length);
  // Only a successful close proves that the sector writes reached the file.
  if (!theImage.Open(nullptr)) {
    std::fputs(kMsgWriteFailed, stderr);
    return kStatusImageNotWritten;
  }
  std::fputs(kMsgImageWritten, stdout);
  return kStatusOk;
}
