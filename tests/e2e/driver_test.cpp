// The command line, opening the source, and the pass over its images.
#include <sys/stat.h>
#include <unistd.h>

#include "tests/e2e/tool_test.h"

namespace e2e {
namespace {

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

// The source is opened for update although it is only read.
TEST_F(ToolTest, SourceThatMayNotBeWrittenCannotBeOpened) {
  Put("SOURCE.D88", fixture::BuildFile({fixture::SourceDisk(1, 1)}));
  ASSERT_EQ(chmod(PathOf("SOURCE.D88").c_str(), 0444), 0);
  OpenWorkDirTo(true);
  RunOptions options;
  options.unprivileged = true;
  ToolRun run = Run({"SOURCE.D88"}, options);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_TRUE(SameBytes(run.err, kCannotOpen));
  EXPECT_EQ(Listing(), std::set<std::string>{"SOURCE.D88"});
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
  ToolRun run = Run({"SOURCE.D88", "ABSENT.D88", "-x"});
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
