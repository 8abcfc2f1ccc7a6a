// The run's outcome as JSON (--json SET): every case of the table is run
// twice from the same files, as a plain run and with --json. Both must end
// with the same status, standard error and files; the --json run's standard
// output is the document alone, which run_json_check.py parses, holds to
// the shape of doc/run-json.md and to the files it finds, and flattens for
// the members each case checks. Every output the document says was placed
// holds this run's bytes, and every other one what stood there before.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <sstream>

#include "system_shift_jis.h"
#include "tool_test.h"

namespace e2e {
namespace {

using fixture::DiskImage;
using fixture::SourceDisk;

constexpr const char* kChecker = QDF4GAME_SOURCE_DIR "/tests/e2e/run_json_check.py";

// The members a case checks, flattened as run_json_check.py prints them.
using Members = std::map<std::string, std::string>;

std::string Repeat(const std::string& text, int times) {
  std::string repeated;
  for (int i = 0; i < times; ++i) repeated += text;
  return repeated;
}

class RunJsonTest : public ToolTest {
 public:
  using ToolTest::PathOf;
  using ToolTest::Put;
  using ToolTest::PutBootLoader;

  // The images of SOURCE.D88, where a case puts one; their Disk B's cuts
  // are what the cut files placed must hold.
  std::vector<DiskImage> images;

  void PutSet(std::vector<DiskImage> set) {
    images = std::move(set);
    Put("SOURCE.D88", fixture::BuildFile(images));
  }

  // Every file of the work directory and its bytes (a directory as none).
  std::map<std::string, std::optional<Bytes>> Snapshot() const {
    std::map<std::string, std::optional<Bytes>> files;
    for (const std::string& name : Listing()) {
      std::error_code ignored;
      files[name] = std::filesystem::is_regular_file(PathOf(name), ignored)
                        ? Get(name)
                        : std::optional<Bytes>();
    }
    return files;
  }

  void Clear() {
    chmod(work.c_str(), 0755);
    for (const std::string& name : Listing()) std::filesystem::remove_all(PathOf(name));
  }

  // The document parsed, checked and flattened; empty where the check failed.
  Members Checked(const std::string& json) {
    RunOptions options;
    options.stdinBytes = json;
    ToolRun check = RunProgram(QDF4GAME_PYTHON3, {"python3", kChecker}, work, options);
    EXPECT_EQ(check.status, 0) << check.out << check.err << "\nthe document:\n" << json;
    Members members;
    if (check.status != 0) return members;
    std::istringstream in(check.out);
    for (std::string line; std::getline(in, line);) {
      const size_t equals = line.find('=');
      members[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return members;
  }

  // What the cut file of outputIndex holds when cut from image (from 1), as
  // ExpectedCuts lays it out, from that program's sectors alone: the other's
  // may be missing.
  Bytes CutBytes(int outputIndex, int image) const {
    const DiskImage& disk = images.at(static_cast<size_t>(image - 1));
    const bool game1 = outputIndex < 2;
    Bytes bytes = game1 ? fixture::Concat(disk, fixture::RunOrder(70, 3, 5, 11), 512)
                        : fixture::Concat(disk, fixture::RunOrder(72, 4, 5, 10), 1024);
    if (outputIndex % 2 == 1) {
      const Bytes header = game1 ? Bytes{0x00, 0xB0, 0x00, 0xDA} : Bytes{0x00, 0xA0, 0x00, 0xC8};
      bytes.insert(bytes.begin(), header.begin(), header.end());
    }
    return bytes;
  }

 protected:
  // Each output is this run's where the document says it was placed, and
  // else what stood there before the run.
  void HoldOutputsToTheDocument(const Members& members,
                                const std::map<std::string, std::optional<Bytes>>& before) {
    for (int i = 0; i < 5; ++i) {
      const std::string name = kOutputNames[i];
      SCOPED_TRACE(name);
      const std::string key = "outputs[" + name + "]";
      const std::optional<Bytes> now = Get(name);
      const auto earlier = before.find(name);
      const std::optional<Bytes> was =
          earlier == before.end() ? std::optional<Bytes>() : earlier->second;
      if (members.at(key + ".placed") != "true") {
        EXPECT_EQ(now.has_value(), was.has_value());
        // Kept, the earlier file is as it was; not kept (a write in place
        // that failed), it is empty.
        if (now && was) {
          const bool kept =
              members.at(key + ".earlierKept") == "true" || members.at(key + ".meant") == "false";
          EXPECT_TRUE(SameBytes(*now, kept ? *was : Bytes{}));
        }
        continue;
      }
      ASSERT_TRUE(now.has_value());
      if (i < 4) {
        if (images.empty()) continue;  // the sample's bytes: as the plain run's
        EXPECT_TRUE(SameBytes(*now, CutBytes(i, std::stoi(members.at(key + ".image")))));
      } else {
        const bool blank = SameBytes(*now, fixture::BuildImage(fixture::BlankNewDisk()));
        EXPECT_EQ(blank, members.at("disk.filled") == "false");
      }
    }
  }
};

struct Case {
  const char* what;
  std::function<void(RunJsonTest&)> arrange;
  std::string set;
  std::function<RunOptions()> options;
  int status;
  Members expected;
};

void Sample(RunJsonTest& t) {
  RunOptions options;
  ToolRun made =
      RunProgram(QDF4GAME_MAKE_SAMPLE, {"make_sample", t.PathOf("")}, t.PathOf(""), options);
  ASSERT_EQ(made.status, 0) << made.err;
}

void TwoDisks(RunJsonTest& t) {
  t.PutBootLoader();
  t.PutSet({SourceDisk(1, 0), SourceDisk(2, 1)});
}

RunOptions Plain() { return {}; }

const Case kCases[] = {
    {"the sample",
     Sample,
     "SAMPLE.D88",
     Plain,
     0,
     {{"set.path", "\"SAMPLE.D88\""},
      {"set.opened", "true"},
      {"set.read", "true"},
      {"set.images", "3"},
      {"set.d88", "true"},
      {"diskB.count", "1"},
      {"diskB.images", "[2]"},
      {"cutCount", "4"},
      {"cuts[3].file", "\"GAME2.BIN\""},
      {"outputs[GAME1].placed", "true"},
      {"outputs[GAME2.BIN].image", "2"},
      {"loads[IPL.BIN].fit", "\"whole\""},
      {"loads[GAME1].from", "\"cut\""},
      {"loads[GAME2].image", "2"},
      {"disk.filled", "true"},
      {"disk.written", "true"},
      {"disk.replacedEarlier", "false"},
      {"failure", "null"}}},
    {"two disks, an earlier disk replaced",
     [](RunJsonTest& t) {
       TwoDisks(t);
       t.Put("QDF4GAME.D88", Text("an earlier disk"));
     },
     "SOURCE.D88",
     Plain,
     0,
     {{"set.images", "2"},
      {"diskB.images", "[2]"},
      {"outputs[QDF4GAME.D88].placed", "true"},
      {"disk.replacedEarlier", "true"},
      {"disk.blankOverOther", "false"},
      {"status", "0"}}},
    {"IPL2.BIN missing, an earlier disk replaced by a blank one",
     [](RunJsonTest& t) {
       TwoDisks(t);
       std::filesystem::remove(t.PathOf("IPL2.BIN"));
       t.Put("QDF4GAME.D88", Text("an earlier disk"));
     },
     "SOURCE.D88",
     Plain,
     3,
     {{"disk.filled", "false"},
      {"disk.replacedEarlier", "true"},
      {"disk.blankOverOther", "true"},
      {"failure", "\"disk-left-blank\""}}},
    {"no Disk B and no earlier programs",
     [](RunJsonTest& t) {
       t.PutBootLoader();
       t.PutSet({SourceDisk(1, 0)});
     },
     "SOURCE.D88",
     Plain,
     3,
     {{"set.d88", "true"},
      {"diskB.count", "0"},
      {"cutCount", "0"},
      {"outputs[GAME1].meant", "false"},
      {"outputs[GAME1].earlierKept", "false"},
      {"loads[GAME1].from", "\"file\""},
      {"loads[GAME1].found", "false"},
      {"loads[GAME2].error", "null"},
      {"disk.filled", "false"},
      {"disk.written", "true"},
      {"failure", "\"disk-left-blank\""}}},
    {"no Disk B, an earlier run's programs",
     [](RunJsonTest& t) {
       t.PutBootLoader();
       t.PutSet({SourceDisk(1, 0)});
       t.Put("GAME1", Text("an earlier GAME1"));
       t.Put("GAME2", Text("GAME2"));
     },
     "SOURCE.D88",
     Plain,
     0,
     {{"diskB.count", "0"},
      {"loads[GAME1].from", "\"file\""},
      {"loads[GAME1].length", "16"},
      {"loads[GAME2].length", "5"},
      {"outputs[GAME1].placed", "false"},
      {"disk.filled", "true"},
      {"failure", "null"}}},
    {"GAME2's first sector missing, an earlier GAME2 kept",
     [](RunJsonTest& t) {
       t.PutBootLoader();
       DiskImage diskB = SourceDisk(1, 1);
       diskB.tracks[72].erase(diskB.tracks[72].begin() + 3);  // R 4
       t.PutSet({diskB});
       t.Put("GAME2", Text("another set's GAME2"));
     },
     "SOURCE.D88",
     Plain,
     3,
     {{"cuts[0].read", "true"},
      {"cuts[2].read", "false"},
      {"cuts[2].fileCanBeMade", "false"},
      {"cuts[3].read", "false"},
      {"outputs[GAME1].placed", "true"},
      {"outputs[GAME2].placed", "false"},
      {"outputs[GAME2].earlierKept", "true"},
      {"outputs[GAME2].error", "null"},
      {"loads[GAME1].from", "\"cut\""},
      {"loads[GAME2].from", "\"none\""},
      {"loads[GAME2].found", "false"},
      {"disk.filled", "false"},
      {"failure", "\"disk-left-blank\""}}},
    {"IPL2.BIN missing",
     [](RunJsonTest& t) {
       TwoDisks(t);
       std::filesystem::remove(t.PathOf("IPL2.BIN"));
     },
     "SOURCE.D88",
     Plain,
     3,
     {{"loads[IPL.BIN].found", "true"},
      {"loads[IPL2.BIN].found", "false"},
      {"loads[IPL2.BIN].length", "0"},
      {"loads[IPL2.BIN].fit", "null"},
      {"loads[IPL2.BIN].error", "null"},
      {"disk.filled", "false"},
      {"disk.written", "true"},
      {"disk.blankOverOther", "false"},
      {"failure", "\"disk-left-blank\""}}},
    {"IPL2.BIN empty",
     [](RunJsonTest& t) {
       TwoDisks(t);
       t.Put("IPL2.BIN", Bytes{});
     },
     "SOURCE.D88",
     Plain,
     3,
     {{"loads[IPL2.BIN].found", "true"},
      {"loads[IPL2.BIN].fit", "\"empty\""},
      {"disk.filled", "false"}}},
    {"IPL.BIN short: the rest of its sector keeps GAME2's bytes",
     [](RunJsonTest& t) {
       TwoDisks(t);
       t.Put("IPL.BIN", fixture::Pattern(501, 0, 0, 100));
     },
     "SOURCE.D88",
     Plain,
     0,
     {{"loads[IPL.BIN].length", "100"},
      {"loads[IPL.BIN].fit", "\"short\""},
      {"loads[IPL.BIN].restIsZero", "false"},
      {"loads[IPL2.BIN].restIsZero", "null"},
      {"disk.filled", "true"},
      {"status", "0"}}},
    {"IPL2.BIN longer than its sectors",
     [](RunJsonTest& t) {
       TwoDisks(t);
       t.Put("IPL2.BIN", fixture::Pattern(502, 0, 0, 600));
     },
     "SOURCE.D88",
     Plain,
     0,
     {{"loads[IPL2.BIN].length", "600"}, {"loads[IPL2.BIN].fit", "\"longer\""}}},
    {"the disk's write past the file-size limit",
     TwoDisks,
     "SOURCE.D88",
     [] {
       RunOptions options;
       options.fileSizeLimit = 100000;
       return options;
     },
     2,
     {{"outputs[GAME1].placed", "true"},
      {"disk.made", "true"},
      {"disk.written", "false"},
      {"outputs[QDF4GAME.D88].meant", "true"},
      {"outputs[QDF4GAME.D88].earlierKept", "true"},
      {"outputs[QDF4GAME.D88].error", "\"File too large\""},
      {"failure", "\"disk-not-written\""}}},
    {"every write past the file-size limit",
     TwoDisks,
     "SOURCE.D88",
     [] {
       RunOptions options;
       options.fileSizeLimit = 5000;
       return options;
     },
     2,
     {{"cuts[1].fileCanBeMade", "true"},
      {"outputs[GAME1.BIN].placed", "false"},
      {"outputs[GAME1.BIN].earlierKept", "true"},
      {"outputs[GAME1.BIN].image", "null"},
      {"outputs[GAME1.BIN].error", "\"File too large\""},
      {"loads[GAME2].from", "\"none\""},
      {"disk.written", "false"},
      {"failure", "\"disk-not-written\""}}},
    {"the set missing",
     [](RunJsonTest& t) { t.PutBootLoader(); },
     "NOSUCH.D88",
     Plain,
     1,
     {{"set.path", "\"NOSUCH.D88\""},
      {"set.opened", "false"},
      {"set.error", "\"missing\""},
      {"set.read", "false"},
      {"set.d88", "null"},
      {"outputs[QDF4GAME.D88].meant", "false"},
      {"loads[IPL.BIN].found", "false"},
      {"disk.made", "false"},
      {"failure", "\"set-not-opened\""}}},
    {"the set is GAME1",
     [](RunJsonTest& t) {
       t.PutBootLoader();
       t.Put("GAME1", fixture::BuildFile({SourceDisk(1, 1)}));
     },
     "GAME1",
     Plain,
     1,
     {{"set.opened", "true"},
      {"set.sameAsOutput", "\"GAME1\""},
      {"set.images", "0"},
      {"diskB.count", "0"},
      {"disk.made", "false"},
      {"failure", "\"set-is-an-output\""}}},
    {"a file that is no D88 set",
     [](RunJsonTest& t) {
       t.PutBootLoader();
       t.Put("SOURCE.D88", fixture::Pattern(77, 1, 1, 5000));
     },
     "SOURCE.D88",
     Plain,
     3,
     {{"set.opened", "true"},
      {"set.read", "true"},
      {"set.d88", "false"},
      {"diskB.count", "0"},
      {"disk.filled", "false"}}},
    {"a file shorter than one header",
     [](RunJsonTest& t) {
       t.PutBootLoader();
       t.Put("SOURCE.D88", Text("short"));
     },
     "SOURCE.D88",
     Plain,
     3,
     {{"set.images", "0"}, {"set.d88", "false"}}},
    {"a set whose name is no UTF-8",
     [](RunJsonTest& t) {
       t.PutBootLoader();
       t.Put("S\xff\\x41.D88", fixture::BuildFile({SourceDisk(1, 1)}));
     },
     "S\xff\\x41.D88",
     Plain,
     0,
     {{"set.path", "\"S\\\\xff\\\\x5cx41.D88\""},
      {"set.pathHex", "\"53ff5c7834312e443838\""},
      {"diskB.images", "[1]"}}},
};

TEST_F(RunJsonTest, TheDocumentTellsWhatTheRunDidAndTheRunIsAsWithoutIt) {
  if (TargetIsWindows()) GTEST_SKIP() << "the cases build POSIX names and limits";
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Clear();
    images.clear();
    c.arrange(*this);
    const RunOptions options = c.options();
    const ToolRun plain = Run({c.set}, options);
    const auto plainFiles = Snapshot();

    Clear();
    images.clear();
    c.arrange(*this);
    const auto before = Snapshot();
    const ToolRun json = Run({"--json", c.set}, options);
    EXPECT_EQ(json.status, c.status);
    EXPECT_EQ(json.status, plain.status);
    EXPECT_TRUE(SameBytes(json.err, plain.err));
    EXPECT_EQ(Snapshot(), plainFiles);

    const Members members = Checked(json.out);
    if (members.empty()) continue;
    EXPECT_EQ(members.at("status"), std::to_string(plain.status));
    for (const auto& [name, value] : c.expected) {
      ASSERT_EQ(members.count(name), 1u) << name;
      EXPECT_EQ(members.at(name), value) << name;
    }
    HoldOutputsToTheDocument(members, before);
  }
}

// Nobody may write the directory: no cut file can be made, nor the disk.
TEST_F(RunJsonTest, ADirectoryNobodyMayWriteIsToldOutputByOutput) {
  if (TargetIsWindows() || geteuid() != 0) GTEST_SKIP() << "needs root, to run as nobody";
  TwoDisks(*this);
  OpenWorkDirTo(false);
  ASSERT_EQ(chmod(work.c_str(), 0555), 0);
  RunOptions options;
  options.unprivileged = true;
  const auto before = Snapshot();
  const ToolRun json = Run({"--json", "SOURCE.D88"}, options);
  ASSERT_EQ(chmod(work.c_str(), 0755), 0);
  EXPECT_EQ(json.status, 2);
  EXPECT_TRUE(SameBytes(json.err, Repeat(kCannotOpen, 5)));
  const Members members = Checked(json.out);
  ASSERT_FALSE(members.empty());
  const Members expected = {
      {"cuts[0].read", "true"},
      {"cuts[0].fileCanBeMade", "false"},
      {"outputs[GAME1].meant", "true"},
      {"outputs[GAME1].placed", "false"},
      {"outputs[GAME1].earlierKept", "true"},
      {"outputs[GAME1].error", "\"Permission denied\""},
      {"outputs[QDF4GAME.D88].error", "\"Permission denied\""},
      {"loads[GAME1].from", "\"none\""},
      {"disk.made", "true"},
      {"disk.written", "false"},
      {"failure", "\"disk-not-written\""},
  };
  for (const auto& [name, value] : expected) EXPECT_EQ(members.at(name), value) << name;
  HoldOutputsToTheDocument(members, before);
}

// Where only the earlier files may be written (a directory nobody may write,
// their files nobody's), the outputs are written in place: one whose write
// fails is left empty and no earlier file kept, and a blank disk written
// there over a whole one is told as such, though the write emptied it first.
TEST_F(RunJsonTest, WritesInPlaceAreToldAsTheyLeaveTheFiles) {
  if (TargetIsWindows() || geteuid() != 0) GTEST_SKIP() << "needs root, to run as nobody";
  for (bool blank : {false, true}) {
    SCOPED_TRACE(blank ? "a blank disk over a whole one" : "writes that fail");
    Clear();
    images.clear();
    TwoDisks(*this);
    if (blank) std::filesystem::remove(PathOf("IPL2.BIN"));
    for (const std::string name : kOutputNames) {
      Put(name, Text("an earlier " + name));
      ASSERT_EQ(chown(PathOf(name).c_str(), 65534, 65534), 0);
    }
    OpenWorkDirTo(false);
    ASSERT_EQ(chmod(work.c_str(), 0555), 0);
    RunOptions options;
    options.unprivileged = true;
    if (!blank) options.fileSizeLimit = 100;
    const auto before = Snapshot();
    const ToolRun json = Run({"--json", "SOURCE.D88"}, options);
    ASSERT_EQ(chmod(work.c_str(), 0755), 0);
    EXPECT_EQ(json.status, blank ? 3 : 2);
    const Members members = Checked(json.out);
    ASSERT_FALSE(members.empty());
    const Members expected = blank ? Members{{"outputs[QDF4GAME.D88].placed", "true"},
                                             {"outputs[QDF4GAME.D88].inPlace", "true"},
                                             {"disk.replacedEarlier", "true"},
                                             {"disk.blankOverOther", "true"}}
                                   : Members{{"outputs[GAME1].placed", "false"},
                                             {"outputs[GAME1].inPlace", "true"},
                                             {"outputs[GAME1].earlierKept", "false"},
                                             {"outputs[QDF4GAME.D88].inPlace", "true"},
                                             {"outputs[QDF4GAME.D88].earlierKept", "false"}};
    for (const auto& [name, value] : expected) EXPECT_EQ(members.at(name), value) << name;
    HoldOutputsToTheDocument(members, before);
    if (!blank) {
      EXPECT_TRUE(SameBytes(Get("GAME1").value_or(Bytes{1}), Bytes{}));
    }
  }
}

// A document that standard output refuses, as a full disk does, is no
// document: said on standard error, and a run that went well ends with 1.
TEST_F(RunJsonTest, ADocumentThatCannotBeWrittenFails) {
  if (TargetIsWindows()) GTEST_SKIP() << "/dev/full is a Linux device";
  for (bool loaderThere : {true, false}) {
    SCOPED_TRACE(loaderThere ? "a run that went well" : "a blank disk");
    Clear();
    images.clear();
    TwoDisks(*this);
    if (!loaderThere) std::filesystem::remove(PathOf("IPL2.BIN"));
    const std::string command = "cd '" + work + "' && LC_ALL=C.UTF-8 '" + ToolPath() +
                                "' --json SOURCE.D88 > /dev/full 2> err.txt";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), loaderThere ? 1 : 3);
    const std::optional<Bytes> err = Get("err.txt");
    ASSERT_TRUE(err.has_value());
    const std::string said(err->begin(), err->end());
    EXPECT_NE(said.find(fixture::SystemShiftJis(
                  "実行の JSON 文書を書き出せません: No space left on device\n")),
              std::string::npos)
        << said;
    EXPECT_TRUE(Get("QDF4GAME.D88").has_value());
  }
}

// --json is the option only where exactly one set follows it, or "--" and
// one name; otherwise the first argument is a set's name, as it always was:
// here there is none of that name, so the run cannot open it, and nothing
// is read or written.
TEST_F(RunJsonTest, OnlyOneSetAfterItMakesItTheOption) {
  PutBootLoader();
  Put("SOURCE.D88", fixture::BuildFile({SourceDisk(1, 1)}));
  const std::vector<std::vector<std::string>> notTheOption = {
      {"--json"},
      {"--json", "--"},
      {"--json", "SOURCE.D88", "SOURCE.D88"},
      {"--json", "-x"},
      {"--json", "--", "SOURCE.D88", "SOURCE.D88"}};
  const auto before = Snapshot();
  for (const auto& args : notTheOption) {
    SCOPED_TRACE(args.size() > 1 ? args[1] : args[0]);
    const ToolRun run = Run(args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(SameBytes(run.err, kCannotOpen));
    EXPECT_EQ(Snapshot(), before);
  }
  // After "--" a name that begins with '-' is a set; "-" alone is one too.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--json", "--", "-x"}, {"--json", "-"}, {"--json", "--", "-"}}) {
    SCOPED_TRACE(args.back());
    const ToolRun run = Run(args);
    EXPECT_EQ(run.status, 1);
    const Members members = Checked(run.out);
    ASSERT_FALSE(members.empty());
    EXPECT_EQ(members.at("set.path"), "\"" + args.back() + "\"");
    EXPECT_EQ(members.at("set.error"), "\"missing\"");
  }
  // The document's set is the one named, run as without --json.
  const ToolRun run = Run({"--json", "--", "SOURCE.D88"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(Checked(run.out).at("diskB.images"), "[1]");
}

// Whether a set can be a D88 file at all is one judgement: the run's is the
// list's, on every kind of file the list tells from a set.
TEST_F(RunJsonTest, TheSetIsJudgedAsTheListJudgesIt) {
  PutBootLoader();
  auto withHeader = [](const std::function<void(DiskImage&)>& change) {
    DiskImage disk = SourceDisk(3, 0);
    change(disk);
    return fixture::BuildFile({disk});
  };
  const std::vector<std::pair<const char*, Bytes>> files = {
      {"a set", fixture::BuildFile({SourceDisk(1, 0), SourceDisk(2, 1)})},
      {"random bytes", fixture::Pattern(77, 1, 1, 5000)},
      {"shorter than a header", Text("short")},
      {"empty", Bytes{}},
      {"an unknown media type", withHeader([](DiskImage& d) { d.mediaType = 0x99; })},
      {"a write-protect byte of 1", withHeader([](DiskImage& d) { d.writeProtect = 0x01; })},
      {"a disk size below the header", withHeader([](DiskImage& d) { d.diskSize = 100; })},
      {"write-protected 1DD", withHeader([](DiskImage& d) {
         d.writeProtect = 0x10;
         d.mediaType = 0x40;
       })},
  };
  for (const auto& [what, bytes] : files) {
    SCOPED_TRACE(what);
    Put("SET.D88", bytes);
    const ToolRun list = Run({"--list", "--json", "SET.D88"});
    const bool listD88 = list.out.find("\"d88\":true") != std::string::npos;
    EXPECT_NE(listD88, list.out.find("\"d88\":false") != std::string::npos) << list.out;
    const ToolRun run = Run({"--json", "SET.D88"});
    const Members members = Checked(run.out);
    ASSERT_FALSE(members.empty());
    EXPECT_EQ(members.at("set.d88"), listD88 ? "true" : "false");
    for (const char* name : kOutputNames) std::filesystem::remove(PathOf(name));
  }
}

}  // namespace
}  // namespace e2e
