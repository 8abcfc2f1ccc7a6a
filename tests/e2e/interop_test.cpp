// The new disk as an independent D88 reader sees it: floptool must recognise
// it as D88 and convert it to a raw 2D image (80 tracks of 4,096 bytes, R 1
// to 16 in order) that holds exactly the boot loader and the two programs.
#include "tool_test.h"

namespace e2e {
namespace {

TEST_F(ToolTest, FloptoolReadsTheNewDisk) {
  Bytes ipl = fixture::Pattern(701, 0, 0, 256);
  Bytes ipl2 = fixture::Pattern(702, 0, 0, 512);
  Put("IPL.BIN", ipl);
  Put("IPL2.BIN", ipl2);
  fixture::DiskImage diskB = fixture::SourceDisk(11, 1);
  ToolRun run = RunOn(fixture::BuildFile({fixture::SourceDisk(10, 0), diskB}));
  ASSERT_EQ(run.status, 0) << run.err;

  ToolRun identify = RunProgram(QDF4GAME_FLOPTOOL, {"floptool", "identify", "QDF4GAME.D88"}, work);
  ASSERT_EQ(identify.status, 0) << identify.err;
  EXPECT_NE(identify.out.find("- d88 "), std::string::npos) << identify.out;

  ToolRun convert = RunProgram(
      QDF4GAME_FLOPTOOL, {"floptool", "flopconvert", "d88", "2d", "QDF4GAME.D88", "out.2d"}, work);
  ASSERT_EQ(convert.status, 0) << convert.err;

  CutFiles cuts = ExpectedCuts(diskB);
  Bytes expected(80 * 4096, 0);
  std::copy(ipl.begin(), ipl.end(), expected.begin());
  std::copy(ipl2.begin(), ipl2.end(), expected.begin() + 256);
  std::copy(cuts.game1.begin(), cuts.game1.end(), expected.begin() + 1 * 4096);
  std::copy(cuts.game2.begin(), cuts.game2.end(), expected.begin() + 4 * 4096);
  EXPECT_TRUE(SameBytes(Get("out.2d").value_or(Bytes{}), expected));
}

}  // namespace
}  // namespace e2e
