// The command line, opening the source, and the pass over its images.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "tool_test.h"

namespace e2e {
namespace {

using fixture::DiskImage;

TEST_F(ToolTest, NoArgumentPrintsTheUsageWithTheNameAsInvoked) {
  struct Case {
    std::vector<std::string> argv;
    std::string expected;
  };
  const Case cases[] = {
      {{ToolPath()}, "Usage: " + ToolPath() + " [QDF4 D88file]\n"},
      {{"qdf4game-as-invoked"}, "Usage: qdf4game-as-invoked [QDF4 D88file]\n"},
      // An empty argument vector: no name to print.
      {{}, "Usage:  [QDF4 D88file]\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    RunOptions options;
    options.argv = c.argv;
    ToolRun run = Run({}, options);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    if (TargetIsWindows()) {
      // Windows builds the name from the command line that Wine makes.
      std::string tail = "qdf4game.exe [QDF4 D88file]\n";
      EXPECT_EQ(run.err.rfind("Usage: ", 0), 0u) << run.err;
      EXPECT_TRUE(run.err.size() > tail.size() &&
                  run.err.compare(run.err.size() - tail.size(), tail.size(), tail) == 0)
          << run.err;
    } else {
      EXPECT_TRUE(SameBytes(run.err, c.expected));
    }
    EXPECT_TRUE(Listing().empty());
  }
}

TEST_F(ToolTest, MissingSourceCannotBeOpened) {
  ToolRun run = Run({"ABSENT.D88"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_TRUE(SameBytes(run.err, kCannotOpen));
  EXPECT_TRUE(Listing().empty());
}

// The source is only read: a set that the user may not write serves.
TEST_F(ToolTest, SourceThatMayNotBeWrittenServes) {
  struct Case {
    const char* what;
    mode_t mode;
    bool ownedByRoot;
  };
  const Case cases[] = {{"write-protected", 0444, false}, {"another user's, readable", 0644, true}};
  OpenWorkDirTo(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& name : Listing()) std::filesystem::remove(PathOf(name));
    PutBootLoader();
    Put("SOURCE.D88", fixture::BuildFile({fixture::SourceDisk(1, 1)}));
    if (geteuid() == 0) {
      uid_t owner = c.ownedByRoot ? 0 : kNobody;
      for (const std::string& name : Listing()) {
        ASSERT_EQ(chown(PathOf(name).c_str(), owner, owner), 0);
      }
    }
    ASSERT_EQ(chmod(PathOf("SOURCE.D88").c_str(), c.mode), 0);
    RunOptions options;
    options.unprivileged = true;
    ToolRun run = Run({"SOURCE.D88"}, options);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(SameBytes(run.out, DiskBLines(1) + kImageWritten));
    EXPECT_EQ(run.err, "");
    struct stat status;
    ASSERT_EQ(stat(PathOf("SOURCE.D88").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, c.mode);
  }
}

// Whatever cannot serve as a set is refused before anything is written: a
// directory (which POSIX lets fopen open for reading), and a pipe, in which
// the images cannot be sought.
TEST_F(ToolTest, SourceThatCannotServeIsNotOpened) {
  PutBootLoader();
  std::filesystem::create_directory(PathOf("SETS.D88"));
  ToolRun run = Run({"SETS.D88"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_TRUE(SameBytes(run.err, kCannotOpen));
  EXPECT_EQ(Listing(), (std::set<std::string>{"IPL.BIN", "IPL2.BIN", "SETS.D88"}));

  if (TargetIsWindows()) GTEST_SKIP() << "Windows has no /dev/stdin";
  Bytes set = fixture::BuildFile({fixture::SourceDisk(1, 1)});
  RunOptions options;
  options.stdinBytes = std::string(set.begin(), set.end());
  run = Run({"/dev/stdin"}, options);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_TRUE(SameBytes(run.err, kCannotOpen));
  EXPECT_EQ(Listing(), (std::set<std::string>{"IPL.BIN", "IPL2.BIN", "SETS.D88"}));
}

// A set that is one of the outputs would be overwritten in the middle of the
// pass. The same file on disk counts, not the same spelling.
TEST_F(ToolTest, SourceThatIsOneOfTheOutputsIsRefused) {
  struct Case {
    const char* what;
    const char* setName;                              // where the set itself lies
    std::vector<std::pair<std::string, bool>> links;  // name, symbolic (else hard)
    const char* argument;
    const char* output;  // the first output that matches
  };
  const Case cases[] = {
      {"named as the new disk", "QDF4GAME.D88", {}, "QDF4GAME.D88", "QDF4GAME.D88"},
      {"spelt another way", "QDF4GAME.D88", {}, "./QDF4GAME.D88", "QDF4GAME.D88"},
      {"named as a program", "GAME1", {}, "GAME1", "GAME1"},
      {"hard link at a .BIN", "SET.D88", {{"GAME1.BIN", false}}, "SET.D88", "GAME1.BIN"},
      {"symbolic link at a program", "SET.D88", {{"GAME2", true}}, "SET.D88", "GAME2"},
      {"the first in output order wins",
       "QDF4GAME.D88",
       {{"GAME2.BIN", false}},
       "QDF4GAME.D88",
       "GAME2.BIN"},
  };
  Bytes set = fixture::BuildFile({fixture::SourceDisk(1, 1)});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& name : Listing()) std::filesystem::remove(PathOf(name));
    PutBootLoader();
    Put(c.setName, set);
    for (const auto& [name, symbolic] : c.links) {
      if (symbolic) {
        std::filesystem::create_symlink(c.setName, PathOf(name));
      } else {
        std::filesystem::create_hard_link(PathOf(c.setName), PathOf(name));
      }
    }
    std::set<std::string> before = Listing();
    ToolRun run = Run({c.argument});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(SameBytes(run.err, SameFile(c.argument, c.output)));
    EXPECT_EQ(Listing(), before);
    EXPECT_TRUE(SameBytes(Get(c.setName).value_or(Bytes{}), set));
  }
}

// Outputs of the same names elsewhere are other files.
TEST_F(ToolTest, SetElsewhereWithAnOutputsNameServes) {
  PutBootLoader();
  std::filesystem::create_directory(PathOf("sets"));
  DiskImage diskB = fixture::SourceDisk(1, 1);
  Put("sets/QDF4GAME.D88", fixture::BuildFile({diskB}));
  ToolRun run = Run({"sets/QDF4GAME.D88"});
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(SameBytes(run.out, DiskBLines(1) + kImageWritten));
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(SameBytes(Get("GAME2").value_or(Bytes{}), ExpectedCuts(diskB).game2));
}

// Only an exact first argument is an option, and an option touches no file.
TEST_F(ToolTest, HelpAndVersion) {
  PutBootLoader();
  for (const char* option : {"--help", "-h", "--version"}) {
    SCOPED_TRACE(option);
    ToolRun run = Run({option, "SOURCE.D88"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    if (std::string(option) == "--version") {
      EXPECT_EQ(run.out, "qdf4game 1.0.0\n");
    } else {
      EXPECT_EQ(run.out.rfind("Usage: qdf4game D88FILE\n", 0), 0u) << run.out;
      const char* documents = TargetIsWindows() ? "MANUAL.txt" : "qdf4game(1)";
      for (const char* mention : {"IPL.BIN", "QDF4GAME.D88", "Exit status", "--list", documents}) {
        EXPECT_NE(run.out.find(mention), std::string::npos) << mention;
      }
    }
    EXPECT_EQ(Listing(), (std::set<std::string>{"IPL.BIN", "IPL2.BIN"}));
  }
  for (const char* notAnOption : {"--HELP", "--help=1", "-help", "--versions"}) {
    SCOPED_TRACE(notAnOption);
    ToolRun run = Run({notAnOption});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(SameBytes(run.err, kCannotOpen));
  }
}

TEST_F(ToolTest, SourceWithoutImagesStillGetsTheBlankImage) {
  for (size_t size : {0, 687}) {
    SCOPED_TRACE(size);
    ToolRun run = RunOn(Bytes(size, 0x01));
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(SameBytes(run.err, FileNotFound("IPL.BIN") + FileNotFound("IPL2.BIN") +
                                       FileNotFound("GAME1") + FileNotFound("GAME2")));
    EXPECT_EQ(Get("QDF4GAME.D88").value_or(Bytes{}).size(), 348848u);
  }
}

TEST_F(ToolTest, OnlyTheFirstArgumentIsUsed) {
  PutBootLoader();
  Put("SOURCE.D88", fixture::BuildFile({fixture::SourceDisk(1, 1)}));
  ToolRun run = Run({"SOURCE.D88", "--help", "-x"});
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(SameBytes(run.out, DiskBLines(1) + kImageWritten));
  EXPECT_EQ(run.err, "");
}

TEST_F(ToolTest, SourceGivenByAbsolutePath) {
  PutBootLoader();
  fixture::TempDir elsewhere;
  std::string source = elsewhere / "set.d88";
  ASSERT_TRUE(fixture::WriteFile(source, fixture::BuildFile({fixture::SourceDisk(1, 1)})));
  ToolRun run = Run({source});
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(SameBytes(run.out, DiskBLines(1) + kImageWritten));
}

// Only the first 64 images are visited: a Disk B as image 64 is found, one
// as image 65 is not.
TEST_F(ToolTest, SixtyFourImagesAreVisited) {
  PutBootLoader();
  std::vector<fixture::DiskImage> images(63);  // bare headers
  fixture::DiskImage last = fixture::SourceDisk(2, 1);
  images.push_back(fixture::SourceDisk(1, 1));
  images.push_back(last);
  ToolRun run = RunOn(fixture::BuildFile(images));
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(SameBytes(run.out, DiskBLines(64) + kImageWritten));
  EXPECT_TRUE(SameBytes(Get("GAME1").value_or(Bytes{}), ExpectedCuts(images[63]).game1));
}

}  // namespace
}  // namespace e2e
