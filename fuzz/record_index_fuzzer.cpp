// Fuzz target comparing the record index with the plain walk, call by call.
// The input is the bytes of a D88 file, its last 16 bytes also choosing a
// run, a sector range, a write and the order of the reads; two copies of it
// are opened for update, one by an object that searches through its record
// index and one whose searches are plain walks (SearchWith(PlainWalk)), and
// both get the same calls: every image selected (the index is kept across
// them), the tool's own searches (the marker and the two programs), every
// walk listed and each listed sector read in file order or in reverse, with
// the sectors listed on the next track (found only where a walk runs on past
// its own records), each walk once however many tracks share it; then writes
// into listed sectors, every sector read again, a run read and one written,
// and the tool's searches again. Every result and every byte read must agree,
// and so must ReadError() after each call (a scratch file reads without a
// failure, so one that either object reports is one it made up) and the two
// files in the end; a difference traps. The fuzz build gives the index a room
// of 48 records and 48 outlines, and a close bound on the headers its
// searches read, so that every part of it is met on small inputs. Where the
// bound stops a search, that call gives what the plain walk gives up to the
// search that failed, ReadError() is kChainsNoDiskHolds, and every later
// search fails too; the comparison ends there.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "accessor_knobs.h"
#include "d88_builder.h"
#include "d88_image.h"
#include "invariant.h"
#include "plain_walk.h"
#include "scratch_file.h"

namespace {

using Bytes = std::vector<uint8_t>;

void Require(bool holds, const char* what) { ::Require(holds, "record_index_fuzzer", what); }

constexpr size_t kBufferSize = 70000;

// For each track, the first track whose entry is the same: tracks whose
// entries agree walk the same records, so one of them stands for all. Sorted
// in place, without an allocation a call.
void FirstTrackOfEachEntry(const D88Image& image, int32_t (&firstOfEntry)[kTrackCount]) {
  std::array<std::pair<uint32_t, int32_t>, kTrackCount> byEntry;
  for (int32_t t = 0; t < kTrackCount; ++t) byEntry[t] = {image.GetTrackEntry(t), t};
  std::sort(byEntry.begin(), byEntry.end());
  for (int32_t i = 0; i < kTrackCount; ++i) {
    const bool first = i == 0 || byEntry[i].first != byEntry[i - 1].first;
    firstOfEntry[byEntry[i].second] =
        first ? byEntry[i].second : firstOfEntry[byEntry[i - 1].second];
  }
}

// The two objects and one buffer each. The buffers hold the same bytes
// before every call; between calls they hold 0xEE but for the first dirty
// bytes, which the last call may have changed, so that a call costs a fill
// and a comparison of what it reached, not of the whole buffers.
struct Pair {
  D88Image indexed, plain;
  Bytes indexedBuffer = Bytes(kBufferSize, 0xEE), plainBuffer = Bytes(kBufferSize, 0xEE);
  size_t dirty = 0;
  // The index's bound stopped a search: the two objects part there.
  bool stopped = false;
  // The first sector of the last call that found one, which the index may
  // answer from what it keeps.
  std::array<int32_t, 5> lastFound = {-1, -1, -1, -1, -1};

  static size_t Reach(int64_t bytes) {
    return static_cast<size_t>(std::clamp<int64_t>(bytes, 0, int64_t{kBufferSize}));
  }
  void Fill(uint8_t value, size_t reach) {
    const size_t bytes = std::max(reach, dirty);
    std::memset(indexedBuffer.data(), value, bytes);
    std::memset(plainBuffer.data(), value, bytes);
    dirty = value == 0xEE ? 0 : bytes;
  }
  // One call of both objects, from buffers filled alike: the results agree,
  // and so do the buffers afterwards (the bytes read, or the bytes written
  // left as they were), up to 4 KiB past the bytes transferred, where a call
  // that writes beyond them would be seen.
  template <typename Buffer>
  void Same(int32_t (D88Image::*call)(int32_t, int32_t, int32_t, int32_t, int32_t, Buffer, int32_t),
            int32_t t, int32_t c, int32_t h, int32_t r, int32_t n, int32_t length, uint8_t fill,
            const char* what) {
    if (stopped) return;
    // What a write takes from the buffer: the first 4 KiB of it in the fill,
    // the rest as the buffers held it, the same in both.
    Fill(fill, fill == 0xEE ? 0 : std::min<size_t>(Reach(length), 4096));
    const int32_t indexedResult = (indexed.*call)(t, c, h, r, n, indexedBuffer.data(), length);
    const int32_t plainResult = (plain.*call)(t, c, h, r, n, plainBuffer.data(), length);
    if (indexed.ReadError() == kChainsNoDiskHolds && plain.ReadError() == 0) {
      Stopped(indexedResult, plainResult, what);
      return;
    }
    Require(indexedResult == plainResult, what);
    if (plainResult > 0) lastFound = {t, c, h, r, n};
    const size_t reach = std::min(Reach(length), Reach(int64_t{plainResult} + 4096));
    Require(std::memcmp(indexedBuffer.data(), plainBuffer.data(), reach) == 0, what);
    dirty = std::max(dirty, reach);
    SameReadError(what);
  }
  // The call in which the bound stopped a search: up to that search it did
  // what the plain walk did, sector by sector, and then nothing; every later
  // search fails at once, the failure kept, also one that found a sector
  // before.
  void Stopped(int32_t indexedResult, int32_t plainResult, const char* what) {
    stopped = true;
    Require(indexedResult >= 0 && indexedResult <= plainResult, what);
    const size_t reach = Reach(indexedResult);
    Require(std::memcmp(indexedBuffer.data(), plainBuffer.data(), reach) == 0, what);
    uint8_t byte = 0;
    Require(indexed.ReadSector(79, 39, 1, 5, 3, &byte, 1) == 0 &&
                indexed.ReadSector(lastFound[0], lastFound[1], lastFound[2], lastFound[3],
                                   lastFound[4], &byte, 1) == 0 &&
                indexed.ReadError() == kChainsNoDiskHolds,
            "a search after the bound was reached did not fail");
  }
  void SameReadError(const char* what) { Require(indexed.ReadError() == plain.ReadError(), what); }
  void ReadSector(int32_t t, int32_t c, int32_t h, int32_t r, int32_t n, int32_t length) {
    Same(&D88Image::ReadSector, t, c, h, r, n, length, 0xEE, "ReadSector differs");
  }
  void ReadSectors(int32_t t, int32_t c, int32_t h, int32_t r, int32_t n, int32_t length) {
    Same(&D88Image::ReadSectors, t, c, h, r, n, length, 0xEE, "ReadSectors differs");
  }
  void WriteSector(int32_t t, int32_t c, int32_t h, int32_t r, int32_t n, int32_t length,
                   uint8_t fill) {
    Same(&D88Image::WriteSector, t, c, h, r, n, length, fill, "WriteSector differs");
  }
  void WriteSectors(int32_t t, int32_t c, int32_t h, int32_t r, int32_t n, int32_t length,
                    uint8_t fill) {
    Same(&D88Image::WriteSectors, t, c, h, r, n, length, fill, "WriteSectors differs");
  }
  // Every track listed, and each listed sector read, in file order or in
  // reverse, and then the sectors listed on the neighbouring tracks (which a
  // walk finds only where it runs on past its own records); the listings
  // must agree too.
  void ReadEveryListedSector(bool reverse, int32_t length) {
    if (stopped) return;
    static uint8_t ids[kTrackCount][4 * 16];
    int32_t listed[kTrackCount];
    // Tracks whose entries agree walk the same records: the first of them is
    // listed and read for all.
    int32_t firstOfEntry[kTrackCount];
    FirstTrackOfEachEntry(indexed, firstOfEntry);
    for (int32_t t = 0; t < kTrackCount; ++t) {
      if (firstOfEntry[t] != t) {
        listed[t] = listed[firstOfEntry[t]];
        std::memcpy(ids[t], ids[firstOfEntry[t]], sizeof ids[t]);
        continue;
      }
      uint8_t plainIds[4 * 16];
      std::memset(ids[t], 0, sizeof ids[t]);
      std::memset(plainIds, 0, sizeof plainIds);
      listed[t] = indexed.GetSectorIds(t, ids[t], sizeof ids[t]);
      Require(listed[t] == plain.GetSectorIds(t, plainIds, sizeof plainIds) &&
                  std::memcmp(ids[t], plainIds, sizeof plainIds) == 0,
              "GetSectorIds differs");
      SameReadError("GetSectorIds differs");
    }
    for (int32_t t = 0; t < kTrackCount; ++t) {
      if (listed[t] == 0 || firstOfEntry[t] != t) continue;
      for (int32_t i = 0; i < listed[t]; i += 4) {
        const uint8_t* id = ids[t] + (reverse ? listed[t] - 4 - i : i);
        ReadSector(t, id[0], id[1], id[2], id[3], length);
      }
      if (t + 1 < kTrackCount && firstOfEntry[t + 1] != t) {
        for (int32_t i = 0; i < listed[t + 1]; i += 4) {
          const uint8_t* id = ids[t + 1] + i;
          ReadSector(t, id[0], id[1], id[2], id[3], length);
        }
      }
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* written = WriteScratchFile("record_index_fuzzer_a.d88", data, size);
  if (written == nullptr) return 0;
  const std::string indexedPath = written;
  written = WriteScratchFile("record_index_fuzzer_b.d88", data, size);
  if (written == nullptr) return 0;
  const std::string plainPath = written;

  const AccessorKnobs knobs(data, size);
  const int32_t trackIndex = knobs.trackIndex, c = knobs.c, h = knobs.h, r = knobs.r, n = knobs.n;
  const int32_t length = knobs.length, firstSector = knobs.firstSector,
                lastSector = knobs.lastSector;
  // Whole sectors of any length now and then, of ordinary ones mostly, short
  // reads the rest of the time.
  const int32_t readLength = knobs.raw[11] % 4 == 0   ? 65536
                             : knobs.raw[11] % 4 == 1 ? 2048
                                                      : knobs.raw[11];
  const uint8_t writeEvery = static_cast<uint8_t>(knobs.raw[12] % 5 + 1);

  Pair pair;
  pair.plain.SearchWith(PlainWalk);
  Require(pair.indexed.Open(indexedPath.c_str(), D88Access::kUpdate) ==
              pair.plain.Open(plainPath.c_str(), D88Access::kUpdate),
          "Open differs");
  pair.SameReadError("Open differs");
  const int32_t count = pair.indexed.GetImageCount();
  Require(count == pair.plain.GetImageCount(), "GetImageCount differs");
  for (int32_t index = -1; index <= count && !pair.stopped; ++index) {
    bool selected = pair.indexed.SelectImage(index);
    Require(selected == pair.plain.SelectImage(index), "SelectImage differs");
    pair.SameReadError("SelectImage differs");
    if (!selected) continue;

    // The tool's searches on a source.
    pair.indexed.SetSectorRange(1, 5);
    pair.plain.SetSectorRange(1, 5);
    pair.ReadSector(79, 39, 1, 5, 3, 1);
    pair.ReadSectors(70, 35, 0, 3, 3, 0x2A00);
    pair.ReadSectors(70, 35, 0, 3, 3, 0x2A00);
    pair.ReadSectors(72, 36, 0, 4, 3, 0x2800);

    pair.ReadEveryListedSector(knobs.raw[13] % 2 == 0, readLength);

    // Writes into every writeEvery-th listed sector of each walk, then reads
    // of the whole image.
    int32_t firstOfEntry[kTrackCount];
    FirstTrackOfEachEntry(pair.indexed, firstOfEntry);
    for (int32_t t = 0; t < kTrackCount && !pair.stopped; ++t) {
      if (firstOfEntry[t] != t) continue;
      uint8_t ids[4 * 16];
      int32_t listed = pair.indexed.GetSectorIds(t, ids, sizeof ids);
      for (int32_t i = 0; i < listed; i += 4 * writeEvery) {
        pair.WriteSector(t, ids[i], ids[i + 1], ids[i + 2], ids[i + 3], readLength,
                         static_cast<uint8_t>(t + i));
      }
    }
    pair.ReadEveryListedSector(knobs.raw[13] % 2 != 0, readLength);
    pair.indexed.SetSectorRange(firstSector, lastSector);
    pair.plain.SetSectorRange(firstSector, lastSector);
    pair.ReadSectors(trackIndex, c, h, r, n, length);
    pair.WriteSectors(trackIndex, c, h, r, n, length, knobs.raw[14]);
    pair.WriteSector(trackIndex, c, h, r, n, length, knobs.raw[15]);
    // What the run's writes changed is read by the next image's searches,
    // which keep what the index read, and here by the tool's.
    pair.ReadSector(79, 39, 1, 5, 3, 1);
    pair.ReadSectors(70, 35, 0, 3, 3, 0x2A00);
    pair.ReadSectors(trackIndex, c, h, r, n, length);
  }
  Require(pair.indexed.Close() == pair.plain.Close(), "closing differs");
  // Where the bound stopped the index, the plain walk's writes went on.
  if (!pair.stopped) {
    Require(fixture::ReadFile(indexedPath) == fixture::ReadFile(plainPath), "the files differ");
  }
  return 0;
}
