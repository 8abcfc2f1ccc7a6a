// Finding, reading, overwriting and listing single sectors.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>

#include "d88_builder.h"
#include "d88_image.h"
#include "hexdump.h"
#include "temp_dir.h"

namespace {

using fixture::Bytes;
using fixture::DiskImage;
using fixture::SectorRecord;

// Fills read buffers beforehand. Comparing the whole buffer afterwards then shows any byte stored
// beyond the count that a call returned.
constexpr uint8_t kUntouched = 0xEE;

class SectorAccessTest : public ::testing::Test {
 protected:
  // Track index 1 holds C 0, H 1, R 1 to 16, N 1, a count of 16 and 256 data
  // bytes each; tracks 0 and 2 are formatted the same way around it.
  SectorAccessTest() {
    for (int t = 0; t < 3; ++t) disk.tracks[t] = fixture::FormattedTrack(t, 16, 1, 5);
  }

  // Builds the image from disk as it stands now, so a test makes its changes to disk first. The
  // built bytes stay in file as the baseline for expected contents. A failed ASSERT here leaves
  // only this helper; the test body runs on.
  void Open() {
    file = fixture::BuildImage(disk);
    ASSERT_TRUE(fixture::WriteFile(path, file));
    ASSERT_TRUE(image.Open(path.c_str(), D88Access::kUpdate));
    ASSERT_TRUE(image.SelectImage(0));
  }

  // Closes first so that buffered writes reach the file, which leaves image without a file: call
  // it last in a test. An unreadable file comes back empty and so fails the comparison.
  Bytes FileNow() {
    image.Close();
    return fixture::ReadFile(path).value_or(Bytes{});
  }

  // File offset of the first data byte of record k of a track.
  std::ptrdiff_t DataOffset(int trackIndex, size_t k) {
    // The first track follows the 688-byte image header. Each record adds 16 header bytes and its
    // actual data length, so record 0 of track 1 gives 688 + 16 * 272 + 16 = 5056. This holds only
    // while disk is as it was when the image was built.
    std::ptrdiff_t at = 688;
    for (const auto& [t, records] : disk.tracks) {
      for (size_t i = 0; i < records.size(); ++i) {
        at += 16;
        if (t == trackIndex && i == k) return at;
        at += static_cast<std::ptrdiff_t>(records[i].data.size());
      }
    }
    // This failure does not end the test, so a value must still be returned.
    ADD_FAILURE() << "no record " << k << " in track " << trackIndex;
    return 0;
  }

  DiskImage disk;
  Bytes file;
  fixture::TempDir dir;
  // Initialized from dir, so it must be declared after it. Members are destroyed in reverse order,
  // so image goes before the directory that holds its file.
  std::string path = dir / "disk.d88";
  D88Image image;
};

TEST_F(SectorAccessTest, ReadFindsByAllFourIdBytesWithinTheNamedTrack) {
  Open();
  struct Case {
    const char* what;
    int32_t trackIndex, c, h, r, n, maxLength;
    int32_t expected;
  };
  // The arguments are compared as whole numbers, not cut to a byte: 256 would become 0, 257 would
  // become 1 and -255 would become 1, and each of those would match a sector of this track.
  const Case cases[] = {
      {"the sixteenth record is still compared", 1, 0, 1, 16, 1, 256, 256},
      {"the data length caps the transfer", 1, 0, 1, 16, 1, 1024, 256},
      {"one byte", 1, 0, 1, 16, 1, 1, 1},
      {"first record", 1, 0, 1, 1, 1, 256, 256},
      {"N differs", 1, 0, 1, 1, 2, 256, 0},
      {"the walk never leaves its track", 1, 0, 0, 1, 1, 256, 0},
      {"R 17 is not in the track", 1, 0, 1, 17, 1, 256, 0},
      {"C 256 is not C 0", 1, 256, 1, 1, 1, 256, 0},
      {"R 257 is not R 1", 1, 0, 1, 257, 1, 256, 0},
      {"a negative H matches nothing", 1, 0, -255, 1, 1, 256, 0},
      {"track index 164", 164, 0, 1, 1, 1, 256, 0},
      {"track index -1", -1, 0, 1, 1, 1, 256, 0},
      {"absent track", 3, 1, 1, 1, 1, 256, 0},
      {"maxLength 0", 1, 0, 1, 1, 1, 0, 0},
      {"negative maxLength", 1, 0, 1, 1, 1, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Larger than the greatest maxLength, 1,024, so that a transfer running past it would still
    // land inside the buffer and be seen.
    Bytes buffer(1100, kUntouched);
    ASSERT_EQ(image.ReadSector(c.trackIndex, c.c, c.h, c.r, c.n, buffer.data(), c.maxLength),
              c.expected);
    Bytes expected(1100, kUntouched);
    // Cases that expect 0 include track indexes with no track in the fixture, so sector data is
    // looked up only when something should be found.
    if (c.expected > 0) {
      const Bytes& data = fixture::SectorData(disk, c.trackIndex, c.r);
      std::copy(data.begin(), data.begin() + c.expected, expected.begin());
    }
    EXPECT_TRUE(SameBytes(buffer, expected));
  }
}

TEST_F(SectorAccessTest, WriteChangesOnlyTheFirstDataBytes) {
  Open();
  Bytes newData(100, 0x5A);
  EXPECT_EQ(image.WriteSector(1, 0, 1, 1, 1, newData.data(), 100), 100);
  // Read back through the same stream, then through the file.
  Bytes readBack(256);
  EXPECT_EQ(image.ReadSector(1, 0, 1, 1, 1, readBack.data(), 256), 256);
  Bytes expected = file;
  std::copy(newData.begin(), newData.end(), expected.begin() + DataOffset(1, 0));
  // All 256 bytes are compared: the 100 new ones and the 156 old ones that the short write must
  // leave alone.
  EXPECT_TRUE(SameBytes(readBack, Bytes(expected.begin() + DataOffset(1, 0),
                                        expected.begin() + DataOffset(1, 0) + 256)));
  EXPECT_TRUE(SameBytes(FileNow(), expected));
}

TEST_F(SectorAccessTest, WriteIsCappedByTheDataLength) {
  Open();
  Bytes newData(1024, 0x77);
  // R 16 is the last record of track 1, so a 257th byte would fall on the first header of track 2.
  EXPECT_EQ(image.WriteSector(1, 0, 1, 16, 1, newData.data(), 1024), 256);
  Bytes expected = file;
  std::fill_n(expected.begin() + DataOffset(1, 15), 256, 0x77);
  EXPECT_TRUE(SameBytes(FileNow(), expected));
}

TEST_F(SectorAccessTest, RefusedWritesChangeNothing) {
  disk.writeProtect = 0x10;  // the flag is no reason to refuse
  Open();
  Bytes newData(256, 0x33);
  // One write that succeeds despite the flag comes first. The final comparison then shows that the
  // refused ones neither add to the file nor undo this change.
  EXPECT_EQ(image.WriteSector(1, 0, 1, 2, 1, newData.data(), 256), 256);
  Bytes expected = file;
  std::fill_n(expected.begin() + DataOffset(1, 1), 256, 0x33);
  // The refusals in turn: an N that differs, an R not in the track, an absent track and a negative
  // length.
  EXPECT_EQ(image.WriteSector(1, 0, 1, 1, 2, newData.data(), 256), 0);
  EXPECT_EQ(image.WriteSector(1, 0, 1, 17, 1, newData.data(), 256), 0);
  EXPECT_EQ(image.WriteSector(3, 1, 1, 1, 1, newData.data(), 256), 0);
  EXPECT_EQ(image.WriteSector(1, 0, 1, 1, 1, newData.data(), -5), 0);
  EXPECT_TRUE(SameBytes(FileNow(), expected));
}

TEST_F(SectorAccessTest, ListingStopsAtTheCountOrTheBuffer) {
  Open();
  struct Case {
    int32_t length, expected;
  };
  // An ID takes four bytes and only whole ones are stored: a length of 10 gives two IDs, 8 bytes,
  // and 3 gives none. Sixteen records cap the listing at 64, even with room for 70.
  for (Case c : {Case{64, 64}, Case{70, 64}, Case{10, 8}, Case{3, 0}, Case{0, 0}, Case{-4, 0}}) {
    SCOPED_TRACE(c.length);
    Bytes buffer(80, kUntouched);
    ASSERT_EQ(image.GetSectorIds(1, buffer.data(), c.length), c.expected);
    Bytes expected(80, kUntouched);
    for (int k = 0; k < c.expected / 4; ++k) {
      // The order within an entry is C, H, R, N.
      expected[4 * k + 0] = 0;
      expected[4 * k + 1] = 1;
      expected[4 * k + 2] = static_cast<uint8_t>(k + 1);
      expected[4 * k + 3] = 1;
    }
    EXPECT_TRUE(SameBytes(buffer, expected));
  }
  uint8_t buffer[8];
  EXPECT_EQ(image.GetSectorIds(3, buffer, 8), 0);
  EXPECT_EQ(image.GetSectorIds(164, buffer, 8), 0);
}

// Each record's own count decides whether the walk ends after it; a count
// of 0 ends a search at once, even at the first record, but not the listing.
TEST_F(SectorAccessTest, SectorCountsEndTheWalk) {
  struct Case {
    const char* what;
    uint16_t counts[3];
    int32_t readR2, readR3;  // results of reading R 2 and R 3
    int32_t listed;
  };
  // In the second row R 2 stands at place 1 and is still compared; its count of 2 then ends the
  // walk, so R 3 is not found and two IDs, 8 bytes, are listed. In the first row the search ends
  // before R 2, yet all three IDs are listed.
  const Case cases[] = {
      {"first record counts 0", {0, 3, 3}, 0, 0, 12},
      {"second record counts 2", {3, 2, 3}, 256, 0, 8},
      {"all count 3", {3, 3, 3}, 256, 256, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    disk.tracks[1].resize(3);
    for (int k = 0; k < 3; ++k) disk.tracks[1][static_cast<size_t>(k)].sectorCount = c.counts[k];
    Open();
    uint8_t buffer[256];
    EXPECT_EQ(image.ReadSector(1, 0, 1, 2, 1, buffer, 256), c.readR2);
    EXPECT_EQ(image.ReadSector(1, 0, 1, 3, 1, buffer, 256), c.readR3);
    // R 1 is the first record, so this shows that a count of 0 there keeps even that record from
    // being found.
    EXPECT_EQ(image.WriteSector(1, 0, 1, 1, 1, buffer, 256), c.counts[0] == 0 ? 0 : 256);
    uint8_t ids[64];
    ASSERT_EQ(image.GetSectorIds(1, ids, 64), c.listed);
    Bytes expectedIds = {0, 1, 1, 1, 0, 1, 2, 1, 0, 1, 3, 1};
    expectedIds.resize(static_cast<size_t>(c.listed));
    EXPECT_TRUE(SameBytes(Bytes(ids, ids + c.listed), expectedIds));
  }
}

TEST_F(SectorAccessTest, FirstOfTwoEqualIdsIsReadAndWritten) {
  disk.tracks[1][5].r = 3;  // record 5 now bears the ID of record 2
  Open();
  Bytes buffer(256);
  ASSERT_EQ(image.ReadSector(1, 0, 1, 3, 1, buffer.data(), 256), 256);
  EXPECT_TRUE(SameBytes(buffer, disk.tracks[1][2].data));
  Bytes newData(256, 0x42);
  ASSERT_EQ(image.WriteSector(1, 0, 1, 3, 1, newData.data(), 256), 256);
  // Only record 2 may change; record 5, which bears the same ID, must keep its old bytes.
  Bytes expected = file;
  std::fill_n(expected.begin() + DataOffset(1, 2), 256, 0x42);
  EXPECT_TRUE(SameBytes(FileNow(), expected));
}

TEST_F(SectorAccessTest, NextRecordIsFoundByTheDataLengthNotTheSizeCode) {
  // N stays 1, which stands for 256 bytes, while each header is now followed by 100. A walk that
  // stepped by N would miss the next header, which lies 116 bytes on.
  for (SectorRecord& record : disk.tracks[1]) record.data.resize(100);
  // A record without data is passed by its 16 header bytes alone. Reading it returns 0, the same
  // result as for a sector that is not found.
  disk.tracks[1][3].data.resize(0);
  Open();
  Bytes buffer(256, kUntouched);
  ASSERT_EQ(image.ReadSector(1, 0, 1, 16, 1, buffer.data(), 256), 100);
  Bytes expected = disk.tracks[1][15].data;
  expected.resize(256, kUntouched);
  EXPECT_TRUE(SameBytes(buffer, expected));
  EXPECT_EQ(image.ReadSector(1, 0, 1, 4, 1, buffer.data(), 256), 0);
}

TEST_F(SectorAccessTest, FileCutInsideATrack) {
  Open();
  // Cut in the header of record 4 (R 5) of track 1.
  std::filesystem::resize_file(path, static_cast<uintmax_t>(DataOffset(1, 4) - 10));
  uint8_t buffer[256];
  EXPECT_EQ(image.ReadSector(1, 0, 1, 4, 1, buffer, 256), 256);
  EXPECT_EQ(image.ReadSector(1, 0, 1, 5, 1, buffer, 256), 0);
  EXPECT_EQ(image.ReadSector(1, 0, 1, 16, 1, buffer, 256), 0);
  EXPECT_EQ(image.WriteSector(1, 0, 1, 16, 1, buffer, 256), 0);
  uint8_t ids[64];
  EXPECT_EQ(image.GetSectorIds(1, ids, 64), 16);
}

TEST_F(SectorAccessTest, ReadOfASectorCutShortReportsWhatArrived) {
  Open();
  // The header of R 5 is whole and promises 256 data bytes, but only 40 of them are left in the
  // file.
  std::filesystem::resize_file(path, static_cast<uintmax_t>(DataOffset(1, 4) + 40));
  Bytes buffer(256, kUntouched);
  ASSERT_EQ(image.ReadSector(1, 0, 1, 5, 1, buffer.data(), 256), 40);
  Bytes expected(256, kUntouched);
  std::copy_n(disk.tracks[1][4].data.begin(), 40, expected.begin());
  EXPECT_TRUE(SameBytes(buffer, expected));
}

TEST_F(SectorAccessTest, TrackEntriesAgainstTheDiskSize) {
  // Track 1 begins exactly at the disk size: that passes; track 2 lies
  // beyond it and is refused, though its bytes are in the file.
  uint32_t track1 = 688 + 16 * 272;
  disk.diskSize = track1;
  Open();
  uint8_t buffer[256];
  EXPECT_EQ(image.ReadSector(1, 0, 1, 1, 1, buffer, 256), 256);
  EXPECT_EQ(image.ReadSector(2, 1, 0, 1, 1, buffer, 256), 0);
  EXPECT_EQ(image.ReadSector(0, 0, 0, 1, 1, buffer, 256), 256);
}

TEST_F(SectorAccessTest, EntriesOf2GiBAndAboveAreRefused) {
  // The largest size there is, so that no entry is refused for lying beyond the disk size.
  disk.diskSize = 0xFFFFFFFFu;
  disk.trackEntries[0] = 0x80000000u;
  disk.trackEntries[1] = 0xFFFFFFFFu;
  disk.trackEntries[2] = 0x7FFFFFFFu;  // the image starts at 0, so this one is sought
  Open();
  uint8_t buffer[256];
  for (int t = 0; t < 3; ++t) {
    SCOPED_TRACE(t);
    // C and H are those that the fixture gives track t, so a result of 0 comes from the entry and
    // not from an ID that differs.
    EXPECT_EQ(image.ReadSector(t, t >> 1, t & 1, 1, 1, buffer, 256), 0);
    EXPECT_EQ(image.WriteSector(t, t >> 1, t & 1, 1, 1, buffer, 256), 0);
    EXPECT_EQ(image.GetSectorIds(t, buffer, 256), 0);
  }
}

TEST_F(SectorAccessTest, TrackOfASecondImageIsSoughtFromThatImage) {
  DiskImage first;
  // One sector makes this image 688 + 272 = 960 bytes long. The entries of the second image count
  // from its own start, so a seek that left out those 960 bytes would miss the track.
  first.tracks[0] = fixture::FormattedTrack(0, 1, 1, 1);
  file = fixture::BuildFile({first, disk});
  ASSERT_TRUE(fixture::WriteFile(path, file));
  ASSERT_TRUE(image.Open(path.c_str(), D88Access::kUpdate));
  ASSERT_TRUE(image.SelectImage(1));
  Bytes buffer(256);
  ASSERT_EQ(image.ReadSector(2, 1, 0, 7, 1, buffer.data(), 256), 256);
  EXPECT_TRUE(SameBytes(buffer, fixture::SectorData(disk, 2, 7)));
}

// Open is not called here: without a file each call returns 0, like a search that finds nothing.
TEST_F(SectorAccessTest, NothingIsFoundWithoutAFile) {
  uint8_t buffer[256];
  EXPECT_EQ(image.ReadSector(1, 0, 1, 1, 1, buffer, 256), 0);
  EXPECT_EQ(image.WriteSector(1, 0, 1, 1, 1, buffer, 256), 0);
  EXPECT_EQ(image.GetSectorIds(1, buffer, 256), 0);
}

}  // namespace
