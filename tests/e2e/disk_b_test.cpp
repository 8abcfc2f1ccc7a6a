// Recognising Disk B by its marker byte and cutting its two programs.
#include <sys/stat.h>

#include <filesystem>

#include "tool_test.h"

namespace e2e {
namespace {

using fixture::DiskImage;
using fixture::SourceDisk;

class DiskBTest : public ToolTest {
 protected:
  DiskBTest() { PutBootLoader(); }

  void ExpectCutFrom(const DiskImage& diskB) {
    CutFiles expected = ExpectedCuts(diskB);
    EXPECT_TRUE(SameBytes(Get("GAME1").value_or(Bytes{}), expected.game1));
    EXPECT_TRUE(SameBytes(Get("GAME1.BIN").value_or(Bytes{}), expected.game1Bin));
    EXPECT_TRUE(SameBytes(Get("GAME2").value_or(Bytes{}), expected.game2));
    EXPECT_TRUE(SameBytes(Get("GAME2.BIN").value_or(Bytes{}), expected.game2Bin));
  }

  void PutOldCutFiles() {
    for (const char* name : {"GAME1", "GAME1.BIN", "GAME2", "GAME2.BIN"}) {
      Put(name, Text(std::string("old ") + name));
    }
  }
  void ExpectOldCutFiles() {
    for (const char* name : {"GAME1", "GAME1.BIN", "GAME2", "GAME2.BIN"}) {
      EXPECT_TRUE(SameBytes(Get(name).value_or(Bytes{}), Text(std::string("old ") + name))) << name;
    }
  }
};

TEST_F(DiskBTest, OnlyImageIsDiskB) {
  DiskImage diskB = SourceDisk(1, 1);
  ToolRun run = RunOn(fixture::BuildFile({diskB}));
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(SameBytes(run.out, DiskBLines(1) + kImageWritten));
  EXPECT_EQ(run.err, "");
  ExpectCutFrom(diskB);

  // Checked against the disk directly as well: sizes, headers, and where each
  // program begins and ends.
  Bytes game1 = Get("GAME1").value_or(Bytes{});
  Bytes game2 = Get("GAME2").value_or(Bytes{});
  ASSERT_EQ(game1.size(), 10752u);
  ASSERT_EQ(game2.size(), 10240u);
  const Bytes& r3 = fixture::SectorData(diskB, 72, 3);
  EXPECT_TRUE(
      SameBytes(Bytes(game1.end() - 512, game1.end()), Bytes(r3.begin(), r3.begin() + 512)));
  EXPECT_TRUE(
      SameBytes(Bytes(game2.begin(), game2.begin() + 1024), fixture::SectorData(diskB, 72, 4)));
  Bytes game1Bin = Get("GAME1.BIN").value_or(Bytes{});
  Bytes game2Bin = Get("GAME2.BIN").value_or(Bytes{});
  ASSERT_EQ(game1Bin.size(), 10756u);
  ASSERT_EQ(game2Bin.size(), 10244u);
  EXPECT_TRUE(
      SameBytes(Bytes(game1Bin.begin(), game1Bin.begin() + 4), Bytes{0x00, 0xB0, 0x00, 0xDA}));
  EXPECT_TRUE(
      SameBytes(Bytes(game2Bin.begin(), game2Bin.begin() + 4), Bytes{0x00, 0xA0, 0x00, 0xC8}));
  EXPECT_TRUE(SameBytes(Bytes(game1Bin.begin() + 4, game1Bin.end()), game1));
  EXPECT_TRUE(SameBytes(Bytes(game2Bin.begin() + 4, game2Bin.end()), game2));
}

TEST_F(DiskBTest, ImagesAreNumberedFromOne) {
  struct Case {
    int imageCount, diskBNumber;
  };
  for (Case c : {Case{4, 2}, Case{3, 3}}) {
    SCOPED_TRACE(c.diskBNumber);
    std::vector<DiskImage> images;
    for (int i = 1; i <= c.imageCount; ++i) {
      images.push_back(SourceDisk(static_cast<uint32_t>(i), i == c.diskBNumber ? 1 : 0));
    }
    ToolRun run = RunOn(fixture::BuildFile(images));
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(SameBytes(run.out, DiskBLines(c.diskBNumber) + kImageWritten));
    ExpectCutFrom(images[static_cast<size_t>(c.diskBNumber - 1)]);
  }
}

TEST_F(DiskBTest, LaterDiskBWins) {
  DiskImage first = SourceDisk(1, 1);
  DiskImage later = SourceDisk(3, 1);
  ToolRun run = RunOn(fixture::BuildFile({first, SourceDisk(2, 0), later}));
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(SameBytes(run.out, DiskBLines(1) + DiskBLines(3) + kImageWritten));
  ExpectCutFrom(later);
}

TEST_F(DiskBTest, MarkerOtherThanOneIsNoDiskB) {
  PutOldCutFiles();
  for (uint8_t marker : {0, 2, 0x81, 0xFF}) {
    SCOPED_TRACE(static_cast<int>(marker));
    ToolRun run = RunOn(fixture::BuildFile({SourceDisk(1, marker), SourceDisk(2, 0)}));
    // The old files serve as the programs of the new disk.
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(SameBytes(run.out, kImageWritten));
    EXPECT_EQ(run.err, "");
    ExpectOldCutFiles();
  }
}

TEST_F(DiskBTest, NoDiskBAndNoOldFiles) {
  ToolRun run = RunOn(fixture::BuildFile({SourceDisk(1, 0)}));
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.out, "");
  EXPECT_TRUE(SameBytes(run.err, FileNotFound("GAME1") + FileNotFound("GAME2")));
  EXPECT_EQ(Listing(),
            (std::set<std::string>{"IPL.BIN", "IPL2.BIN", "QDF4GAME.D88", "SOURCE.D88"}));
}

TEST_F(DiskBTest, AllFourIdBytesOfTheMarkerSectorMustMatch) {
  PutOldCutFiles();
  struct Case {
    const char* what;
    void (*change)(fixture::SectorRecord&);
  };
  const Case cases[] = {
      {"N 2", [](fixture::SectorRecord& s) { s.n = 2; }},
      {"R 6", [](fixture::SectorRecord& s) { s.r = 6; }},
      {"H 0", [](fixture::SectorRecord& s) { s.h = 0; }},
      {"C 38", [](fixture::SectorRecord& s) { s.c = 38; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DiskImage disk = SourceDisk(1, 1);
    c.change(disk.tracks[79][4]);
    ToolRun run = RunOn(fixture::BuildFile({disk}));
    EXPECT_TRUE(SameBytes(run.out, kImageWritten));
    ExpectOldCutFiles();
  }
}

// After a Disk B whose GAME2 begins with 1, workBuf starts with 1; an image
// without a marker sector must still not count as Disk B.
TEST_F(DiskBTest, ImageWithoutMarkerSectorAfterADiskB) {
  DiskImage diskB = SourceDisk(1, 1);
  diskB.tracks[72][3].data[0] = 1;  // R 4 of track index 72: GAME2's first byte
  DiskImage noMarker = SourceDisk(2, 1);
  noMarker.tracks.erase(79);
  DiskImage markerCutShort = SourceDisk(3, 1);
  markerCutShort.tracks[79][4].data.clear();
  ToolRun run = RunOn(fixture::BuildFile({diskB, noMarker, markerCutShort}));
  EXPECT_TRUE(SameBytes(run.out, DiskBLines(1) + kImageWritten));
  ExpectCutFrom(diskB);
}

// A program whose first sector is missing is reported for both of its cuts,
// and the boot disk does without it rather than take an older file.
TEST_F(DiskBTest, MissingFirstSectorIsReportedAndThatProgramNotLoaded) {
  PutOldCutFiles();
  DiskImage diskB = SourceDisk(1, 1);
  diskB.trackEntries[70] = 0;
  ToolRun run = RunOn(fixture::BuildFile({diskB}));
  EXPECT_TRUE(SameBytes(run.out, DiskBFound(1) + kCutGame2 + "\n" + kCutGame2Bin + kWithHeader));
  EXPECT_TRUE(SameBytes(run.err, CannotReadSectors("GAME1") + CannotReadSectors("GAME1.BIN")));
  EXPECT_EQ(run.status, 3);
  EXPECT_TRUE(SameBytes(Get("GAME1").value_or(Bytes{}), Text("old GAME1")));
  EXPECT_TRUE(SameBytes(Get("GAME1.BIN").value_or(Bytes{}), Text("old GAME1.BIN")));
  EXPECT_TRUE(SameBytes(Get("GAME2").value_or(Bytes{}), ExpectedCuts(diskB).game2));
  EXPECT_TRUE(SameBytes(Get("GAME2.BIN").value_or(Bytes{}), ExpectedCuts(diskB).game2Bin));
  EXPECT_TRUE(
      SameBytes(Get("QDF4GAME.D88").value_or(Bytes{}), fixture::BuildImage(BlankNewDisk())));
}

// A run that stops after its first sector would leave stale workBuf bytes in
// the program: no file is written, an existing one stays, and it does not go
// onto the new disk, which stays blank.
TEST_F(DiskBTest, ShortRunWritesNoFileAndLoadsNoOldOne) {
  struct Case {
    int trackIndex;
    size_t record;
    const char* program;
  };
  for (Case c : {Case{71, 0, "GAME1"}, Case{72, 2, "GAME1"}, Case{74, 2, "GAME2"}}) {
    SCOPED_TRACE(c.trackIndex);
    PutOldCutFiles();
    DiskImage diskB = SourceDisk(1, 1);
    diskB.tracks[c.trackIndex][c.record].data.resize(100);  // shorter than its chunk
    ToolRun run = RunOn(fixture::BuildFile({diskB}));
    std::string program = c.program;
    bool game1Short = program == "GAME1";
    std::string expectedOut = DiskBFound(1);
    if (!game1Short) expectedOut += kCutGame1 + "\n" + kCutGame1Bin + kWithHeader;
    if (game1Short) expectedOut += kCutGame2 + "\n" + kCutGame2Bin + kWithHeader;
    EXPECT_TRUE(SameBytes(run.out, expectedOut));
    EXPECT_TRUE(
        SameBytes(run.err, CannotReadSectors(program) + CannotReadSectors(program + ".BIN")));
    EXPECT_EQ(run.status, 3);
    EXPECT_TRUE(SameBytes(Get(program).value_or(Bytes{}), Text("old " + program)));
    EXPECT_TRUE(
        SameBytes(Get(program + ".BIN").value_or(Bytes{}), Text("old " + program + ".BIN")));
    EXPECT_TRUE(
        SameBytes(Get("QDF4GAME.D88").value_or(Bytes{}), fixture::BuildImage(BlankNewDisk())));
  }
}

TEST_F(DiskBTest, DirectoryInTheWayOfGame1) {
  DiskImage diskB = SourceDisk(1, 1);
  std::filesystem::create_directory(PathOf("GAME1"));
  ToolRun run = RunOn(fixture::BuildFile({diskB}));
  EXPECT_TRUE(SameBytes(run.out, DiskBFound(1) + kCutGame1 + "\n" + kCutGame1Bin + kWithHeader +
                                     kCutGame2 + "\n" + kCutGame2Bin + kWithHeader));
  // The failed cut has said why; GAME1 is then not looked for.
  EXPECT_TRUE(SameBytes(run.err, kCannotOpen));
  EXPECT_EQ(run.status, 3);
  EXPECT_TRUE(std::filesystem::is_directory(PathOf("GAME1")));
  EXPECT_TRUE(SameBytes(Get("GAME1.BIN").value_or(Bytes{}), ExpectedCuts(diskB).game1Bin));
}

TEST_F(DiskBTest, WritesThatFailAreReported) {
  RunOptions options;
  options.fileSizeLimit = 10000;
  ToolRun run = RunOn(fixture::BuildFile({SourceDisk(1, 1)}), options);
  EXPECT_TRUE(SameBytes(run.out, DiskBLines(1)));
  // Four cut files, then the blank image.
  EXPECT_TRUE(
      SameBytes(run.err, kWriteFailed + kWriteFailed + kWriteFailed + kWriteFailed + kWriteFailed));
  EXPECT_EQ(run.status, 2);
  // No part of a file reaches its name; there was no earlier one to keep.
  EXPECT_EQ(Listing(), (std::set<std::string>{"IPL.BIN", "IPL2.BIN", "SOURCE.D88"}));
}

TEST_F(DiskBTest, LongerOldFilesAreReplacedWhole) {
  for (const char* name : {"GAME1", "GAME1.BIN", "GAME2", "GAME2.BIN"}) {
    Put(name, Bytes(20000, 0xAA));
  }
  DiskImage diskB = SourceDisk(1, 1);
  ToolRun run = RunOn(fixture::BuildFile({diskB}));
  EXPECT_EQ(run.status, 0);
  ExpectCutFrom(diskB);
}

}  // namespace
}  // namespace e2e
