// Where the game keeps the bonus game on Disk B: the marker that tells the
// disk, and the place, length and addresses of each program cut from it.
#ifndef TOOL_GAME_DISK_B_LAYOUT_H
#define TOOL_GAME_DISK_B_LAYOUT_H

#include <cstdint>

#include "file_names.h"
#include "program_cuts.h"

constexpr int32_t kGame1Length = 0x2A00;
constexpr int32_t kGame2Length = 0x2800;

// Disk B is a 2D disk of 80 tracks (track index C * 2 + H) of five 1,024-byte
// sectors, R 1 to 5; the run and the list set this range before each image.
constexpr int32_t kSourceFirstSector = 1;
constexpr int32_t kSourceLastSector = 5;
constexpr int32_t kSourceSizeCode = 3;

// The marker sector, the last of the disk: track index 79, C 39, H 1, R 5.
constexpr int32_t kMarkerTrackIndex = 79;
constexpr int32_t kMarkerC = 39;
constexpr int32_t kMarkerH = 1;
constexpr int32_t kMarkerR = 5;
constexpr uint8_t kDiskBMarker = 1;

// Where a cut lies on Disk B: the file it becomes, the first sector and the
// length of its run of sectors, and the addresses shown for it.
struct CutPlace {
  const char* fileName;
  int32_t trackIndex, c, h, r;
  int32_t length;
  int32_t loadAdr, execAdr;
};

// In the order the cuts are made. GAME1 ends halfway into R 3 of track index
// 72; GAME2 begins in the sector after it.
inline constexpr CutPlace kCutPlaces[kCutFileCount] = {
    {kGame1File, 70, 35, 0, 3, kGame1Length, 0xB000, 0xD900},
    {kGame1BinFile, 70, 35, 0, 3, kGame1Length, 0xB000, 0xD900},
    {kGame2File, 72, 36, 0, 4, kGame2Length, 0xA000, 0xC700},
    {kGame2BinFile, 72, 36, 0, 4, kGame2Length, 0xA000, 0xC700},
};

constexpr int32_t kBsaveHeaderLength = 4;
constexpr int32_t kLongestCut = kGame1Length > kGame2Length ? kGame1Length : kGame2Length;

#endif
