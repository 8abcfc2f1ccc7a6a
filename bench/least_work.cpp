// The least work a run's job needs, as a floor for bench/run: no checks, no
// messages, no search. It opens the set, reads each image's header (the
// index steps by the disk size) and the program sectors of the image it is
// told is Disk B, at the places its track table and the bench's sources give
// them (sectors R 1 to 5 of 1,040 bytes each, header and data, in R order);
// reads the two loader files; and writes GAME1, GAME1.BIN, GAME2, GAME2.BIN
// and the 348,848-byte new disk, each with one write under a temporary name
// that is then renamed over its own. Told "search" in place of the index,
// it finds Disk B itself, as the tool must, with the least reads that
// takes: the marker byte of each image (the data byte of R 5 on track 79,
// at the place the bench's sources give it), the last image whose byte is
// 1 taken: the floor of a run on a set whose Disk B is not known.
//   least_work SET.D88 DISK_B_INDEX|search
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "blank_layout.h"
#include "little_endian.h"

namespace {

constexpr int32_t kSourceRecord = 16 + 1024;
constexpr int32_t kGame1Length = 0x2A00;
constexpr int32_t kGame2Length = 0x2800;
// Tracks 70 to 74 hold both programs: GAME1 from R 3 of track 70, GAME2
// from R 4 of track 72.
constexpr int32_t kFirstProgramTrack = 70;
constexpr int32_t kProgramTracks = 5;
constexpr int32_t kGame1Sector = 2;          // R 3, counted from 0
constexpr int32_t kGame2Sector = 2 * 5 + 3;  // R 4 of track 72
constexpr BlankGeometry kNewDisk{"QDF4 omake game", 0x01, kMedia2D, 80, 16, 1};
constexpr int32_t kNewDiskSize = BlankImageSize(kNewDisk);
constexpr int32_t kMarkerTrack = 79;
constexpr int32_t kMarkerData = 4 * kSourceRecord + 16;  // R 5's data

uint8_t header[kImageHeaderSize];
uint8_t diskBHeader[kImageHeaderSize];
uint8_t tracks[kProgramTracks * 5 * kSourceRecord];
uint8_t game1Bin[4 + kGame1Length] = {0x00, 0xB0, 0x00, 0xDA};
uint8_t game2Bin[4 + kGame2Length] = {0x00, 0xA0, 0x00, 0xC8};
uint8_t loader[0x300];
uint8_t disk[kNewDiskSize];

// The data of count bytes of consecutive source sectors, from sector first
// (counted from R 1 of track 70) on, without their headers.
void Gather(uint8_t* into, int32_t first, int32_t count) {
  for (int32_t copied = 0, sector = first; copied < count; ++sector) {
    const int32_t part = count - copied < 1024 ? count - copied : 1024;
    std::memcpy(into + copied, tracks + sector * kSourceRecord + 16, static_cast<size_t>(part));
    copied += part;
  }
}

// Linear position at of the new disk's sector data (256 bytes a sector).
void Place(int32_t at, const uint8_t* bytes, int32_t count) {
  for (int32_t i = 0; i < count; ++i, ++at) {
    disk[kImageHeaderSize + at / 256 * (16 + 256) + 16 + at % 256] = bytes[i];
  }
}

void Use(ssize_t) {}

void Output(const char* temporary, const char* name, const uint8_t* bytes, int32_t count) {
  const int fd = open(temporary, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  Use(write(fd, bytes, static_cast<size_t>(count)));
  close(fd);
  rename(temporary, name);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 1;
  const bool search = std::strcmp(argv[2], "search") == 0;
  const int diskB = search ? -1 : std::atoi(argv[2]);
  const int set = open(argv[1], O_RDONLY | O_CLOEXEC);
  int64_t offset = 0, diskBOffset = 0;
  bool found = false;
  for (int image = 0; image < kMaxImages; ++image) {
    if (pread(set, header, kImageHeaderSize, offset) != kImageHeaderSize) break;
    uint8_t marker = 0;
    const uint32_t markerTrack =
        GetLe32(header + kTrackTableOffset + kTrackEntrySize * kMarkerTrack);
    if (search && markerTrack != 0) {
      Use(pread(set, &marker, 1, offset + markerTrack + kMarkerData));
    }
    if (image == diskB || marker == 1) {
      std::memcpy(diskBHeader, header, kImageHeaderSize);
      diskBOffset = offset;
      found = true;
    }
    offset += GetLe32(header + kDiskSizeOffset);
  }
  if (!found) return 1;
  const uint32_t tracksAt =
      GetLe32(diskBHeader + kTrackTableOffset + kTrackEntrySize * kFirstProgramTrack);
  Use(pread(set, tracks, sizeof tracks, diskBOffset + tracksAt));
  close(set);
  Gather(game1Bin + 4, kGame1Sector, kGame1Length);
  Gather(game2Bin + 4, kGame2Sector, kGame2Length);

  // IPL.BIN for sector 1, IPL2.BIN for sectors 2 and 3.
  const char* const loaders[] = {"IPL.BIN", "IPL2.BIN"};
  const size_t loaderAt[] = {0, 256}, loaderLength[] = {256, 512};
  for (int i = 0; i < 2; ++i) {
    const int fd = open(loaders[i], O_RDONLY | O_CLOEXEC);
    Use(read(fd, loader + loaderAt[i], loaderLength[i]));
    close(fd);
  }

  LayOutBlankImage(kNewDisk, disk);
  Place(0, loader, sizeof loader);
  Place(0x1000, game1Bin + 4, kGame1Length);
  Place(0x4000, game2Bin + 4, kGame2Length);

  Output(".GAME1.tmp", "GAME1", game1Bin + 4, kGame1Length);
  Output(".GAME1.BIN.tmp", "GAME1.BIN", game1Bin, 4 + kGame1Length);
  Output(".GAME2.tmp", "GAME2", game2Bin + 4, kGame2Length);
  Output(".GAME2.BIN.tmp", "GAME2.BIN", game2Bin, 4 + kGame2Length);
  Output(".QDF4GAME.D88.tmp", "QDF4GAME.D88", disk, kNewDiskSize);
  return 0;
}
