// Searches through the record index: in any order, from entries into another
// track's chain, past the records it keeps in full, after writes that change
// what other walks read (also from inside a header), at the last place that a
// count can end a walk, and across the blocks in which the file is read, they
// find what a plain walk finds.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "d88_builder.h"
#include "d88_image.h"
#include "hexdump.h"
#include "plain_walk.h"
#include "temp_dir.h"

namespace {

using fixture::Bytes;
using fixture::DiskImage;
using fixture::SectorRecord;
using fixture::Track;

constexpr uint8_t kUntouched = 0xEE;

SectorRecord Record(uint8_t c, uint8_t r, uint16_t count, Bytes data) {
  SectorRecord record;
  record.c = c;
  record.h = 0;
  record.r = r;
  record.n = 1;
  record.sectorCount = count;
  record.data = std::move(data);
  return record;
}

// A 16-byte sector header laid out by hand, for headers inside other data.
Bytes HeaderBytes(uint8_t c, uint8_t r, uint16_t count, uint16_t dataLength) {
  Bytes header(16, 0);
  header[0] = c;
  header[2] = r;
  header[3] = 1;
  header[4] = static_cast<uint8_t>(count);
  header[5] = static_cast<uint8_t>(count >> 8);
  header[14] = static_cast<uint8_t>(dataLength);
  header[15] = static_cast<uint8_t>(dataLength >> 8);
  return header;
}

class RecordIndexTest : public ::testing::Test {
 protected:
  void Open(const Bytes& file) {
    // Writes still buffered for an earlier file must not reach this one.
    ASSERT_TRUE(image.Close());
    ASSERT_TRUE(fixture::WriteFile(path, file));
    ASSERT_TRUE(image.Open(path.c_str(), D88Access::kUpdate));
    ASSERT_TRUE(image.SelectImage(0));
  }

  // The result and the bytes of one read (the buffer beyond them untouched).
  std::pair<int32_t, Bytes> Read(int32_t trackIndex, int32_t c, int32_t r) {
    Bytes buffer(300, kUntouched);
    int32_t got = image.ReadSector(trackIndex, c, 0, r, 1, buffer.data(), 256);
    return {got, buffer};
  }

  fixture::TempDir dir;
  std::string path = dir / "disk.d88";
  D88Image image;
};

// Track 0 holds seven records; track 1 begins at its third, so the two walks
// pass the same records at different places, and the counts end them at
// different records. Track 2 begins at the same record as track 1.
TEST_F(RecordIndexTest, SearchesInAnyOrderFindWhatTheirOwnWalkFindsFirst) {
  DiskImage disk;
  disk.tracks[0] = {Record(0, 1, 9, Bytes(10, 0x01)), Record(0, 2, 9, Bytes(20, 0x02)),
                    Record(0, 3, 9, Bytes(30, 0x03)), Record(0, 4, 2, Bytes(40, 0x04)),
                    Record(0, 3, 9, Bytes(50, 0x05)), Record(0, 6, 9, Bytes(60, 0x06)),
                    Record(0, 7, 6, Bytes(70, 0x07))};
  // Track 0's walk passes all seven (R 4, count 2, stands at place 3; R 7,
  // count 6, at place 6) and ends at the end of the file. Track 1's walk
  // meets R 3 at place 0 and R 4 at place 1, where the count 2 ends it.
  disk.trackEntries[1] = 688 + 16 + 10 + 16 + 20;
  disk.trackEntries[2] = disk.trackEntries[1];
  Open(fixture::BuildImage(disk));
  struct Case {
    int32_t trackIndex, r, expected;
    int32_t fill;  // the data bytes found
  };
  const Case cases[] = {
      {1, 5, 0, 0},     {0, 7, 70, 0x07}, {1, 3, 30, 0x03}, {0, 3, 30, 0x03},
      {1, 4, 40, 0x04}, {1, 6, 0, 0},     {2, 6, 0, 0},     {0, 6, 60, 0x06},
      {0, 1, 10, 0x01}, {1, 1, 0, 0},     {2, 4, 40, 0x04}, {0, 8, 0, 0},
      {1, 7, 0, 0},     {0, 7, 70, 0x07}, {2, 3, 30, 0x03}, {1, 3, 30, 0x03},
  };
  D88Image plain;
  plain.SearchWith(PlainWalk);
  ASSERT_TRUE(plain.Open(path.c_str(), D88Access::kReadOnly));
  ASSERT_TRUE(plain.SelectImage(0));
  for (const Case& c : cases) {
    SCOPED_TRACE("track " + std::to_string(c.trackIndex) + " R " + std::to_string(c.r));
    auto [got, buffer] = Read(c.trackIndex, 0, c.r);
    ASSERT_EQ(got, c.expected);
    Bytes expected(300, kUntouched);
    std::fill_n(expected.begin(), c.expected, static_cast<uint8_t>(c.fill));
    EXPECT_TRUE(SameBytes(buffer, expected));
    Bytes plainBuffer(300, kUntouched);
    EXPECT_EQ(plain.ReadSector(c.trackIndex, 0, 0, c.r, 1, plainBuffer.data(), 256), got);
    EXPECT_TRUE(SameBytes(plainBuffer, buffer));
  }
}

// Track 0's walk reads its chain whole, into one run; the other tracks begin
// inside it, with records of the ID sought before their entry as well as
// after it. From an entry a search finds the first record of the ID at or
// after it, and none where a count ends the walk first.
TEST_F(RecordIndexTest, AWalkThatEntersAChainFindsTheFirstRecordOfItsIdFromItsEntry) {
  constexpr uint16_t kNever = 0xFFFF;  // a count that no place of these walks reaches
  constexpr uint8_t kAbsent = 251;     // an R that no record has
  struct Found {
    int32_t trackIndex;
    uint8_t r;
    int record;  // the record found, by its index in the chain; -1 for none
  };
  struct Shape {
    const char* name;
    std::vector<std::pair<uint8_t, uint16_t>> records;  // R and count, in file order
    std::vector<int> entries;                           // where tracks 1, 2, ... begin
    std::vector<Found> found;
  };
  std::vector<std::pair<uint8_t, uint16_t>> far = {{9, kNever}};
  for (int j = 0; j < 300; ++j) far.emplace_back(static_cast<uint8_t>(10 + j % 200), kNever);
  far.emplace_back(9, kNever);
  const Shape shapes[] = {
      {"one record of the ID before the entry, one after",
       {{5, kNever}, {1, kNever}, {2, kNever}, {5, kNever}, {3, kNever}},
       {2},
       {{1, 5, 3}, {1, 1, -1}, {0, 5, 0}, {1, 3, 4}}},
      {"entries between records of the ID, and at one",
       {{7, kNever}, {1, kNever}, {7, kNever}, {2, kNever}, {7, kNever}, {3, kNever}, {7, kNever}},
       {1, 3, 4, 6},
       {{1, 7, 2}, {2, 7, 4}, {3, 7, 4}, {4, 7, 6}, {2, 1, -1}, {4, 3, -1}, {0, 7, 0}}},
      // Record 3 stands at place 2 of track 1's walk, and its count of 3
      // ends the walk there; track 0's and track 2's pass it.
      {"a count that ends the walk before the next record of the ID",
       {{4, kNever}, {1, kNever}, {2, kNever}, {3, 3}, {4, kNever}},
       {1, 2},
       {{1, 4, -1}, {2, 4, 4}, {1, 3, 3}, {0, 4, 0}}},
      {"hundreds of records between the ID's record before the entry and its next",
       far,
       {150},
       {{1, 9, 301}, {1, 10, 201}, {1, 159, 150}, {1, 158, -1}, {0, 10, 1}}},
  };
  // Each record's data has a length and bytes of its own, so that a result
  // tells which record was found.
  auto dataOf = [](int record) {
    return Bytes(static_cast<size_t>(record) + 1, static_cast<uint8_t>(record * 7 + 1));
  };
  auto search = [](D88Image& on, int32_t trackIndex, uint8_t r) {
    Bytes buffer(400, kUntouched);
    const int32_t got = on.ReadSector(trackIndex, 0, 0, r, 1, buffer.data(), 400);
    return std::make_pair(got, buffer);
  };
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.name);
    DiskImage disk;
    std::vector<uint32_t> positions;
    uint32_t at = 688;
    for (size_t i = 0; i < shape.records.size(); ++i) {
      const auto [r, count] = shape.records[i];
      disk.tracks[0].push_back(Record(0, r, count, dataOf(static_cast<int>(i))));
      positions.push_back(at);
      at += static_cast<uint32_t>(16 + i + 1);
    }
    for (size_t t = 0; t < shape.entries.size(); ++t) {
      disk.trackEntries[static_cast<int>(t + 1)] = positions[shape.entries[t]];
    }
    Open(fixture::BuildImage(disk));
    D88Image plain;
    plain.SearchWith(PlainWalk);
    ASSERT_TRUE(plain.Open(path.c_str(), D88Access::kReadOnly));
    ASSERT_TRUE(plain.SelectImage(0));

    ASSERT_EQ(search(image, 0, kAbsent).first, 0);  // reads the whole chain
    for (const Found& f : shape.found) {
      SCOPED_TRACE("track " + std::to_string(f.trackIndex) + " R " + std::to_string(f.r));
      auto [got, buffer] = search(image, f.trackIndex, f.r);
      Bytes expected(400, kUntouched);
      if (f.record >= 0) {
        const Bytes data = dataOf(f.record);
        std::copy(data.begin(), data.end(), expected.begin());
      }
      EXPECT_EQ(got, f.record >= 0 ? f.record + 1 : 0);
      EXPECT_TRUE(SameBytes(buffer, expected));
    }
    // Every track and every R, as the plain walk finds them; the first
    // difference of each shape is reported.
    std::vector<uint8_t> rs = {kAbsent};
    for (const auto& record : shape.records) rs.push_back(record.first);
    bool same = true;
    for (int32_t t = 0; same && t <= static_cast<int32_t>(shape.entries.size()); ++t) {
      for (size_t i = 0; same && i < rs.size(); ++i) {
        SCOPED_TRACE("track " + std::to_string(t) + " R " + std::to_string(rs[i]));
        auto [got, buffer] = search(image, t, rs[i]);
        auto [plainGot, plainBuffer] = search(plain, t, rs[i]);
        EXPECT_EQ(got, plainGot);
        EXPECT_TRUE(SameBytes(buffer, plainBuffer));
        same = got == plainGot && buffer == plainBuffer;
      }
    }
  }
}

// A count of 65,535 ends a walk at its 65,535th record, place 65,534: track
// 0's walk ends there, just before the sector sought, unless that record's
// count is 65,534; track 1's, which begins one record later, meets that
// record at place 65,533, where 65,534 ends it, and else the sector sought
// at place 65,534. Searched in both orders, fresh each time,
// since the index keeps what the first search read.
TEST_F(RecordIndexTest, TheLastPlaceThatACountReachesEndsTheWalk) {
  for (uint16_t lastCount : {uint16_t{0xFFFF}, uint16_t{0xFFFE}}) {
    DiskImage disk;
    Track& track = disk.tracks[0];
    for (int j = 0; j < 65535; ++j) {
      track.push_back(Record(static_cast<uint8_t>(j), static_cast<uint8_t>(j >> 8),
                             j == 65534 ? lastCount : 0xFFFF, {}));
    }
    SectorRecord sought = Record(1, 1, 0xFFFF, Bytes(256, 0xA1));
    sought.h = 1;
    track.push_back(sought);
    disk.trackEntries[1] = 688 + 16;
    const Bytes file = fixture::BuildImage(disk);
    for (bool track1First : {false, true}) {
      SCOPED_TRACE(std::string(track1First ? "track 1 first" : "track 0 first") + ", count " +
                   std::to_string(lastCount));
      Open(file);
      D88Image plain;
      plain.SearchWith(PlainWalk);
      ASSERT_TRUE(plain.Open(path.c_str(), D88Access::kReadOnly));
      ASSERT_TRUE(plain.SelectImage(0));
      for (int32_t trackIndex :
           track1First ? std::vector<int32_t>{1, 0} : std::vector<int32_t>{0, 1}) {
        Bytes buffer(256), plainBuffer(256);
        const int32_t expected = (trackIndex == 0) == (lastCount == 0xFFFF) ? 0 : 256;
        EXPECT_EQ(image.ReadSector(trackIndex, 1, 1, 1, 1, buffer.data(), 256), expected);
        EXPECT_EQ(plain.ReadSector(trackIndex, 1, 1, 1, 1, plainBuffer.data(), 256), expected);
      }
    }
  }
}

// More IDs than the memory keeps: a search walks on from the last record kept,
// at its place, and still finds the first record of an ID, and stops where
// the counts end the walk.
TEST_F(RecordIndexTest, AFullMemoryWalksOnFromTheLastRecordKept) {
  DiskImage disk;
  Track& track = disk.tracks[0];
  constexpr int kDistinct = 60000;
  for (int j = 0; j < kDistinct; ++j) {
    // N 0, so that no search below asks for these; a count no place reaches.
    SectorRecord record = Record(static_cast<uint8_t>(j), static_cast<uint8_t>(j >> 8), 0xFFFF, {});
    record.n = 0;
    record.h = static_cast<uint8_t>(j >> 16);
    track.push_back(record);
  }
  track.push_back(Record(1, 1, 0xFFFF, Bytes(11, 0xA1)));
  track.push_back(Record(2, 2, 0xFFFF, Bytes(22, 0xA2)));
  track.push_back(Record(1, 1, 0xFFFF, Bytes(33, 0xA3)));  // a second R 1 of C 1
  // At place kDistinct + 3 a count of kDistinct + 4 ends the walk after it.
  track.push_back(Record(3, 3, kDistinct + 4, Bytes(44, 0xA4)));
  track.push_back(Record(4, 4, 0xFFFF, Bytes(55, 0xA5)));
  Open(fixture::BuildImage(disk));
  struct Case {
    int32_t c, r, expected, fill;
  };
  const Case cases[] = {{4, 4, 0, 0},     {2, 2, 22, 0xA2}, {1, 1, 11, 0xA1},
                        {3, 3, 44, 0xA4}, {9, 9, 0, 0},     {1, 1, 11, 0xA1},
                        {2, 2, 22, 0xA2}, {4, 4, 0, 0},     {3, 3, 44, 0xA4}};
  for (const Case& c : cases) {
    SCOPED_TRACE("C " + std::to_string(c.c) + " R " + std::to_string(c.r));
    auto [got, buffer] = Read(0, c.c, c.r);
    ASSERT_EQ(got, c.expected);
    Bytes expected(300, kUntouched);
    std::fill_n(expected.begin(), c.expected, static_cast<uint8_t>(c.fill));
    EXPECT_TRUE(SameBytes(buffer, expected));
  }
}

// A sector's data can hold the headers of another track's walk. Writing it
// changes what that walk reads, also where the write lengthens a file that
// ended inside the data.
TEST_F(RecordIndexTest, AWriteIsSeenByTheWalksWhoseHeadersItChanged) {
  for (bool cutShort : {false, true}) {
    SCOPED_TRACE(cutShort ? "file cut inside the written sector" : "whole file");
    DiskImage disk;
    Bytes data(64, 0x11);
    Bytes embedded = HeaderBytes(5, 5, 1, 8);  // at data offset 40, then 8 data bytes
    std::copy(embedded.begin(), embedded.end(), data.begin() + 40);
    disk.tracks[0] = {Record(0, 1, 2, data), Record(0, 2, 2, Bytes(16, 0x22))};
    constexpr uint32_t kDataStart = 688 + 16;
    disk.trackEntries[1] = kDataStart + 40;
    Bytes file = fixture::BuildImage(disk);
    if (cutShort) file.resize(kDataStart + 20);
    Open(file);

    EXPECT_EQ(Read(1, 5, 5).first, cutShort ? 0 : 8);
    EXPECT_EQ(Read(1, 6, 6).first, 0);
    Bytes rewritten(64, 0x33);
    Bytes moved = HeaderBytes(6, 6, 1, 8);
    std::copy(moved.begin(), moved.end(), rewritten.begin() + 40);
    ASSERT_EQ(image.WriteSector(0, 0, 0, 1, 1, rewritten.data(), 64), 64);

    EXPECT_EQ(Read(1, 5, 5).first, 0);
    auto [got, buffer] = Read(1, 6, 6);
    ASSERT_EQ(got, 8);
    Bytes expected(300, kUntouched);
    std::fill_n(expected.begin(), 8, 0x33);
    EXPECT_TRUE(SameBytes(buffer, expected));
    // The walk that found the written sector still finds it, with its bytes.
    auto [again, written] = Read(0, 0, 1);
    ASSERT_EQ(again, 64);
    EXPECT_TRUE(SameBytes(Bytes(written.begin(), written.begin() + 64), rewritten));
    EXPECT_EQ(Read(0, 0, 2).first, cutShort ? 0 : 16);
  }
}

// A header can begin in the last bytes of another sector's header and end in
// its data (only crafted files lay them so), so that a write of that sector
// begins inside a header that a walk has read. Track 1's walk meets C, then
// B, whose header begins k bytes before the data of A, track 0's sector. The
// write of A changes B's data length and, where B's count lies in A's data,
// the count of 0 that ended the walk at B. A later search of B sees it as
// the plain walk does.
TEST_F(RecordIndexTest, AWriteThatBeginsInsideAHeaderReadIsSeenByTheNextSearch) {
  constexpr uint32_t kC = 688, kA = 800, kAData = kA + 16, kFileLength = 1400;
  constexpr uint16_t kALength = 0x120;
  struct Layout {
    int k;           // how far into B's header A's data begins
    bool countZero;  // B's count is 0, in A's data
  };
  std::vector<Layout> layouts;
  for (int k = 1; k <= 15; ++k) layouts.push_back({k, false});
  // Byte 4 of B's header, the count's low byte, lies in A's data up to here.
  for (int k = 1; k <= 4; ++k) layouts.push_back({k, true});
  for (const Layout& layout : layouts) {
    SCOPED_TRACE("A's data from byte " + std::to_string(layout.k) + " of B's header" +
                 (layout.countZero ? ", B's count 0" : ""));
    const uint32_t b = kAData - layout.k;
    Bytes file(kFileLength, 0);
    for (uint32_t i = kAData; i < kFileLength; ++i) file[i] = static_cast<uint8_t>(i * 13 + 5);
    auto put = [&file](uint32_t at, const Bytes& bytes) {
      std::copy(bytes.begin(), bytes.end(), file.begin() + at);
    };
    for (int i = 0; i < 4; ++i) {
      file[0x1C + i] = static_cast<uint8_t>(kFileLength >> (8 * i));
      file[0x20 + i] = static_cast<uint8_t>(kA >> (8 * i));  // track 0
      file[0x24 + i] = static_cast<uint8_t>(kC >> (8 * i));  // track 1
    }
    put(kC, HeaderBytes(0x70, 0x70, 0xFFFF, static_cast<uint16_t>(b - kC - 16)));
    // A's header, with bytes 6 to 13 not 0, so that no count of B that lies
    // there is 0 either.
    Bytes aHeader = HeaderBytes(0, 1, 1, kALength);
    std::fill(aHeader.begin() + 6, aHeader.begin() + 14, 0x01);
    put(kA, aHeader);
    // B's header bytes from k on are A's data: a count of 0x0202 or 0, and
    // the data length 0x0010 (0x0001 for k 15, whose low byte is A's).
    auto setB = [&](Bytes& bytes, int j, uint8_t value) {
      if (j >= layout.k) bytes[b + j] = value;
    };
    setB(file, 4, layout.countZero ? 0 : 2);
    setB(file, 5, layout.countZero ? 0 : 2);
    setB(file, 14, 0x10);
    setB(file, 15, 0);
    const int32_t length = layout.k == 15 ? 0x01 : 0x10;
    // The rewrite adds 256 to B's data length, and makes a count of 0 one.
    Bytes rewritten(file.begin() + kAData, file.begin() + kAData + kALength);
    rewritten[15 - layout.k] = 1;
    if (layout.countZero) rewritten[4 - layout.k] = 1;
    const int32_t bc = file[b], bh = file[b + 1], br = file[b + 2], bn = file[b + 3];

    Open(file);
    D88Image plain;
    plain.SearchWith(PlainWalk);
    const std::string plainPath = dir / "plain.d88";
    ASSERT_TRUE(fixture::WriteFile(plainPath, file));
    ASSERT_TRUE(plain.Open(plainPath.c_str(), D88Access::kUpdate));
    ASSERT_TRUE(plain.SelectImage(0));
    std::vector<int32_t> results[2];
    std::vector<Bytes> bytesRead[2];
    D88Image* images[2] = {&image, &plain};
    for (int i = 0; i < 2; ++i) {
      D88Image& on = *images[i];
      Bytes buffer(600, kUntouched);
      results[i].push_back(on.ReadSector(1, bc, bh, br, bn, buffer.data(), 600));
      bytesRead[i].push_back(buffer);
      results[i].push_back(on.ReadSector(0, 0, 0, 1, 1, buffer.data(), 600));
      results[i].push_back(on.WriteSector(0, 0, 0, 1, 1, rewritten.data(), kALength));
      std::fill(buffer.begin(), buffer.end(), kUntouched);
      results[i].push_back(on.ReadSector(1, bc, bh, br, bn, buffer.data(), 600));
      bytesRead[i].push_back(buffer);
      results[i].push_back(on.ReadError());
    }
    EXPECT_EQ(results[1], (std::vector<int32_t>{layout.countZero ? 0 : length, kALength, kALength,
                                                length + 256, 0}));
    EXPECT_EQ(results[0], results[1]);
    for (size_t j = 0; j < bytesRead[0].size(); ++j) {
      EXPECT_TRUE(SameBytes(bytesRead[0][j], bytesRead[1][j]));
    }
  }
}

// Every byte value is an ID byte: FF FF FF FF is found like any other ID, and
// an argument outside 0 to 255 matches nothing, not even a header of FF bytes.
TEST_F(RecordIndexTest, TheIdFFFFFFFFIsFoundLikeAnyOther) {
  DiskImage disk;
  SectorRecord allOnes = Record(0xFF, 0xFF, 3, Bytes(12, 0x5F));
  allOnes.h = 0xFF;
  allOnes.n = 0xFF;
  disk.tracks[0] = {Record(0, 1, 3, Bytes(8, 0x01)), allOnes, Record(0, 3, 3, Bytes(8, 0x03))};
  Open(fixture::BuildImage(disk));
  for (bool remember : {true, false}) {
    SCOPED_TRACE(remember ? "remembered" : "afresh");
    if (!remember) image.SearchWith(PlainWalk);
    Bytes buffer(300, kUntouched);
    ASSERT_EQ(image.ReadSector(0, 255, 255, 255, 255, buffer.data(), 256), 12);
    Bytes expected(300, kUntouched);
    std::fill_n(expected.begin(), 12, 0x5F);
    EXPECT_TRUE(SameBytes(buffer, expected));
    EXPECT_EQ(image.ReadSector(0, 255, 255, 255, -1, buffer.data(), 256), 0);
    EXPECT_EQ(image.ReadSector(0, 255, 255, 255, 511, buffer.data(), 256), 0);
    EXPECT_EQ(image.ReadSector(0, 0, 0, 3, 1, buffer.data(), 256), 8);
  }
}

// A full source disk is read in many blocks: headers and data that cross
// from one to the next read whole.
TEST_F(RecordIndexTest, EverySectorOfAFullDiskReadsWhole) {
  DiskImage disk = fixture::SourceDisk(31, 1);
  Open(fixture::BuildImage(disk));
  for (int t = 0; t < 80; ++t) {
    for (int r = 1; r <= 5; ++r) {
      Bytes buffer(1024, kUntouched);
      ASSERT_EQ(image.ReadSector(t, t >> 1, t & 1, r, 3, buffer.data(), 1024), 1024);
      EXPECT_TRUE(SameBytes(buffer, fixture::SectorData(disk, t, r)))
          << "track " << t << " R " << r;
    }
  }
}

// Every header that a search reads counts against the bound, within the room
// too. Track 0's walk fills the records kept in full, so that track 1's walk
// is kept in outlines; its counts take turns at ending walks one place before
// and one place after it, so that every outline may hold the count that ends
// it, and every search reads them all again, 65,000 headers, where a walk of
// a track's own records would read a few. The bound stops one such search
// where the plain walk goes on; until then each finds what the plain walk
// finds, and from then on every search fails with kChainsNoDiskHolds.
TEST_F(RecordIndexTest, OutlinesReadAgainByEverySearchComeToTheBound) {
  DiskImage disk;
  Track& filler = disk.tracks[0];
  for (int j = 0; j < (1 << 18) + 100; ++j) {
    // A count of j, less than its place plus 1, never ends the walk.
    const auto count = static_cast<uint16_t>(j % 65536 == 0 ? 0xFFFF : j % 65536);
    SectorRecord record = Record(static_cast<uint8_t>(j), static_cast<uint8_t>(j >> 8), count, {});
    record.h = static_cast<uint8_t>(j >> 16);
    record.n = 0;
    filler.push_back(record);
  }
  filler.push_back(Record(0, 0, 0, {}));  // a count of 0 ends the walk
  constexpr int kOutlined = 65000;
  Track& outlined = disk.tracks[1];
  for (int k = 0; k < kOutlined; ++k) {
    const int count = k == kOutlined - 1 ? kOutlined : k % 2 == 0 ? k + 2 : k;
    SectorRecord record = Record(static_cast<uint8_t>(k), static_cast<uint8_t>(k >> 8),
                                 static_cast<uint16_t>(count), Bytes(1, static_cast<uint8_t>(k)));
    record.n = 2;
    outlined.push_back(record);
  }
  Open(fixture::BuildImage(disk));
  D88Image plain;
  plain.SearchWith(PlainWalk);
  ASSERT_TRUE(plain.Open(path.c_str()) && plain.SelectImage(0));
  uint8_t a[4] = {}, b[4] = {};
  ASSERT_EQ(image.ReadSector(0, 0xEE, 0, 0xEE, 1, a, 4), 0);
  // The last record of track 1, and a sector that no track holds, in turn.
  const int last = kOutlined - 1;
  int stoppedAt = 0;
  for (int search = 1; search <= 200 && stoppedAt == 0; ++search) {
    const int c = search % 2 == 0 ? last & 0xFF : 0xEE, r = search % 2 == 0 ? last >> 8 : 0xEE;
    const int n = search % 2 == 0 ? 2 : 1;
    const int32_t got = image.ReadSector(1, c, 0, r, n, a, 4);
    if (image.ReadError() == kChainsNoDiskHolds) {
      stoppedAt = search;
      EXPECT_EQ(got, 0);
      break;
    }
    ASSERT_EQ(got, plain.ReadSector(1, c, 0, r, n, b, 4)) << "search " << search;
    ASSERT_EQ(a[0], b[0]);
    ASSERT_EQ(image.ReadError(), 0) << "search " << search;
  }
  ASSERT_GT(stoppedAt, 1) << "never stopped, or stopped at once";
  EXPECT_EQ(image.ReadSector(1, last & 0xFF, 0, last >> 8, 2, a, 4), 0);
  EXPECT_EQ(image.ReadSector(0, 5, 0, 0, 0, a, 4), 0);
  EXPECT_EQ(image.ReadError(), kChainsNoDiskHolds);
  EXPECT_EQ(plain.ReadSector(1, last & 0xFF, 0, last >> 8, 2, b, 4), 1);
  EXPECT_EQ(plain.ReadError(), 0);
}

}  // namespace
