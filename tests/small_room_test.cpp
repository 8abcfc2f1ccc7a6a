// The record index with a room of 48 records kept in full and 48 outlines, as
// the fuzz build has it, so that files of a few kilobytes reach past both:
// what a search reads there must not outlive a write that changes it; and
// past the room the bound on the headers that the searches read stops a
// crafted chain, and never a set that a machine made.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "d88_image.h"
#include "plain_walk.h"
#include "record_index.h"
#include "temp_dir.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int kRoom = 48;  // QDF4GAME_MOST_RECORDS of this test's build

class FileBytes {
 public:
  FileBytes() : bytes(688, 0) {}
  // A sector header at at, with len data bytes after it; the end of the data.
  size_t Header(size_t at, uint8_t c, uint8_t r, uint16_t count, uint16_t length) {
    if (bytes.size() < at + 16 + length) bytes.resize(at + 16 + length, 0);
    bytes[at] = c;
    bytes[at + 2] = r;
    Le(at + 4, count, 2);
    Le(at + 14, length, 2);
    return at + 16 + length;
  }
  void Track(int trackIndex, size_t at) { Le(0x20 + 4 * trackIndex, static_cast<uint32_t>(at), 4); }
  const Bytes& Close() {
    Le(0x1C, static_cast<uint32_t>(bytes.size()), 4);
    return bytes;
  }

 private:
  void Le(size_t at, uint32_t value, int width) {
    for (int i = 0; i < width; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
  }
  Bytes bytes;
};

bool Write(const std::string& path, const Bytes& bytes) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}

// Track 50's walk passes headers that the index, its room of outlines full,
// reads without keeping; one of them (U) lies in the data of track 51's
// first sector. Rewritten there, U's data length moves the walk onto other
// records, where a count ends it before the sector that it reached before.
TEST(SmallRoomTest, AWriteOverAHeaderReadButNotKeptIsSeenByTheNextSearch) {
  FileBytes file;
  const size_t s0 = 688;
  file.Header(s0, 0xD0, 0, 0xFFFF, 32);
  file.Header(s0 + 16, 0xD1, 0, 0xFFFF, 32);             // inside the first one's data
  size_t at = file.Header(s0 + 48, 0xD2, 0, 0xFFFF, 0);  // U
  file.Track(50, s0);
  file.Track(51, s0 + 16);
  const size_t full = at;
  for (int k = 0; k < kRoom; ++k) {
    at = file.Header(at, static_cast<uint8_t>(k), 1, k == 3 ? 5 : k == 0 ? 2 : 1, k == 10 ? 4 : 0);
  }
  at = file.Header(at, 0xEE, 0, 0, 0);  // a count of 0 ends every walk
  file.Track(0, full);
  const size_t outlined = at;
  for (int i = 0; i < kRoom * 256 + 4; ++i) at = file.Header(at, 0xE0, 1, i == 0 ? 2 : 1, 0);
  file.Header(at, 0xEE, 0, 0, 0);
  file.Track(1, outlined);
  const Bytes bytes = file.Close();

  fixture::TempDir dir;
  D88Image indexed, plain;
  plain.SearchWith(PlainWalk);
  // U again, with 16 data bytes: the walk meets record 1 at place 2, and
  // record 3's count of 5 ends it at place 4.
  uint8_t rewritten[32] = {};
  rewritten[16] = 0xD2;
  rewritten[20] = 0xFF;
  rewritten[21] = 0xFF;
  rewritten[30] = 16;
  std::vector<int32_t> results[2];
  D88Image* images[2] = {&indexed, &plain};
  for (int i = 0; i < 2; ++i) {
    const std::string path = dir / (i == 0 ? "indexed.d88" : "plain.d88");
    ASSERT_TRUE(Write(path, bytes));
    D88Image& image = *images[i];
    ASSERT_TRUE(image.Open(path.c_str(), D88Access::kUpdate) && image.SelectImage(0));
    uint8_t buffer[64];
    results[i].push_back(image.ReadSector(0, 0x77, 0, 0, 0, buffer, 64));
    results[i].push_back(image.ReadSector(1, 0x77, 0, 0, 0, buffer, 64));  // fills the outlines
    results[i].push_back(image.ReadSector(50, 0x77, 0, 0, 0, buffer, 64));
    results[i].push_back(image.WriteSector(51, 0xD1, 0, 0, 0, rewritten, 32));
    results[i].push_back(image.ReadSector(50, 10, 0, 1, 0, buffer, 64));
    results[i].push_back(image.ReadError());
  }
  EXPECT_EQ(results[0], results[1]);
  EXPECT_EQ(results[1], (std::vector<int32_t>{0, 0, 0, 32, 0, 0}));
}

// Track 0's walk passes the 48 records kept in full, then P, H and Q, kept in
// an outline, which does not say where their headers stand. Track 1's sector
// A has its header in the last bytes of P's data and H's first byte, so that
// its data begins one byte into H's header. Rewritten there, H's data length
// moves the walk past Q onto X, which stands in Q's data.
TEST(SmallRoomTest, AWriteThatBeginsInsideAnOutlinedHeaderIsSeenByTheNextSearch) {
  FileBytes file;
  size_t at = 688;
  file.Track(0, at);
  for (int k = 0; k < kRoom; ++k) at = file.Header(at, static_cast<uint8_t>(k), 1, 0xFFFF, 0);
  const size_t h = file.Header(at, 0xA0, 0, 0xFFFF, 32);  // P
  const size_t a = h - 15;
  file.Header(a, 0xAA, 0xAA, 1, 32);  // its data length's high byte is H's C, 0
  file.Track(1, a);
  const size_t q = file.Header(h, 0, 0xB0, 0xFFFF, 16);  // H
  const size_t end = file.Header(q, 0xC0, 0xC0, 0xFFFF, 300);
  file.Header(q + 256, 0xD0, 0xD0, 0xFFFF, 8);  // X; zeros after its data end the walk
  file.Header(end, 0xEE, 0, 0, 0);
  const Bytes bytes = file.Close();
  Bytes rewritten(bytes.begin() + static_cast<std::ptrdiff_t>(h + 1),
                  bytes.begin() + static_cast<std::ptrdiff_t>(h + 33));
  rewritten[14] = 1;  // H's data length, 16 + 256

  fixture::TempDir dir;
  D88Image indexed, plain;
  plain.SearchWith(PlainWalk);
  std::vector<int32_t> results[2];
  D88Image* images[2] = {&indexed, &plain};
  for (int i = 0; i < 2; ++i) {
    const std::string path = dir / (i == 0 ? "indexed.d88" : "plain.d88");
    ASSERT_TRUE(Write(path, bytes));
    D88Image& image = *images[i];
    ASSERT_TRUE(image.Open(path.c_str(), D88Access::kUpdate) && image.SelectImage(0));
    uint8_t buffer[64];
    results[i].push_back(image.ReadSector(0, 0x77, 0, 0, 0, buffer, 64));  // the whole walk
    results[i].push_back(image.ReadSector(1, 0xAA, 0, 0xAA, 0, buffer, 64));
    results[i].push_back(image.ReadSector(0, 0xD0, 0, 0xD0, 0, buffer, 64));
    results[i].push_back(image.ReadSector(0, 0xC0, 0, 0xC0, 0, buffer, 64));
    results[i].push_back(image.WriteSector(1, 0xAA, 0, 0xAA, 0, rewritten.data(), 32));
    results[i].push_back(image.ReadSector(0, 0xD0, 0, 0xD0, 0, buffer, 64));
    results[i].push_back(image.ReadSector(0, 0xC0, 0, 0xC0, 0, buffer, 64));
    results[i].push_back(image.ReadError());
  }
  EXPECT_EQ(results[0], results[1]);
  EXPECT_EQ(results[1], (std::vector<int32_t>{0, 32, 0, 64, 32, 8, 0, 0}));
}

// Walks from several starts along one chain of distinct IDs, most of it in
// outlines: each finds every record that the plain walk finds, in any order.
TEST(SmallRoomTest, WalksThroughOutlinesFindWhatThePlainWalkFinds) {
  FileBytes file;
  size_t at = 688;
  std::vector<size_t> starts;
  constexpr int kRecords = kRoom * 6;
  for (int j = 0; j < kRecords; ++j) {
    if (j % 37 == 0) starts.push_back(at);
    // Counts that end walks from some starts and not from others.
    const uint16_t count = j % 29 == 28 ? static_cast<uint16_t>(j % 113 + 1) : 0xFFFF;
    at = file.Header(at, static_cast<uint8_t>(j), static_cast<uint8_t>(j >> 8), count, j % 5);
  }
  for (size_t t = 0; t < starts.size(); ++t) file.Track(static_cast<int>(t), starts[t]);
  const Bytes bytes = file.Close();
  fixture::TempDir dir;
  const std::string path = dir / "chain.d88";
  ASSERT_TRUE(Write(path, bytes));
  D88Image indexed, plain;
  plain.SearchWith(PlainWalk);
  ASSERT_TRUE(indexed.Open(path.c_str()) && indexed.SelectImage(0));
  ASSERT_TRUE(plain.Open(path.c_str()) && plain.SelectImage(0));
  int found = 0;
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t t = 0; t < starts.size(); ++t) {
      const int32_t trackIndex =
          pass == 0 ? static_cast<int32_t>(t) : static_cast<int32_t>(starts.size() - 1 - t);
      for (int j = 0; j < kRecords; j += 7) {
        uint8_t a[8] = {}, b[8] = {};
        const int32_t got = indexed.ReadSector(trackIndex, j & 0xFF, 0, j >> 8, 0, a, 8);
        ASSERT_EQ(got, plain.ReadSector(trackIndex, j & 0xFF, 0, j >> 8, 0, b, 8))
            << "track " << trackIndex << ", record " << j;
        found += got > 0;
      }
    }
  }
  EXPECT_GT(found, 0);
}

// Track 0 fills the room, so that the walks after it are read again by every
// search.
constexpr int kFiller = kRoom + kRoom * 256 + 64;

// A set that a machine made, however large: every track a walk of its own
// records, each with the count of its track, here with one data byte each
// (about the most records its bytes can hold). Past the room, where every
// search reads its whole track again, each track searched as often as a
// caller may, for sectors near its end and for one that is not there, is
// never stopped, and every answer is the plain walk's.
TEST(SmallRoomTest, ASetThatAMachineMadeIsNeverStopped) {
  FileBytes file;
  size_t at = 688;
  constexpr int kRecords = 16000;
  const int counts[] = {kFiller, kRecords, kRecords, kRecords, kRecords};
  for (int t = 0; t < 5; ++t) {
    file.Track(t, at);
    for (int j = 0; j < counts[t]; ++j) {
      at = file.Header(at, static_cast<uint8_t>(j), static_cast<uint8_t>(j >> 8),
                       static_cast<uint16_t>(counts[t]), 1);
    }
  }
  const Bytes bytes = file.Close();
  fixture::TempDir dir;
  const std::string path = dir / "made.d88";
  ASSERT_TRUE(Write(path, bytes));
  D88Image indexed, plain;
  plain.SearchWith(PlainWalk);
  ASSERT_TRUE(indexed.Open(path.c_str()) && indexed.SelectImage(0));
  ASSERT_TRUE(plain.Open(path.c_str()) && plain.SelectImage(0));
  uint8_t a[4] = {}, b[4] = {};
  ASSERT_EQ(indexed.ReadSector(0, 0xAB, 0, 0xFE, 0, a, 4), 0);
  int found = 0;
  for (int t = 1; t < 5; ++t) {
    for (int k = 0; k < RecordIndex::kMostSearchesOfATrack; ++k) {
      // Every fourth search for a sector that no track holds.
      const int j = kRecords - 1 - k;
      const int c = k % 4 == 0 ? 0xAB : j & 0xFF, r = k % 4 == 0 ? 0xFE : j >> 8;
      const int32_t got = indexed.ReadSector(t, c, 0, r, 0, a, 4);
      ASSERT_EQ(got, plain.ReadSector(t, c, 0, r, 0, b, 4)) << "track " << t << ", search " << k;
      ASSERT_EQ(indexed.ReadError(), 0) << "track " << t << ", search " << k;
      found += got;
    }
  }
  EXPECT_EQ(found, 4 * 12);
}

// A crafted chain past the room, whose walk never ends by a count, searched
// again and again for a sector that it does not hold: each search reads again
// what the room could not keep, until the bound stops one. Up to there every
// answer is the plain walk's; that search and every later one fail with
// kChainsNoDiskHolds, also of a sector found before in what the index keeps;
// the file opened again is searched afresh. The same chain in a file 16
// times as long is not stopped there: the bound follows the file's length,
// not the part of it read.
TEST(SmallRoomTest, AChainPastTheRoomIsStoppedByTheBoundOnTheHeadersRead) {
  FileBytes file;
  size_t at = 688;
  file.Track(0, at);
  for (int j = 0; j < kFiller + 2000; ++j) {
    at = file.Header(at, static_cast<uint8_t>(j), static_cast<uint8_t>(j >> 8), 0xFFFF,
                     j == 5 ? 8 : 0);
  }
  file.Header(at, 0xEE, 0xEE, 0, 0);  // a count of 0 ends the walk
  const Bytes bytes = file.Close();
  Bytes longer = bytes;
  longer.resize(bytes.size() * 16, 0);  // bytes that no walk reaches
  fixture::TempDir dir;
  const std::string path = dir / "chain.d88", longerPath = dir / "longer.d88";
  ASSERT_TRUE(Write(path, bytes) && Write(longerPath, longer));
  D88Image indexed, plain;
  plain.SearchWith(PlainWalk);
  ASSERT_TRUE(indexed.Open(path.c_str()) && indexed.SelectImage(0));
  ASSERT_TRUE(plain.Open(path.c_str()) && plain.SelectImage(0));
  uint8_t a[8] = {}, b[8] = {};
  ASSERT_EQ(indexed.ReadSector(0, 5, 0, 0, 0, a, 8), 8);
  int stoppedAt = 0;
  for (int search = 1; search <= 1000 && stoppedAt == 0; ++search) {
    const int32_t got = indexed.ReadSector(0, 0xAB, 0, 0xFE, 0, a, 8);
    ASSERT_EQ(got, plain.ReadSector(0, 0xAB, 0, 0xFE, 0, b, 8));
    if (indexed.ReadError() == kChainsNoDiskHolds) stoppedAt = search;
    ASSERT_TRUE(stoppedAt != 0 || indexed.ReadError() == 0) << "search " << search;
  }
  ASSERT_GT(stoppedAt, 1) << "never stopped, or stopped at once";
  EXPECT_EQ(indexed.ReadSector(0, 5, 0, 0, 0, a, 8), 0);
  EXPECT_EQ(plain.ReadSector(0, 5, 0, 0, 0, b, 8), 8);
  EXPECT_EQ(indexed.ReadError(), kChainsNoDiskHolds);
  EXPECT_EQ(plain.ReadError(), 0);

  ASSERT_TRUE(indexed.Open(path.c_str()) && indexed.SelectImage(0));
  EXPECT_EQ(indexed.ReadSector(0, 5, 0, 0, 0, a, 8), 8);
  EXPECT_EQ(indexed.ReadError(), 0);

  ASSERT_TRUE(indexed.Open(longerPath.c_str()) && indexed.SelectImage(0));
  for (int search = 1; search <= stoppedAt; ++search) {
    ASSERT_EQ(indexed.ReadSector(0, 0xAB, 0, 0xFE, 0, a, 8), 0);
    ASSERT_EQ(indexed.ReadError(), 0) << "search " << search;
  }

  // The same bytes held in memory: their length is that of the bytes held.
  struct Held {
    const char* what;
    Bytes bytes;
    bool stops;
  };
  Held helds[] = {{"the chain", bytes, true}, {"the chain 16 times as long", longer, false}};
  for (Held& held : helds) {
    SCOPED_TRACE(held.what);
    ASSERT_TRUE(indexed.OpenInMemory(held.bytes.data(), static_cast<int32_t>(held.bytes.size())) &&
                indexed.SelectImage(0));
    ASSERT_EQ(indexed.ReadSector(0, 5, 0, 0, 0, a, 8), 8);
    int heldStoppedAt = 0;
    for (int search = 1; search <= stoppedAt && heldStoppedAt == 0; ++search) {
      indexed.ReadSector(0, 0xAB, 0, 0xFE, 0, a, 8);
      if (indexed.ReadError() == kChainsNoDiskHolds) heldStoppedAt = search;
    }
    EXPECT_EQ(heldStoppedAt, held.stops ? stoppedAt : 0);
    indexed.Close();
  }
}

// Writes between the searches forget what the index read, the walk having
// read headers that it could not keep, and not the headers counted: searches
// of the sector at the end of the chain, each written after it is found,
// still come to the bound, and until then find it as the plain walk does.
TEST(SmallRoomTest, WritesForgetTheRecordsReadButNotTheHeadersCounted) {
  FileBytes file;
  size_t at = 688;
  file.Track(0, at);
  for (int j = 0; j < kFiller + 2000; ++j) {
    at = file.Header(at, static_cast<uint8_t>(j), static_cast<uint8_t>(j >> 8), 0xFFFF, 0);
  }
  at = file.Header(at, 0xAB, 0xFE, 0xFFFF, 8);
  file.Header(at, 0xEE, 0xEE, 0, 0);
  const Bytes bytes = file.Close();
  fixture::TempDir dir;
  D88Image indexed, plain;
  plain.SearchWith(PlainWalk);
  D88Image* images[2] = {&indexed, &plain};
  for (int i = 0; i < 2; ++i) {
    const std::string path = dir / (i == 0 ? "indexed.d88" : "plain.d88");
    ASSERT_TRUE(Write(path, bytes));
    ASSERT_TRUE(images[i]->Open(path.c_str(), D88Access::kUpdate) && images[i]->SelectImage(0));
  }
  bool stopped = false;
  for (int search = 1; search <= 100 && !stopped; ++search) {
    uint8_t a[8] = {}, b[8] = {};
    const int32_t got = indexed.ReadSector(0, 0xAB, 0, 0xFE, 0, a, 8);
    stopped = indexed.ReadError() == kChainsNoDiskHolds;
    if (stopped) {
      EXPECT_EQ(got, 0);
      break;
    }
    ASSERT_EQ(got, plain.ReadSector(0, 0xAB, 0, 0xFE, 0, b, 8)) << "search " << search;
    ASSERT_EQ(got, 8);
    ASSERT_EQ(indexed.ReadError(), 0);
    const uint8_t data[8] = {static_cast<uint8_t>(search)};
    ASSERT_EQ(indexed.WriteSector(0, 0xAB, 0, 0xFE, 0, data, 8), 8);
    ASSERT_EQ(plain.WriteSector(0, 0xAB, 0, 0xFE, 0, data, 8), 8);
  }
  EXPECT_TRUE(stopped);
}

}  // namespace
