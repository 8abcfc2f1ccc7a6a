// Writes the sources that bench/run measures the tool on, in a directory:
// "ONE.D88", a single full-size Disk B; "SET64.D88", 64 full-size 2D images
// with Disk B last; "CHAIN.D88", the crafted set of 64 images whose walks all
// pass one chain of 100,000 records; "DISTINCT4.D88", "DISTINCT16.D88" and
// "DISTINCT64.D88", the same shape with a distinct ID on every record of the
// chain, of 4 MB, 16 MB and 64 MiB; and IPL.BIN and IPL2.BIN. The sample set comes from the
// sample generator.
#include <cstdio>
#include <string>
#include <vector>

#include "d88_builder.h"

namespace {

// The shared chain with a distinct ID on every record, of about bytes bytes.
fixture::Bytes DistinctIdSet(int bytes) {
  return fixture::SharedChainSet(fixture::SourceDisk(66, 1), 64, (bytes - 64 * 688 - 90000) / 16,
                                 true);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_bench_sources DIRECTORY\n");
    return 1;
  }
  std::string dir = argv[1];
  std::vector<fixture::DiskImage> set;
  for (uint32_t i = 1; i <= 64; ++i) set.push_back(fixture::SourceDisk(i, i == 64 ? 1 : 0));
  bool ok =
      fixture::WriteFile(dir + "/ONE.D88", fixture::BuildFile({fixture::SourceDisk(64, 1)})) &&
      fixture::WriteFile(dir + "/SET64.D88", fixture::BuildFile(set)) &&
      fixture::WriteFile(dir + "/CHAIN.D88",
                         fixture::SharedChainSet(fixture::SourceDisk(65, 1), 64, 100000)) &&
      fixture::WriteFile(dir + "/DISTINCT4.D88", DistinctIdSet(4000000)) &&
      fixture::WriteFile(dir + "/DISTINCT16.D88", DistinctIdSet(16000000)) &&
      fixture::WriteFile(dir + "/DISTINCT64.D88", DistinctIdSet(64 << 20)) &&
      fixture::WriteFile(dir + "/IPL.BIN", fixture::Pattern(1, 0, 0, 256)) &&
      fixture::WriteFile(dir + "/IPL2.BIN", fixture::Pattern(2, 0, 0, 512));
  return ok ? 0 : 1;
}
