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

// The chain with IDs that repeat, and with a distinct ID on every record:
// within the records that the index keeps in full, and past them, where it
// keeps outlines.
struct ChainCase {
  int records;
  bool distinctIds;
  size_t bytes;
};

class SharedChainTest : public CraftedChainTest, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(SharedChainTest, EveryImageOfTheSharedChainIsCutAsAPlainDiskBIs) {
  const fixture::DiskImage diskB = fixture::SourceDisk(21, 1);
  // The boot disk that a plain set with this Disk B makes.
  ToolRun plainRun = RunOn(fixture::BuildFile({diskB}));
  ASSERT_EQ(plainRun.status, 0);
  const Bytes plainBootDisk = Get("QDF4GAME.D88").value_or(Bytes{});

  const Bytes crafted =
      fixture::SharedChainSet(diskB, 64, GetParam().records, GetParam().distinctIds);
  ASSERT_EQ(crafted.size(), GetParam().bytes);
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

INSTANTIATE_TEST_SUITE_P(Chains, SharedChainTest,
                         ::testing::Values(ChainCase{100000, false, 1666912},
                                           ChainCase{100000, true, 1666912},
                                           ChainCase{400000, true, 6466912}));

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
