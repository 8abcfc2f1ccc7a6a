// Faults of the system, made at will with strace's fault injection: a read,
// a seek or a write that fails, a kill, an interrupt, at each call in turn.
// Whichever call fails, a run ends with status 0 and every output new and
// whole, or with a failure status and nothing of its own passing for a whole
// file: an earlier output stays, or one written in place is left empty, and
// a later run never puts part of a program on a disk.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "tool_test.h"

namespace e2e {
namespace {

using fixture::SourceDisk;

const char* const kStrace = "/usr/bin/strace";

class InjectedFaultTest : public ToolTest {
 protected:
  InjectedFaultTest() {
    PutBootLoader();
    Put("A.D88", setA);
    Put("B.D88", setB);
    Put("NOSET.D88", fixture::BuildFile({SourceDisk(23, 0)}));
  }

  void SetUp() override {
    if (TargetIsWindows()) GTEST_SKIP() << "strace runs Linux processes only";
    if (access(kStrace, X_OK) != 0) GTEST_SKIP() << "needs strace (Debian package strace)";
    fromA = ReferenceOutputs(setA);
    fromB = ReferenceOutputs(setB);
  }

  // The outputs of a run on set A, as an earlier run left them.
  void PutEarlierOutputs() {
    for (size_t i = 0; i < 5; ++i) Put(kOutputNames[i], fromA[i]);
  }

  // The tool on set, under strace with the given filters and injection.
  ToolRun RunInjected(const std::vector<std::string>& strace, const std::string& set,
                      const RunOptions& options = {}) {
    std::vector<std::string> argv = {"strace", "-f", "-qq", "-o", "/dev/null"};
    argv.insert(argv.end(), strace.begin(), strace.end());
    argv.push_back(ToolPath());
    argv.push_back(set);
    // LeakSanitizer cannot work under ptrace, and would end a sanitizer
    // build's run with a status of its own.
    RunOptions traced = options;
    traced.environment.push_back("ASAN_OPTIONS=detect_leaks=0");
    return RunProgram(kStrace, argv, work, traced);
  }

  // The names that are no input and no output: temporary files left.
  std::vector<std::string> Strays() const {
    std::vector<std::string> strays;
    const std::set<std::string> known = {"A.D88",     "B.D88",       "NOSET.D88", "IPL.BIN",
                                         "IPL2.BIN",  "GAME1",       "GAME1.BIN", "GAME2",
                                         "GAME2.BIN", "QDF4GAME.D88"};
    for (const std::string& name : Listing()) {
      if (known.count(name) == 0) strays.push_back(name);
    }
    return strays;
  }

  // Output i is set A's or set B's whole file.
  bool IsAOrB(size_t i) const {
    Bytes now = Get(kOutputNames[i]).value_or(Bytes{});
    return now == fromA[i] || now == fromB[i];
  }

  // The program of the disk, from linear position at (track index times
  // 4,096) on.
  Bytes DiskData(size_t at, size_t length) const {
    const Bytes disk = Get("QDF4GAME.D88").value_or(Bytes{});
    Bytes data;
    for (size_t position = at; position < at + length; ++position) {
      size_t offset = 688 + position / 256 * 272 + 16 + position % 256;
      if (offset >= disk.size()) break;
      data.push_back(disk[offset]);
    }
    return data;
  }

  const fixture::DiskImage diskA = SourceDisk(21, 1), diskB = SourceDisk(22, 1);
  const Bytes setA = fixture::BuildFile({diskA});
  // Disk B first, so that reads of the set follow its cuts.
  const Bytes setB = fixture::BuildFile({diskB, SourceDisk(24, 0)});
  std::vector<Bytes> fromA, fromB;
};

// A read of the set that fails is no end of the set: from whichever read on
// the medium fails, the run ends with status 1 before anything of an earlier
// run goes onto a disk, and every earlier output stays as it was. (A single
// failed read may be read again and succeed; the run is then whole.)
TEST_F(InjectedFaultTest, AReadErrorOfTheSetEndsTheRun) {
  int failed = 0;
  for (int nth = 1; nth <= 40; ++nth) {
    SCOPED_TRACE("reads of the set fail from read " + std::to_string(nth) + " on");
    PutEarlierOutputs();
    ToolRun run = RunInjected(
        {"-P", PathOf("B.D88"), "-e", std::string("trace=") + kReadCalls, "-e",
         std::string("inject=") + kReadCalls + ":error=EIO:when=" + std::to_string(nth) + "+"},
        "B.D88");
    ASSERT_TRUE(run.exited);
    // Past the last read of the set, the run is a whole one.
    const std::vector<Bytes>& expected = run.status == 0 ? fromB : fromA;
    if (run.status != 0) {
      ++failed;
      EXPECT_EQ(run.status, 1);
      EXPECT_TRUE(SameBytes(run.err, kCannotOpen));
    }
    for (size_t i = 0; i < 5; ++i) {
      EXPECT_TRUE(SameBytes(Get(kOutputNames[i]).value_or(Bytes{}), expected[i]))
          << kOutputNames[i];
    }
    EXPECT_TRUE(Strays().empty());
  }
  EXPECT_GT(failed, 5) << "too few reads of the set failed; the test shows little";
}

// On a terminal the read error is named, with the system's reason.
TEST_F(InjectedFaultTest, AReadErrorOfTheSetIsExplainedOnATerminal) {
  RunOptions options;
  options.terminal = RunOptions::Terminal::kStderr;
  options.locale = "C.UTF-8";
  ToolRun run = RunInjected({"-P", PathOf("B.D88"), "-e", std::string("trace=") + kReadCalls, "-e",
                             std::string("inject=") + kReadCalls + ":error=EIO:when=1+"},
                            "B.D88", options);
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(SameBytes(run.err, "The file cannot be opened.\ncannot read B.D88: " +
                                     std::string(std::strerror(EIO)) + "\n"));
}

// After a Disk B was found, a terminal is told too that no program file was
// written (the cutting lines above named them).
TEST_F(InjectedFaultTest, AReadErrorAfterTheCutsSaysNoProgramWasWritten) {
  RunOptions options;
  options.terminal = RunOptions::Terminal::kStderr;
  options.locale = "C.UTF-8";
  int afterCuts = 0;
  for (int nth = 1; nth <= 40; ++nth) {
    SCOPED_TRACE("reads of the set fail from read " + std::to_string(nth) + " on");
    ToolRun run = RunInjected(
        {"-P", PathOf("B.D88"), "-e", std::string("trace=") + kReadCalls, "-e",
         std::string("inject=") + kReadCalls + ":error=EIO:when=" + std::to_string(nth) + "+"},
        "B.D88", options);
    if (run.status != 1) continue;
    const std::string said =
        "GAME1, GAME1.BIN, GAME2 and GAME2.BIN were not written; the earlier files stay as they "
        "were\n";
    bool cut = run.out.find("Disk B") != std::string::npos;
    EXPECT_EQ(run.err.find(said) != std::string::npos, cut) << run.err;
    if (cut) ++afterCuts;
  }
  EXPECT_GT(afterCuts, 0) << "no read failed after the cuts; the test shows nothing";
}

// A read error of a loader file, or of a program read back in a run on a set
// without Disk B, makes that file unreadable: status 3, the blank disk, and
// no part of the file on it.
TEST_F(InjectedFaultTest, AReadErrorOfAFileToLoadLeavesTheDiskBlank) {
  struct Case {
    const char* file;
    const char* set;
  };
  const Case cases[] = {{"IPL.BIN", "B.D88"},
                        {"IPL2.BIN", "NOSET.D88"},
                        {"GAME1", "NOSET.D88"},
                        {"GAME2", "NOSET.D88"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    PutEarlierOutputs();
    // Every read of the file: the C library takes the end of a file by a
    // read of its own that may fail unseen.
    ToolRun run = RunInjected(
        {"-P", PathOf(c.file), "-e", "trace=read", "-e", "inject=read:error=EIO:when=1+"}, c.set);
    EXPECT_EQ(run.status, 3);
    EXPECT_TRUE(SameBytes(run.err, FileNotFound(c.file)));
    EXPECT_TRUE(
        SameBytes(Get("QDF4GAME.D88").value_or(Bytes{}), fixture::BuildImage(BlankNewDisk())));
  }
  RunOptions options;
  options.terminal = RunOptions::Terminal::kStderr;
  options.locale = "C.UTF-8";
  ToolRun run = RunInjected(
      {"-P", PathOf("GAME2"), "-e", "trace=read", "-e", "inject=read:error=EIO:when=1+"},
      "NOSET.D88", options);
  EXPECT_NE(run.err.find("GAME2: could not be read (" + std::string(std::strerror(EIO)) + ")\n"),
            std::string::npos)
      << run.err;
}

// A seek, a read at a position or a write that fails anywhere in the run,
// the write of the new disk included: status 0 only with the programs and
// the disk new and whole; otherwise each output is the earlier one or the
// new one (the disk: or blank, after status 3), and no temporary file stays.
// The runs that must fail: one for each seek of the set (the look whether it
// can be sought in), one for each read of an image header of the set (of
// 688 bytes: the index's and the selections', which nothing reads again, as
// a block read that fails is), one for each write into GAME1, GAME2 or the
// disk.
TEST_F(InjectedFaultTest, AFailedSeekReadOrWriteNeverPassesForAWholeDisk) {
  const Bytes blank = fixture::BuildImage(BlankNewDisk());
  PutEarlierOutputs();
  const int mustFail[] = {
      CountHolding(TracedCalls({"-P", PathOf("B.D88"), "-e", "trace=lseek"}, "B.D88"), {"lseek("}),
      CountHolding(TracedCalls({"-P", PathOf("B.D88"), "-e", "trace=pread64"}, "B.D88"),
                   {", 688, "}),
      CountHolding(TracedCalls({"-e", "trace=write"}, "B.D88"),
                   {"/.GAME1.qdf4tmp.", "/.GAME2.qdf4tmp.", "/.QDF4GAME.D88.qdf4tmp."})};
  const char* const calls[] = {"lseek", "pread64", "write"};
  for (int kind = 0; kind < 3; ++kind) {
    const char* call = calls[kind];
    int failedRuns = 0;
    for (int nth = 1; nth <= 130; ++nth) {
      SCOPED_TRACE(std::string(call) + " " + std::to_string(nth) + " fails");
      PutEarlierOutputs();
      ToolRun run =
          RunInjected({"-e", std::string("trace=") + call, "-e",
                       std::string("inject=") + call + ":error=EIO:when=" + std::to_string(nth)},
                      "B.D88");
      ASSERT_TRUE(run.exited);
      for (size_t i = 0; i < 4; ++i) EXPECT_TRUE(IsAOrB(i)) << kOutputNames[i];
      Bytes disk = Get("QDF4GAME.D88").value_or(Bytes{});
      if (run.status == 0) {
        // A .BIN file that failed is reported, and changes no status.
        for (size_t i : {0, 2, 4}) {
          EXPECT_TRUE(SameBytes(Get(kOutputNames[i]).value_or(Bytes{}), fromB[i]))
              << kOutputNames[i];
        }
      } else {
        ++failedRuns;
        EXPECT_TRUE(disk == fromA[4] || (run.status == 3 && disk == blank))
            << "status " << run.status << ", and the disk is neither the earlier nor blank";
      }
      EXPECT_TRUE(Strays().empty());
    }
    EXPECT_GT(mustFail[kind], 0) << call << ": no such call was traced; the test shows nothing";
    EXPECT_GE(failedRuns, mustFail[kind]) << call << ": too few runs failed";
  }
}

// Written in place (a directory the user may not write, holding their own
// earlier outputs), a run killed at any write, or one whose write fails,
// leaves each program file empty, earlier or new, never a part; so a later
// run on a set without Disk B puts a whole program on its disk or ends with
// status 3. A failed fill leaves the disk empty.
TEST_F(InjectedFaultTest, InPlaceAKilledOrFailedRunLeavesNoPartOfAProgram) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give the outputs to another user";
  OpenWorkDirTo(false);
  RunOptions asNobody;
  asNobody.unprivileged = true;
  // Each kind of fault, as strace's filters for the nth call, and how many
  // runs it must stop at the least: a kill at any write; a failed write of
  // GAME1, GAME2 or the disk (the others, the .BIN files and the progress
  // lines, change no status); more than five of the reads of the set.
  struct Injection {
    const char* what;
    std::vector<std::string> (*strace)(int nth, const std::string& set);
    int mustStop;
  };
  auto prepare = [this] {
    ASSERT_EQ(chmod(work.c_str(), 0755), 0);
    PutEarlierOutputs();
    for (const char* name : kOutputNames) {
      ASSERT_EQ(chown(PathOf(name).c_str(), kNobody, kNobody), 0);
    }
    ASSERT_EQ(chmod(work.c_str(), 0555), 0);
  };
  prepare();
  const std::vector<std::string> writes = TracedCalls({"-e", "trace=write"}, "B.D88", asNobody);
  const int writesMade = static_cast<int>(writes.size());
  const int programAndDiskWrites = CountHolding(writes, {"/GAME1>", "/GAME2>", "/QDF4GAME.D88>"});
  ASSERT_GT(programAndDiskWrites, 0) << "no write in place was traced; the test shows nothing";
  const Injection injections[] = {
      {"a kill at a write",
       [](int nth, const std::string&) -> std::vector<std::string> {
         return {"-e", "trace=write", "-e", "inject=write:signal=KILL:when=" + std::to_string(nth)};
       },
       writesMade},
      {"a write that fails",
       [](int nth, const std::string&) -> std::vector<std::string> {
         return {"-e", "trace=write", "-e", "inject=write:error=EIO:when=" + std::to_string(nth)};
       },
       programAndDiskWrites},
      // In the middle of the pass: the earlier programs must all stay.
      {"reads of the set that fail",
       [](int nth, const std::string& set) -> std::vector<std::string> {
         return {
             "-P",
             set,
             "-e",
             std::string("trace=") + kReadCalls,
             "-e",
             std::string("inject=") + kReadCalls + ":error=EIO:when=" + std::to_string(nth) + "+"};
       },
       6},
  };
  for (const Injection& injection : injections) {
    int stopped = 0;
    for (int nth = 1; nth <= 100; ++nth) {
      SCOPED_TRACE(std::string(injection.what) + ", call " + std::to_string(nth));
      prepare();
      ToolRun run = RunInjected(injection.strace(nth, PathOf("B.D88")), "B.D88", asNobody);
      if (!run.exited || run.status != 0) ++stopped;
      // The disk is filled where it stands: a kill can leave it part-filled,
      // but no later run reads it.
      for (size_t i = 0; i < 4; ++i) {
        Bytes now = Get(kOutputNames[i]).value_or(Text("missing"));
        EXPECT_TRUE(now.empty() || now == fromA[i] || now == fromB[i])
            << kOutputNames[i] << " holds part of a file";
        if (run.exited && run.status == 1) {
          EXPECT_TRUE(SameBytes(now, fromA[i])) << kOutputNames[i] << " was not kept";
        }
      }
      if (run.exited && run.status == 2) {
        EXPECT_EQ(Get("QDF4GAME.D88").value_or(Text("missing")), Bytes{})
            << "a failed fill in place left a disk";
      }
      ToolRun later = Run({"NOSET.D88"}, asNobody);
      if (later.status == 0) {
        Bytes game1 = DiskData(0x1000, 10752), game2 = DiskData(0x4000, 10240);
        EXPECT_TRUE(game1 == fromA[0] || game1 == fromB[0])
            << "GAME1 on the later disk is no whole program";
        EXPECT_TRUE(game2 == fromA[2] || game2 == fromB[2])
            << "GAME2 on the later disk is no whole program";
      } else {
        EXPECT_EQ(later.status, 3);
      }
    }
    EXPECT_GE(stopped, injection.mustStop) << injection.what << ": too few runs were stopped";
  }
  ASSERT_EQ(chmod(work.c_str(), 0755), 0);
}

// Written in place, the new disk is filled in memory and reaches its file
// with one write through the stream that emptied it, which empties it again
// when the write fails: it needs no second descriptor to undo a fill (with
// every dup refused the run is whole), and a failed write leaves the disk
// empty rather than part-filled.
TEST_F(InjectedFaultTest, InPlaceNoFillWithoutTheMeansToUndoIt) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give the outputs to another user";
  OpenWorkDirTo(false);
  RunOptions asNobody;
  asNobody.unprivileged = true;
  struct Case {
    const char* what;
    std::vector<std::string> strace;
    int status;
    bool diskWhole;
  };
  const Case cases[] = {
      {"every dup refused",
       {"-e", "trace=dup,dup2,dup3,fcntl", "-e", "inject=dup,dup2,dup3:error=EMFILE"},
       0,
       true},
      {"the disk's write refused",
       {"-P", PathOf("QDF4GAME.D88"), "-e", "trace=write", "-e", "inject=write:error=ENOSPC"},
       2,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(chmod(work.c_str(), 0755), 0);
    PutEarlierOutputs();
    for (const char* name : kOutputNames) {
      ASSERT_EQ(chown(PathOf(name).c_str(), kNobody, kNobody), 0);
    }
    ASSERT_EQ(chmod(work.c_str(), 0555), 0);
    ToolRun run = RunInjected(c.strace, "B.D88", asNobody);
    ASSERT_EQ(chmod(work.c_str(), 0755), 0);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(Get("QDF4GAME.D88").value_or(Text("missing")), c.diskWhole ? fromB[4] : Bytes{});
  }
}

// SIGINT (Ctrl-C), SIGTERM and SIGHUP (a closed terminal) at any write: the
// run ends by the signal, its temporary files are gone, and the four cut
// files are all the earlier set's or all the new one's, never one of each.
TEST_F(InjectedFaultTest, AnInterruptLeavesNoTemporaryFileAndNoMixedPrograms) {
  PutEarlierOutputs();
  const int writesMade = static_cast<int>(TracedCalls({"-e", "trace=write"}, "B.D88").size());
  ASSERT_GT(writesMade, 0) << "no write was traced; the test shows nothing";
  for (const char* signal : {"INT", "TERM", "HUP"}) {
    int interrupted = 0, atAWrite = 0;
    for (int nth = 1; nth <= 95; nth += 2) {
      if (nth <= writesMade) ++atAWrite;
      SCOPED_TRACE(std::string("SIG") + signal + " at write " + std::to_string(nth));
      PutEarlierOutputs();
      ToolRun run = RunInjected(
          {"-e", "trace=write", "-e",
           "inject=write:signal=" + std::string(signal) + ":when=" + std::to_string(nth)},
          "B.D88");
      if (!run.exited) ++interrupted;
      EXPECT_TRUE(Strays().empty()) << "a temporary file was left";
      bool allA = true, allB = true;
      for (size_t i = 0; i < 4; ++i) {
        Bytes now = Get(kOutputNames[i]).value_or(Bytes{});
        allA = allA && now == fromA[i];
        allB = allB && now == fromB[i];
      }
      EXPECT_TRUE(allA || allB) << "the programs are mixed";
      EXPECT_TRUE(IsAOrB(4));
    }
    // A signal at any write the run makes ends it.
    EXPECT_GE(interrupted, atAWrite) << signal << ": too few runs were interrupted";
  }
}

}  // namespace
}  // namespace e2e
