// Searches through the record index: in any order, past the records it keeps
// in full, after writes that change what other walks read, at the last place
// that a count can end a walk, and across the blocks in which the file is
// read, they find what a plain walk finds.
#include <gtest/gtest.h>

#include <string>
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

}  // namespace
