// The crafted chain of distinct IDs past the room that the record index keeps
// (262,144 records in full and 8,388,608 in outlines), where every search
// walks on through records that it cannot keep and reads them again. A run
// and the list either give what they give for a plain set with the same
// Disk B, or stop on the bound of the headers that the searches read
// (record_index.h) as on a set that cannot be read: never anything else.
// Just past the room the searches read again so little that a run ends well
// within the bound; far past it, a run stops there, where without the bound
// it would read the rest of the chain again for every search, for the best
// part of a minute. Each run takes seconds; nothing here measures time.
#include "tool_test.h"

namespace e2e {
namespace {

using Terminal = RunOptions::Terminal;

// How a case may end.
enum class Outcome { kPlain, kPlainOrStopped };

struct PastCase {
  const char* what;
  int records;
  Outcome outcome;
};

// About 12,000 records past the room, read again by each of the run's 2,752
// searches: far fewer headers than the bound allows. And 850,000 past it.
constexpr int kFarPast = 9500000;
const PastCase kCases[] = {
    {"just past the room", 8660000, Outcome::kPlain},
    {"far past the room", kFarPast, Outcome::kPlainOrStopped},
};

// "  問題: セクタのレコードが、どのディスクにもありえない長さの連なりになっています。"
// "読み込みはそこで止まります。\n"
const std::string kListProblem =
    "\x20\x20\x96\xe2\x91\xe8\x3a\x20\x83\x5a\x83\x4e\x83\x5e\x82\xcc\x83\x8c\x83\x52\x81\x5b"
    "\x83\x68\x82\xaa\x81\x41\x82\xc7\x82\xcc\x83\x66\x83\x42\x83\x58\x83\x4e\x82\xc9\x82\xe0"
    "\x82\xa0\x82\xe8\x82\xa6\x82\xc8\x82\xa2\x92\xb7\x82\xb3\x82\xcc\x98\x41\x82\xc8\x82\xe8"
    "\x82\xc9\x82\xc8\x82\xc1\x82\xc4\x82\xa2\x82\xdc\x82\xb7\x81\x42\x93\xc7\x82\xdd\x8d\x9e"
    "\x82\xdd\x82\xcd\x82\xbb\x82\xb1\x82\xc5\x8e\x7e\x82\xdc\x82\xe8\x82\xdc\x82\xb7\x81\x42\n";

class PastTheRoomTest : public ToolTest {
 protected:
  PastTheRoomTest() { PutBootLoader(); }

  static fixture::DiskImage DiskB() { return fixture::SourceDisk(24, 1); }
  static Bytes Crafted(int records) { return fixture::SharedChainSet(DiskB(), 64, records, true); }

  // What a run on the crafted set prints for its 64 images of Disk B.
  static std::string DiskBOut() {
    std::string out;
    for (int number = 1; number <= 64; ++number) out += DiskBLines(number);
    return out;
  }

  // A run that stopped: the message of a set that cannot be read, whole
  // lines of what it found before, and no output written.
  void ExpectStopped(const ToolRun& run, const std::string& err) {
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(SameBytes(run.err, err));
    const std::string before = DiskBOut();
    EXPECT_TRUE(before.compare(0, run.out.size(), run.out) == 0) << run.out;
    EXPECT_TRUE(run.out.empty() || run.out.back() == '\n');
    EXPECT_EQ(Listing(), (std::set<std::string>{"IPL.BIN", "IPL2.BIN", "SOURCE.D88"}));
  }
};

class PastTheRoomCaseTest : public PastTheRoomTest,
                            public ::testing::WithParamInterface<PastCase> {};

TEST_P(PastTheRoomCaseTest, ARunCutsAsOnAPlainSetOrStopsAsOnAnUnreadableOne) {
  const std::vector<Bytes> plain = ReferenceOutputs(fixture::BuildFile({DiskB()}));
  ToolRun run = RunOn(Crafted(GetParam().records));
  ASSERT_TRUE(run.exited);
  if (run.status != 0) {
    EXPECT_EQ(GetParam().outcome, Outcome::kPlainOrStopped) << "the run stopped";
    ExpectStopped(run, kCannotOpen);
    return;
  }
  EXPECT_TRUE(SameBytes(run.out, DiskBOut() + kImageWritten));
  EXPECT_EQ(run.err, "");
  for (size_t i = 0; i < plain.size(); ++i) {
    EXPECT_TRUE(SameBytes(Get(kOutputNames[i]).value_or(Bytes{}), plain[i])) << kOutputNames[i];
  }
}

#ifdef QDF4GAME_PYTHON3
// The list as JSON, held to its documented shape by list_json_check.py: all
// 64 images a Disk B whose cuts succeed, or the images up to the one where
// the searches stopped, the file not read, and the problem.
TEST_P(PastTheRoomCaseTest, TheListGivesThePlainFactsOrTellsWhyItStopped) {
  Put("SOURCE.D88", Crafted(GetParam().records));
  ToolRun json = Run({"--list", "--json", "SOURCE.D88"});
  ASSERT_TRUE(json.exited);
  RunOptions toChecker;
  toChecker.stdinBytes = json.out;
  ToolRun check =
      RunProgram(QDF4GAME_PYTHON3, {"python3", QDF4GAME_SOURCE_DIR "/tests/e2e/list_json_check.py"},
                 work, toChecker);
  ASSERT_EQ(check.status, 0) << check.out << check.err;
  std::string counts, diskB, problems;
  for (size_t at = 0, end; at < check.out.size(); at = end + 1) {
    end = check.out.find('\n', at);
    if (end == std::string::npos) end = check.out.size();
    const std::string line = check.out.substr(at, end - at);
    if (line.rfind("d88=", 0) == 0) counts = line;
    if (line.rfind("diskB=", 0) == 0) diskB = line;
    if (line.rfind("problems=", 0) == 0) problems = line;
  }
  std::string everyDiskB = "diskB=";
  for (int number = 1; number <= 64; ++number) {
    everyDiskB += (number > 1 ? "," : "") + std::to_string(number) + ":1111";
  }
  if (json.status == 0) {
    EXPECT_EQ(counts, "d88=True read=True images=64");
    EXPECT_EQ(diskB, everyDiskB);
    // The chain after the 64th header is long enough to hold a 65th.
    EXPECT_EQ(problems, "problems=more-than-64-images");
  } else {
    EXPECT_EQ(GetParam().outcome, Outcome::kPlainOrStopped) << "the list stopped";
    EXPECT_EQ(json.status, 1);
    EXPECT_EQ(counts.rfind("d88=True read=False images=", 0), 0u) << counts;
    // Every image before the last listed is the Disk B it is; the last is
    // where the searches stopped.
    const size_t images = std::stoul(counts.substr(counts.rfind('=') + 1));
    ASSERT_GE(images, 1u);
    ASSERT_LE(images, 64u);
    std::string before = "diskB=";
    for (size_t number = 1; number < images; ++number) {
      before += (number > 1 ? "," : "") + std::to_string(number) + ":1111";
    }
    EXPECT_EQ(diskB.rfind(before, 0), 0u) << diskB;
    EXPECT_EQ(problems, "problems=chains-no-disk-holds");
  }
}
#endif

// The list as text, on a pipe: the problem its last line where it stopped.
TEST_P(PastTheRoomCaseTest, TheListAsTextEndsWithTheProblemWhereItStopped) {
  Put("SOURCE.D88", Crafted(GetParam().records));
  ToolRun text = Run({"--list", "SOURCE.D88"});
  EXPECT_EQ(text.err, "");
  const size_t problem = text.out.find(kListProblem);
  if (text.status == 0) {
    EXPECT_EQ(problem, std::string::npos);
  } else {
    EXPECT_EQ(GetParam().outcome, Outcome::kPlainOrStopped) << "the list stopped";
    EXPECT_EQ(text.status, 1);
    // The list's last line.
    EXPECT_EQ(problem, text.out.size() - kListProblem.size()) << text.out;
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, PastTheRoomCaseTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PastCase>& info) {
                           return info.param.outcome == Outcome::kPlain ? "JustPast" : "FarPast";
                         });

// Far past the room the bound stops the run, and a person at a terminal is
// told why, in their language, with the next step.
struct Shown {
  const char* locale;
  std::string err;
};

class PastTheRoomTerminalTest : public PastTheRoomTest,
                                public ::testing::WithParamInterface<Shown> {};

TEST_P(PastTheRoomTerminalTest, FarPastTheRoomATerminalIsToldWhyTheRunStopped) {
  if (TargetIsWindows()) GTEST_SKIP() << "a Windows console takes its language from Windows";
  Put("SOURCE.D88", Crafted(kFarPast));
  RunOptions options;
  options.terminal = Terminal::kStderr;
  options.locale = GetParam().locale;
  ToolRun run = Run({"SOURCE.D88"}, options);
  ASSERT_TRUE(run.exited);
  ExpectStopped(run, GetParam().err);
}

INSTANTIATE_TEST_SUITE_P(
    Locales, PastTheRoomTerminalTest,
    ::testing::Values(
        Shown{"C.UTF-8",
              "The file cannot be opened.\n"
              "cannot read SOURCE.D88: its sector records form chains that no disk holds\n"
              "GAME1, GAME1.BIN, GAME2 and GAME2.BIN were not written; the earlier files stay as "
              "they were\n"
              "hint: make the set again from its disks and run again\n"},
        Shown{"ja_JP.UTF-8",
              "ファイルをオープンできません.\n"
              "SOURCE.D88 を読み込めません: "
              "セクタのレコードが、どのディスクにもありえない長さの連なりになっています。\n"
              "GAME1、GAME1.BIN、GAME2、GAME2.BIN は書き出していません。"
              "以前のファイルはそのままです。\n"
              "ヒント: セットをディスクから作り直して、もう一度実行してください。\n"}),
    [](const ::testing::TestParamInfo<Shown>& info) {
      return info.param.locale[0] == 'C' ? "English" : "Japanese";
    });

}  // namespace
}  // namespace e2e
