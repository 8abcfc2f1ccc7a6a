// Writes the crafted sets that bench/crafted_large measures the tool on, in a
// directory: for each size in MB given, "DISTINCT<MB>.D88", the set of 64
// image headers whose tracks all lead into one chain of records with a
// distinct ID on every record (fixture::SharedChainSet), of about that many
// million bytes; and IPL.BIN and IPL2.BIN.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "d88_builder.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: make_crafted_large DIRECTORY MB...\n");
    return 1;
  }
  const std::string dir = argv[1];
  bool ok = fixture::WriteFile(dir + "/IPL.BIN", fixture::Pattern(1, 0, 0, 256)) &&
            fixture::WriteFile(dir + "/IPL2.BIN", fixture::Pattern(2, 0, 0, 512));
  for (int i = 2; ok && i < argc; ++i) {
    const long megabytes = std::strtol(argv[i], nullptr, 10);
    if (megabytes <= 0 || megabytes > 2000) {
      std::fprintf(stderr, "make_crafted_large: %s: not a size from 1 to 2000 MB\n", argv[i]);
      return 1;
    }
    // The 64 headers and the 22 sectors of Disk B take the rest.
    const long records = (megabytes * 1000000 - 64 * 688 - 90000) / 16;
    ok = fixture::WriteFile(
        dir + "/DISTINCT" + argv[i] + ".D88",
        fixture::SharedChainSet(fixture::SourceDisk(66, 1), 64, static_cast<int>(records), true));
  }
  return ok ? 0 : 1;
}
