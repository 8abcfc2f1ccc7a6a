// Writes the 1,000 sets that bench/list measures --list on, into a
// directory: SET0000.D88 to SET0999.D88, each of one to four full-size 2D
// source disks (416,688 bytes each), every third holding a Disk B at a place
// that moves from set to set, as a folder of a collection holds them.
#include <cstdio>
#include <string>
#include <vector>

#include "d88_builder.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_list_sets DIRECTORY\n");
    return 1;
  }
  const std::string dir = argv[1];
  constexpr int kSets = 1000;
  for (int set = 0; set < kSets; ++set) {
    const int images = set % 4 + 1;
    const int diskB = set % 3 == 0 ? set / 3 % images + 1 : 0;
    std::vector<fixture::DiskImage> disks;
    for (int i = 1; i <= images; ++i) {
      disks.push_back(fixture::SourceDisk(static_cast<uint32_t>(set * 4 + i),
                                          i == diskB ? std::optional<uint8_t>(1) : std::nullopt));
    }
    char name[32];
    std::snprintf(name, sizeof name, "/SET%04d.D88", set);
    if (!fixture::WriteFile(dir + name, fixture::BuildFile(disks))) return 1;
  }
  return 0;
}
