// Writes the seed corpus of each fuzz target into DIRECTORY/<target>: for the
// accessor and the tool's pass, well-formed sets with and without Disk B, the
// blank image the tool writes, and a few malformed files of the kinds damaged
// dumps and other converters produce; for the whole run, sources of those
// kinds with loader files and earlier programs that are missing, empty,
// ordinary or larger than their workBuf regions (whole_run_input.h); for the
// comparison of the walks, the accessor's seeds and files whose tracks share
// records; and a chain that every search reads again, which the fuzz build's
// bound on the headers read stops. Source disks carry only the tracks the
// tool reads (fixture::SparseSourceDisk), to keep seeds small.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "blank_image.h"
#include "d88_builder.h"
#include "file_names.h"
#include "globals.h"
#include "whole_run_input.h"

namespace {

using fixture::Bytes;
using fixture::DiskImage;
using fixture::SparseSourceDisk;
using Seeds = std::vector<std::pair<std::string, Bytes>>;

// A Disk B whose run of one program stops short inside track index 73 (GAME2)
// or 72 (GAME1, in R 2).
DiskImage ShortRun(uint32_t seed, int trackIndex, int record) {
  DiskImage disk = SparseSourceDisk(seed, 1);
  disk.tracks[trackIndex][record].data.resize(100);
  return disk;
}

Seeds D88Seeds(const Bytes& blankImage) {
  Seeds seeds;
  seeds.emplace_back("disk_b_only", fixture::BuildFile({SparseSourceDisk(1, 1)}));
  seeds.emplace_back(
      "set_of_three",
      fixture::BuildFile({SparseSourceDisk(1, 0), SparseSourceDisk(2, 1), SparseSourceDisk(3, 0)}));
  seeds.emplace_back("no_disk_b",
                     fixture::BuildFile({SparseSourceDisk(4, 0), SparseSourceDisk(5, 2)}));
  seeds.emplace_back("empty", Bytes{});
  seeds.emplace_back("short_header", Bytes(687, 0));

  DiskImage loop = SparseSourceDisk(6, 1);
  loop.diskSize = 0;
  seeds.emplace_back("disk_size_zero", fixture::BuildImage(loop));

  DiskImage huge = SparseSourceDisk(7, 1);
  huge.diskSize = 0x80000000u;
  huge.trackEntries[71] = 0xFFFFFFF0u;
  seeds.emplace_back("huge_sizes", fixture::BuildImage(huge));

  DiskImage odd = SparseSourceDisk(8, 1);
  odd.tracks[70][0].sectorCount = 0;
  odd.tracks[72][1].dataLength = 65535;
  odd.tracks[73][2].data.clear();
  odd.tracks[79][4].sectorCount = 65535;
  seeds.emplace_back("odd_records", fixture::BuildImage(odd));

  Bytes cut = fixture::BuildFile({SparseSourceDisk(9, 1)});
  cut.resize(cut.size() / 2);
  seeds.emplace_back("cut_short", cut);

  seeds.emplace_back("two_disk_b_second_short",
                     fixture::BuildFile({SparseSourceDisk(10, 1), ShortRun(11, 72, 1)}));
  seeds.emplace_back("blank_image", blankImage);

  // One image whose tracks all lead into a chain of 6,000 records before the
  // sectors of Disk B, with counts that would end walks one place before and
  // one place after this one in turn: no outline of the small room can rule
  // out the end of the walk, so every search reads the chain again from
  // them, and the fuzz build's bound on the headers read stops the pass.
  Bytes readAgain = fixture::SharedChainSet(SparseSourceDisk(26, 1), 1, 6000, true);
  for (int j = 0; j < 6000; ++j) {
    const int count = j % 2 == 0 ? j + 2 : j;
    readAgain[688 + 16 * j + 4] = static_cast<uint8_t>(count);
    readAgain[688 + 16 * j + 5] = static_cast<uint8_t>(count >> 8);
  }
  seeds.emplace_back("chain_read_again", readAgain);
  return seeds;
}

Seeds WholeRunSeeds(const Seeds& sources) {
  using namespace whole_run_input;
  auto source = [&](const std::string& name) {
    for (const auto& [seedName, bytes] : sources) {
      if (seedName == name) return bytes;
    }
    return Bytes{};
  };
  const FileSpec none;
  const FileSpec ipl = Literal(fixture::Pattern(100, 0, 1, 256));
  const FileSpec ipl2 = Literal(fixture::Pattern(101, 0, 2, 512));
  // Earlier programs, of the cut lengths and of more than their regions.
  const FileSpec game1 = Generated(10752, 0x5A);
  const FileSpec game2 = Generated(10240, 0xA5);
  const FileSpec bigGame1 = Generated(20000, 0x11);
  const FileSpec hugeGame2 = Generated(kMaxGeneratedLength, 0x22);
  const FileSpec empty = Literal({});

  Seeds seeds;
  auto seed = [&](const std::string& name, const FileSpec(&files)[kHostFileCount],
                  const Bytes& bytes) { seeds.emplace_back(name, Encode(files, bytes)); };
  seed("disk_b_fresh", {ipl, ipl2, none, none}, source("disk_b_only"));
  seed("disk_b_over_earlier", {ipl, ipl2, bigGame1, hugeGame2}, source("disk_b_only"));
  seed("no_disk_b_earlier", {ipl, ipl2, game1, game2}, source("no_disk_b"));
  seed("no_disk_b_oversized",
       {Generated(300, 1), Generated(5000, 2), bigGame1, Generated(400000, 3)},
       source("no_disk_b"));
  seed("earlier_game1_empty", {ipl, ipl2, empty, game2}, source("no_disk_b"));
  seed("loader_missing", {none, ipl2, none, none}, source("disk_b_only"));
  seed("loaders_empty", {empty, empty, none, none}, source("disk_b_only"));
  seed("failed_cuts_keep_earlier", {ipl, ipl2, game1, game2}, source("odd_records"));
  seed("short_game2_run", {ipl, ipl2, game1, game2}, fixture::BuildFile({ShortRun(12, 73, 2)}));
  seed("two_disk_b", {ipl, ipl2, none, none}, source("two_disk_b_second_short"));
  seed("set_of_three", {ipl, ipl2, none, none}, source("set_of_three"));
  seed("cut_short_earlier", {ipl, ipl2, game1, game2}, source("cut_short"));
  seed("empty_source", {ipl, ipl2, game1, game2}, Bytes{});
  seed("blank_image_source", {ipl, ipl2, game1, bigGame1}, source("blank_image"));
  seed("chain_read_again", {ipl, ipl2, game1, game2}, source("chain_read_again"));
  // Links at the names: loaders followed, programs neither read back nor
  // written through.
  auto linked = [](FileSpec file) {
    file.mode = static_cast<Mode>(file.mode | kAsLink);
    return file;
  };
  seed("linked_loader", {linked(ipl), ipl2, none, none}, source("disk_b_only"));
  seed("linked_game1_no_disk_b", {ipl, ipl2, linked(game1), game2}, source("no_disk_b"));
  seed("linked_game2_disk_b", {ipl, ipl2, game1, linked(game2)}, source("disk_b_only"));
  return seeds;
}

// A disk whose every sector keeps only its first few data bytes: the walks
// see the same records in a few kilobytes, the size of input that the
// comparison of the walks explores fastest.
DiskImage Trimmed(DiskImage disk) {
  for (auto& [index, track] : disk.tracks) {
    for (auto& record : track) {
      if (record.data.size() > 8) record.data.resize(8);
    }
  }
  return disk;
}

// The accessor's seeds, and files whose tracks share records: a short form of
// the crafted set of one chain, and a track that begins inside another's
// records, where the counts end the two walks at different records; and
// trimmed forms of them, small enough for the comparison's inputs.
Seeds WalkSeeds(const Seeds& sources) {
  Seeds seeds = sources;
  seeds.emplace_back("shared_chain", fixture::SharedChainSet(fixture::SourceDisk(13, 1), 2, 100));
  seeds.emplace_back("shared_chain_distinct_small",
                     fixture::SharedChainSet(Trimmed(SparseSourceDisk(15, 1)), 3, 60, true));
  DiskImage overlap = SparseSourceDisk(14, 1);
  overlap.tracks[70][1].sectorCount = 2;
  overlap.trackEntries[71] = 688 + 2 * (16 + 1024);  // R 3 of track 70
  overlap.tracks[72][2].r = 1;                       // a second R 1
  seeds.emplace_back("overlapping_tracks", fixture::BuildImage(overlap));
  DiskImage smallOverlap = Trimmed(SparseSourceDisk(16, 1));
  smallOverlap.tracks[70][1].sectorCount = 2;
  smallOverlap.trackEntries[71] = 688 + 2 * (16 + 8);
  smallOverlap.tracks[72][2].r = 1;
  seeds.emplace_back("overlapping_tracks_small", fixture::BuildImage(smallOverlap));
  seeds.emplace_back("set_of_three_small", fixture::BuildFile({Trimmed(SparseSourceDisk(17, 0)),
                                                               Trimmed(SparseSourceDisk(18, 1)),
                                                               Trimmed(SparseSourceDisk(19, 0))}));
  return seeds;
}

// For the list, the accessor's seeds and the kinds of file it tells of: a
// text file, a file cut short, bytes left over, more than 64 images, an
// image too small for its header.
Seeds ListSeeds(const Seeds& sources) {
  Seeds seeds = sources;
  seeds.emplace_back("text", Bytes(800, 'x'));
  Bytes twoImages = fixture::BuildFile({SparseSourceDisk(21, 1), SparseSourceDisk(22, {})});
  Bytes cutShort = twoImages;
  cutShort.resize(cutShort.size() - 700);
  seeds.emplace_back("cut_short", cutShort);
  Bytes leftOver = twoImages;
  leftOver.insert(leftOver.end(), 300, 0xE5);
  seeds.emplace_back("left_over", leftOver);
  DiskImage small;
  small.name = "SMALL";
  std::vector<DiskImage> many(65, small);
  many.back() = SparseSourceDisk(23, 1);
  seeds.emplace_back("65_images", fixture::BuildFile(many));
  DiskImage sizeless = SparseSourceDisk(24, {});
  sizeless.diskSize = 0;
  seeds.emplace_back("sizeless", fixture::BuildFile({SparseSourceDisk(25, 1), sizeless}));
  return seeds;
}

bool WriteSeeds(const std::filesystem::path& directory, const Seeds& seeds) {
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  bool written = !error;
  for (const auto& [name, bytes] : seeds) {
    written = fixture::WriteFile((directory / name).string(), bytes) && written;
  }
  return written;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || chdir(argv[1]) != 0) {
    std::fprintf(stderr, "usage: make_seeds DIRECTORY (which must exist)\n");
    return 1;
  }
  // The blank image, laid out by the tool's own builder.
  const uint8_t* blankArea = MakeBlankImage();
  const std::optional<Bytes> blankImage = Bytes(blankArea, blankArea + kBlankImageSize);

  const Seeds sources = D88Seeds(*blankImage);
  bool written = WriteSeeds("d88_image_fuzzer", sources);
  written = WriteSeeds("tool_pass_fuzzer", sources) && written;
  written = WriteSeeds("whole_run_fuzzer", WholeRunSeeds(sources)) && written;
  written = WriteSeeds("record_index_fuzzer", WalkSeeds(sources)) && written;
  written = WriteSeeds("list_fuzzer", ListSeeds(sources)) && written;
  return written ? 0 : 1;
}
