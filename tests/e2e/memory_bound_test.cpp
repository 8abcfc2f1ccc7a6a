// The record index's bound on memory (record_index.h: within 64 MiB), on the
// crafted chain with a distinct ID on every record, long enough to pass the
// records kept in full and go far into the outlines. Not in sanitizer builds,
// whose runtimes take memory far beyond the bound, nor for the Windows build,
// whose memory would be Wine's.
#include <filesystem>
#include <fstream>

#include "tool_test.h"

namespace e2e {
namespace {

constexpr uint64_t kIndexBound = uint64_t{64} << 20;
// What the tool needs besides the index: a run on a plain set allocates less
// than 2 MiB; the rest is room for the allocator.
constexpr uint64_t kRoomBesides = uint64_t{8} << 20;
// Far past the 262,144 records kept in full. Kept in full, 2,000,000 records
// would take about 90 MiB; in outlines the run takes about 17 MiB.
constexpr int kChainRecords = 2000000;

class MemoryBoundTest : public ToolTest {
 protected:
  MemoryBoundTest() { PutBootLoader(); }

  // The tool on SOURCE.D88 from a process of its own that reports the run's
  // peak resident set; the peak in KiB, or -1 when there was no report.
  ToolRun RunMeasured(long& peakKib) {
    const std::string report = base / "peak";
    ToolRun run = RunProgram(QDF4GAME_PEAK_MEMORY,
                             {QDF4GAME_PEAK_MEMORY, report, ToolPath(), "SOURCE.D88"}, work);
    peakKib = -1;
    std::ifstream in(report);
    if (!(in >> peakKib)) peakKib = -1;
    return run;
  }

  std::vector<Bytes> Outputs() const {
    std::vector<Bytes> outputs;
    for (const char* name : kOutputNames) outputs.push_back(Get(name).value_or(Bytes{}));
    return outputs;
  }

  void RemoveOutputs() {
    for (const char* name : kOutputNames) std::filesystem::remove(PathOf(name));
  }
};

TEST_F(MemoryBoundTest, AChainPastTheRecordsKeptInFullStaysWithinTheIndexBound) {
#ifdef QDF4GAME_SANITIZED_BUILD
  GTEST_SKIP() << "the sanitizers' runtimes take memory far beyond the bound";
#endif
  if (TargetIsWindows()) GTEST_SKIP() << "the memory of a run under Wine is Wine's";
  const fixture::DiskImage diskB = fixture::SourceDisk(23, 1);
  Put("SOURCE.D88", fixture::BuildFile({diskB}));
  long plainPeak = -1;
  ToolRun plainRun = RunMeasured(plainPeak);
  ASSERT_EQ(plainRun.status, 0) << plainRun.err;
  ASSERT_GT(plainPeak, 0);
  const std::vector<Bytes> plainOutputs = Outputs();
  RemoveOutputs();

  const Bytes crafted = fixture::SharedChainSet(diskB, 64, kChainRecords, true);
  Put("SOURCE.D88", crafted);
  std::string expectedOut;
  for (int number = 1; number <= 64; ++number) expectedOut += DiskBLines(number);
  expectedOut += kImageWritten;
  auto expectCutAsPlain = [&](const ToolRun& run) {
    EXPECT_TRUE(run.exited);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(SameBytes(run.out, expectedOut));
    EXPECT_EQ(run.err, "");
    const std::vector<Bytes> outputs = Outputs();
    for (size_t i = 0; i < outputs.size(); ++i) {
      EXPECT_TRUE(SameBytes(outputs[i], plainOutputs[i])) << kOutputNames[i];
    }
  };

  // Free to take what it asks for: the index stays within its bound above
  // what the tool takes on a plain set.
  long chainPeak = -1;
  ToolRun measured = RunMeasured(chainPeak);
  {
    SCOPED_TRACE("measured");
    expectCutAsPlain(measured);
  }
  ASSERT_GT(chainPeak, 0);
  EXPECT_LE(static_cast<uint64_t>(chainPeak) * 1024,
            static_cast<uint64_t>(plainPeak) * 1024 + kIndexBound)
      << "peak " << chainPeak << " KiB, on a plain set " << plainPeak << " KiB";
  RemoveOutputs();

  // Held to the bound and what the tool needs besides, it cuts the set as
  // usual. An index that needed more would have its tables refused and go on
  // with what it could keep; where that is nothing, every search reads the
  // chain again, for minutes, which CTest's timeout ends (tests/CMakeLists.txt).
  RunOptions held;
  held.dataLimit = kIndexBound + kRoomBesides;
  ToolRun heldRun = Run({"SOURCE.D88"}, held);
  SCOPED_TRACE("held to the bound");
  expectCutAsPlain(heldRun);
  EXPECT_TRUE(SameBytes(Get("SOURCE.D88").value_or(Bytes{}), crafted));
}

}  // namespace
}  // namespace e2e
