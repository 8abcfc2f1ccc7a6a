// Seeks and reads of the set that fail, as a failing disk makes them fail
// (EIO), told apart from the end of the file: the results are those of a file
// cut where the failure lies, and ReadError() alone tells the caller which
// of the two it met. The streams are glibc's fopencookie streams over bytes
// built by the fixture, so that a read or a seek fails at a chosen offset from
// a chosen call on; each is adopted by the accessor, with its own buffer or
// none (as Open makes it for walks that remember), with walks remembered and
// walked afresh.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "d88_builder.h"
#include "d88_image.h"
#include "failing_medium.h"
#include "hexdump.h"
#include "plain_walk.h"
#include "temp_dir.h"

namespace {

using fixture::Bytes;
using fixture::DiskImage;

using fixture::Fault;
using fixture::Medium;
using fixture::OpenMedium;

// The set: image 0 "A" with tracks 0 and 1, image 1 "B" with tracks 0 to 9,
// each track sixteen records of R 1 to 16, N 1, 256 bytes. Track 9 of image
// 1 lies in the second 32 KiB block of the file, well apart from the header.
constexpr int64_t kRecordSize = 16 + 256;
constexpr int64_t kTrackSize = 16 * kRecordSize;
constexpr int64_t kImage1 = 688 + 2 * kTrackSize;            // 9,392
constexpr int64_t kTrack9 = kImage1 + 688 + 9 * kTrackSize;  // 49,248
constexpr int64_t Header(int r) { return kTrack9 + (r - 1) * kRecordSize; }
constexpr int64_t Data(int r) { return Header(r) + 16; }
constexpr int kTrack = 9, kC = 4, kH = 1, kN = 1;

DiskImage Disk(const char* name, int tracks, uint32_t seed) {
  DiskImage disk;
  disk.name = name;
  for (int t = 0; t < tracks; ++t) disk.tracks[t] = fixture::FormattedTrack(t, 16, kN, seed);
  return disk;
}

const DiskImage& DiskB() {
  static const DiskImage disk = Disk("B", 10, 41);
  return disk;
}

Bytes SetBytes() { return fixture::BuildFile({Disk("A", 2, 40), DiskB()}); }

// What the caller sees of one call: its result and the bytes it delivered.
struct Seen {
  int64_t result;
  Bytes bytes;
  int readError;
};

// The call that a case makes after the selection, where its failure lies.
enum class Call { kReadSector4, kListTrack };

// The calls, in order: 0 the adoption (its result the image count, -1 when
// it fails), 1 SelectImage(1), 2 the case's call, 3 a run over the whole of
// track 9, 4 the listing of track 9.
constexpr int kSteps = 5;

std::vector<Seen> RunCalls(Medium& medium, bool remember, bool buffered, Call call, int armStep) {
  std::vector<Seen> seen;
  D88Image image;
  if (!remember) image.SearchWith(PlainWalk);
  for (int step = 0; step < kSteps; ++step) {
    if (step == armStep) medium.armed = true;
    Bytes buffer(16 * 256, 0xEE);
    int64_t result = 0;
    switch (step) {
      case 0:
        result = image.Adopt(OpenMedium(medium, buffered)) ? image.GetImageCount() : -1;
        break;
      case 1:
        result = image.SelectImage(1);
        break;
      case 2:
        result = call == Call::kReadSector4
                     ? image.ReadSector(kTrack, kC, kH, 4, kN, buffer.data(), 256)
                     : image.GetSectorIds(kTrack, buffer.data(), 64);
        break;
      case 3:
        result = image.ReadSectors(kTrack, kC, kH, 1, kN, buffer.data(), 16 * 256);
        break;
      case 4:
        result = image.GetSectorIds(kTrack, buffer.data(), 64);
        break;
    }
    // The bytes delivered: none by the first two calls, else result many.
    buffer.resize(step < 2 ? 0 : static_cast<size_t>(std::max<int64_t>(result, 0)));
    seen.push_back({result, buffer, image.ReadError()});
  }
  return seen;
}

std::string ModeName(bool remember, bool buffered) {
  return std::string(remember ? "walks remembered" : "walks afresh") +
         (buffered ? ", buffered stream" : ", unbuffered stream");
}

// Every failure is told from the end of the file at the call that meets it:
// ReadError() turns to EIO there and stays, the result is what a file cut at
// the same offset gives, and the cut file itself reads without error.
TEST(ReadErrorTest, AFailureGivesTheResultsOfAFileCutThereAndIsRecorded) {
  const Bytes set = SetBytes();
  // The layout the offsets below rely on: R 1 of track 9 (C 4, H 1) of B.
  ASSERT_EQ(set.size(), static_cast<size_t>(kImage1 + 688 + 10 * kTrackSize));
  ASSERT_EQ(set[Header(1)], kC);
  ASSERT_EQ(set[Header(1) + 1], kH);
  ASSERT_EQ(set[Header(1) + 2], 1);
  ASSERT_EQ(set[Header(16) + 2], 16);

  struct Case {
    const char* what;
    int64_t at;
    Fault fault;
    int armStep;  // the call from which on the medium fails
    Call call;
    int errorStep;   // the call that meets the failure
    int64_t result;  // what that call returns
  };
  // A buffered stream reads ahead by up to 8 KiB and seeks to multiples of
  // its buffer, the blocks to multiples of 32 KiB: seeks fail from 8192 on
  // for the headers (A's lies before, B's after) and from 32768 on for the
  // track, so that every stream and every walk meets the failing seek.
  const Case cases[] = {
      {"a read inside the first image header", 100, Fault::kReadFails, 0, Call::kReadSector4, 0, 0},
      {"a read inside the second image header", kImage1 + 100, Fault::kReadFails, 0,
       Call::kReadSector4, 0, 1},
      {"a read inside the header that SelectImage reads", kImage1 + 100, Fault::kReadFails, 1,
       Call::kReadSector4, 1, 0},
      {"a read inside a sector header that the search walks over", Header(3) + 8, Fault::kReadFails,
       2, Call::kReadSector4, 2, 0},
      {"a read inside the sector's data", Data(4) + 100, Fault::kReadFails, 2, Call::kReadSector4,
       2, 100},
      {"a read inside a sector header that the listing reads", Header(6) + 8, Fault::kReadFails, 2,
       Call::kListTrack, 2, 5 * 4},
      {"a seek to the second image header", 8192, Fault::kSeekFails, 0, Call::kReadSector4, 0, 1},
      {"a seek to the header that SelectImage reads", 8192, Fault::kSeekFails, 1,
       Call::kReadSector4, 1, 0},
      {"a seek into the track", 32768, Fault::kSeekFails, 2, Call::kReadSector4, 2, 0},
  };
  for (const Case& c : cases) {
    for (bool remember : {true, false}) {
      for (bool buffered : {true, false}) {
        SCOPED_TRACE(std::string(c.what) + ", " + ModeName(remember, buffered));
        Medium failing{set, c.fault, c.at};
        Medium cut{set, Fault::kEndsThere, c.at};
        const std::vector<Seen> failed = RunCalls(failing, remember, buffered, c.call, c.armStep);
        const std::vector<Seen> ended = RunCalls(cut, remember, buffered, c.call, c.armStep);
        ASSERT_EQ(failed.size(), static_cast<size_t>(kSteps));
        ASSERT_EQ(ended.size(), static_cast<size_t>(kSteps));
        EXPECT_GE(failed[0].result, 0) << "the adoption stands";
        EXPECT_EQ(failed[c.errorStep].result, c.result);
        for (int step = 0; step < kSteps; ++step) {
          SCOPED_TRACE("call " + std::to_string(step));
          EXPECT_EQ(failed[step].readError, step < c.errorStep ? 0 : EIO);
          EXPECT_EQ(ended[step].readError, 0) << "the end of the file is no error";
          EXPECT_EQ(failed[step].result, ended[step].result);
          EXPECT_TRUE(SameBytes(failed[step].bytes, ended[step].bytes));
        }
      }
    }
  }
}

// A failed read is asked again by the next call: neither a block of the file
// nor a walk over the track keeps it as the end of the file, so a disk whose
// read succeeds on a retry yields the whole sector.
TEST(ReadErrorTest, TheNextCallReadsAgainWhatFailed) {
  const Bytes set = SetBytes();
  const Bytes sector = fixture::SectorData(DiskB(), kTrack, 4);
  struct Case {
    const char* what;
    int64_t at;
    Fault fault;
    int32_t failedResult;
  };
  const Case cases[] = {
      {"a sector header on the walk", Header(3) + 8, Fault::kReadFails, 0},
      {"the sector's data", Data(4) + 100, Fault::kReadFails, 100},
      {"a seek into the track", 32768, Fault::kSeekFails, 0},
  };
  for (const Case& c : cases) {
    for (bool remember : {true, false}) {
      for (bool buffered : {true, false}) {
        SCOPED_TRACE(std::string(c.what) + ", " + ModeName(remember, buffered));
        Medium medium{set, c.fault, c.at};
        D88Image image;
        if (!remember) image.SearchWith(PlainWalk);
        ASSERT_TRUE(image.Adopt(OpenMedium(medium, buffered)));
        ASSERT_TRUE(image.SelectImage(1));
        Bytes buffer(256, 0xEE);
        medium.armed = true;
        EXPECT_EQ(image.ReadSector(kTrack, kC, kH, 4, kN, buffer.data(), 256), c.failedResult);
        EXPECT_EQ(image.ReadError(), EIO);
        medium.armed = false;
        std::fill(buffer.begin(), buffer.end(), 0xEE);
        EXPECT_EQ(image.ReadSector(kTrack, kC, kH, 4, kN, buffer.data(), 256), 256);
        EXPECT_TRUE(SameBytes(buffer, sector));
        EXPECT_EQ(image.ReadError(), EIO) << "kept until the next Open";
      }
    }
  }
}

// The first failure is the one reported, with the system's own reason; a
// failure that comes with no reason counts as EIO, not as whatever an earlier
// call left in errno.
TEST(ReadErrorTest, TheFirstFailureIsKeptWithItsReason) {
  const Bytes set = SetBytes();
  struct Case {
    int first, later, expected;
  };
  const Case cases[] = {{EIO, ENXIO, EIO}, {ENXIO, EIO, ENXIO}, {0, ENXIO, EIO}};
  for (const Case& c : cases) {
    for (bool remember : {true, false}) {
      SCOPED_TRACE("errno " + std::to_string(c.first) + " then " + std::to_string(c.later) + ", " +
                   ModeName(remember, true));
      Medium medium{set, Fault::kReadFails, Data(4) + 100};
      D88Image image;
      if (!remember) image.SearchWith(PlainWalk);
      ASSERT_TRUE(image.Adopt(OpenMedium(medium, true)));
      ASSERT_TRUE(image.SelectImage(1));
      Bytes buffer(256);
      medium.armed = true;
      medium.error = c.first;
      errno = ENOENT;
      EXPECT_EQ(image.ReadSector(kTrack, kC, kH, 4, kN, buffer.data(), 256), 100);
      EXPECT_EQ(image.ReadError(), c.expected);
      medium.error = c.later;
      medium.at = kImage1 + 100;
      EXPECT_FALSE(image.SelectImage(1));
      EXPECT_EQ(image.ReadError(), c.expected);
    }
  }
}

// A search that walks on past many records (more IDs than a small index
// keeps, in one long track) meets a failure there as every other walk does.
TEST(ReadErrorTest, AWalkPastManyRecordsRecordsTheFailureToo) {
  DiskImage disk;
  fixture::Track& track = disk.tracks[0];
  constexpr int kDistinct = 60000;
  for (int j = 0; j < kDistinct; ++j) {
    // N 0, so that the search below passes them all; a count no place reaches.
    fixture::SectorRecord record;
    record.c = static_cast<uint8_t>(j);
    record.r = static_cast<uint8_t>(j >> 8);
    record.n = 0;
    record.sectorCount = 0xFFFF;
    track.push_back(record);
  }
  fixture::SectorRecord sought;
  sought.c = 1;
  sought.r = 1;
  sought.n = kN;
  sought.sectorCount = 0xFFFF;
  sought.data = Bytes(256, 0xA1);
  track.push_back(sought);
  const Bytes file = fixture::BuildImage(disk);
  // Inside a header well past the records that the memory keeps.
  const int64_t at = 688 + int64_t{kDistinct - 100} * 16 + 8;
  for (Fault fault : {Fault::kReadFails, Fault::kEndsThere}) {
    for (bool remember : {true, false}) {
      for (bool buffered : {true, false}) {
        SCOPED_TRACE(std::string(fault == Fault::kReadFails ? "fails" : "ends") + ", " +
                     ModeName(remember, buffered));
        Medium medium{file, fault, at};
        D88Image image;
        if (!remember) image.SearchWith(PlainWalk);
        ASSERT_TRUE(image.Adopt(OpenMedium(medium, buffered)));
        ASSERT_TRUE(image.SelectImage(0));
        Bytes buffer(256);
        EXPECT_EQ(image.ReadSector(0, 1, 0, 1, kN, buffer.data(), 256), 256) << "before";
        // A new open forgets what was read.
        medium.armed = true;
        ASSERT_TRUE(image.Adopt(OpenMedium(medium, buffered)));
        ASSERT_TRUE(image.SelectImage(0));
        EXPECT_EQ(image.ReadSector(0, 1, 0, 1, kN, buffer.data(), 256), 0);
        EXPECT_EQ(image.ReadError(), fault == Fault::kReadFails ? EIO : 0);
      }
    }
  }
}

// A bad spot that no call reads is no failure, though it lies in the block of
// the file that the walks with memory read whole: every call sees what it
// sees of the intact file.
TEST(ReadErrorTest, ABadSpotThatNoCallReadsIsNoFailure) {
  const Bytes set = SetBytes();
  // Inside track 8 of B, which lies in the same 32 KiB block as track 9.
  const int64_t spot = kTrack9 - 5 * kRecordSize;
  ASSERT_EQ(spot / 32768, Header(16) / 32768);
  for (Call call : {Call::kReadSector4, Call::kListTrack}) {
    for (bool remember : {true, false}) {
      for (bool buffered : {true, false}) {
        SCOPED_TRACE(ModeName(remember, buffered));
        Medium spotted{set, Fault::kReadFails, spot, false, spot + 256};
        Medium intact{set};
        const std::vector<Seen> seen = RunCalls(spotted, remember, buffered, call, 0);
        const std::vector<Seen> expected = RunCalls(intact, remember, buffered, call, kSteps);
        ASSERT_EQ(seen.size(), expected.size());
        EXPECT_EQ(seen[2].result, call == Call::kReadSector4 ? 256 : 16 * 4);
        for (size_t step = 0; step < seen.size(); ++step) {
          SCOPED_TRACE("call " + std::to_string(step));
          EXPECT_EQ(seen[step].readError, 0);
          EXPECT_EQ(seen[step].result, expected[step].result);
          EXPECT_TRUE(SameBytes(seen[step].bytes, expected[step].bytes));
        }
      }
    }
  }
}

// A sector write that cannot seek to its sector writes nothing, and says why.
TEST(ReadErrorTest, AWriteWhoseSeekFailsIsRecorded) {
  const Bytes set = SetBytes();
  for (bool remember : {true, false}) {
    SCOPED_TRACE(ModeName(remember, false));
    Medium medium{set, Fault::kSeekFails, Data(4)};
    D88Image image;
    if (!remember) image.SearchWith(PlainWalk);
    // Unbuffered, as Open makes it: a buffered stream seeks only when it
    // writes its buffer out.
    ASSERT_TRUE(image.Adopt(OpenMedium(medium, false)));
    ASSERT_TRUE(image.SelectImage(1));
    const Bytes sector(256, 0x5A);
    medium.armed = true;
    EXPECT_EQ(image.WriteSector(kTrack, kC, kH, 4, kN, sector.data(), 256), 0);
    EXPECT_EQ(image.ReadError(), EIO);
    EXPECT_TRUE(SameBytes(medium.bytes, set)) << "nothing written";
  }
}

// A write that failed marks the stream with an error until it is closed; the
// reads after it that meet the end of the file are still no read errors.
TEST(ReadErrorTest, AFailedWriteMakesNoReadAtTheEndAFailure) {
  const Bytes set = SetBytes();
  const Bytes cut(set.begin(), set.begin() + Data(16) + 100);
  for (bool remember : {true, false}) {
    SCOPED_TRACE(ModeName(remember, false));
    Medium medium{cut, Fault::kWriteFails, 0};
    D88Image image;
    if (!remember) image.SearchWith(PlainWalk);
    ASSERT_TRUE(image.Adopt(OpenMedium(medium, false)));
    // The write goes to the first block of the file, so that the reads after
    // it read the block of track 9 anew.
    ASSERT_TRUE(image.SelectImage(0));
    medium.armed = true;
    const Bytes sector(256, 0x5A);
    // What fwrite counts of a failed write is the C library's affair; the
    // error mark it leaves is what matters here.
    image.WriteSector(0, 0, 0, 1, kN, sector.data(), 256);
    ASSERT_TRUE(image.SelectImage(1));
    Bytes buffer(256);
    EXPECT_EQ(image.ReadSector(kTrack, kC, kH, 16, kN, buffer.data(), 256), 100);
    EXPECT_EQ(image.ReadSector(kTrack, kC, kH, 17, kN, buffer.data(), 256), 0);
    EXPECT_EQ(image.ReadError(), 0);
    EXPECT_FALSE(image.Close()) << "the write is reported by the close";
  }
}

// Seeks and reads that do not fail, the end of the file met too, leave errno
// as they find it, with the reason of an earlier failure that a caller may
// still be about to report.
TEST(ReadErrorTest, ReadsThatDoNotFailLeaveErrnoAsTheyFindIt) {
  const Bytes set = SetBytes();
  for (bool remember : {true, false}) {
    SCOPED_TRACE(ModeName(remember, true));
    Medium cut{set, Fault::kEndsThere, Data(16) + 100, true};
    D88Image image;
    if (!remember) image.SearchWith(PlainWalk);
    errno = ENOSPC;
    ASSERT_TRUE(image.Adopt(OpenMedium(cut, true)));
    ASSERT_TRUE(image.SelectImage(1));
    Bytes buffer(256);
    EXPECT_EQ(image.ReadSector(kTrack, kC, kH, 4, kN, buffer.data(), 256), 256);
    EXPECT_EQ(image.ReadSector(kTrack, kC, kH, 16, kN, buffer.data(), 256), 100);
    EXPECT_EQ(image.ReadError(), 0);
    EXPECT_EQ(errno, ENOSPC);
  }
}

// Each Open of a file and each Adopt starts afresh; closing keeps what the
// reads of the file met, for a caller that asks after it.
TEST(ReadErrorTest, OpenAndAdoptStartAfreshAndClosingKeepsTheError) {
  const Bytes set = SetBytes();
  fixture::TempDir dir;
  const std::string path = dir / "set.d88";
  ASSERT_TRUE(fixture::WriteFile(path, set));

  Medium failing{set, Fault::kReadFails, kImage1 + 100, true};
  Medium whole{set};
  D88Image image;
  ASSERT_TRUE(image.Adopt(OpenMedium(failing, true)));
  EXPECT_EQ(image.GetImageCount(), 1);
  EXPECT_EQ(image.ReadError(), EIO);
  image.Close();
  EXPECT_EQ(image.ReadError(), EIO) << "kept by the close";
  ASSERT_TRUE(image.Adopt(OpenMedium(whole, true)));
  EXPECT_EQ(image.GetImageCount(), 2);
  EXPECT_EQ(image.ReadError(), 0) << "reset by Adopt";

  ASSERT_TRUE(image.Adopt(OpenMedium(failing, true)));
  EXPECT_EQ(image.ReadError(), EIO);
  ASSERT_TRUE(image.Open(path.c_str(), D88Access::kReadOnly));
  EXPECT_EQ(image.GetImageCount(), 2);
  EXPECT_EQ(image.ReadError(), 0) << "reset by Open";
}

}  // namespace
