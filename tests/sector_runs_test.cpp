// Runs of consecutive sectors: the read over a source disk of five 1,024-byte
// sectors a track, the write over a disk of sixteen 256-byte sectors a track.
#include <gtest/gtest.h>

#include "d88_builder.h"
#include "d88_image.h"
#include "hexdump.h"
#include "temp_dir.h"

namespace {

using fixture::Bytes;
using fixture::DiskImage;
using fixture::RunOrder;

constexpr uint8_t kUntouched = 0xEE;

class SectorRunsTest : public ::testing::Test {
 protected:
  void Open(const DiskImage& disk) {
    ASSERT_TRUE(fixture::WriteFile(path, fixture::BuildImage(disk)));
    ASSERT_TRUE(image.Open(path.c_str(), D88Access::kUpdate));
    ASSERT_TRUE(image.SelectImage(0));
  }

  // The file as written by the runs, against the fixture with the expected
  // bytes stored into it.
  ::testing::AssertionResult FileHolds(const DiskImage& expected) {
    if (!image.Close()) return ::testing::AssertionFailure() << "close failed";
    return SameBytes(fixture::ReadFile(path).value_or(Bytes{}), fixture::BuildImage(expected));
  }

  fixture::TempDir dir;
  std::string path = dir / "disk.d88";
  D88Image image;
  DiskImage source = fixture::SourceDisk(4, 1);
};

TEST_F(SectorRunsTest, ReadStepsThroughSidesAndCylinders) {
  Open(source);
  image.SetSectorRange(1, 5);
  Bytes buffer(0x3000, kUntouched);
  ASSERT_EQ(image.ReadSectors(70, 35, 0, 3, 3, buffer.data(), 0x2A00), 10752);
  // R 3 to 5 of track 70, R 1 to 5 of 71, R 1, 2 and half of R 3 of 72.
  Bytes expected = fixture::Concat(source, RunOrder(70, 3, 5, 11), 512);
  expected.resize(0x3000, kUntouched);
  EXPECT_TRUE(SameBytes(buffer, expected));

  ASSERT_EQ(image.ReadSectors(72, 36, 0, 4, 3, buffer.data(), 0x2800), 10240);
  expected = fixture::Concat(source, RunOrder(72, 4, 5, 10), 1024);
  EXPECT_TRUE(SameBytes(Bytes(buffer.begin(), buffer.begin() + 10240), expected));
}

TEST_F(SectorRunsTest, ReadEndsAtTheFirstMissingSector) {
  source.tracks[71].erase(source.tracks[71].begin());  // C 35, H 1, R 1
  Open(source);
  image.SetSectorRange(1, 5);
  Bytes buffer(0x2A00, kUntouched);
  ASSERT_EQ(image.ReadSectors(70, 35, 0, 3, 3, buffer.data(), 0x2A00), 3072);
  Bytes expected = fixture::Concat(source, RunOrder(70, 3, 5, 3), 1024);
  expected.resize(0x2A00, kUntouched);
  EXPECT_TRUE(SameBytes(buffer, expected));
}

TEST_F(SectorRunsTest, ReadEndsUncountedAtASectorShorterThanItsChunk) {
  // 256 data bytes behind IDs that say N 3.
  for (auto& record : source.tracks[10]) record.data.resize(256);
  Open(source);
  image.SetSectorRange(1, 5);
  Bytes buffer(4096, kUntouched);
  EXPECT_EQ(image.ReadSectors(10, 5, 0, 1, 3, buffer.data(), 4096), 0);
  Bytes expected = fixture::SectorData(source, 10, 1);
  expected.resize(4096, kUntouched);
  EXPECT_TRUE(SameBytes(buffer, expected));
  // The run from the track before stops there, counting only its whole chunks.
  EXPECT_EQ(image.ReadSectors(9, 4, 1, 4, 3, buffer.data(), 4096), 2048);
}

TEST_F(SectorRunsTest, RAboveTheRangeCountsUpInTheSameTrack) {
  source.tracks[20] = fixture::FormattedTrack(20, 8, 3, 4);
  Open(source);
  image.SetSectorRange(1, 5);
  Bytes buffer(5 * 1024, kUntouched);
  ASSERT_EQ(image.ReadSectors(20, 10, 0, 6, 3, buffer.data(), 5 * 1024), 3072);
  Bytes expected = fixture::Concat(source, {{20, 6}, {20, 7}, {20, 8}}, 1024);
  expected.resize(5 * 1024, kUntouched);
  EXPECT_TRUE(SameBytes(buffer, expected));
  // On the source disk R 6 does not exist at all.
  EXPECT_EQ(image.ReadSectors(30, 15, 0, 6, 3, buffer.data(), 1024), 0);
}

TEST_F(SectorRunsTest, FirstSectorAboveLastSector) {
  Open(source);
  image.SetSectorRange(7, 5);
  Bytes buffer(8192);
  // R 4 and 5 of track 70, then R 7 of track 71, which is not there.
  EXPECT_EQ(image.ReadSectors(70, 35, 0, 4, 3, buffer.data(), 8192), 2048);
}

TEST_F(SectorRunsTest, HeadOneStepsToSideZeroOfTheNextCylinder) {
  Open(source);
  image.SetSectorRange(1, 5);
  Bytes buffer(2048);
  ASSERT_EQ(image.ReadSectors(71, 35, 1, 5, 3, buffer.data(), 2048), 2048);
  EXPECT_TRUE(SameBytes(buffer, fixture::Concat(source, {{71, 5}, {72, 1}}, 1024)));
  // Any H but 0 counts as side 1; the track index still advances by one.
  ASSERT_EQ(image.ReadSectors(0, 0, 0, 5, 3, buffer.data(), 2048), 2048);
  EXPECT_TRUE(SameBytes(buffer, fixture::Concat(source, {{0, 5}, {1, 1}}, 1024)));
}

TEST_F(SectorRunsTest, RunsRefuseWhatTheyCannotMove) {
  Open(source);
  Bytes buffer(1024, kUntouched);
  for (int32_t length : {0, -1, INT32_MIN}) {
    SCOPED_TRACE(length);
    EXPECT_EQ(image.ReadSectors(0, 0, 0, 1, 3, buffer.data(), length), 0);
    EXPECT_EQ(image.WriteSectors(0, 0, 0, 1, 3, buffer.data(), length), 0);
  }
  for (int32_t n : {-1, 24, 31, 32, INT32_MAX}) {
    SCOPED_TRACE(n);
    EXPECT_EQ(image.ReadSectors(0, 0, 0, 1, n, buffer.data(), 1024), 0);
    EXPECT_EQ(image.WriteSectors(0, 0, 0, 1, n, buffer.data(), 1024), 0);
  }
  EXPECT_TRUE(SameBytes(buffer, Bytes(1024, kUntouched)));
  EXPECT_TRUE(FileHolds(source));

  D88Image closed;
  EXPECT_EQ(closed.ReadSectors(0, 0, 0, 1, 3, buffer.data(), 1024), 0);
  EXPECT_EQ(closed.WriteSectors(0, 0, 0, 1, 3, buffer.data(), 1024), 0);
}

TEST_F(SectorRunsTest, WriteFillsSixteenSectorsATrack) {
  DiskImage disk = fixture::ZeroedNewDisk();
  Open(disk);
  image.SetSectorRange(1, 16);
  Bytes program = fixture::Pattern(77, 0, 0, 0x2A00);
  ASSERT_EQ(image.WriteSectors(1, 0, 1, 1, 1, program.data(), 0x2A00), 10752);
  ASSERT_EQ(image.WriteSectors(0, 0, 0, 1, 1, program.data(), 0x300), 768);
  // Tracks 1 and 2 whole, R 1 to 10 of track 3; R 1 to 3 of track 0.
  fixture::StoreRun(disk, RunOrder(1, 1, 16, 42), program);
  fixture::StoreRun(disk, RunOrder(0, 1, 16, 3), Bytes(program.begin(), program.begin() + 768));
  EXPECT_TRUE(FileHolds(disk));
}

// Runs over a disk of sixteen 256-byte sectors a track, range 1 to 16.
TEST_F(SectorRunsTest, WhereWriteRunsEnd) {
  struct Case {
    const char* what;
    void (*prepare)(DiskImage&);
    int trackIndex, c, h, r;
    int32_t length, expected;
    int sectorsTaken;  // whole or partly, from the start of the run
  };
  const Case cases[] = {
      {"past the last track", [](DiskImage&) {}, 79, 39, 1, 1, 5000, 4096, 16},
      {"at the first missing sector",
       [](DiskImage& d) { d.tracks[2].erase(d.tracks[2].begin() + 4); },  // R 5 of track 2
       2, 1, 0, 1, 2000, 1024, 4},
      {"within one sector, which keeps the rest of its bytes",
       [](DiskImage& d) { d.tracks[5][2].data.assign(256, 0x99); }, 5, 2, 1, 3, 100, 100, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DiskImage disk = fixture::ZeroedNewDisk();
    c.prepare(disk);
    Open(disk);
    image.SetSectorRange(1, 16);
    Bytes bytes = fixture::Pattern(78, 0, 0, static_cast<size_t>(c.length));
    EXPECT_EQ(image.WriteSectors(c.trackIndex, c.c, c.h, c.r, 1, bytes.data(), c.length),
              c.expected);
    fixture::StoreRun(disk, RunOrder(c.trackIndex, c.r, 16, c.sectorsTaken), bytes);
    EXPECT_TRUE(FileHolds(disk));
  }
}

TEST_F(SectorRunsTest, WriteOffersWhatDidNotFitToTheNextSector) {
  // 256 data bytes behind IDs that say N 3: each sector takes 256 bytes of a
  // 1,024-byte chunk, and the rest goes on to the next sector.
  for (auto& record : source.tracks[10]) record.data.resize(256);
  Open(source);
  image.SetSectorRange(1, 5);
  Bytes bytes = fixture::Pattern(79, 0, 0, 1280);
  EXPECT_EQ(image.WriteSectors(10, 5, 0, 1, 3, bytes.data(), 1280), 1280);
  fixture::StoreRun(source, RunOrder(10, 1, 5, 5), bytes);
  EXPECT_TRUE(FileHolds(source));
}

}  // namespace
