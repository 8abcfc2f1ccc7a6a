// The blank "QDF4GAME.D88" and the boot disk written into it.
#include <filesystem>

#include "d88_image.h"
#include "tool_test.h"

namespace e2e {
namespace {

using fixture::DiskImage;

constexpr size_t kBlankSize = 348848;
constexpr size_t kDiskBytes = 80 * 4096;  // the sector data of the new disk

// The whole new image when its sectors, taken in disk order (track index
// 4,096 bytes at a time, R 1 to 16), hold the linear bytes.
Bytes BootDiskHolding(const Bytes& linear) {
  DiskImage disk = BlankNewDisk();
  fixture::StoreRun(disk, fixture::RunOrder(0, 1, 16, 1280), linear);
  return fixture::BuildImage(disk);
}

void Place(Bytes& linear, size_t at, const Bytes& bytes, size_t length) {
  std::copy_n(bytes.begin(), std::min(length, bytes.size()),
              linear.begin() + static_cast<long>(at));
}

class BootDiskTest : public ToolTest {
 protected:
  Bytes NewImage() const { return Get("QDF4GAME.D88").value_or(Bytes{}); }

  // Runs on a source without Disk B, with the four host files as given.
  ToolRun RunWith(const Bytes& ipl, const Bytes& ipl2, const Bytes& game1, const Bytes& game2,
                  const RunOptions& options = {}) {
    Put("IPL.BIN", ipl);
    Put("IPL2.BIN", ipl2);
    Put("GAME1", game1);
    Put("GAME2", game2);
    return RunOn(fixture::BuildFile({fixture::SourceDisk(1, 0)}), options);
  }

  Bytes ipl = fixture::Pattern(601, 0, 0, 256);
  Bytes ipl2 = fixture::Pattern(602, 0, 0, 512);
  Bytes game1 = fixture::Pattern(603, 0, 0, 10752);
  Bytes game2 = fixture::Pattern(604, 0, 0, 10240);
};

TEST_F(BootDiskTest, BlankImageBytes) {
  ToolRun run = RunOn({});
  ASSERT_EQ(run.status, 3);
  Bytes blank = NewImage();
  ASSERT_EQ(blank.size(), kBlankSize);
  EXPECT_TRUE(SameBytes(blank, fixture::BuildImage(BlankNewDisk())));

  auto at = [&](size_t offset, size_t length) {
    return Bytes(blank.begin() + static_cast<long>(offset),
                 blank.begin() + static_cast<long>(offset + length));
  };
  std::string name = "QDF4 omake game";
  EXPECT_TRUE(SameBytes(at(0, 17), [&] {
    Bytes field(name.begin(), name.end());
    field.resize(17, 0);
    return field;
  }()));
  EXPECT_TRUE(SameBytes(at(0x1A, 6), Bytes{0x01, 0x00, 0xB0, 0x52, 0x05, 0x00}));
  EXPECT_TRUE(SameBytes(at(0x20, 8), Bytes{0xB0, 0x02, 0x00, 0x00, 0xB0, 0x13, 0x00, 0x00}));
  EXPECT_TRUE(SameBytes(at(0x20 + 4 * 79, 4), Bytes{0xB0, 0x41, 0x05, 0x00}));  // 344,496
  EXPECT_TRUE(SameBytes(at(0x20 + 4 * 80, 4 * 84), Bytes(4 * 84, 0)));
  EXPECT_TRUE(SameBytes(at(688, 16), Bytes{0x00, 0x00, 0x01, 0x01, 0x10, 0x00, 0x00, 0x00, 0x00,
                                           0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01}));
  EXPECT_TRUE(SameBytes(at(348576, 16), Bytes{0x27, 0x01, 0x10, 0x01, 0x10, 0x00, 0x00, 0x00, 0x00,
                                              0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01}));

  // A second run writes the same bytes.
  ASSERT_EQ(RunOn({}).status, 3);
  EXPECT_TRUE(SameBytes(NewImage(), blank));
}

TEST_F(BootDiskTest, BlankImageReadsBackAsOneImageOf80Tracks) {
  ASSERT_EQ(RunOn({}).status, 3);
  D88Image image;
  ASSERT_TRUE(image.Open(PathOf("QDF4GAME.D88").c_str(), D88Access::kUpdate));
  EXPECT_EQ(image.GetImageCount(), 1);
  ASSERT_TRUE(image.SelectImage(0));
  EXPECT_EQ(image.GetMediaType(), 0);
  EXPECT_STREQ(image.GetDiskName(), "QDF4 omake game");
  uint8_t ids[64];
  for (int t = 0; t < 80; ++t) {
    ASSERT_EQ(image.GetSectorIds(t, ids, 64), 64) << t;
    for (int k = 0; k < 16; ++k) {
      EXPECT_TRUE(SameBytes(Bytes(ids + 4 * k, ids + 4 * k + 4),
                            Bytes{static_cast<uint8_t>(t >> 1), static_cast<uint8_t>(t & 1),
                                  static_cast<uint8_t>(k + 1), 1}));
    }
  }
  EXPECT_EQ(image.GetSectorIds(80, ids, 64), 0);
  EXPECT_EQ(image.GetSectorIds(163, ids, 64), 0);
}

TEST_F(BootDiskTest, FullRunFromADiskB) {
  PutBootLoader();
  DiskImage diskB = fixture::SourceDisk(7, 1);
  ToolRun run = RunOn(fixture::BuildFile({fixture::SourceDisk(6, 0), diskB}));
  ASSERT_EQ(run.status, 0);
  EXPECT_TRUE(SameBytes(run.out, DiskBLines(2) + kImageWritten));
  EXPECT_EQ(run.err, "");

  CutFiles cuts = ExpectedCuts(diskB);
  Bytes linear(kDiskBytes, 0);
  Place(linear, 0, Get("IPL.BIN").value_or(Bytes{}), 256);
  Place(linear, 256, Get("IPL2.BIN").value_or(Bytes{}), 512);
  Place(linear, 4096, cuts.game1, cuts.game1.size());
  Place(linear, 16384, cuts.game2, cuts.game2.size());
  EXPECT_TRUE(SameBytes(NewImage(), BootDiskHolding(linear)));
}

TEST_F(BootDiskTest, EveryMissingHostFileIsNamedInLoadOrder) {
  struct Case {
    std::vector<std::string> present;
    std::string expectedErr;
  };
  const Case cases[] = {
      {{"IPL.BIN", "GAME1", "GAME2"}, FileNotFound("IPL2.BIN")},
      {{},
       FileNotFound("IPL.BIN") + FileNotFound("IPL2.BIN") + FileNotFound("GAME1") +
           FileNotFound("GAME2")},
      {{"IPL2.BIN", "GAME2"}, FileNotFound("IPL.BIN") + FileNotFound("GAME1")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expectedErr);
    for (const char* name : {"IPL.BIN", "IPL2.BIN", "GAME1", "GAME2"}) {
      std::filesystem::remove(PathOf(name));
    }
    for (const std::string& name : c.present) Put(name, Bytes(300, 0x12));
    ToolRun run = RunOn(fixture::BuildFile({fixture::SourceDisk(1, 0)}));
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(SameBytes(run.err, c.expectedErr));
    EXPECT_TRUE(SameBytes(NewImage(), fixture::BuildImage(BlankNewDisk())));
  }
}

TEST_F(BootDiskTest, EmptyHostFileEndsTheRunWithoutAMessage) {
  ToolRun run = RunWith(ipl, ipl2, game1, {});
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(SameBytes(NewImage(), fixture::BuildImage(BlankNewDisk())));
}

TEST_F(BootDiskTest, LongBootLoaderShowsBetweenAShortSecondPart) {
  Bytes longIpl = fixture::Pattern(605, 0, 0, 768);
  Bytes shortIpl2 = fixture::Pattern(606, 0, 0, 100);
  ASSERT_EQ(RunWith(longIpl, shortIpl2, game1, game2).status, 0);
  Bytes linear(kDiskBytes, 0);
  Place(linear, 0, longIpl, 768);  // bytes 356 to 767 stay those of IPL.BIN
  Place(linear, 256, shortIpl2, 100);
  Place(linear, 4096, game1, game1.size());
  Place(linear, 16384, game2, game2.size());
  EXPECT_TRUE(SameBytes(NewImage(), BootDiskHolding(linear)));
}

// The rest of a short boot loader share keeps what workBuf held: zero when
// nothing was read before, the bytes of the last cut after a Disk B.
TEST_F(BootDiskTest, ShortBootLoaderShareKeepsWhatWorkBufHeld) {
  Bytes shortIpl = fixture::Pattern(607, 0, 0, 200);
  Put("IPL.BIN", shortIpl);
  Put("IPL2.BIN", ipl2);
  Put("GAME1", game1);
  Put("GAME2", game2);
  ASSERT_EQ(RunOn({}).status, 0);
  Bytes linear(kDiskBytes, 0);
  Place(linear, 0, shortIpl, 200);
  Place(linear, 256, ipl2, 512);
  Place(linear, 4096, game1, game1.size());
  Place(linear, 16384, game2, game2.size());
  EXPECT_TRUE(SameBytes(NewImage(), BootDiskHolding(linear)));

  DiskImage diskB = fixture::SourceDisk(8, 1);
  ASSERT_EQ(RunOn(fixture::BuildFile({diskB})).status, 0);
  CutFiles cuts = ExpectedCuts(diskB);
  linear.assign(kDiskBytes, 0);
  Place(linear, 0, cuts.game2, 256);  // what the last cut left in workBuf
  Place(linear, 0, shortIpl, 200);
  Place(linear, 256, ipl2, 512);
  Place(linear, 4096, cuts.game1, cuts.game1.size());
  Place(linear, 16384, cuts.game2, cuts.game2.size());
  EXPECT_TRUE(SameBytes(NewImage(), BootDiskHolding(linear)));
}

TEST_F(BootDiskTest, Game1LongerThanItsRegionGivesWayToGame2) {
  Bytes longGame1 = fixture::Pattern(608, 0, 0, 12289);
  ASSERT_EQ(RunWith(ipl, ipl2, longGame1, game2).status, 0);
  Bytes image = NewImage();
  Bytes linear(kDiskBytes, 0);
  Place(linear, 0, ipl, 256);
  Place(linear, 256, ipl2, 512);
  Place(linear, 4096, longGame1, 12288);  // its last byte is not on the disk
  Place(linear, 16384, game2, game2.size());
  EXPECT_TRUE(SameBytes(image, BootDiskHolding(linear)));
}

TEST_F(BootDiskTest, ProgramsAtAndPastTheEndOfTheDisk) {
  struct Case {
    size_t game2Length;
  };
  for (Case c : {Case{311296}, Case{311297}, Case{393216}, Case{500000}}) {
    SCOPED_TRACE(c.game2Length);
    Bytes longGame2 = fixture::Pattern(609, 0, 0, c.game2Length);
    ToolRun run = RunWith(ipl, ipl2, game1, longGame2);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(SameBytes(run.out, kImageWritten));
    Bytes linear(kDiskBytes, 0);
    Place(linear, 0, ipl, 256);
    Place(linear, 256, ipl2, 512);
    Place(linear, 4096, game1, game1.size());
    Place(linear, 16384, longGame2, kDiskBytes - 16384);  // tracks 4 to 79 exactly
    EXPECT_TRUE(SameBytes(NewImage(), BootDiskHolding(linear)));
  }
}

// Each load stores at most up to the end of workBuf, whatever the file's size.
TEST_F(BootDiskTest, HostFilesLargerThanWorkBuf) {
  Bytes huge = fixture::Pattern(610, 0, 0, 409601);
  ToolRun run = RunWith(huge, huge, huge, huge);
  EXPECT_EQ(run.status, 0);
  // Every region starts with huge's first bytes; each later load overwrites.
  Bytes linear(kDiskBytes, 0);
  Place(linear, 0, huge, 256);
  Place(linear, 256, huge, 512);
  Place(linear, 4096, huge, 12288);
  Place(linear, 16384, huge, kDiskBytes - 16384);
  EXPECT_TRUE(SameBytes(NewImage(), BootDiskHolding(linear)));
}

TEST_F(BootDiskTest, DirectoryInTheWayOfTheNewImage) {
  std::filesystem::create_directory(PathOf("QDF4GAME.D88"));
  ToolRun run = RunWith(ipl, ipl2, game1, game2);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_TRUE(SameBytes(run.err, kCannotOpen));
  EXPECT_TRUE(std::filesystem::is_directory(PathOf("QDF4GAME.D88")));
}

TEST_F(BootDiskTest, BlankImageThatCannotBeWrittenWhole) {
  RunOptions options;
  options.fileSizeLimit = 300000;
  PutBootLoader();
  DiskImage diskB = fixture::SourceDisk(9, 1);
  ToolRun run = RunOn(fixture::BuildFile({diskB}), options);
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(SameBytes(run.out, DiskBLines(1)));
  EXPECT_TRUE(SameBytes(run.err, kWriteFailed));
  // The cut files stay written.
  EXPECT_TRUE(SameBytes(Get("GAME1").value_or(Bytes{}), ExpectedCuts(diskB).game1));
  EXPECT_LE(NewImage().size(), 300000u);
}

// A disk that cannot be made, or not written whole, is all that the run
// says after the cuts: nothing of the loads, whatever they found, and on a
// terminal nothing of the loader files either.
TEST_F(BootDiskTest, ADiskThatCannotBeWrittenSaysNothingOfTheLoads) {
  struct Case {
    const char* what;
    bool directoryInTheWay;
    uint64_t fileSizeLimit;
    const std::string& err;
  };
  const Case cases[] = {
      {"a directory in the way", true, 0, kCannotOpen},
      {"a file-size limit below the disk", false, 300000, kWriteFailed},
  };
  const DiskImage diskB = fixture::SourceDisk(9, 1);
  for (const Case& c : cases) {
    for (bool terminal : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (terminal ? ", on a terminal" : ""));
      std::filesystem::remove_all(PathOf("QDF4GAME.D88"));
      if (c.directoryInTheWay) std::filesystem::create_directory(PathOf("QDF4GAME.D88"));
      Put("IPL.BIN", Bytes(100, 0x11));  // short: a hint on a terminal
      std::filesystem::remove(PathOf("IPL2.BIN"));
      RunOptions options;
      if (c.fileSizeLimit != 0) options.fileSizeLimit = c.fileSizeLimit;
      if (terminal) {
        options.terminal = RunOptions::Terminal::kStderr;
        options.locale = "C.UTF-8";
      }
      ToolRun run = RunOn(fixture::BuildFile({diskB}), options);
      EXPECT_EQ(run.status, 2);
      EXPECT_TRUE(SameBytes(run.out, DiskBLines(1)));
      if (terminal) {
        EXPECT_EQ(run.err.find("IPL"), std::string::npos) << run.err;
      } else {
        EXPECT_TRUE(SameBytes(run.err, c.err));
      }
      EXPECT_EQ(std::filesystem::is_directory(PathOf("QDF4GAME.D88")), c.directoryInTheWay);
    }
  }
}

TEST_F(BootDiskTest, LongerOldImageIsReplacedWhole) {
  Put("QDF4GAME.D88", Bytes(500000, 0xFF));
  ASSERT_EQ(RunOn({}).status, 3);
  EXPECT_TRUE(SameBytes(NewImage(), fixture::BuildImage(BlankNewDisk())));
}

}  // namespace
}  // namespace e2e
