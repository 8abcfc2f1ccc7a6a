// Faults of the host and damage in the source: whatever happens, the tool ends
// with one of its statuses and messages, writes no program with stale bytes,
// and leaves the source as it was (checked by every Run).
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "d88_image.h"
#include "tool_test.h"

namespace e2e {
namespace {

using fixture::DiskImage;
using fixture::SourceDisk;

const char* const kCutNames[] = {"GAME1", "GAME1.BIN", "GAME2", "GAME2.BIN"};
const std::string kCutLines[] = {kCutGame1, kCutGame1Bin, kCutGame2, kCutGame2Bin};

// The cutting lines, with the one of `failedOpen` (if any) ended bare.
std::string CutLines(int failedOpen = -1) {
  std::string text;
  for (int i = 0; i < 4; ++i) {
    bool withHeader = i % 2 == 1 && i != failedOpen;
    text += kCutLines[i] + (withHeader ? kWithHeader : "\n");
  }
  return text;
}

std::string Repeat(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

class FaultTest : public ToolTest {
 protected:
  FaultTest() { PutBootLoader(); }
};

TEST_F(FaultTest, WorkDirectoryNotWritable) {
  Put("SOURCE.D88", fixture::BuildFile({SourceDisk(1, 1)}));
  OpenWorkDirTo(false);
  if (geteuid() == 0) {
    ASSERT_EQ(chown(PathOf("SOURCE.D88").c_str(), kNobody, kNobody), 0);
  }
  // Not writable by anybody but root, whom the run is not.
  ASSERT_EQ(chmod(work.c_str(), 0555), 0);
  RunOptions options;
  options.unprivileged = true;
  ToolRun run = Run({"SOURCE.D88"}, options);
  ASSERT_EQ(chmod(work.c_str(), 0755), 0);
  EXPECT_EQ(run.status, 2);
  std::string bareLines;
  for (const std::string& line : kCutLines) bareLines += line + "\n";
  EXPECT_TRUE(SameBytes(run.out, DiskBFound(1) + bareLines));
  EXPECT_TRUE(SameBytes(run.err, Repeat(kCannotOpen, 5)));
  EXPECT_EQ(Listing(), (std::set<std::string>{"IPL.BIN", "IPL2.BIN", "SOURCE.D88"}));
}

// Once a Disk B is recognised, a program goes onto the disk only from this
// run's cut: a file of its name that the cut could not replace is another
// set's program, or part of one.
TEST_F(FaultTest, ProgramWhoseCutFailedIsNotLoaded) {
  struct Case {
    const char* what;
    std::function<void(const std::string& work, DiskImage&)> arrange;
    const char* failed;  // the program whose cut failed
    std::string err;
  };
  const Case cases[] = {
      {"a stale GAME1 that may not be written",
       [](const std::string& work, DiskImage&) {
         ASSERT_TRUE(fixture::WriteFile(work + "/GAME1", Text("another set's GAME1")));
         ASSERT_EQ(chmod((work + "/GAME1").c_str(), 0444), 0);
       },
       "GAME1", kCannotOpen},
      {"GAME2's first sector missing, an earlier GAME2 there",
       [](const std::string& work, DiskImage& d) {
         ASSERT_TRUE(fixture::WriteFile(work + "/GAME2", Text("another set's GAME2")));
         d.tracks[72].erase(d.tracks[72].begin() + 3);  // R 4
       },
       "GAME2", CannotReadSectors("GAME2") + CannotReadSectors("GAME2.BIN")},
  };
  OpenWorkDirTo(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* name : kCutNames) std::filesystem::remove(PathOf(name));
    DiskImage diskB = SourceDisk(1, 1);
    c.arrange(work, diskB);
    Bytes before = Get(c.failed).value_or(Bytes{});
    RunOptions options;
    options.unprivileged = true;
    ToolRun run = RunOn(fixture::BuildFile({diskB}), options);
    EXPECT_EQ(run.status, 3);
    EXPECT_TRUE(SameBytes(run.err, c.err));
    EXPECT_EQ(run.out.find(kImageWritten), std::string::npos);
    EXPECT_TRUE(SameBytes(Get(c.failed).value_or(Bytes{}), before));
    EXPECT_TRUE(
        SameBytes(Get("QDF4GAME.D88").value_or(Bytes{}), fixture::BuildImage(BlankNewDisk())));
  }
}

// A link planted at an output's name is never followed: the file it points
// to keeps its bytes, and the output counts as one that cannot be opened.
TEST_F(FaultTest, OutputsAreNeverWrittenThroughALink) {
  if (TargetIsWindows()) {
    GTEST_SKIP() << "Wine shows a host's symbolic link to Windows programs as the file it "
                    "points to, so the Windows build cannot be tried here";
  }
  struct Case {
    const char* linkName;
    bool dangling;
    int status;
  };
  // A link at GAME1 fails its cut, so GAME1 is missing; at a .BIN the run
  // goes on; at the new disk the run ends with status 2.
  const Case cases[] = {{"GAME1", false, 3}, {"QDF4GAME.D88", false, 2}, {"GAME2.BIN", true, 0}};
  const std::string victim = base / "victim";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.linkName);
    for (const std::string& name : Listing()) std::filesystem::remove(PathOf(name));
    std::filesystem::remove(victim);
    PutBootLoader();
    if (!c.dangling) {
      ASSERT_TRUE(fixture::WriteFile(victim, Text("the user's own file")));
    }
    std::filesystem::create_symlink("../victim", PathOf(c.linkName));
    ToolRun run = RunOn(fixture::BuildFile({SourceDisk(1, 1)}));
    EXPECT_EQ(run.status, c.status);
    EXPECT_TRUE(SameBytes(run.err, kCannotOpen));
    EXPECT_TRUE(std::filesystem::is_symlink(PathOf(c.linkName)));
    if (c.dangling) {
      EXPECT_FALSE(std::filesystem::exists(victim)) << "the link's target was created";
    } else {
      EXPECT_TRUE(
          SameBytes(fixture::ReadFile(victim).value_or(Bytes{}), Text("the user's own file")));
    }
  }
}

// A FIFO would hold the run until some other process came to its other end:
// at an output's name it counts as a file that cannot be opened, at an
// input's as one that is not there.
TEST_F(FaultTest, FifosAreNoFiles) {
  if (TargetIsWindows()) GTEST_SKIP() << "Windows has no FIFOs in its file system";
  struct Case {
    const char* fifo;
    int status;
    std::string out, err;
  };
  const Case cases[] = {
      {"GAME1.BIN", 0, DiskBFound(1) + CutLines(1) + kImageWritten, kCannotOpen},
      {"IPL.BIN", 3, DiskBLines(1), FileNotFound("IPL.BIN")},
      {"SOURCE.D88", 1, "", kCannotOpen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fifo);
    for (const std::string& name : Listing()) std::filesystem::remove(PathOf(name));
    PutBootLoader();
    std::string source = std::string(c.fifo) == "SOURCE.D88" ? "SOURCE.D88" : "SET.D88";
    if (source != "SOURCE.D88") Put(source, fixture::BuildFile({SourceDisk(1, 1)}));
    std::filesystem::remove(PathOf(c.fifo));
    ASSERT_EQ(mkfifo(PathOf(c.fifo).c_str(), 0644), 0);
    ToolRun run = Run({source});
    EXPECT_EQ(run.status, c.status);
    EXPECT_TRUE(SameBytes(run.out, c.out));
    EXPECT_TRUE(SameBytes(run.err, c.err));
  }
}

// A hard link would carry an output's bytes to another name: to a file
// outside the directory, or to another output. A file with another link is
// refused as one that cannot be opened, and stays as it was.
TEST_F(FaultTest, OutputsWithAnotherHardLinkAreNotWritten) {
  const std::string precious = base / "precious";
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> links;  // at, to
    int status;
    std::string err;
  };
  const Case cases[] = {
      {"GAME2.BIN linked to a file outside", {{"GAME2.BIN", precious}}, 0, kCannotOpen},
      {"GAME1.BIN linked to an earlier GAME1",
       {{"GAME1.BIN", "GAME1"}},
       3,
       kCannotOpen + kCannotOpen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& name : Listing()) std::filesystem::remove(PathOf(name));
    PutBootLoader();
    ASSERT_TRUE(fixture::WriteFile(precious, Text("the user's own file")));
    Put("GAME1", Text("an earlier GAME1"));
    for (const auto& [at, to] : c.links) {
      std::filesystem::create_hard_link(to[0] == '/' ? to : PathOf(to), PathOf(at));
    }
    ToolRun run = RunOn(fixture::BuildFile({SourceDisk(1, 1)}));
    EXPECT_EQ(run.status, c.status);
    EXPECT_TRUE(SameBytes(run.err, c.err));
    EXPECT_TRUE(
        SameBytes(fixture::ReadFile(precious).value_or(Bytes{}), Text("the user's own file")));
    for (const auto& [at, to] : c.links) {
      EXPECT_EQ(std::filesystem::hard_link_count(PathOf(at)), 2u) << at;
    }
  }
}

// Standard output is flushed before an error is written, so one stream that
// holds both shows them in the order they happened.
TEST_F(FaultTest, OneStreamHoldsTheMessagesInTheirOrder) {
  std::filesystem::create_directory(PathOf("GAME2.BIN"));
  RunOptions options;
  options.oneStream = true;
  ToolRun run = RunOn(fixture::BuildFile({SourceDisk(1, 1)}), options);
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(SameBytes(run.out, DiskBFound(1) + CutLines(3) + kCannotOpen + kImageWritten));
}

// A disk that fills up, before or in the middle of the cuts, or at the blank
// image: each output is its earlier file, whole, or its new one, whole; no
// temporary file is left; and once there is room, a run on a set without
// Disk B puts the GAME2 that was left (the earlier one, whole) on its disk.
TEST_F(FaultTest, DiskFullInTheMiddleOfTheCuts) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root";
  const std::string small = base / "small";
  std::filesystem::create_directory(small);
  if (mount("tmpfs", small.c_str(), "tmpfs", 0, "size=1m") != 0) {
    GTEST_SKIP() << "tmpfs cannot be mounted here";
  }
  struct Unmount {
    std::string path;
    ~Unmount() { umount(path.c_str()); }
  } unmount{small};
  struct Case {
    int freePages;  // a cut file takes 3 pages of 4 KiB, the new image 86
    bool cutsReplaced, imageReplaced;
    int status;
    std::string err;
  };
  const Case cases[] = {
      {0, false, false, 2, Repeat(kWriteFailed, 5)},
      // Each cut writes two pages, fails, and frees them again.
      {2, false, false, 2, Repeat(kWriteFailed, 5)},
      // Each cut's rename frees the pages of the earlier file for the next.
      {3, true, false, 2, kWriteFailed},
      {85, true, false, 2, kWriteFailed},
      {86, true, true, 0, ""},
  };
  DiskImage diskB = SourceDisk(1, 1);
  Put("SOURCE.D88", fixture::BuildFile({diskB}));
  Put("NO-DISK-B.D88", fixture::BuildFile({SourceDisk(3, 0)}));
  CutFiles newCuts = ExpectedCuts(diskB), earlierCuts = ExpectedCuts(SourceDisk(2, 1));
  const Bytes* newFiles[] = {&newCuts.game1, &newCuts.game1Bin, &newCuts.game2, &newCuts.game2Bin};
  const Bytes* earlierFiles[] = {&earlierCuts.game1, &earlierCuts.game1Bin, &earlierCuts.game2,
                                 &earlierCuts.game2Bin};
  const Bytes earlierDisk(348848, 0x5A);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.freePages);
    // Wine's C runtime takes a write that the full disk cuts short as
    // complete (see tests/wine/run), which says nothing of Windows.
    if (TargetIsWindows() && c.freePages == 2) continue;
    for (const auto& entry : std::filesystem::directory_iterator(small)) {
      std::filesystem::remove(entry.path());
    }
    ASSERT_TRUE(fixture::WriteFile(small + "/QDF4GAME.D88", earlierDisk));
    for (int i = 0; i < 4; ++i) {
      ASSERT_TRUE(fixture::WriteFile(small + "/" + kCutNames[i], *earlierFiles[i]));
    }
    ASSERT_TRUE(fixture::WriteFile(small + "/IPL.BIN", fixture::Pattern(501, 0, 0, 256)));
    ASSERT_TRUE(fixture::WriteFile(small + "/IPL2.BIN", fixture::Pattern(502, 0, 0, 512)));
    {
      FILE* filler = std::fopen((small + "/filler").c_str(), "wb");
      ASSERT_NE(filler, nullptr);
      std::setvbuf(filler, nullptr, _IONBF, 0);
      Bytes page(4096, 0);
      while (std::fwrite(page.data(), 1, page.size(), filler) == page.size()) {
      }
      std::fclose(filler);
    }
    auto fillerSize = std::filesystem::file_size(small + "/filler");
    std::filesystem::resize_file(
        small + "/filler", fillerSize / 4096 * 4096 - static_cast<uintmax_t>(c.freePages) * 4096);

    ToolRun run = RunTool(small, {PathOf("SOURCE.D88")});
    EXPECT_EQ(run.status, c.status);
    EXPECT_TRUE(SameBytes(run.out, DiskBLines(1) + (c.status == 0 ? kImageWritten : "")));
    EXPECT_TRUE(SameBytes(run.err, c.err));
    for (int i = 0; i < 4; ++i) {
      EXPECT_TRUE(SameBytes(fixture::ReadFile(small + "/" + kCutNames[i]).value_or(Bytes{}),
                            c.cutsReplaced ? *newFiles[i] : *earlierFiles[i]))
          << kCutNames[i];
    }
    Bytes image = fixture::ReadFile(small + "/QDF4GAME.D88").value_or(Bytes{});
    if (c.imageReplaced) {
      EXPECT_EQ(image.size(), 348848u);
      EXPECT_FALSE(SameBytes(image, earlierDisk)) << "the earlier disk is still there";
    } else {
      EXPECT_TRUE(SameBytes(image, earlierDisk)) << "the earlier disk was not kept whole";
    }
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(small)) {
      names.insert(entry.path().filename().string());
    }
    EXPECT_EQ(names, (std::set<std::string>{"GAME1", "GAME1.BIN", "GAME2", "GAME2.BIN", "IPL.BIN",
                                            "IPL2.BIN", "QDF4GAME.D88", "filler"}));

    // Room made, a set without Disk B takes the programs that are there.
    std::filesystem::remove(small + "/filler");
    ToolRun later = RunTool(small, {PathOf("NO-DISK-B.D88")});
    EXPECT_EQ(later.status, 0);
    D88Image disk;
    ASSERT_TRUE(disk.Open((small + "/QDF4GAME.D88").c_str(), D88Access::kReadOnly));
    ASSERT_TRUE(disk.SelectImage(0));
    disk.SetSectorRange(1, 16);
    Bytes game2(10240);
    EXPECT_EQ(disk.ReadSectors(4, 2, 0, 1, 1, game2.data(), 10240), 10240);
    EXPECT_TRUE(SameBytes(game2, c.cutsReplaced ? newCuts.game2 : earlierCuts.game2));
  }
}

TEST_F(FaultTest, DirectoryInTheWayOfEachCutFile) {
  DiskImage diskB = SourceDisk(1, 1);
  CutFiles cuts = ExpectedCuts(diskB);
  const Bytes* expected[] = {&cuts.game1, &cuts.game1Bin, &cuts.game2, &cuts.game2Bin};
  for (int blocked = 0; blocked < 4; ++blocked) {
    SCOPED_TRACE(kCutNames[blocked]);
    for (const char* name : kCutNames) std::filesystem::remove_all(PathOf(name));
    std::filesystem::create_directory(PathOf(kCutNames[blocked]));
    ToolRun run = RunOn(fixture::BuildFile({diskB}));
    // A raw program whose cut failed is not loaded either.
    bool rawBlocked = blocked % 2 == 0;
    EXPECT_EQ(run.status, rawBlocked ? 3 : 0);
    EXPECT_TRUE(
        SameBytes(run.out, DiskBFound(1) + CutLines(blocked) + (rawBlocked ? "" : kImageWritten)));
    EXPECT_TRUE(SameBytes(run.err, kCannotOpen));
    for (int i = 0; i < 4; ++i) {
      if (i == blocked) {
        EXPECT_TRUE(std::filesystem::is_directory(PathOf(kCutNames[i])));
      } else {
        EXPECT_TRUE(SameBytes(Get(kCutNames[i]).value_or(Bytes{}), *expected[i])) << kCutNames[i];
      }
    }
  }
}

// A file-size limit makes each write past it fail, whether the shell that
// set it left SIGXFSZ at its default (the tool ignores it itself) or ignored
// it: each output is then its earlier file, whole, or its complete new bytes,
// and no temporary file is left.
TEST_F(FaultTest, FileSizeLimitBelowEachFile) {
  struct Case {
    uint64_t limit;
    int failedWrites;  // cut files and blank image that cannot be written whole
  };
  // GAME2 10,240, GAME2.BIN 10,244, GAME1 10,752, GAME1.BIN 10,756, image 348,848.
  const Case cases[] = {{0, 5},     {10000, 5}, {10240, 4},  {10244, 3},
                        {10752, 2}, {10756, 1}, {348847, 1}, {348848, 0}};
  DiskImage diskB = SourceDisk(1, 1);
  CutFiles cuts = ExpectedCuts(diskB);
  const Bytes* expected[] = {&cuts.game1, &cuts.game1Bin, &cuts.game2, &cuts.game2Bin};
  const Bytes earlierDisk(5000, 0x5A);
  for (bool signalAtDefault : {true, false}) {
    for (Case c : cases) {
      SCOPED_TRACE(std::to_string(c.limit) + (signalAtDefault ? ", SIGXFSZ at its default" : ""));
      for (const char* name : kCutNames) Put(name, Text(std::string("an earlier ") + name));
      Put("QDF4GAME.D88", earlierDisk);
      RunOptions options;
      options.fileSizeLimit = c.limit;
      options.fileSizeSignalAtDefault = signalAtDefault;
      ToolRun run = RunOn(fixture::BuildFile({diskB}), options);
      bool complete = c.failedWrites == 0;
      EXPECT_EQ(run.status, complete ? 0 : 2);
      EXPECT_TRUE(SameBytes(run.out, DiskBLines(1) + (complete ? kImageWritten : "")));
      EXPECT_TRUE(SameBytes(run.err, Repeat(kWriteFailed, c.failedWrites)));
      for (int i = 0; i < 4; ++i) {
        const Bytes& full = *expected[i];
        bool fits = full.size() <= c.limit;
        EXPECT_TRUE(SameBytes(Get(kCutNames[i]).value_or(Bytes{}),
                              fits ? full : Text(std::string("an earlier ") + kCutNames[i])))
            << kCutNames[i];
      }
      Bytes image = Get("QDF4GAME.D88").value_or(Bytes{});
      if (complete) {
        EXPECT_EQ(image.size(), 348848u);
      } else {
        EXPECT_TRUE(SameBytes(image, earlierDisk));
      }
      EXPECT_EQ(Listing(),
                (std::set<std::string>{"GAME1", "GAME1.BIN", "GAME2", "GAME2.BIN", "IPL.BIN",
                                       "IPL2.BIN", "QDF4GAME.D88", "SOURCE.D88"}));
    }
  }
}

TEST_F(FaultTest, EachHostFileMissingOrEmpty) {
  const char* hostFiles[] = {"IPL.BIN", "IPL2.BIN", "GAME1", "GAME2"};
  for (const char* absent : hostFiles) {
    for (bool empty : {false, true}) {
      SCOPED_TRACE(std::string(absent) + (empty ? " empty" : " missing"));
      for (const char* name : hostFiles) Put(name, Bytes(700, 0x21));
      if (empty) {
        Put(absent, {});
      } else {
        std::filesystem::remove(PathOf(absent));
      }
      ToolRun run = RunOn(fixture::BuildFile({SourceDisk(1, 0)}));
      EXPECT_EQ(run.status, 3);
      EXPECT_EQ(run.out, "");
      EXPECT_TRUE(SameBytes(run.err, empty ? "" : FileNotFound(absent)));
    }
  }
}

// A set cut short anywhere before the marker byte has no Disk B; cut after
// it, Disk B and its programs are whole, since the tracks lie in index order.
TEST_F(FaultTest, SourceCutShortAtManyOffsets) {
  DiskImage disk = SourceDisk(1, 1);
  Bytes whole = fixture::BuildFile({disk});
  const size_t markerByte = 688 + 79 * 5 * 1040 + 4 * 1040 + 16;
  ASSERT_EQ(whole[markerByte], 1);
  const size_t cuts[] = {0,
                         1,
                         0x1B,
                         0x1C,
                         0x20,
                         0x2AF,
                         0x2B0,
                         0x2B0 + 8,
                         0x2B0 + 16,
                         0x2B0 + 1040,
                         364688,
                         364688 + 20,
                         markerByte - 16,
                         markerByte - 1,
                         markerByte,
                         markerByte + 1,
                         whole.size() - 1};
  for (size_t cut : cuts) {
    SCOPED_TRACE(cut);
    for (const char* name : kCutNames) std::filesystem::remove(PathOf(name));
    ToolRun run = RunOn(Bytes(whole.begin(), whole.begin() + static_cast<long>(cut)));
    if (cut > markerByte) {
      EXPECT_EQ(run.status, 0);
      EXPECT_TRUE(SameBytes(run.out, DiskBLines(1) + kImageWritten));
      EXPECT_EQ(run.err, "");
      EXPECT_TRUE(SameBytes(Get("GAME2.BIN").value_or(Bytes{}), ExpectedCuts(disk).game2Bin));
    } else {
      EXPECT_EQ(run.status, 3);
      EXPECT_EQ(run.out, "");
      EXPECT_TRUE(SameBytes(run.err, FileNotFound("GAME1") + FileNotFound("GAME2")));
    }
  }
}

// With the marker track laid out first, a cut inside the programs' tracks
// meets the runs: a program whose run cannot be read whole, from its first
// sector or a later one, is reported, written nowhere and not loaded.
TEST_F(FaultTest, SourceCutInsideTheProgramTracks) {
  DiskImage disk = fixture::SparseSourceDisk(1, 1);
  disk.layoutOrder = {79, 70, 71, 72, 73, 74};
  Bytes whole = fixture::BuildImage(disk);
  auto dataOf = [](int trackSlot, int r) {  // trackSlot: position in layoutOrder
    return size_t{688} + static_cast<size_t>(trackSlot) * 5200 + static_cast<size_t>(r - 1) * 1040 +
           16;
  };
  enum Outcome { kWhole, kShort };
  struct Case {
    const char* what;
    size_t cut;
    Outcome game1, game2;
  };
  const Case cases[] = {
      {"inside GAME1's first sector", dataOf(1, 3) + 10, kShort, kShort},
      {"inside track 71", dataOf(2, 2), kShort, kShort},
      {"in the first half of R 3 of track 72", dataOf(3, 3) + 256, kShort, kShort},
      {"in the second half of R 3 of track 72", dataOf(3, 3) + 600, kWhole, kShort},
      {"inside track 73", dataOf(4, 5) + 1000, kWhole, kShort},
      {"inside R 3 of track 74", dataOf(5, 3) + 1023, kWhole, kShort},
      {"after R 3 of track 74", dataOf(5, 4), kWhole, kWhole},
  };
  CutFiles expected = ExpectedCuts(disk);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* name : kCutNames) std::filesystem::remove(PathOf(name));
    ToolRun run = RunOn(Bytes(whole.begin(), whole.begin() + static_cast<long>(c.cut)));
    std::string out = DiskBFound(1), err;
    if (c.game1 == kWhole) out += kCutGame1 + "\n" + kCutGame1Bin + kWithHeader;
    if (c.game2 == kWhole) out += kCutGame2 + "\n" + kCutGame2Bin + kWithHeader;
    if (c.game1 == kShort) err += CannotReadSectors("GAME1") + CannotReadSectors("GAME1.BIN");
    if (c.game2 == kShort) err += CannotReadSectors("GAME2") + CannotReadSectors("GAME2.BIN");
    bool complete = c.game1 == kWhole && c.game2 == kWhole;
    EXPECT_EQ(run.status, complete ? 0 : 3);
    EXPECT_TRUE(SameBytes(run.out, out + (complete ? kImageWritten : "")));
    EXPECT_TRUE(SameBytes(run.err, err));
    EXPECT_EQ(Get("GAME1").has_value(), c.game1 == kWhole);
    EXPECT_EQ(Get("GAME2.BIN").has_value(), c.game2 == kWhole);
    if (c.game1 == kWhole) {
      EXPECT_TRUE(SameBytes(Get("GAME1.BIN").value_or(Bytes{}), expected.game1Bin));
    }
    if (c.game2 == kWhole) {
      EXPECT_TRUE(SameBytes(Get("GAME2").value_or(Bytes{}), expected.game2));
    }
  }
}

TEST_F(FaultTest, TrackTableEntriesThatCannotBeUsed) {
  struct Case {
    int trackIndex;
    std::function<uint32_t(uint32_t diskSize)> entry;
    const char* what;
  };
  const Case cases[] = {
      {79, [](uint32_t) { return 0u; }, "marker track absent"},
      {79, [](uint32_t size) { return size; }, "marker track at the disk size"},
      {79, [](uint32_t size) { return size + 1; }, "marker track beyond the disk size"},
      {79, [](uint32_t) { return 0x80000000u; }, "marker track at 2 GiB"},
      {79, [](uint32_t) { return 0xFFFFFFFFu; }, "marker track at 4 GiB - 1"},
      {70, [](uint32_t) { return 0u; }, "GAME1 track absent"},
      {70, [](uint32_t size) { return size; }, "GAME1 track at the disk size"},
      {70, [](uint32_t) { return 0x80000000u; }, "GAME1 track at 2 GiB"},
      {72, [](uint32_t size) { return size + 4096; }, "shared track beyond the disk size"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* name : kCutNames) std::filesystem::remove(PathOf(name));
    DiskImage disk = SourceDisk(1, 1);
    uint32_t diskSize = static_cast<uint32_t>(fixture::BuildImage(disk).size());
    disk.trackEntries[c.trackIndex] = c.entry(diskSize);
    ToolRun run = RunOn(fixture::BuildFile({disk}));
    if (c.trackIndex == 79) {
      EXPECT_EQ(run.out, "");
      EXPECT_TRUE(SameBytes(run.err, FileNotFound("GAME1") + FileNotFound("GAME2")));
    } else if (c.trackIndex == 70) {
      EXPECT_TRUE(
          SameBytes(run.out, DiskBFound(1) + kCutGame2 + "\n" + kCutGame2Bin + kWithHeader));
      EXPECT_TRUE(SameBytes(run.err, CannotReadSectors("GAME1") + CannotReadSectors("GAME1.BIN")));
    } else {
      // GAME1 ends and GAME2 begins in track 72: GAME1 stops short, GAME2 at once.
      EXPECT_TRUE(SameBytes(run.out, DiskBFound(1)));
      EXPECT_TRUE(SameBytes(run.err, CannotReadSectors("GAME1") + CannotReadSectors("GAME1.BIN") +
                                         CannotReadSectors("GAME2") +
                                         CannotReadSectors("GAME2.BIN")));
    }
    EXPECT_EQ(run.status, 3);
  }
}

// A disk size of 0 indexes the first header 64 times, and since every track
// entry then lies beyond the disk size, none of them finds a track.
TEST_F(FaultTest, DiskSizeZeroLeavesNoTrackReachable) {
  DiskImage disk = SourceDisk(1, 1);
  disk.diskSize = 0;
  ToolRun run = RunOn(fixture::BuildFile({disk, SourceDisk(2, 1)}));
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.out, "");
  EXPECT_TRUE(SameBytes(run.err, FileNotFound("GAME1") + FileNotFound("GAME2")));
}

TEST_F(FaultTest, DiskSizeOf2GiBOrMoreEndsTheScan) {
  for (uint32_t size : {0x80000000u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(size);
    DiskImage disk = SourceDisk(1, 1);
    disk.diskSize = size;
    ToolRun run = RunOn(fixture::BuildFile({disk, SourceDisk(2, 1)}));
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(SameBytes(run.out, DiskBLines(1) + kImageWritten));
    EXPECT_TRUE(SameBytes(Get("GAME2").value_or(Bytes{}), ExpectedCuts(disk).game2));
  }
}

TEST_F(FaultTest, ExtremeSectorCountsAndDataLengths) {
  enum Outcome { kNoDiskB, kDiskB, kGame1Unread };
  struct Case {
    const char* what;
    std::function<void(DiskImage&)> damage;
    Outcome outcome;
  };
  auto marker = [](DiskImage& d) -> fixture::SectorRecord& { return d.tracks[79][4]; };
  const Case cases[] = {
      {"marker sector count 0", [&](DiskImage& d) { marker(d).sectorCount = 0; }, kNoDiskB},
      {"first record of the marker track count 0",
       [](DiskImage& d) { d.tracks[79][0].sectorCount = 0; }, kNoDiskB},
      {"count 65535 throughout the marker track",
       [](DiskImage& d) {
         for (auto& s : d.tracks[79]) s.sectorCount = 65535;
       },
       kDiskB},
      {"count 65535 and no marker sector",
       [](DiskImage& d) {
         d.tracks[79].pop_back();
         for (auto& s : d.tracks[79]) s.sectorCount = 65535;
       },
       kNoDiskB},
      {"count 65535 on the last record before it, no marker sector",
       [](DiskImage& d) {
         d.tracks[79].pop_back();
         d.tracks[79].back().sectorCount = 65535;
       },
       kNoDiskB},
      {"marker data length 0", [&](DiskImage& d) { marker(d).data.clear(); }, kNoDiskB},
      {"marker data length 65535", [&](DiskImage& d) { marker(d).data.resize(65535, 0x5C); },
       kDiskB},
      {"GAME1's first sector holds no data", [](DiskImage& d) { d.tracks[70][2].data.clear(); },
       kGame1Unread},
      {"GAME1's first sector claims 65535 bytes",
       [](DiskImage& d) { d.tracks[70][2].dataLength = 65535; }, kGame1Unread},
      {"GAME1's second sector claims 0 bytes", [](DiskImage& d) { d.tracks[70][3].dataLength = 0; },
       kGame1Unread},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* name : kCutNames) std::filesystem::remove(PathOf(name));
    DiskImage disk = SourceDisk(1, 1);
    c.damage(disk);
    ToolRun run = RunOn(fixture::BuildFile({disk}));
    switch (c.outcome) {
      case kNoDiskB:
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(SameBytes(run.err, FileNotFound("GAME1") + FileNotFound("GAME2")));
        EXPECT_EQ(run.status, 3);
        break;
      case kDiskB:
        EXPECT_TRUE(SameBytes(run.out, DiskBLines(1) + kImageWritten));
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.status, 0);
        EXPECT_TRUE(SameBytes(Get("GAME1.BIN").value_or(Bytes{}), ExpectedCuts(disk).game1Bin));
        break;
      case kGame1Unread:
        EXPECT_TRUE(
            SameBytes(run.out, DiskBFound(1) + kCutGame2 + "\n" + kCutGame2Bin + kWithHeader));
        EXPECT_TRUE(
            SameBytes(run.err, CannotReadSectors("GAME1") + CannotReadSectors("GAME1.BIN")));
        EXPECT_EQ(run.status, 3);
        EXPECT_FALSE(Get("GAME1").has_value());
        break;
    }
  }
}

}  // namespace
}  // namespace e2e
