// What other runs, other users and a file system can put in the way of a
// run in the directory it writes: another run at the same moment, another
// user's file in a sticky directory, links at the names it reads, a device
// at a name it writes, a file system that refuses a change of mode. Whatever
// stands there, the disk holds this run's programs or none, and no output
// is written into a file that is not the run's own.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "tool_test.h"

namespace e2e {
namespace {

using fixture::SourceDisk;

constexpr unsigned kDaemon = 1;

// A process of the test's own that does what loop does, in the background,
// until the test ends (loop returns only where it could not start).
class InTheBackground {
 public:
  explicit InTheBackground(const std::function<void()>& loop) : pid(fork()) {
    if (pid == 0) {
      loop();
      _exit(127);
    }
  }
  ~InTheBackground() {
    if (pid <= 0) return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  InTheBackground(const InTheBackground&) = delete;
  InTheBackground& operator=(const InTheBackground&) = delete;
  bool Started() const { return pid > 0; }

 private:
  pid_t pid;
};

class SharedDirectoryTest : public ToolTest {
 protected:
  SharedDirectoryTest() { PutBootLoader(); }

  Bytes Blank() const { return fixture::BuildImage(BlankNewDisk()); }
};

// Two runs in one directory, each on a set of its own, at the same moment:
// each disk is filled from its own run's cuts, so whichever disk is left
// holds one set's two programs, never one of each. Each output is one run's
// whole file.
TEST_F(SharedDirectoryTest, TwoRunsAtOnceEachDiskHoldsItsOwnSet) {
  const Bytes setA = fixture::BuildFile({SourceDisk(11, 1)});
  const Bytes setB = fixture::BuildFile({SourceDisk(12, 1)});
  const std::vector<Bytes> fromA = ReferenceOutputs(setA), fromB = ReferenceOutputs(setB);
  Put("A.D88", setA);
  Put("B.D88", setB);
  const std::string both =
      "\"$0\" A.D88 > /dev/null 2>&1; echo $? > A.status & "
      "\"$0\" B.D88 > /dev/null 2>&1; echo $? > B.status & wait";
  for (int round = 0; round < 100; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ToolRun run = RunProgram("/bin/sh", {"sh", "-c", both, ToolPath()}, work);
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(Get("A.status"), Text("0\n"));
    EXPECT_EQ(Get("B.status"), Text("0\n"));
    for (size_t i = 0; i < 5; ++i) {
      Bytes now = Get(kOutputNames[i]).value_or(Bytes{});
      ASSERT_TRUE(now == fromA[i] || now == fromB[i]) << kOutputNames[i] << " is no run's file";
    }
    ASSERT_EQ(Listing().size(), 11u) << "a temporary file was left";
  }
}

// The sharper form of the same: while run after run on set A goes on, a
// process keeps putting set B's programs under the names GAME1 and GAME2.
// Every disk must hold set A's programs, the ones its own run cut.
TEST_F(SharedDirectoryTest, ProgramsSwappedInDuringTheRunNeverReachTheDisk) {
  if (TargetIsWindows()) GTEST_SKIP() << "the swapping loop is a POSIX shell's";
  const fixture::DiskImage diskA = SourceDisk(11, 1), diskB = SourceDisk(12, 1);
  const std::vector<Bytes> fromA = ReferenceOutputs(fixture::BuildFile({diskA}));
  Put("A.D88", fixture::BuildFile({diskA}));
  Put("B1", ExpectedCuts(diskB).game1);
  Put("B2", ExpectedCuts(diskB).game2);
  const std::string directory = work;
  InTheBackground swapper([&directory] {
    if (chdir(directory.c_str()) == 0) {
      execl("/bin/sh", "sh", "-c",
            "while :; do cp B1 .b1; mv -f .b1 GAME1; cp B2 .b2; mv -f .b2 GAME2; done",
            static_cast<char*>(nullptr));
    }
  });
  ASSERT_TRUE(swapper.Started());
  // A name that changes under every look of a run may be refused as one
  // that cannot be opened (status 3, the disk blank); a disk that is made
  // holds set A's programs.
  const Bytes blank = fixture::BuildImage(BlankNewDisk());
  int swappedSeen = 0, made = 0;
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ToolRun run = RunTool(work, {"A.D88"});
    ASSERT_TRUE(run.status == 0 || run.status == 3) << run.err;
    const Bytes disk = Get("QDF4GAME.D88").value_or(Bytes{});
    ASSERT_TRUE(run.status == 0 ? SameBytes(disk, fromA[4]) : SameBytes(disk, blank));
    if (run.status == 0) ++made;
    if (Get("GAME1") == ExpectedCuts(diskB).game1) ++swappedSeen;
  }
  EXPECT_GT(made, 30) << "too few disks were made; the test shows little";
  EXPECT_GT(swappedSeen, 0) << "the swapping loop never ran; the test shows nothing";
}

// In a directory with the sticky bit, another user's file can be neither
// replaced nor safely written in place (its owner could rewrite it under the
// run): it is refused as a file that cannot be opened, and left as it is.
// The directory's owner's file is still written in place (OutputsTest).
TEST_F(SharedDirectoryTest, AnotherUsersFileInAStickyDirectoryIsRefused) {
  if (TargetIsWindows()) GTEST_SKIP() << "Windows directories have no sticky bit";
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give files to other users";
  const Bytes daemons = Text("daemon's program, to go onto nobody's disk");
  Put("GAME1", daemons);
  ASSERT_EQ(chown(PathOf("GAME1").c_str(), kDaemon, kDaemon), 0);
  ASSERT_EQ(chmod(PathOf("GAME1").c_str(), 0666), 0);
  OpenWorkDirTo(false);
  ASSERT_EQ(chmod(work.c_str(), 01777), 0);
  const fixture::DiskImage diskB = SourceDisk(13, 1);
  Put("SOURCE.D88", fixture::BuildFile({diskB}));
  struct Case {
    const char* what;
    RunOptions::Terminal terminal;
    std::string err;
  };
  const Case cases[] = {
      {"on a pipe", RunOptions::Terminal::kNone, kCannotOpen},
      {"on a terminal", RunOptions::Terminal::kStderr,
       "The file cannot be opened.\n"
       "cannot write GAME1: it is another user's file in a directory with the sticky bit\n"
       "hint: have its owner remove it, or run it in another directory\n"
       "GAME1 is still the earlier file of that name, not one cut from this set\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunOptions options;
    options.unprivileged = true;
    options.terminal = c.terminal;
    options.locale = "C.UTF-8";
    ToolRun run = Run({"SOURCE.D88"}, options);
    EXPECT_EQ(run.status, 3);
    // The hints of the blank disk follow on a terminal.
    EXPECT_TRUE(SameBytes(run.err.substr(0, c.err.size()), c.err));
    EXPECT_TRUE(SameBytes(Get("GAME1").value_or(Bytes{}), daemons));
    EXPECT_TRUE(SameBytes(Get("GAME2").value_or(Bytes{}), ExpectedCuts(diskB).game2));
    EXPECT_TRUE(SameBytes(Get("QDF4GAME.D88").value_or(Bytes{}), Blank()));
  }
  ASSERT_EQ(chmod(work.c_str(), 0755), 0);
}

// GAME1 and GAME2 of an earlier run are read back only as regular files at
// their names. A run as root in a directory that another user owns must not
// put a file that user points a link at (here one only root may read) onto
// a disk that user can read.
TEST_F(SharedDirectoryTest, LinksAtGame1AndGame2AreNotReadBack) {
  if (TargetIsWindows()) {
    GTEST_SKIP() << "Wine shows a host's symbolic link to Windows programs as the file it "
                    "points to";
  }
  const std::string secret = base / "secret";
  ASSERT_TRUE(fixture::WriteFile(secret, Text("only root may read this")));
  ASSERT_EQ(chmod(secret.c_str(), 0600), 0);
  OpenWorkDirTo(true);
  Put("NOSET.D88", fixture::BuildFile({SourceDisk(14, 0)}));
  struct Case {
    const char* linked;
    std::string err;
  };
  const Case cases[] = {
      {"GAME1", FileNotFound("GAME1")},
      {"GAME2", FileNotFound("GAME2")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.linked);
    for (const char* name : {"GAME1", "GAME2"}) {
      std::filesystem::remove(PathOf(name));
      Put(name, Text(std::string("the user's own ") + name));
    }
    std::filesystem::remove(PathOf(c.linked));
    std::filesystem::create_symlink(secret, PathOf(c.linked));
    if (geteuid() == 0) {
      ASSERT_EQ(lchown(PathOf(c.linked).c_str(), kNobody, kNobody), 0);
    }
    ToolRun run = Run({"NOSET.D88"});
    EXPECT_EQ(run.status, 3);
    EXPECT_TRUE(SameBytes(run.err, c.err));
    EXPECT_TRUE(SameBytes(Get("QDF4GAME.D88").value_or(Bytes{}), Blank()));
    EXPECT_EQ(std::filesystem::read_symlink(PathOf(c.linked)), secret);
  }
}

// While root runs, another user keeps swapping a link of their own (to a
// file only root may read) with root's link at IPL.BIN, in a directory they
// may write: each link is looked at and read through one descriptor, so the
// swap never makes root follow theirs.
TEST_F(SharedDirectoryTest, ALinkSwappedInDuringTheWalkIsNotFollowed) {
  if (TargetIsWindows()) GTEST_SKIP() << "Windows has no root and no owners of links";
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give links to other users";
  const std::string secret = base / "secret";
  const Bytes secretBytes(256, 'S');
  ASSERT_TRUE(fixture::WriteFile(secret, secretBytes));
  ASSERT_EQ(chmod(secret.c_str(), 0600), 0);
  const std::string loader = base / "loader";
  ASSERT_TRUE(fixture::WriteFile(loader, fixture::Pattern(501, 0, 0, 256)));
  std::filesystem::remove(PathOf("IPL.BIN"));
  std::filesystem::create_symlink(loader, PathOf("IPL.BIN"));
  std::filesystem::create_symlink(secret, PathOf("THEIRS"));
  ASSERT_EQ(lchown(PathOf("THEIRS").c_str(), kNobody, kNobody), 0);
  OpenWorkDirTo(false);
  ASSERT_EQ(chmod(work.c_str(), 0777), 0);
  Put("SOURCE.D88", fixture::BuildFile({SourceDisk(18, 1)}));
  const std::string ours = PathOf("IPL.BIN"), theirs = PathOf("THEIRS");
  InTheBackground swapper([&ours, &theirs] {
    if (setresgid(kNobody, kNobody, kNobody) == 0 && setresuid(kNobody, kNobody, kNobody) == 0) {
      for (;;) renameat2(AT_FDCWD, ours.c_str(), AT_FDCWD, theirs.c_str(), RENAME_EXCHANGE);
    }
  });
  ASSERT_TRUE(swapper.Started());
  int followed = 0, refused = 0;
  for (int round = 0; round < 200; ++round) {
    ToolRun run = RunTool(work, {"SOURCE.D88"});
    ASSERT_TRUE(run.status == 0 || run.status == 3) << run.err;
    (run.status == 0 ? followed : refused)++;
    const Bytes disk = Get("QDF4GAME.D88").value_or(Bytes{});
    ASSERT_GE(disk.size(), 688u + 16 + 256);
    const Bytes sector1(disk.begin() + 688 + 16, disk.begin() + 688 + 16 + 256);
    ASSERT_NE(sector1, secretBytes) << "round " << round << ": root read the other user's link";
  }
  EXPECT_GT(followed, 0) << "root's own link was never followed";
  EXPECT_GT(refused, 0) << "the other user's link never stood at the name";
  ASSERT_EQ(chmod(work.c_str(), 0755), 0);
}

// In a directory that others may write, another user can put a file of
// their own at an output's name before root runs, readable and writable by
// all; root's new file must then be neither given to them nor made as open
// as theirs: it is root's, with the mode root's umask leaves.
TEST_F(SharedDirectoryTest, ARunAsRootGivesNoOutputToWhoeverPutAFileThereFirst) {
  if (TargetIsWindows()) GTEST_SKIP() << "Windows files have no POSIX owners";
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give files to other users";
  OpenWorkDirTo(false);
  const Bytes source = fixture::BuildFile({SourceDisk(19, 1)});
  for (mode_t directoryMode : {mode_t{01777}, mode_t{0777}}) {
    SCOPED_TRACE(directoryMode == 01777 ? "sticky" : "not sticky");
    ASSERT_EQ(chmod(work.c_str(), directoryMode), 0);
    for (const char* name : {"GAME1", "QDF4GAME.D88"}) {
      std::filesystem::remove(PathOf(name));
      Put(name, Bytes{});
      ASSERT_EQ(chown(PathOf(name).c_str(), kNobody, kNobody), 0);
      ASSERT_EQ(chmod(PathOf(name).c_str(), 0666), 0);
    }
    mode_t umaskBefore = umask(077);
    ToolRun run = RunOn(source);
    umask(umaskBefore);
    EXPECT_EQ(run.status, 0) << run.err;
    for (const char* name : kOutputNames) {
      struct stat status {};
      ASSERT_EQ(stat(PathOf(name).c_str(), &status), 0);
      EXPECT_EQ(status.st_uid, 0u) << name << " was given to another user";
      EXPECT_EQ(status.st_mode & 0777, 0600u) << name << " is as open as the planted file";
    }
  }
  ASSERT_EQ(chmod(work.c_str(), 0755), 0);
}

// A device at an output's name is looked at, never opened: opening a tape,
// a serial line or a watchdog can act by itself. Nor is a symbolic link
// there opened, not even to compare what it leads to with the set (here a
// copy of the set with its time, which would count as the set). strace
// shows every open.
TEST_F(SharedDirectoryTest, NothingButARegularFileIsOpenedAtAnOutputName) {
  if (TargetIsWindows()) GTEST_SKIP() << "device nodes are a POSIX host's";
  if (geteuid() != 0) GTEST_SKIP() << "needs root to make a device node";
  const char* strace = "/usr/bin/strace";
  if (access(strace, X_OK) != 0) GTEST_SKIP() << "needs strace (Debian package strace)";
  const Bytes source = fixture::BuildFile({SourceDisk(16, 1)});
  struct Case {
    const char* name;
    bool device;  // else a link to a copy of the set
    int status;
  };
  const Case cases[] = {{"GAME1", true, 3}, {"QDF4GAME.D88", true, 2}, {"GAME1", false, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.device ? ": a device" : ": a link"));
    for (const char* output : kOutputNames) std::filesystem::remove(PathOf(output));
    Put("SOURCE.D88", source);
    if (c.device) {
      // The null device's numbers: harmless if it were opened after all.
      ASSERT_EQ(mknod(PathOf(c.name).c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    } else {
      std::filesystem::remove(PathOf("COPY"));
      std::filesystem::copy_file(PathOf("SOURCE.D88"), PathOf("COPY"));
      struct stat set;
      ASSERT_EQ(stat(PathOf("SOURCE.D88").c_str(), &set), 0);
      timespec times[2] = {set.st_atim, set.st_mtim};
      ASSERT_EQ(utimensat(AT_FDCWD, PathOf("COPY").c_str(), times, 0), 0);
      std::filesystem::create_symlink("COPY", PathOf(c.name));
    }
    const std::string trace = base / "trace";
    // LeakSanitizer cannot work under ptrace.
    RunOptions traced;
    traced.environment.push_back("ASAN_OPTIONS=detect_leaks=0");
    ToolRun run = RunProgram(strace,
                             {"strace", "-f", "-qq", "-o", trace, "-e", "trace=open,openat,creat",
                              ToolPath(), "SOURCE.D88"},
                             work, traced);
    EXPECT_TRUE(run.exited);
    EXPECT_EQ(run.status, c.status);
    EXPECT_NE(run.err.find(kCannotOpen), std::string::npos);
    std::ifstream lines(trace);
    std::string line;
    int opens = 0;
    while (std::getline(lines, line)) {
      ++opens;
      EXPECT_EQ(line.find("\"" + std::string(c.name) + "\""), std::string::npos) << line;
      EXPECT_EQ(line.find("\"COPY\""), std::string::npos) << line;
    }
    EXPECT_GT(opens, 0) << "strace recorded no open at all; the test shows nothing";
    struct stat status;
    ASSERT_EQ(lstat(PathOf(c.name).c_str(), &status), 0);
    EXPECT_TRUE(c.device ? S_ISCHR(status.st_mode) : S_ISLNK(status.st_mode))
        << "what stood at the name was replaced";
    std::filesystem::remove(PathOf(c.name));
  }
}

// A file system that refuses a change of mode and owner (a CIFS share whose
// files show another owner; here a FUSE view that denies both) still takes
// the temporary file and its rename: the earlier files are replaced whole or
// kept whole, never written in place. A later run whose writes fail (past a
// file-size limit) leaves every earlier file as it was.
TEST_F(SharedDirectoryTest, AFileSystemThatRefusesChmodKeepsTheRename) {
  const std::string real = base / "real", view = base / "view";
  std::filesystem::create_directory(real);
  for (const char* loader : {"IPL.BIN", "IPL2.BIN"}) {
    std::filesystem::copy_file(PathOf(loader), real + "/" + loader);
  }
  const Bytes source = fixture::BuildFile({SourceDisk(17, 1)});
  const std::vector<Bytes> reference = ReferenceOutputs(source);
  ASSERT_TRUE(fixture::WriteFile(real + "/SOURCE.D88", source));
  for (const char* name : kOutputNames) {
    ASSERT_TRUE(fixture::WriteFile(real + "/" + name, Text(std::string("an earlier ") + name)));
    ASSERT_EQ(chmod((real + "/" + name).c_str(), 0640), 0);
  }
  FuseView refusing(real, view, "--chmod-deny --chown-deny");
  if (!refusing.Unavailable().empty()) GTEST_SKIP() << refusing.Unavailable();
  ASSERT_NE(chmod((view + "/GAME1").c_str(), 0600), 0) << "the view allows chmod";

  RunOptions limited;
  limited.fileSizeLimit = 5 * 1024;
  ToolRun failing = RunTool(view, {"SOURCE.D88"}, limited);
  EXPECT_EQ(failing.status, 2);
  for (const char* name : kOutputNames) {
    EXPECT_TRUE(SameBytes(fixture::ReadFile(real + "/" + name).value_or(Bytes{}),
                          Text(std::string("an earlier ") + name)))
        << name << " was not kept whole";
  }
  ToolRun run = RunTool(view, {"SOURCE.D88"});
  EXPECT_EQ(run.status, 0) << run.err;
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_TRUE(
        SameBytes(fixture::ReadFile(real + "/" + kOutputNames[i]).value_or(Bytes{}), reference[i]))
        << kOutputNames[i];
  }
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(real)) {
    names.insert(entry.path().filename().string());
  }
  EXPECT_EQ(names.size(), 8u) << "a temporary file was left";
}

}  // namespace
}  // namespace e2e
