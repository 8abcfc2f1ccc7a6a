// The accessor's read-only queries for a look at a file: why the index
// ended and where, the file's size, and the header fields of the selected
// image that the sector search does not use.
#include <gtest/gtest.h>

#include "d88_builder.h"
#include "d88_image.h"
#include "temp_dir.h"

namespace {

using fixture::Bytes;
using fixture::DiskImage;

// Track 0 holds two records, each a 16-byte header and 256 bytes of data (N 1), so the image is
// 688 + 2 * 272 = 1232 bytes long.
DiskImage Small(uint32_t seed) {
  DiskImage disk;
  disk.name = "SMALL";
  disk.tracks[0] = fixture::FormattedTrack(0, 2, 1, seed);
  return disk;
}

// One file and what the index should report of it: how many images it took in, why it stopped, and
// the offset at which it stopped.
struct IndexCase {
  const char* what;
  Bytes bytes;
  int32_t images;
  D88IndexEnd end;
  int64_t indexedEnd;
};

const size_t kSmall = fixture::BuildImage(Small(1)).size();

// The copies are identical, so image i starts at i * kSmall; the offset checks below rely on that.
Bytes Times(int count) {
  std::vector<DiskImage> images(static_cast<size_t>(count), Small(1));
  return fixture::BuildFile(images);
}

// A tail shorter than the 688 bytes of a header cannot count as another image.
Bytes WithTail(Bytes bytes, size_t tail) {
  bytes.insert(bytes.end(), tail, 0);
  return bytes;
}

// Only the size field in the header is huge; the file itself stays small. The next image would
// start at 0x80000000, one more than an int32_t offset can hold, so the index must stop there and
// still keep this image.
Bytes HugeDiskSize() {
  DiskImage disk = Small(1);
  disk.diskSize = 0x80000000u;
  return fixture::BuildFile({disk});
}

TEST(IndexFactsTest, WhyAndWhereTheIndexEnded) {
  const IndexCase cases[] = {
      {"empty", {}, 0, D88IndexEnd::kHeaderNotRead, 0},
      {"part of a header", Bytes(687, 0), 0, D88IndexEnd::kHeaderNotRead, 0},
      {"two images, nothing after", Times(2), 2, D88IndexEnd::kHeaderNotRead,
       static_cast<int64_t>(2 * kSmall)},
      {"a piece after", WithTail(Times(1), 10), 1, D88IndexEnd::kHeaderNotRead,
       static_cast<int64_t>(kSmall)},
      {"64 images", Times(64), 64, D88IndexEnd::kImageLimit, static_cast<int64_t>(64 * kSmall)},
      {"65 images", Times(65), 64, D88IndexEnd::kImageLimit, static_cast<int64_t>(64 * kSmall)},
      {"a disk size past 2 GiB", HugeDiskSize(), 1, D88IndexEnd::kPastLargestOffset,
       int64_t{0x80000000}},
  };
  for (const IndexCase& c : cases) {
    SCOPED_TRACE(c.what);
    fixture::TempDir dir;
    ASSERT_TRUE(fixture::WriteFile(dir / "set.d88", c.bytes));
    D88Image image;
    ASSERT_TRUE(image.Open((dir / "set.d88").c_str(), D88Access::kReadOnly));
    EXPECT_EQ(image.GetImageCount(), c.images);
    EXPECT_EQ(image.GetIndexEnd(), c.end);
    EXPECT_EQ(image.GetIndexedEnd(), c.indexedEnd);
    EXPECT_EQ(image.GetFileSize(), static_cast<int64_t>(c.bytes.size()));
    for (int32_t i = 0; i < c.images; ++i) {
      EXPECT_EQ(image.GetImageOffset(i), static_cast<int32_t>(i * kSmall));
    }
    // One past the last image and a negative index both give -1, in the empty file too, where
    // index 0 is already past the end.
    EXPECT_EQ(image.GetImageOffset(c.images), -1);
    EXPECT_EQ(image.GetImageOffset(-1), -1);
    // Stopping at a short header or at the limit is not a read failure.
    EXPECT_EQ(image.ReadError(), 0);
  }
}

TEST(IndexFactsTest, HeaderFieldsOfTheSelectedImage) {
  DiskImage first = Small(1);
  first.writeProtect = 0x10;
  first.tracks[5] = fixture::FormattedTrack(5, 2, 1, 2);
  // Entries past the disk size, at it, and none.
  DiskImage second = Small(2);
  second.writeProtect = 0x42;
  second.trackEntries[7] = 0x7FFFFFFF;
  // Taken before entries 8 and 9, which are set from it: 1232 is still accepted as a track offset,
  // 1233 is not.
  const uint32_t secondSize = static_cast<uint32_t>(fixture::BuildImage(second).size());
  second.trackEntries[8] = secondSize;
  second.trackEntries[9] = secondSize + 1;
  fixture::TempDir dir;
  ASSERT_TRUE(fixture::WriteFile(dir / "set.d88", fixture::BuildFile({first, second})));
  D88Image image;
  ASSERT_TRUE(image.Open((dir / "set.d88").c_str(), D88Access::kReadOnly));

  ASSERT_TRUE(image.SelectImage(0));
  EXPECT_EQ(image.GetWriteProtect(), 0x10);
  EXPECT_EQ(image.GetDiskSize(), static_cast<uint32_t>(fixture::BuildImage(first).size()));
  EXPECT_TRUE(image.HasTrack(0));
  EXPECT_TRUE(image.HasTrack(5));
  EXPECT_FALSE(image.HasTrack(1));
  EXPECT_EQ(image.GetTrackEntry(1), 0u);
  // 0x2B0 is 688: the first track follows the header directly.
  EXPECT_EQ(image.GetTrackEntry(0), 0x2B0u);
  // Valid tracks are 0 to 163; outside them there is no track, and the entry reads as 0.
  EXPECT_FALSE(image.HasTrack(-1));
  EXPECT_FALSE(image.HasTrack(164));
  EXPECT_EQ(image.GetTrackEntry(164), 0u);

  ASSERT_TRUE(image.SelectImage(1));
  EXPECT_EQ(image.GetWriteProtect(), 0x42);
  EXPECT_EQ(image.GetDiskSize(), secondSize);
  EXPECT_FALSE(image.HasTrack(7));
  // The entry is given as stored, even where HasTrack refuses it.
  EXPECT_EQ(image.GetTrackEntry(7), 0x7FFFFFFFu);
  // The search takes an entry equal to the disk size, as it always has.
  EXPECT_TRUE(image.HasTrack(8));
  EXPECT_FALSE(image.HasTrack(9));

  // A selection that fails clears the fields.
  EXPECT_FALSE(image.SelectImage(2));
  // No stored byte can be -1, so it cannot be mistaken for a real write-protect value.
  EXPECT_EQ(image.GetWriteProtect(), -1);
  EXPECT_EQ(image.GetDiskSize(), 0u);
  EXPECT_FALSE(image.HasTrack(0));
}

}  // namespace
