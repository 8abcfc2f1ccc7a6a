// How the outputs reach their names: only whole, under a temporary name
// first, with the earlier file's permission bits, never through a standard
// stream that the tool was started without, and never over the set itself,
// however the set is reached.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "tool_test.h"

namespace e2e {
namespace {

using fixture::DiskImage;
using fixture::SourceDisk;

class OutputsTest : public ToolTest {
 protected:
  OutputsTest() { PutBootLoader(); }

  std::set<std::string> AllNames() const {
    return {"GAME1",    "GAME1.BIN",    "GAME2",      "GAME2.BIN",
            "IPL2.BIN", "QDF4GAME.D88", "SOURCE.D88", "IPL.BIN"};
  }
};

// Started without standard input, output or error, the tool must not hand
// their numbers to the files it opens: standard output would then write the
// progress lines into the programs, standard error its messages into the new
// disk. Thirty Disk B images print 8,200 bytes: the C library's 8 KiB buffer
// of a stream on a closed descriptor is written out in the middle of the last
// image's GAME2 line, while GAME2 is open, as the 60-image set of the report
// did. A missing IPL.BIN is reported while the new disk is open.
TEST_F(OutputsTest, ClosedStandardStreams) {
  if (TargetIsWindows()) {
    GTEST_SKIP() << "Wine cannot start with its own standard descriptors closed (its server "
                    "protocol fails); a Windows C runtime keeps descriptors 0 to 2 taken";
  }
  // Only the tracks that the pass reads, so that thirty images stay small.
  DiskImage diskB = fixture::SparseSourceDisk(1, 1);
  constexpr int kImages = 30;
  const Bytes source = fixture::BuildFile(std::vector<DiskImage>(kImages, diskB));
  const std::vector<Bytes> reference = ReferenceOutputs(source);
  std::string lines;
  for (int number = 1; number <= kImages; ++number) lines += DiskBLines(number);
  ASSERT_GT(lines.size(), 8192u);
  ASSERT_LT(lines.size() - kCutGame2Bin.size() - kWithHeader.size() - kCutGame2.size(), 8192u);
  const std::vector<std::vector<int>> closedSets = {{0},    {1},    {2},      {0, 1},
                                                    {0, 2}, {1, 2}, {0, 1, 2}};
  for (bool iplMissing : {false, true}) {
    for (const std::vector<int>& closed : closedSets) {
      std::string what = iplMissing ? "IPL.BIN missing, closed" : "closed";
      for (int fd : closed) what += " " + std::to_string(fd);
      SCOPED_TRACE(what);
      for (const char* name : kOutputNames) std::filesystem::remove(PathOf(name));
      PutBootLoader();
      if (iplMissing) std::filesystem::remove(PathOf("IPL.BIN"));
      RunOptions options;
      options.closedStreams = closed;
      ToolRun run = RunOn(source, options);
      bool outClosed = std::find(closed.begin(), closed.end(), 1) != closed.end();
      bool errClosed = std::find(closed.begin(), closed.end(), 2) != closed.end();
      EXPECT_EQ(run.status, iplMissing ? 3 : 0);
      EXPECT_TRUE(SameBytes(run.out, outClosed ? "" : lines + (iplMissing ? "" : kImageWritten)));
      EXPECT_TRUE(SameBytes(run.err, errClosed || !iplMissing ? "" : FileNotFound("IPL.BIN")));
      for (size_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(SameBytes(Get(kOutputNames[i]).value_or(Bytes{}), reference[i]))
            << kOutputNames[i];
      }
      EXPECT_TRUE(SameBytes(Get("QDF4GAME.D88").value_or(Bytes{}),
                            iplMissing ? fixture::BuildImage(BlankNewDisk()) : reference[4]));
    }
  }
}

// Thirty images of Disk B, with the sectors the tool reads only: enough
// progress lines to fill a stream buffer in the middle of the cuts.
Bytes ThirtyDiskBImages() {
  return fixture::BuildFile(std::vector<DiskImage>(30, fixture::SparseSourceDisk(1, 1)));
}

// A reader of standard output that goes away early (`qdf4game SET | head -1`)
// ends nothing: the progress lines after it are lost, and the run goes on to
// its end, as it would with a reader. With IPL2.BIN missing, the first message
// to standard error writes the lines out while the blank disk waits for its
// name.
TEST_F(OutputsTest, ReaderOfStandardOutputGoneEndsNothing) {
  if (TargetIsWindows()) GTEST_SKIP() << "Windows has no SIGPIPE: a write to the pipe just fails";
  const Bytes source = ThirtyDiskBImages();
  const std::vector<Bytes> reference = ReferenceOutputs(source);
  for (bool ipl2Missing : {false, true}) {
    SCOPED_TRACE(ipl2Missing ? "IPL2.BIN missing" : "all files there");
    for (const char* name : kOutputNames) Put(name, Text(std::string("an earlier ") + name));
    Put("SOURCE.D88", source);
    if (ipl2Missing) std::filesystem::remove(PathOf("IPL2.BIN"));
    RunOptions options;
    options.stdoutUnread = true;
    ToolRun run = RunTool(work, {"SOURCE.D88"}, options);
    ASSERT_TRUE(run.exited) << "the run was ended by a signal";
    EXPECT_EQ(run.status, ipl2Missing ? 3 : 0);
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_TRUE(SameBytes(Get(kOutputNames[i]).value_or(Bytes{}), reference[i]))
          << kOutputNames[i];
    }
    EXPECT_TRUE(SameBytes(Get("QDF4GAME.D88").value_or(Bytes{}),
                          ipl2Missing ? fixture::BuildImage(BlankNewDisk()) : reference[4]));
    std::set<std::string> expected = AllNames();
    if (ipl2Missing) expected.erase("IPL2.BIN");
    EXPECT_EQ(Listing(), expected) << "a temporary file is left";
    PutBootLoader();
  }
}

// A run killed in the middle (SIGKILL at the Nth write the tool makes, by
// strace's fault injection: into a cut, the blank disk, the filled disk, or a
// progress line) leaves every output whole: the earlier file, or a new one
// whole, and at most one temporary file under the name the README gives.
TEST_F(OutputsTest, KilledRunLeavesEveryOutputWhole) {
  if (TargetIsWindows()) GTEST_SKIP() << "strace runs Linux processes only";
  const char* strace = "/usr/bin/strace";
  if (access(strace, X_OK) != 0) GTEST_SKIP() << "needs strace (Debian package strace)";
  const Bytes source = ThirtyDiskBImages();
  const std::vector<Bytes> reference = ReferenceOutputs(source);
  for (const char* name : kOutputNames) Put(name, Text(std::string("an earlier ") + name));
  Put("SOURCE.D88", source);
  const int writesMade = static_cast<int>(TracedCalls({"-e", "trace=write"}, "SOURCE.D88").size());
  ASSERT_GT(writesMade, 0) << "no write was traced; the test shows nothing";
  int killed = 0, atAWrite = 0;
  for (int nthWrite : {1, 2, 3, 4, 5, 6, 8, 11, 15, 20, 40, 80, 119, 120, 121, 122}) {
    SCOPED_TRACE("killed at write " + std::to_string(nthWrite));
    if (nthWrite <= writesMade) ++atAWrite;
    for (const std::string& name : Listing()) std::filesystem::remove(PathOf(name));
    PutBootLoader();
    for (const char* name : kOutputNames) Put(name, Text(std::string("an earlier ") + name));
    Put("SOURCE.D88", source);
    ToolRun run = RunProgram(
        strace,
        {"strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=write", "-e",
         "inject=write:signal=KILL:when=" + std::to_string(nthWrite), ToolPath(), "SOURCE.D88"},
        work);
    if (!run.exited || run.status != 0) ++killed;
    for (size_t i = 0; i < 5; ++i) {
      Bytes now = Get(kOutputNames[i]).value_or(Bytes{});
      bool earlier = now == Text(std::string("an earlier ") + kOutputNames[i]);
      EXPECT_TRUE(earlier || now == reference[i]) << kOutputNames[i] << " is neither whole file";
    }
    std::vector<std::string> others;
    for (const std::string& name : Listing()) {
      if (AllNames().count(name) == 0) others.push_back(name);
    }
    ASSERT_LE(others.size(), 1u);
    for (const std::string& name : others) {
      bool named = false;
      for (const char* output : kOutputNames) {
        std::string prefix = "." + std::string(output) + ".qdf4tmp.";
        named = named ||
                (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0);
      }
      EXPECT_TRUE(named) << name << " is not named as the README says";
    }
  }
  // A kill at any write the run makes ends it.
  EXPECT_GE(killed, atAWrite) << "strace killed too few runs";
}

// A new file takes the permission bits of the earlier file of its name
// (those of a file the user made private, or shared), whatever the umask;
// with none, what the umask leaves of 0666, as for any new file (the
// temporary file is made private first, and must not stay so).
TEST_F(OutputsTest, OutputsKeepTheEarlierFilesPermissionBits) {
  if (TargetIsWindows()) GTEST_SKIP() << "Windows files have no POSIX permission bits";
  const mode_t earlier[] = {0600, 0640, 0666, 0604, 0700};
  for (mode_t mask : {mode_t{022}, mode_t{077}, mode_t{0}}) {
    for (bool withEarlier : {true, false}) {
      SCOPED_TRACE(std::string(withEarlier ? "earlier files" : "no earlier files") + ", umask 0" +
                   std::to_string(mask >> 3 & 7) + std::to_string(mask & 7));
      for (int i = 0; i < 5; ++i) {
        std::filesystem::remove(PathOf(kOutputNames[i]));
        if (!withEarlier) continue;
        Put(kOutputNames[i], Text("earlier"));
        ASSERT_EQ(chmod(PathOf(kOutputNames[i]).c_str(), earlier[i]), 0);
      }
      mode_t umaskBefore = umask(mask);
      ToolRun run = RunOn(fixture::BuildFile({SourceDisk(1, 1)}));
      umask(umaskBefore);
      EXPECT_EQ(run.status, 0);
      for (int i = 0; i < 5; ++i) {
        struct stat status;
        ASSERT_EQ(stat(PathOf(kOutputNames[i]).c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, withEarlier ? earlier[i] : (0666 & ~mask))
            << kOutputNames[i];
        EXPECT_NE(Get(kOutputNames[i]), Text("earlier")) << kOutputNames[i];
      }
      EXPECT_EQ(Listing(), AllNames());
    }
  }
}

// In a directory the user may not write, no file can be made beside an
// output; an output that they may write is then written in place, as the
// only way to write it, and one they may not is refused as before.
TEST_F(OutputsTest, OutputsInADirectoryThatMayNotBeWrittenAreWrittenInPlace) {
  DiskImage diskB = SourceDisk(1, 1);
  const Bytes source = fixture::BuildFile({diskB});
  const std::vector<Bytes> reference = ReferenceOutputs(source);
  Put("SOURCE.D88", source);
  for (const char* name : kOutputNames) Put(name, Text("an earlier output, to be replaced"));
  Put("GAME2.BIN", Text("an earlier GAME2.BIN that may not be written"));
  ASSERT_EQ(chmod(PathOf("GAME2.BIN").c_str(), 0444), 0);
  OpenWorkDirTo(false);
  if (geteuid() == 0) {
    for (const std::string& name : Listing()) {
      if (name == "GAME2.BIN") continue;
      ASSERT_EQ(chown(PathOf(name).c_str(), kNobody, kNobody), 0) << name;
    }
  }
  ASSERT_EQ(chmod(work.c_str(), 0555), 0);
  RunOptions options;
  options.unprivileged = true;
  ToolRun run = Run({"SOURCE.D88"}, options);
  ASSERT_EQ(chmod(work.c_str(), 0755), 0);
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(SameBytes(run.out, DiskBFound(1) + kCutGame1 + "\n" + kCutGame1Bin + kWithHeader +
                                     kCutGame2 + "\n" + kCutGame2Bin + "\n" + kImageWritten));
  EXPECT_TRUE(SameBytes(run.err, kCannotOpen));
  for (int i = 0; i < 5; ++i) {
    const Bytes expected = i == 3 ? Text("an earlier GAME2.BIN that may not be written")
                                  : reference[static_cast<size_t>(i)];
    EXPECT_TRUE(SameBytes(Get(kOutputNames[i]).value_or(Bytes{}), expected)) << kOutputNames[i];
  }
  EXPECT_EQ(Listing(), AllNames());
}

// Written in place, a write that fails (here past a file-size limit) leaves
// the output empty, not the part that fitted: a later run must not take part
// of a program for the whole of it. The run with a file that is no set then
// ends with status 3, not with a disk of a cut-short program.
TEST_F(OutputsTest, AFailedWriteInPlaceLeavesNoPartOfTheFile) {
  if (TargetIsWindows()) GTEST_SKIP() << "Windows has no per-file owners to write in place for";
  const Bytes source = fixture::BuildFile({SourceDisk(1, 1)});
  Put("SOURCE.D88", source);
  Put("NOSET.D88", Text("x"));
  for (const char* name : kOutputNames) Put(name, Text("an earlier output, to be replaced"));
  OpenWorkDirTo(false);
  if (geteuid() == 0) {
    for (const std::string& name : Listing()) {
      ASSERT_EQ(chown(PathOf(name).c_str(), kNobody, kNobody), 0) << name;
    }
  }
  ASSERT_EQ(chmod(work.c_str(), 0555), 0);
  RunOptions options;
  options.unprivileged = true;
  options.fileSizeLimit = 5 * 1024;
  ToolRun run = Run({"SOURCE.D88"}, options);
  EXPECT_EQ(run.status, 2);
  for (const char* name : kOutputNames) {
    EXPECT_EQ(Get(name).value_or(Text("absent")), Bytes{}) << name << " keeps part of a file";
  }
  RunOptions later;
  later.unprivileged = true;
  ToolRun second = Run({"NOSET.D88"}, later);
  ASSERT_EQ(chmod(work.c_str(), 0755), 0);
  EXPECT_EQ(second.status, 3);
}

// In a directory with the sticky bit (as /tmp has), another user's file that
// this user may write cannot be replaced by a rename: it is written in place,
// as before, and keeps its owner.
TEST_F(OutputsTest, AnotherUsersFileInAStickyDirectoryIsWrittenInPlace) {
  if (TargetIsWindows()) GTEST_SKIP() << "Windows directories have no sticky bit";
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give the files to another user";
  const Bytes source = fixture::BuildFile({SourceDisk(1, 1)});
  const std::vector<Bytes> reference = ReferenceOutputs(source);
  Put("SOURCE.D88", source);
  for (const char* name : kOutputNames) {
    Put(name, Text("root's earlier output"));
    ASSERT_EQ(chmod(PathOf(name).c_str(), 0666), 0);
  }
  OpenWorkDirTo(false);
  ASSERT_EQ(chmod(work.c_str(), 01777), 0);
  RunOptions options;
  options.unprivileged = true;
  ToolRun run = Run({"SOURCE.D88"}, options);
  ASSERT_EQ(chmod(work.c_str(), 0755), 0);
  EXPECT_EQ(run.status, 0) << run.err;
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_TRUE(SameBytes(Get(kOutputNames[i]).value_or(Bytes{}), reference[i])) << kOutputNames[i];
    struct stat status {};
    ASSERT_EQ(stat(PathOf(kOutputNames[i]).c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, 0u) << kOutputNames[i] << " changed its owner";
  }
  EXPECT_EQ(Listing(), AllNames());
}

// A run by root (sudo) in a user's directory gives the new files the owner
// and group of the earlier ones, so that the user can still read and replace
// them.
TEST_F(OutputsTest, OutputsKeepTheEarlierFilesOwner) {
  if (TargetIsWindows()) GTEST_SKIP() << "Windows files have no POSIX owners";
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give the files to another user";
  const Bytes source = fixture::BuildFile({SourceDisk(1, 1)});
  Put("SOURCE.D88", source);
  OpenWorkDirTo(true);
  for (const char* name : kOutputNames) {
    Put(name, Text("the user's earlier output"));
    ASSERT_EQ(chown(PathOf(name).c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(chmod(PathOf(name).c_str(), 0600), 0);
  }
  ToolRun run = Run({"SOURCE.D88"});
  EXPECT_EQ(run.status, 0) << run.err;
  for (const char* name : kOutputNames) {
    struct stat status {};
    ASSERT_EQ(stat(PathOf(name).c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, kNobody) << name;
    EXPECT_EQ(status.st_gid, kNobody) << name;
    EXPECT_EQ(status.st_mode & 07777, 0600u) << name;
  }
}

// The set, reached by a path that gives it another device and inode than the
// same file has here, must still be refused as an output: compared by size,
// modification time and first 4 KiB. A copy that keeps all three (cp -p) is
// refused too, which costs nothing: the user has the set twice.
TEST_F(OutputsTest, TheSetAsACopyWithItsTimeIsRefused) {
  const std::string sets = base / "sets";
  std::filesystem::create_directory(sets);
  const Bytes source = fixture::BuildFile({SourceDisk(1, 1)});
  ASSERT_TRUE(fixture::WriteFile(sets + "/SET.D88", source));
  struct stat status;
  ASSERT_EQ(stat((sets + "/SET.D88").c_str(), &status), 0);
  struct Case {
    const char* output;
    long changedByte;     // -1: an exact copy
    long secondsEarlier;  // 0: the set's own time
    bool refused;
  };
  const Case cases[] = {
      {"QDF4GAME.D88", -1, 0, true},    {"GAME2.BIN", -1, 0, true}, {"GAME1", 4096, 0, true},
      {"QDF4GAME.D88", 4095, 0, false}, {"GAME1", -1, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.output) + " " + std::to_string(c.changedByte) + " " +
                 std::to_string(c.secondsEarlier));
    for (const char* name : kOutputNames) std::filesystem::remove(PathOf(name));
    Bytes copy = source;
    if (c.changedByte >= 0) copy[static_cast<size_t>(c.changedByte)] ^= 0xFF;
    Put(c.output, copy);
    timespec times[2] = {{0, UTIME_OMIT}, status.st_mtim};
    times[1].tv_sec -= c.secondsEarlier;
    ASSERT_EQ(utimensat(AT_FDCWD, PathOf(c.output).c_str(), times, 0), 0);
    ToolRun run = Run({sets + "/SET.D88"});
    if (c.refused) {
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.out, "");
      EXPECT_TRUE(SameBytes(run.err, SameFile(sets + "/SET.D88", c.output)));
      EXPECT_TRUE(SameBytes(Get(c.output).value_or(Bytes{}), copy));
    } else {
      EXPECT_EQ(run.status, 0);
    }
  }
}

// The reproduction: the set in real/, a FUSE view of real/ at alias/, and the
// tool run in alias/ on the set's path in real/. Without the check by size,
// time and start, the set would be replaced by the new disk.
TEST_F(OutputsTest, TheSetSeenThroughAFuseViewIsRefused) {
  const std::string real = base / "real", alias = base / "alias";
  std::filesystem::create_directory(real);
  const Bytes source = fixture::BuildFile({SourceDisk(1, 1)});
  ASSERT_TRUE(fixture::WriteFile(real + "/QDF4GAME.D88", source));
  for (const char* loader : {"IPL.BIN", "IPL2.BIN"}) {
    std::filesystem::copy_file(PathOf(loader), real + "/" + loader);
  }
  FuseView view(real, alias);
  if (!view.Unavailable().empty()) GTEST_SKIP() << view.Unavailable();
  struct stat inReal, inAlias;
  ASSERT_EQ(stat((real + "/QDF4GAME.D88").c_str(), &inReal), 0);
  ASSERT_EQ(stat((alias + "/QDF4GAME.D88").c_str(), &inAlias), 0);
  ASSERT_FALSE(inReal.st_dev == inAlias.st_dev && inReal.st_ino == inAlias.st_ino)
      << "the view shows the file's own identity; it would not show the fault";

  ToolRun run = RunTool(alias, {real + "/QDF4GAME.D88"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_TRUE(SameBytes(run.err, SameFile(real + "/QDF4GAME.D88", "QDF4GAME.D88")));
  EXPECT_TRUE(SameBytes(fixture::ReadFile(real + "/QDF4GAME.D88").value_or(Bytes{}), source));
}

}  // namespace
}  // namespace e2e
