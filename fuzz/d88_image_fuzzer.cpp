// Fuzz target for the accessor. The input is the bytes of a D88 file; its last
// 16 bytes also choose a run's start, length and sector range, so that the
// runs are driven by the input as much as the walks are.
#include <cstdint>
#include <cstring>
#include <vector>

#include "accessor_knobs.h"
#include "d88_image.h"
#include "planted_fault.h"
#include "scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* path = WriteScratchFile("d88_image_fuzzer.d88", data, size);
  if (path == nullptr) return 0;

  const AccessorKnobs knobs(data, size);
  const int32_t trackIndex = knobs.trackIndex, c = knobs.c, h = knobs.h, r = knobs.r, n = knobs.n;
  const int32_t length = knobs.length, firstSector = knobs.firstSector,
                lastSector = knobs.lastSector;

  static std::vector<uint8_t> buffer(70000);
  D88Image image;
  if (!image.Open(path, D88Access::kUpdate)) return 0;
  const int32_t count = image.GetImageCount();
  for (int32_t index = -1; index <= count; ++index) {
    if (!image.SelectImage(index)) continue;
    uint8_t ids[4 * 16];
    for (int32_t t = 0; t < kTrackCount; ++t) {
      int32_t listed = image.GetSectorIds(t, ids, sizeof ids);
      for (int32_t k = 0; k < listed; k += 4) {
        image.ReadSector(t, ids[k], ids[k + 1], ids[k + 2], ids[k + 3], buffer.data(), 65536);
      }
    }
    image.SetSectorRange(firstSector, lastSector);
    image.ReadSectors(trackIndex, c, h, r, n, buffer.data(), length);
    image.WriteSectors(trackIndex, c, h, r, n, buffer.data(), length);
    image.WriteSector(trackIndex, c, h, r, n, buffer.data(), length);
  }
  image.Close();
#ifdef QDF4GAME_FUZZ_PLANTED_FAULT
  // Proves that fuzz/run fails on a finding: a file of several images, as
  // the multi-disk seeds are, stands for one.
  if (count >= 2) PlantedFault();
#endif
  return 0;
}
