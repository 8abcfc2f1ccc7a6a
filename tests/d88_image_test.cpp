// Opening, indexing and selecting images.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>

#include "d88_builder.h"
#include "d88_image.h"
#include "temp_dir.h"

namespace {

using fixture::Bytes;
using fixture::DiskImage;

class D88ImageTest : public ::testing::Test {
 protected:
  // Writes the bytes to a file and opens it in image.
  void OpenBytes(const Bytes& bytes) {
    ASSERT_TRUE(fixture::WriteFile(path, bytes));
    ASSERT_TRUE(image.Open(path.c_str(), D88Access::kUpdate));
  }

  static DiskImage Named(const std::string& name, uint8_t mediaType = 0) {
    DiskImage disk;
    disk.name = name;
    disk.mediaType = mediaType;
    disk.tracks[0] = fixture::FormattedTrack(0, 2, 1, 7);
    return disk;
  }

  fixture::TempDir dir;
  std::string path = dir / "disk.d88";
  D88Image image;
};

TEST_F(D88ImageTest, NewObjectHoldsNothing) {
  EXPECT_EQ(image.GetImageCount(), 0);
  EXPECT_EQ(image.GetMediaType(), -1);
  EXPECT_STREQ(image.GetDiskName(), "");
  EXPECT_FALSE(image.SelectImage(0));
  EXPECT_TRUE(image.Close());
  EXPECT_EQ(image.GetImageCount(), 0);
  EXPECT_EQ(image.GetMediaType(), -1);
}

TEST_F(D88ImageTest, FilesShorterThanOneHeaderHoldNoImage) {
  for (size_t size : {0, 1, 687}) {
    SCOPED_TRACE(size);
    OpenBytes(Bytes(size, 0x11));
    EXPECT_EQ(image.GetImageCount(), 0);
    EXPECT_FALSE(image.SelectImage(0));
  }
}

TEST_F(D88ImageTest, MissingFileDoesNotOpen) {
  EXPECT_FALSE(image.Open((dir / "absent.d88").c_str(), D88Access::kUpdate));
  EXPECT_EQ(image.GetImageCount(), 0);
  EXPECT_FALSE(image.SelectImage(0));
}

TEST_F(D88ImageTest, ImagesAreFoundByTheirDiskSizes) {
  OpenBytes(fixture::BuildFile({Named("FIRST", 0x00), Named("SECOND", 0x20)}));
  ASSERT_EQ(image.GetImageCount(), 2);
  ASSERT_TRUE(image.SelectImage(1));
  EXPECT_STREQ(image.GetDiskName(), "SECOND");
  EXPECT_EQ(image.GetMediaType(), 0x20);
  ASSERT_TRUE(image.SelectImage(0));
  EXPECT_STREQ(image.GetDiskName(), "FIRST");
  EXPECT_EQ(image.GetMediaType(), 0x00);
}

TEST_F(D88ImageTest, BytesAfterTheLastImage) {
  Bytes file = fixture::BuildFile({Named("ONE"), Named("TWO")});
  // Fewer than 688 trailing bytes are no image.
  Bytes shortTail = file;
  shortTail.resize(file.size() + 687, 0xFF);
  OpenBytes(shortTail);
  EXPECT_EQ(image.GetImageCount(), 2);

  // 688 or more are read as one more header.
  Bytes wholeTail = fixture::BuildFile({Named("ONE"), Named("TWO"), Named("THREE")});
  wholeTail.resize(file.size() + 688);
  OpenBytes(wholeTail);
  EXPECT_EQ(image.GetImageCount(), 3);
  ASSERT_TRUE(image.SelectImage(2));
  EXPECT_STREQ(image.GetDiskName(), "THREE");
}

TEST_F(D88ImageTest, ImageWithTracksCutOffIsCounted) {
  Bytes file = fixture::BuildImage(fixture::SourceDisk(1, 1));
  file.resize(688 + 100);
  OpenBytes(file);
  EXPECT_EQ(image.GetImageCount(), 1);
  EXPECT_TRUE(image.SelectImage(0));
}

TEST_F(D88ImageTest, DiskSizeZeroIndexesTheSameHeader64Times) {
  DiskImage disk = Named("LOOP");
  disk.diskSize = 0;
  OpenBytes(fixture::BuildFile({disk, Named("NEVER")}));
  ASSERT_EQ(image.GetImageCount(), 64);
  ASSERT_TRUE(image.SelectImage(63));
  EXPECT_STREQ(image.GetDiskName(), "LOOP");
  EXPECT_FALSE(image.SelectImage(64));
}

TEST_F(D88ImageTest, AtMost64ImagesAreIndexed) {
  std::vector<DiskImage> disks;
  disks.reserve(65);
  for (int i = 0; i < 65; ++i) disks.push_back(Named("DISK " + std::to_string(i)));
  OpenBytes(fixture::BuildFile(disks));
  ASSERT_EQ(image.GetImageCount(), 64);
  ASSERT_TRUE(image.SelectImage(63));
  EXPECT_STREQ(image.GetDiskName(), "DISK 63");
  EXPECT_FALSE(image.SelectImage(64));
}

// Disk sizes that would carry the next image to 2 GiB or beyond end the scan
// after the image that named them; none of them wraps the offset around.
TEST_F(D88ImageTest, HugeDiskSizesEndTheScan) {
  struct Case {
    uint32_t diskSize;
    int32_t count;
  };
  for (Case c :
       {Case{0x7FFFF000u, 1}, Case{0x80000000u, 1}, Case{0xFFFFFFFFu, 1}, Case{0xFFFFFD50u, 1}}) {
    SCOPED_TRACE(c.diskSize);
    DiskImage disk = Named("HUGE");
    disk.diskSize = c.diskSize;
    // Behind it, a header that a wrapped offset would find again.
    OpenBytes(fixture::BuildFile({disk, Named("BEHIND")}));
    EXPECT_EQ(image.GetImageCount(), c.count);
    ASSERT_TRUE(image.SelectImage(0));
    EXPECT_STREQ(image.GetDiskName(), "HUGE");
  }
}

TEST_F(D88ImageTest, DiskNameIsAtMost16Characters) {
  struct Case {
    std::string field;  // the 17 bytes at 0x00
    std::string expected;
  };
  for (const Case& c : {Case{std::string("ABCDEFGHIJKLMNOPQ"), "ABCDEFGHIJKLMNOP"},
                        Case{std::string("ABC\0XYZ", 7), "ABC"}, Case{std::string("\0BCD", 4), ""},
                        Case{std::string("QDF4 omake game"), "QDF4 omake game"}}) {
    SCOPED_TRACE(c.expected);
    OpenBytes(fixture::BuildFile({Named(c.field)}));
    ASSERT_TRUE(image.SelectImage(0));
    EXPECT_EQ(std::string(image.GetDiskName()), c.expected);
  }
}

TEST_F(D88ImageTest, ShorterNameLeavesNoTailOfTheLongerOne) {
  OpenBytes(fixture::BuildFile({Named("A LONG DISK NAME"), Named("SHORT")}));
  ASSERT_TRUE(image.SelectImage(0));
  ASSERT_TRUE(image.SelectImage(1));
  EXPECT_EQ(std::memcmp(image.GetDiskName(), "SHORT\0\0\0\0\0\0\0\0\0\0\0\0", 17), 0);
}

TEST_F(D88ImageTest, RefusedIndexClearsTheSelection) {
  OpenBytes(fixture::BuildFile({Named("ONLY", 0x10)}));
  for (int32_t index : {-1, 1, INT32_MIN, INT32_MAX}) {
    SCOPED_TRACE(index);
    ASSERT_TRUE(image.SelectImage(0));
    ASSERT_EQ(image.GetMediaType(), 0x10);
    EXPECT_FALSE(image.SelectImage(index));
    EXPECT_EQ(image.GetMediaType(), -1);
    EXPECT_STREQ(image.GetDiskName(), "");
    uint8_t byte = 0;
    EXPECT_EQ(image.ReadSector(0, 0, 0, 1, 1, &byte, 1), 0);
  }
}

TEST_F(D88ImageTest, HeaderThatShrankAwayIsNotSelected) {
  Bytes file = fixture::BuildFile({Named("ONE"), Named("TWO")});
  OpenBytes(file);
  ASSERT_EQ(image.GetImageCount(), 2);
  // Cut inside the second image's header.
  std::filesystem::resize_file(path, fixture::BuildImage(Named("ONE")).size() + 687);
  EXPECT_FALSE(image.SelectImage(1));
  EXPECT_EQ(image.GetMediaType(), -1);
  uint8_t byte = 0;
  EXPECT_EQ(image.ReadSector(0, 0, 0, 1, 1, &byte, 1), 0);
  EXPECT_TRUE(image.SelectImage(0));
}

TEST_F(D88ImageTest, CloseForgetsTheIndex) {
  OpenBytes(fixture::BuildFile({Named("ONE", 3)}));
  ASSERT_TRUE(image.SelectImage(0));
  EXPECT_TRUE(image.Close());
  EXPECT_EQ(image.GetImageCount(), 0);
  EXPECT_EQ(image.GetMediaType(), -1);
  EXPECT_FALSE(image.SelectImage(0));
}

// Every Open closes the file opened before it: the descriptors in use do not
// grow over many opens.
TEST_F(D88ImageTest, ReopeningDoesNotLeakStreams) {
  ASSERT_TRUE(fixture::WriteFile(path, fixture::BuildFile({Named("ONE")})));
  auto openDescriptors = [] {
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                         std::filesystem::directory_iterator{});
  };
  ASSERT_TRUE(image.Open(path.c_str(), D88Access::kUpdate));
  auto before = openDescriptors();
  for (int i = 0; i < 200; ++i) ASSERT_TRUE(image.Open(path.c_str(), D88Access::kUpdate));
  EXPECT_EQ(openDescriptors(), before);
  EXPECT_EQ(image.GetImageCount(), 1);
}

// Run in a child process, since it lowers the file-size limit: sector writes
// that cannot reach the file show in the result of the close.
bool CloseReportsFailedWrite(const std::string& path) {
  // Writes beyond 1 KiB into the file now fail, as they would on a full disk.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{1024, 1024};
  setrlimit(RLIMIT_FSIZE, &limit);
  D88Image image;
  uint8_t data[256] = {1, 2, 3};
  if (!image.Open(path.c_str(), D88Access::kUpdate) || !image.SelectImage(0)) return false;
  // The write may fail at once or when it is flushed; either way the close
  // must tell, also when the failed write is followed by others.
  image.WriteSector(3, 1, 1, 16, 1, data, 256);
  image.WriteSector(3, 1, 1, 15, 1, data, 256);
  image.ReadSector(3, 1, 1, 1, 1, data, 256);
  return !image.Close();
}

TEST_F(D88ImageTest, CloseReportsWritesThatFailed) {
  DiskImage disk;
  disk.tracks[3] = fixture::FormattedTrack(3, 16, 1, 9);
  ASSERT_TRUE(fixture::WriteFile(path, fixture::BuildImage(disk)));
  EXPECT_EXIT(std::_Exit(CloseReportsFailedWrite(path) ? 0 : 1), ::testing::ExitedWithCode(0), "");
  // Without the limit the same write reaches the file and the close succeeds.
  uint8_t data[256] = {1, 2, 3};
  ASSERT_TRUE(image.Open(path.c_str(), D88Access::kUpdate) && image.SelectImage(0));
  ASSERT_EQ(image.WriteSector(3, 1, 1, 16, 1, data, 256), 256);
  EXPECT_TRUE(image.Close());
}

}  // namespace

namespace {

// A source is only read: its sectors can be found and read, and a write is
// refused as a result, with the file unchanged.
TEST_F(D88ImageTest, ReadOnlyImageRefusesSectorWrites) {
  DiskImage disk;
  disk.tracks[3] = fixture::FormattedTrack(3, 16, 1, 9);
  Bytes bytes = fixture::BuildImage(disk);
  ASSERT_TRUE(fixture::WriteFile(path, bytes));
  ASSERT_TRUE(image.Open(path.c_str(), D88Access::kReadOnly));
  ASSERT_TRUE(image.SelectImage(0));
  uint8_t data[256] = {1, 2, 3};
  EXPECT_EQ(image.ReadSector(3, 1, 1, 16, 1, data, 256), 256);
  EXPECT_EQ(image.WriteSector(3, 1, 1, 16, 1, data, 256), 0);
  EXPECT_EQ(image.WriteSectors(3, 1, 1, 1, 1, data, 256), 0);
  EXPECT_TRUE(image.Close());
  EXPECT_EQ(fixture::ReadFile(path).value_or(Bytes{}), bytes);
}

TEST_F(D88ImageTest, WhatCannotServeAsAnImageFileDoesNotOpen) {
  EXPECT_FALSE(image.Open(dir.Path().c_str(), D88Access::kReadOnly)) << "a directory";
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  ASSERT_EQ(write(fds[1], "x", 1), 1);
  std::string piped = "/dev/fd/" + std::to_string(fds[0]);
  EXPECT_FALSE(image.Open(piped.c_str(), D88Access::kReadOnly)) << "a pipe";
  close(fds[0]);
  close(fds[1]);
  EXPECT_EQ(image.GetImageCount(), 0);
}

// The open file is told apart from others by what it is, not by its name.
TEST_F(D88ImageTest, HoldsFileKnowsTheOpenFileUnderAnyName) {
  OpenBytes(fixture::BuildImage(Named("A")));
  std::string other = dir / "other.d88";
  ASSERT_TRUE(fixture::WriteFile(other, fixture::BuildImage(Named("A"))));
  // Another time, so that the copy cannot pass for the file seen through a
  // view of the directory.
  timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, other.c_str(), times, 0), 0);
  std::filesystem::create_hard_link(path, dir / "hard");
  std::filesystem::create_symlink(path, dir / "soft");
  EXPECT_TRUE(image.HoldsFile(path.c_str()));
  EXPECT_TRUE(image.HoldsFile((dir / "hard").c_str()));
  EXPECT_TRUE(image.HoldsFile((dir / "soft").c_str()));
  EXPECT_TRUE(image.HoldsFile((dir.Path() + "/./disk.d88").c_str()));
  EXPECT_FALSE(image.HoldsFile(other.c_str())) << "same bytes, another file";
  EXPECT_FALSE(image.HoldsFile((dir / "absent").c_str()));
  image.Close();
  EXPECT_FALSE(image.HoldsFile(path.c_str())) << "no file open";
}

// The new image is filled through the stream that created it: adopted, it is
// indexed and written as a file opened for update, and closed by the object.
TEST_F(D88ImageTest, AdoptTakesAStreamJustWritten) {
  FILE* stream = std::fopen(path.c_str(), "w+b");
  ASSERT_NE(stream, nullptr);
  const Bytes bytes = fixture::BuildFile({Named("A"), Named("B")});
  ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), stream), bytes.size());
  ASSERT_TRUE(image.Adopt(stream));
  EXPECT_EQ(image.GetImageCount(), 2);
  ASSERT_TRUE(image.SelectImage(1));
  EXPECT_STREQ(image.GetDiskName(), "B");
  const Bytes sector(128, 0x3C);
  EXPECT_EQ(image.WriteSector(0, 0, 0, 1, 1, sector.data(), 128), 128);
  EXPECT_TRUE(image.Close());
  DiskImage expected = Named("B");
  fixture::StoreRun(expected, {{0, 1}}, sector);
  Bytes after = fixture::ReadFile(path).value_or(Bytes{});
  EXPECT_EQ(after, fixture::BuildFile({Named("A"), expected}));
  EXPECT_FALSE(image.Adopt(nullptr));
  EXPECT_EQ(image.GetImageCount(), 0);
}

// A view of a directory (FUSE, NFS, SMB or SFTP) shows the open file under
// another device and inode; its size, its modification time to the second
// (an SFTP view keeps no finer time) and its first 4 KiB still tell it, and a
// copy that keeps them all counts too.
TEST_F(D88ImageTest, HoldsFileKnowsTheOpenFileBySizeTimeAndStart) {
  Bytes bytes = fixture::Pattern(77, 0, 0, 9000);
  ASSERT_TRUE(fixture::WriteFile(path, bytes));
  const timespec setTime[2] = {{0, UTIME_OMIT}, {1700000000, 250000000}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), setTime, 0), 0);
  ASSERT_TRUE(image.Open(path.c_str(), D88Access::kUpdate));
  struct Case {
    const char* what;
    long changedByte;  // -1: none
    size_t size;
    timespec time;
    bool same;
  };
  const Case cases[] = {
      {"a copy with its time", -1, 9000, {1700000000, 250000000}, true},
      {"another first byte", 0, 9000, {1700000000, 250000000}, false},
      {"another byte 4,095", 4095, 9000, {1700000000, 250000000}, false},
      {"another byte 4,096, past the start compared", 4096, 9000, {1700000000, 250000000}, true},
      {"its time in whole seconds, as a view over SFTP shows it", -1, 9000, {1700000000, 0}, true},
      {"one second later", -1, 9000, {1700000001, 250000000}, false},
      {"one second earlier", -1, 9000, {1699999999, 250000000}, false},
      {"one byte shorter", -1, 8999, {1700000000, 250000000}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes copy(bytes.begin(), bytes.begin() + static_cast<long>(c.size));
    if (c.changedByte >= 0) copy[static_cast<size_t>(c.changedByte)] ^= 0xFF;
    std::string copyPath = dir / "copy.d88";
    ASSERT_TRUE(fixture::WriteFile(copyPath, copy));
    const timespec times[2] = {{0, UTIME_OMIT}, c.time};
    ASSERT_EQ(utimensat(AT_FDCWD, copyPath.c_str(), times, 0), 0);
    EXPECT_EQ(image.HoldsFile(copyPath.c_str()), c.same);
  }
}

// The walk never seeks beyond 0x7FFFFFFF, the largest offset of the layout,
// even where long could reach further: a record whose data length carries
// the walk past it ends the search.
TEST_F(D88ImageTest, SectorWalkStopsAtTheLargestOffset) {
  constexpr int64_t kTrackAt = 0x7FFFFFF0;
  DiskImage disk;
  disk.diskSize = 0xFFFFFFFFu;
  disk.trackEntries[0] = static_cast<uint32_t>(kTrackAt);
  Bytes header = fixture::BuildImage(disk);
  // A sparse file: the first record just below the limit, the record it
  // leads to just beyond it.
  auto record = [](uint8_t r, uint16_t dataLength) {
    Bytes bytes(16, 0);
    bytes[2] = r;
    bytes[3] = 1;
    bytes[4] = 2;  // two sectors in the track
    bytes[14] = static_cast<uint8_t>(dataLength);
    bytes[15] = static_cast<uint8_t>(dataLength >> 8);
    return bytes;
  };
  FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::fwrite(header.data(), 1, header.size(), file);
  ASSERT_EQ(fseeko(file, kTrackAt, SEEK_SET), 0);
  Bytes first = record(1, 0x100);
  std::fwrite(first.data(), 1, first.size(), file);
  ASSERT_EQ(fseeko(file, kTrackAt + 16 + 0x100, SEEK_SET), 0);
  Bytes second = record(2, 0x100);
  second.resize(16 + 0x100, 0x77);
  std::fwrite(second.data(), 1, second.size(), file);
  ASSERT_EQ(std::fclose(file), 0);

  ASSERT_TRUE(image.Open(path.c_str(), D88Access::kReadOnly));
  ASSERT_TRUE(image.SelectImage(0));
  uint8_t data[256];
  EXPECT_EQ(image.ReadSector(0, 0, 0, 1, 1, data, 256), 256) << "the record below the limit";
  EXPECT_EQ(image.ReadSector(0, 0, 0, 2, 1, data, 256), 0) << "the record beyond it";
  uint8_t ids[8];
  EXPECT_EQ(image.GetSectorIds(0, ids, sizeof ids), 4);
}

}  // namespace
