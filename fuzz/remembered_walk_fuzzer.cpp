// Fuzz target comparing the walks that remember what they read with walks
// made afresh on every search. The input is the bytes of a D88 file, its last
// 16 bytes also choosing a run, a sector range and a write; two copies of it
// are opened for update, one by an object whose walks remember and one whose
// walks do not (RememberWalks(false)), and both get the same calls: every
// image selected, the tool's own searches (the marker and the two programs),
// every track listed and each listed sector read (twice and in reverse
// order, with the sectors listed on the tracks beside it), then writes into
// listed sectors, every sector read again, a run read and one written, and
// every sector read once more. Every result and every byte read must agree,
// and so must ReadError() after each call (a scratch file reads without a
// failure, so one that either object reports is one it made up) and the two
// files in the end; a difference traps.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "accessor_knobs.h"
#include "d88_builder.h"
#include "d88_image.h"
#include "invariant.h"
#include "plain_walk.h"
#include "scratch_file.h"

namespace {

using Bytes = std::vector<uint8_t>;

void Require(bool holds, const char* what) { ::Require(holds, "remembered_walk_fuzzer", what); }

constexpr size_t kBufferSize = 70000;

// The two objects and one buffer each, filled alike before every call.
struct Pair {
  D88Image remembering, plain;
  Bytes rememberingBuffer = Bytes(kBufferSize), plainBuffer = Bytes(kBufferSize);

  void Fill(uint8_t value) {
    std::memset(rememberingBuffer.data(), value, kBufferSize);
    std::memset(plainBuffer.data(), value, kBufferSize);
  }
  // One call of both objects, from buffers filled alike: the results agree,
  // and so do the buffers afterwards (the bytes read, or the bytes written
  // left as they were). The remembering object may be asked for another R.
  template <typename Buffer>
  void Same(int32_t (D88Image::*call)(int32_t, int32_t, int32_t, int32_t, int32_t, Buffer, int32_t),
            int32_t t, int32_t c, int32_t h, int32_t r, int32_t rememberedR, int32_t n,
            int32_t length, uint8_t fill, const char* what) {
    Fill(fill);
    Require((remembering.*call)(t, c, h, rememberedR, n, rememberingBuffer.data(), length) ==
                (plain.*call)(t, c, h, r, n, plainBuffer.data(), length),
            what);
    Require(rememberingBuffer == plainBuffer, what);
    SameReadError(what);
  }
  void SameReadError(const char* what) {
    Require(remembering.ReadError() == plain.ReadError(), what);
  }
  void ReadSector(int32_t t, int32_t c, int32_t h, int32_t r, int32_t n, int32_t length) {
    int32_t rememberedR = r;
#ifdef QDF4GAME_FUZZ_PLANTED_FAULT
    // Proves that the comparison fails: the remembering object is asked for
    // the next sector number whenever a sector is found.
    Fill(0xEE);
    if (plain.ReadSector(t, c, h, r, n, plainBuffer.data(), 1) > 0) ++rememberedR;
#endif
    Same(&D88Image::ReadSector, t, c, h, r, rememberedR, n, length, 0xEE, "ReadSector differs");
  }
  void ReadSectors(int32_t t, int32_t c, int32_t h, int32_t r, int32_t n, int32_t length) {
    Same(&D88Image::ReadSectors, t, c, h, r, r, n, length, 0xEE, "ReadSectors differs");
  }
  void WriteSector(int32_t t, int32_t c, int32_t h, int32_t r, int32_t n, int32_t length,
                   uint8_t fill) {
    Same(&D88Image::WriteSector, t, c, h, r, r, n, length, fill, "WriteSector differs");
  }
  void WriteSectors(int32_t t, int32_t c, int32_t h, int32_t r, int32_t n, int32_t length,
                    uint8_t fill) {
    Same(&D88Image::WriteSectors, t, c, h, r, r, n, length, fill, "WriteSectors differs");
  }
  // Every track listed, and each listed sector read, in file order or in
  // reverse, and then the sectors listed on the neighbouring tracks (which a
  // walk finds only where it runs on past its own records); the listings
  // must agree too.
  void ReadEveryListedSector(bool reverse, int32_t length) {
    static uint8_t ids[kTrackCount][4 * 16];
    int32_t listed[kTrackCount];
    for (int32_t t = 0; t < kTrackCount; ++t) {
      uint8_t plainIds[4 * 16];
      std::memset(ids[t], 0, sizeof ids[t]);
      std::memset(plainIds, 0, sizeof plainIds);
      listed[t] = remembering.GetSectorIds(t, ids[t], sizeof ids[t]);
      Require(listed[t] == plain.GetSectorIds(t, plainIds, sizeof plainIds) &&
                  std::memcmp(ids[t], plainIds, sizeof plainIds) == 0,
              "GetSectorIds differs");
      SameReadError("GetSectorIds differs");
    }
    for (int32_t t = 0; t < kTrackCount; ++t) {
      if (listed[t] == 0) continue;
      for (int32_t i = 0; i < listed[t]; i += 4) {
        const uint8_t* id = ids[t] + (reverse ? listed[t] - 4 - i : i);
        ReadSector(t, id[0], id[1], id[2], id[3], length);
      }
      for (int32_t other : {t - 1, t + 1}) {
        if (other < 0 || other >= kTrackCount) continue;
        for (int32_t i = 0; i < listed[other]; i += 4) {
          const uint8_t* id = ids[other] + i;
          ReadSector(t, id[0], id[1], id[2], id[3], length);
        }
      }
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* written = WriteScratchFile("remembered_walk_fuzzer_a.d88", data, size);
  if (written == nullptr) return 0;
  const std::string rememberingPath = written;
  written = WriteScratchFile("remembered_walk_fuzzer_b.d88", data, size);
  if (written == nullptr) return 0;
  const std::string plainPath = written;

  const AccessorKnobs knobs(data, size);
  const int32_t trackIndex = knobs.trackIndex, c = knobs.c, h = knobs.h, r = knobs.r, n = knobs.n;
  const int32_t length = knobs.length, firstSector = knobs.firstSector,
                lastSector = knobs.lastSector;
  const int32_t readLength = knobs.raw[11] % 2 == 0 ? 65536 : knobs.raw[11];
  const uint8_t writeEvery = static_cast<uint8_t>(knobs.raw[12] % 5 + 1);

  Pair pair;
  pair.plain.SearchWith(PlainWalk);
  Require(pair.remembering.Open(rememberingPath.c_str(), D88Access::kUpdate) ==
              pair.plain.Open(plainPath.c_str(), D88Access::kUpdate),
          "Open differs");
  pair.SameReadError("Open differs");
  const int32_t count = pair.remembering.GetImageCount();
  Require(count == pair.plain.GetImageCount(), "GetImageCount differs");
  for (int32_t index = -1; index <= count; ++index) {
    bool selected = pair.remembering.SelectImage(index);
    Require(selected == pair.plain.SelectImage(index), "SelectImage differs");
    pair.SameReadError("SelectImage differs");
    if (!selected) continue;

    // The tool's searches on a source.
    pair.remembering.SetSectorRange(1, 5);
    pair.plain.SetSectorRange(1, 5);
    pair.ReadSector(79, 39, 1, 5, 3, 1);
    pair.ReadSectors(70, 35, 0, 3, 3, 0x2A00);
    pair.ReadSectors(70, 35, 0, 3, 3, 0x2A00);
    pair.ReadSectors(72, 36, 0, 4, 3, 0x2800);

    pair.ReadEveryListedSector(false, readLength);
    pair.ReadEveryListedSector(true, readLength);

    // Writes into every writeEvery-th listed sector of each track, each
    // followed by reads of the whole image.
    for (int32_t t = 0; t < kTrackCount; ++t) {
      uint8_t ids[4 * 16];
      int32_t listed = pair.remembering.GetSectorIds(t, ids, sizeof ids);
      for (int32_t i = 0; i < listed; i += 4 * writeEvery) {
        pair.WriteSector(t, ids[i], ids[i + 1], ids[i + 2], ids[i + 3], readLength,
                         static_cast<uint8_t>(t + i));
      }
    }
    pair.ReadEveryListedSector(knobs.raw[13] % 2 == 0, readLength);
    pair.remembering.SetSectorRange(firstSector, lastSector);
    pair.plain.SetSectorRange(firstSector, lastSector);
    pair.ReadSectors(trackIndex, c, h, r, n, length);
    pair.WriteSectors(trackIndex, c, h, r, n, length, knobs.raw[14]);
    pair.WriteSector(trackIndex, c, h, r, n, length, knobs.raw[15]);
    pair.ReadEveryListedSector(true, readLength);
  }
  Require(pair.remembering.Close() == pair.plain.Close(), "closing differs");
  Require(fixture::ReadFile(rememberingPath) == fixture::ReadFile(plainPath), "the files differ");
  return 0;
}
