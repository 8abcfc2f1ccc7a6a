// The crafted set whose walks all pass one long chain of records: once a run
// on it took minutes, because every search walked the whole chain again. Its
// own executable, so that CTest bounds it by a timeout that such a run would
// exceed many times over (tests/CMakeLists.txt); nothing here measures time.
#include "tool_test.h"

namespace e2e {
namespace {

class CraftedChainTest : public ToolTest {
 protected:
  CraftedChainTest() { PutBootLoader(); }
};

TEST_F(CraftedChainTest, EveryImageOfTheSharedChainIsCutAsAPlainDiskBIs) {
  const fixture::DiskImage diskB = fixture::SourceDisk(21, 1);
  // The boot disk that a plain set with this Disk B makes.
  ToolRun plainRun = RunOn(fixture::BuildFile({diskB}));
  ASSERT_EQ(plainRun.status, 0);
  const Bytes plainBootDisk = Get("QDF4GAME.D88").value_or(Bytes{});

  const Bytes crafted = fixture::SharedChainSet(diskB, 64, 100000);
  ASSERT_EQ(crafted.size(), 1666912u);
  ToolRun run = RunOn(crafted);
  EXPECT_EQ(run.status, 0);
  std::string expectedOut;
  for (int number = 1; number <= 64; ++number) expectedOut += DiskBLines(number);
  EXPECT_TRUE(SameBytes(run.out, expectedOut + kImageWritten));
  EXPECT_EQ(run.err, "");
  CutFiles expected = ExpectedCuts(diskB);
  EXPECT_TRUE(SameBytes(Get("GAME1").value_or(Bytes{}), expected.game1));
  EXPECT_TRUE(SameBytes(Get("GAME1.BIN").value_or(Bytes{}), expected.game1Bin));
  EXPECT_TRUE(SameBytes(Get("GAME2").value_or(Bytes{}), expected.game2));
  EXPECT_TRUE(SameBytes(Get("GAME2.BIN").value_or(Bytes{}), expected.game2Bin));
  EXPECT_TRUE(SameBytes(Get("QDF4GAME.D88").value_or(Bytes{}), plainBootDisk));
}

// Cut off before its sectors, the chain ends every walk at the end of the
// file: no image is a Disk B.
TEST_F(CraftedChainTest, AChainCutBeforeItsSectorsHoldsNoDiskB) {
  const fixture::DiskImage diskB = fixture::SourceDisk(22, 1);
  Bytes crafted = fixture::SharedChainSet(diskB, 64, 100000);
  crafted.resize(crafted.size() - 22 * (16 + 1024));
  ToolRun run = RunOn(crafted);
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.out, "");
  EXPECT_TRUE(SameBytes(run.err, FileNotFound("GAME1") + FileNotFound("GAME2")));
  EXPECT_FALSE(Get("GAME1").has_value());
}

}  // namespace
}  // namespace e2e
