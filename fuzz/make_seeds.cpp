// Writes the seed corpus of the fuzz targets into a directory: well-formed
// sets with and without Disk B, the blank image the tool writes, and a few
// malformed files of the kinds damaged dumps and other converters produce.
// Source disks carry only the tracks the tool reads, to keep seeds small.
#include <unistd.h>
#include <cstdio>
#include <string>

#include "tests/fixture/d88_builder.h"
#include "tool/blank_image.h"

namespace {

using fixture::Bytes;
using fixture::DiskImage;

DiskImage SparseSource(uint32_t seed, uint8_t marker) {
  DiskImage disk = fixture::SourceDisk(seed, marker);
  for (auto it = disk.tracks.begin(); it != disk.tracks.end();) {
    bool used = (it->first >= 70 && it->first <= 74) || it->first == 79;
    it = used ? std::next(it) : disk.tracks.erase(it);
  }
  return disk;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || chdir(argv[1]) != 0) {
    std::fprintf(stderr, "usage: make_seeds DIRECTORY (which must exist)\n");
    return 1;
  }
  bool written = true;
  auto seed = [&](const std::string& name, const Bytes& bytes) {
    written = fixture::WriteFile(name, bytes) && written;
  };

  seed("disk_b_only", fixture::BuildFile({SparseSource(1, 1)}));
  seed("set_of_three",
       fixture::BuildFile({SparseSource(1, 0), SparseSource(2, 1), SparseSource(3, 0)}));
  seed("no_disk_b", fixture::BuildFile({SparseSource(4, 0), SparseSource(5, 2)}));
  seed("empty", {});
  seed("short_header", Bytes(687, 0));

  DiskImage loop = SparseSource(6, 1);
  loop.diskSize = 0;
  seed("disk_size_zero", fixture::BuildImage(loop));

  DiskImage huge = SparseSource(7, 1);
  huge.diskSize = 0x80000000u;
  huge.trackEntries[71] = 0xFFFFFFF0u;
  seed("huge_sizes", fixture::BuildImage(huge));

  DiskImage odd = SparseSource(8, 1);
  odd.tracks[70][0].sectorCount = 0;
  odd.tracks[72][1].dataLength = 65535;
  odd.tracks[73][2].data.clear();
  odd.tracks[79][4].sectorCount = 65535;
  seed("odd_records", fixture::BuildImage(odd));

  Bytes cut = fixture::BuildFile({SparseSource(9, 1)});
  cut.resize(cut.size() / 2);
  seed("cut_short", cut);

  // The blank image, written by the tool's own builder.
  written = MakeBlankImage() && written;
  return written ? 0 : 1;
}
