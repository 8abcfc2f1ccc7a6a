// --list over a table of D88 files: what it says of each (as JSON, parsed and
// held to the documented shape by tests/e2e/list_json_check.py, and as text),
// that it writes nothing, and that a real run over the same file does what
// the list said: cuts all four where it said the cuts succeed, fails the
// cuts it said fail, and finds no Disk B where it said there is none; and
// that each file's path in the JSON gives back its own name, whatever bytes
// the name holds; and that the text reads right wherever it goes, in the
// language and encoding of the user's locale on a terminal, a pipe or a file.
#include <iconv.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>

#include "system_shift_jis.h"
#include "tool_test.h"

namespace e2e {
namespace {

using fixture::DiskImage;
using fixture::SparseSourceDisk;
using Terminal = RunOptions::Terminal;

const std::vector<std::string> kLocaleVariables = {"LC_ALL", "LC_CTYPE", "LC_MESSAGES", "LANG",
                                                   "LANGUAGE"};

// A locale whose text is Japanese in Shift_JIS, the same bytes as the run's
// messages on pipes: where the text form's lines are checked as those.
constexpr const char* kShiftJisLocale = "ja_JP.SJIS";

// The text form through a pipe, read as in kShiftJisLocale.
RunOptions InShiftJisJapanese() {
  RunOptions options;
  options.locale = kShiftJisLocale;
  return options;
}

// What a real run over the file does with Disk B.
enum class RunFinds {
  kNoDiskB,
  kCutsAll,        // the Disk B of diskBNumber, all four cuts
  kCutsGame1Only,  // the Disk B of diskBNumber; GAME2 and GAME2.BIN fail
  kCutsGame2Only,  // the Disk B of diskBNumber; GAME1 and GAME1.BIN fail
};

struct Case {
  const char* what;
  std::function<Bytes()> build;
  int status;
  // The summary lines of list_json_check.py: "d88=... read=... images=N",
  // "diskB=N:cuts,...", "problems=...", and the first image's name line
  // where given.
  std::string counts, diskB, problems, name1;
  RunFinds run;
  int diskBNumber;
};

std::vector<DiskImage> Images(int count, int diskBNumber) {
  std::vector<DiskImage> images;
  for (int i = 1; i <= count; ++i) {
    images.push_back(SparseSourceDisk(static_cast<uint32_t>(i),
                                      i == diskBNumber ? std::optional<uint8_t>(1) : std::nullopt));
  }
  return images;
}

Bytes Set(int count, int diskBNumber) { return fixture::BuildFile(Images(count, diskBNumber)); }

// A Disk B without one record of a track.
Bytes DiskBWithout(int trackIndex, int r) {
  DiskImage diskB = SparseSourceDisk(7, 1);
  fixture::Track& track = diskB.tracks[trackIndex];
  for (size_t i = 0; i < track.size(); ++i) {
    if (track[i].r == r) track.erase(track.begin() + static_cast<long>(i));
  }
  return fixture::BuildFile({diskB});
}

Bytes Named(const std::string& name) {
  DiskImage image = SparseSourceDisk(3, std::nullopt);
  image.name = name;
  return fixture::BuildFile({image});
}

// A disk size of 0 makes the index read the second image's header for every
// image after the first; with it every track entry points past the disk size.
std::string CopiesOfASizelessImage() {
  std::string problems = "problems=";
  for (int image = 2; image <= 64; ++image) {
    problems += "tracks-outside image=" + std::to_string(image) + " tracks=6;";
  }
  return problems + "disk-size-too-small image=2";
}

size_t ImageSize() { return fixture::BuildImage(SparseSourceDisk(1, std::nullopt)).size(); }

const Case kCases[] = {
    {"one image", [] { return Set(1, 0); }, 0, "d88=True read=True images=1",
     "diskB=", "problems=", "name1=SOURCE 1|534f555243452031|True", RunFinds::kNoDiskB, 0},
    {"three images, Disk B second", [] { return Set(3, 2); }, 0, "d88=True read=True images=3",
     "diskB=2:1111", "problems=", "", RunFinds::kCutsAll, 2},
    {"Disk B first", [] { return Set(3, 1); }, 0, "d88=True read=True images=3", "diskB=1:1111",
     "problems=", "", RunFinds::kCutsAll, 1},
    {"Disk B last", [] { return Set(4, 4); }, 0, "d88=True read=True images=4", "diskB=4:1111",
     "problems=", "", RunFinds::kCutsAll, 4},
    // GAME1 runs from R 3 of track index 70 to the middle of R 3 of 72;
    // GAME2 from R 4 of 72 to R 3 of 74.
    {"GAME1's sector missing", [] { return DiskBWithout(71, 1); }, 0, "d88=True read=True images=1",
     "diskB=1:0011", "problems=", "", RunFinds::kCutsGame2Only, 1},
    {"GAME2's sector missing", [] { return DiskBWithout(74, 3); }, 0, "d88=True read=True images=1",
     "diskB=1:1100", "problems=", "", RunFinds::kCutsGame1Only, 1},
    {"GAME1's last sector short",
     [] {
       DiskImage diskB = SparseSourceDisk(8, 1);
       for (fixture::SectorRecord& record : diskB.tracks[72]) {
         if (record.r == 3) record.data.resize(511);
       }
       return fixture::BuildFile({diskB});
     },
     0, "d88=True read=True images=1", "diskB=1:0011", "problems=", "", RunFinds::kCutsGame2Only,
     1},
    {"marker byte 2",
     [] {
       return fixture::BuildFile({SparseSourceDisk(1, std::nullopt), SparseSourceDisk(2, 2)});
     },
     0, "d88=True read=True images=2", "diskB=", "problems=", "", RunFinds::kNoDiskB, 0},
    // 'x' everywhere: a disk size and track entries of 0x78787878.
    {"a text file", [] { return Bytes(1000, 'x'); }, 1, "d88=False read=False images=1", "diskB=",
     "problems=not-d88;cut-short bytesMissing=" + std::to_string(0x78787878 - 1000) + " image=1",
     "name1=xxxxxxxxxxxxxxxx|78787878787878787878787878787878|True", RunFinds::kNoDiskB, 0},
    {"empty", [] { return Bytes{}; }, 1, "d88=False read=False images=0",
     "diskB=", "problems=not-d88", "", RunFinds::kNoDiskB, 0},
    {"shorter than a header", [] { return Bytes(600, 0); }, 1, "d88=False read=False images=0",
     "diskB=", "problems=not-d88", "", RunFinds::kNoDiskB, 0},
    {"cut short in the second image",
     [] {
       Bytes file = Set(2, 1);
       file.resize(file.size() - 1000);
       return file;
     },
     0, "d88=True read=True images=2", "diskB=1:1111",
     "problems=cut-short bytesMissing=1000 image=2", "", RunFinds::kCutsAll, 1},
    {"bytes left over",
     [] {
       Bytes file = Set(2, 2);
       file.insert(file.end(), 100, 0xE5);
       return file;
     },
     0, "d88=True read=True images=2", "diskB=2:1111", "problems=bytes-left-over bytes=100", "",
     RunFinds::kCutsAll, 2},
    {"65 images, Disk B the 65th", [] { return Set(65, 65); }, 0, "d88=True read=True images=64",
     "diskB=", "problems=more-than-64-images", "", RunFinds::kNoDiskB, 0},
    {"64 images and a piece of a header",
     [] {
       Bytes file = Set(64, 64);
       file.insert(file.end(), 687, 0);
       return file;
     },
     0, "d88=True read=True images=64", "diskB=64:1111", "problems=bytes-left-over bytes=687", "",
     RunFinds::kCutsAll, 64},
    {"a Shift_JIS name", [] { return Named("\x83\x51\x81\x5b\x83\x80 \xc3\xde\xa8\xbd\xb8"); }, 0,
     "d88=True read=True images=1", "diskB=", "problems=",
     "name1=ゲーム ﾃﾞｨｽｸ|8351815b838020c3dea8bdb8|True", RunFinds::kNoDiskB, 0},
    {"control characters and a lone lead byte", [] { return Named("A\x01\x1b[2J\x7f\x80Z\x81"); },
     0, "d88=True read=True images=1", "diskB=", "problems=",
     "name1=A\\x01\\x1b[2J\\x7f\\x80Z\\x81|41011b5b324a7f805a81|False", RunFinds::kNoDiskB, 0},
    {"a track entry past the disk size",
     [] {
       std::vector<DiskImage> images = Images(2, 1);
       images[0].trackEntries[3] = 0x100000;
       images[0].trackEntries[79] = 0x200000;
       return fixture::BuildFile(images);
     },
     0, "d88=True read=True images=2", "diskB=", "problems=tracks-outside image=1 tracks=2", "",
     RunFinds::kNoDiskB, 0},
    // The run reads the second header again and again, 63 times in all.
    {"a disk size of 0",
     [] {
       std::vector<DiskImage> images = Images(2, 1);
       images[1].diskSize = 0;
       return fixture::BuildFile(images);
     },
     0, "d88=True read=True images=64", "diskB=1:1111", CopiesOfASizelessImage(), "",
     RunFinds::kCutsAll, 1},
    {"an unknown media type in a later image",
     [] {
       std::vector<DiskImage> images = Images(2, 2);
       images[1].mediaType = 0x05;
       images[1].writeProtect = 0x10;
       return fixture::BuildFile(images);
     },
     0, "d88=True read=True images=2", "diskB=2:1111", "problems=", "", RunFinds::kCutsAll, 2},
    {"an unknown media type in the first image",
     [] {
       std::vector<DiskImage> images = Images(1, 1);
       images[0].mediaType = 0x05;
       return fixture::BuildFile(images);
     },
     1, "d88=False read=False images=1", "diskB=1:1111", "problems=not-d88", "", RunFinds::kCutsAll,
     1},
    {"a write-protect byte of 01 in the first image",
     [] {
       std::vector<DiskImage> images = Images(1, 0);
       images[0].writeProtect = 0x01;
       return fixture::BuildFile(images);
     },
     1, "d88=False read=False images=1", "diskB=", "problems=not-d88", "", RunFinds::kNoDiskB, 0},
};

class ListTest : public ToolTest {
 protected:
  // What list_json_check.py prints of the document, once it has parsed it
  // and held it to the documented shape in the work directory.
  std::string Checked(const std::string& json) {
    RunOptions options;
    options.stdinBytes = json;
    ToolRun check = RunProgram(QDF4GAME_PYTHON3, {"python3", kChecker}, work, options);
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    return check.out;
  }

  // The summary lines of list_json_check.py by what precedes the '=' (the
  // line itself for those without one).
  std::map<std::string, std::string> Summary(const std::string& json) {
    std::map<std::string, std::string> lines;
    std::istringstream in(Checked(json));
    for (std::string line; std::getline(in, line);) {
      lines[line.substr(0, line.find('='))] = line;
    }
    return lines;
  }

  // Runs --list with the arguments and checks that it wrote nothing and
  // left every file as it was.
  ToolRun List(const std::vector<std::string>& args, const RunOptions& options = {}) {
    const std::set<std::string> before = Listing();
    std::map<std::string, Bytes> contents;
    for (const std::string& name : before) {
      // A FIFO is not read: that would wait for a writer.
      if (std::filesystem::is_regular_file(PathOf(name))) {
        contents[name] = Get(name).value_or(Bytes{});
      }
    }
    ToolRun run = Run(args, options);
    EXPECT_EQ(Listing(), before) << "--list made or removed a file";
    for (const auto& [name, bytes] : contents) {
      EXPECT_TRUE(SameBytes(Get(name).value_or(Bytes{}), bytes)) << name << " changed";
    }
    return run;
  }

  static constexpr const char* kChecker = QDF4GAME_SOURCE_DIR "/tests/e2e/list_json_check.py";
};

size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

TEST_F(ListTest, EachFileAsJsonAndTextAndAsARunFindsIt) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    fixture::TempDir caseDir;
    work = caseDir.Path();
    Put("SET.D88", c.build());

    ToolRun json = List({"--list", "--json", "SET.D88"});
    EXPECT_EQ(json.status, c.status);
    EXPECT_EQ(json.err, "");
    std::map<std::string, std::string> summary = Summary(json.out);
    EXPECT_EQ(summary["file SET.D88"], "file SET.D88");
    EXPECT_EQ(summary["d88"], c.counts);
    EXPECT_EQ(summary["diskB"], c.diskB);
    EXPECT_EQ(summary["problems"], c.problems);
    if (!c.name1.empty()) {
      // An empty name, where the row gives only the separator.
      EXPECT_EQ(summary["name1"].substr(0, c.name1.size()), c.name1);
    }

    // The text form through a pipe says the same: one line for each
    // problem, one Disk B line for each Disk B, a status the same. A file
    // that is no D88 file is only called so: no image, no other problem.
    ToolRun text = List({"-l", "SET.D88"}, InShiftJisJapanese());
    EXPECT_EQ(text.status, c.status);
    EXPECT_EQ(text.err, "");
    const bool notD88 = c.counts.rfind("d88=False", 0) == 0 && c.diskB == "diskB=";
    const size_t problems = notD88 ? 1 : c.problems == "problems=" ? 0 : Count(c.problems, ";") + 1;
    if (notD88) {
      EXPECT_EQ(text.out.find("  1: "), std::string::npos) << text.out;
    }
    EXPECT_EQ(Count(text.out, fixture::SystemShiftJis("  問題: ")), problems) << text.out;
    const size_t diskBs = c.diskB == "diskB=" ? 0 : Count(c.diskB, ",") + 1;
    EXPECT_EQ(Count(text.out, fixture::SystemShiftJis("、Disk B\n")), diskBs) << text.out;

    PutBootLoader();
    ToolRun run = Run({"SET.D88"});
    const bool found = run.out.find(DiskBFound(c.diskBNumber)) != std::string::npos;
    switch (c.run) {
      case RunFinds::kNoDiskB:
        EXPECT_EQ(run.out.find("Disk B"), std::string::npos) << run.out;
        EXPECT_FALSE(Get("GAME1").has_value());
        break;
      case RunFinds::kCutsAll:
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find(DiskBLines(c.diskBNumber)), std::string::npos) << run.out;
        for (const char* name : {"GAME1", "GAME1.BIN", "GAME2", "GAME2.BIN"}) {
          EXPECT_TRUE(Get(name).has_value()) << name;
        }
        break;
      case RunFinds::kCutsGame1Only:
      case RunFinds::kCutsGame2Only: {
        EXPECT_TRUE(found) << run.out;
        const bool game1Cut = c.run == RunFinds::kCutsGame1Only;
        for (const char* name : {"GAME1", "GAME1.BIN", "GAME2", "GAME2.BIN"}) {
          const bool cut = (name[4] == '1') == game1Cut;
          EXPECT_EQ(run.err.find(CannotReadSectors(name)) == std::string::npos, cut) << name << "\n"
                                                                                     << run.err;
          EXPECT_EQ(Get(name).has_value(), cut) << name;
        }
        break;
      }
    }
  }
}

std::string Hex(const std::string& bytes) {
  std::string hex;
  char digits[3];
  for (const char byte : bytes) {
    std::snprintf(digits, sizeof digits, "%02x", static_cast<unsigned char>(byte));
    hex += digits;
  }
  return hex;
}

// A path is the name's bytes exactly in pathHex, and a text in path that
// reads back as those bytes by the rule of doc/list-json.md; the checker
// holds every list to that, to each opened file's pathHex naming a file of
// its size, and to no two names in one list showing the same. So a byte
// that is no UTF-8 and the four characters that show it are listed in one
// run. A name that is UTF-8 without a backslash, x and two hex digits shows
// as itself, a lone backslash too (Windows parts paths with it).
TEST_F(ListTest, EachPathShowsItsOwnName) {
  if (TargetIsWindows()) {
    GTEST_SKIP() << "a POSIX name is bytes; a Windows name is UTF-16, parted by backslashes";
  }
  struct PathCase {
    const char* what;
    std::string name;
    // The text of "path" as a JSON parser reads it.
    std::string shown;
  };
  const PathCase cases[] = {
      {"a byte 0xFF", "a\xff.d88", "a\\xff.d88"},
      {"the text of a byte 0xFF", "a\\xff.d88", "a\\x5cxff.d88"},
      {"the text with upper-case digits", "a\\xFF.d88", "a\\x5cxFF.d88"},
      {"the text of a backslash", "a\\x5c.d88", "a\\x5cx5c.d88"},
      {"a byte 0x83", "a\x83.d88", "a\\x83.d88"},
      {"the text of a byte 0x83", "a\\x83.d88", "a\\x5cx83.d88"},
      {"Shift_JIS", "\x83\x51\x81\x5b\x83\x80.D88", "\\x83Q\\x81[\\x83\\x80.D88"},
      {"a lone Shift_JIS lead byte", "SET\x81", "SET\\x81"},
      {"a backslash before a byte 0xFF", "a\\\xff.d88", "a\\\\xff.d88"},
      {"a lone backslash", "dir\\set.d88", "dir\\set.d88"},
      {"a backslash, x and one hex digit", "a\\xf.d88", "a\\xf.d88"},
      {"0x01",
       "a\x01"
       "b.d88",
       "a\x01"
       "b.d88"},
      {"an escape sequence", "\x1b[2J.d88", "\x1b[2J.d88"},
      {"a newline", "a\nb.d88", "a\nb.d88"},
      {"0x7F", "a\x7f.d88", "a\x7f.d88"},
      {"Japanese in UTF-8", "ゲーム.D88", "ゲーム.D88"},
      {"ASCII", "SET.D88", "SET.D88"},
  };
  std::vector<std::string> args = {"--list", "--json", "--"};
  size_t leftOver = 0;
  for (const PathCase& c : cases) {
    // Sizes of their own, so that a pathHex that names another of the
    // files is seen.
    Bytes file = Set(1, 0);
    file.insert(file.end(), leftOver++, 0xE5);
    Put(c.name, file);
    args.push_back(c.name);
  }
  ToolRun json = List(args);
  EXPECT_EQ(json.status, 0);
  EXPECT_EQ(json.err, "");
  // A control character stands as its \u00XX escape, not as itself: a
  // parser takes 0x7F as it is, but a terminal that shows the document
  // does not.
  const size_t rawControls = std::count_if(json.out.begin(), json.out.end(), [](char byte) {
    return byte != '\n' && (static_cast<unsigned char>(byte) < 0x20 || byte == 0x7F);
  });
  EXPECT_EQ(rawControls, 0u) << json.out;
  std::vector<std::string> paths;
  std::istringstream in(Checked(json.out));
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("pathHex=", 0) == 0) paths.push_back(line);
  }
  ASSERT_EQ(paths.size(), std::size(cases)) << json.out;
  std::set<std::string> texts;
  for (size_t i = 0; i < paths.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    EXPECT_EQ(paths[i], "pathHex=" + Hex(cases[i].name) + " pathText=" + Hex(cases[i].shown));
    texts.insert(paths[i].substr(paths[i].find(" pathText=")));
  }
  EXPECT_EQ(texts.size(), paths.size()) << "two names show as the same path:\n" << json.out;
}

// Several files in one list, one that cannot be opened among them: each is
// listed, the status says that one was not read.
TEST_F(ListTest, SeveralFilesEachListed) {
  Put("A.D88", Set(2, 0));
  Put("B.D88", Set(3, 3));
  ToolRun json = List({"--list", "--json", "A.D88", "MISSING.D88", "B.D88"});
  EXPECT_EQ(json.status, 1);
  std::map<std::string, std::string> summary = Summary(json.out);
  EXPECT_EQ(summary["file A.D88"], "file A.D88");
  EXPECT_EQ(summary["file MISSING.D88"], "file MISSING.D88");
  EXPECT_EQ(summary["unopened"], "unopened");
  // The last file's lines stand last.
  EXPECT_EQ(summary["diskB"], "diskB=3:1111");

  ToolRun text = List({"--list", "A.D88", "B.D88"}, InShiftJisJapanese());
  EXPECT_EQ(text.status, 0);
  EXPECT_EQ(text.out.find("A.D88: "), 0u) << text.out;
  EXPECT_NE(text.out.find("\nB.D88: "), std::string::npos) << text.out;

  text = List({"--list", "A.D88", "MISSING.D88"}, InShiftJisJapanese());
  EXPECT_EQ(text.status, 1);
  EXPECT_EQ(text.err, fixture::SystemShiftJis(
                          "MISSING.D88 を開けません: そのようなファイルはありません。\n"));
}

// Why a file could not be opened, in the text on standard error and as the
// JSON's word; status 1 for each, and every other file still listed.
TEST_F(ListTest, FilesThatCannotBeOpened) {
  if (TargetIsWindows()) GTEST_SKIP() << "FIFOs and the unprivileged user are POSIX";
  Put("A.D88", Set(1, 1));
  Put("LOCKED.D88", Set(1, 0));
  ASSERT_EQ(chmod(PathOf("LOCKED.D88").c_str(), 0), 0);
  ASSERT_EQ(mkfifo(PathOf("FIFO.D88").c_str(), 0644), 0);
  std::filesystem::create_directory(PathOf("DIR.D88"));
  OpenWorkDirTo(false);
  struct Case {
    const char* file;
    const char* word;
    std::string err;
  };
  const Case cases[] = {
      {"MISSING.D88", "missing", "MISSING.D88 を開けません: そのようなファイルはありません。\n"},
      {"LOCKED.D88", "permission-denied", "LOCKED.D88 を開けません: アクセス権がありません。\n"},
      {"DIR.D88", "directory", "DIR.D88 を開けません: ディレクトリです。\n"},
      {"FIFO.D88", "not-a-file",
       "FIFO.D88 を開けません: パイプやデバイスは D88 ファイルとして読めません。\n"},
  };
  RunOptions options = InShiftJisJapanese();
  options.unprivileged = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ToolRun text = List({"--list", c.file, "A.D88"}, options);
    EXPECT_EQ(text.status, 1);
    EXPECT_TRUE(SameBytes(text.err, fixture::SystemShiftJis(c.err)));
    EXPECT_NE(text.out.find("A.D88: "), std::string::npos) << text.out;
    ToolRun json = List({"--list", "--json", c.file, "A.D88"}, options);
    EXPECT_EQ(json.status, 1);
    EXPECT_EQ(json.err, "");
    EXPECT_NE(json.out.find(std::string("\"error\":\"") + c.word + "\""), std::string::npos)
        << json.out;
    std::map<std::string, std::string> summary = Summary(json.out);
    EXPECT_EQ(summary["unopened"], "unopened");
    EXPECT_EQ(summary["diskB"], "diskB=1:1111");
  }
}

// The arguments: options only before the files, "--" before a file that
// looks like one, a usage error without files or with an unknown option.
// The usage line is the list's text, for a person wherever it goes: in the
// locale's language and encoding, the program by its name alone, as a
// terminal shows it (under Wine too, whose path is a Windows one).
TEST_F(ListTest, Arguments) {
  Put("A.D88", Set(1, 1));
  Put("--json", Set(1, 0));
  const std::string usage =
      fixture::SystemShiftJis("使い方: qdf4game --list [--json] D88FILE...\n");
  struct Case {
    std::vector<std::string> args;
    int status;
    bool usageError;
    const char* outStart;
  };
  const Case cases[] = {
      {{"--list"}, 1, true, ""},
      {{"-l", "--json"}, 1, true, ""},
      {{"-l", "--all", "A.D88"}, 1, true, ""},
      {{"-l", "-j", "A.D88"}, 1, true, ""},
      {{"-l", "--", "--json"}, 0, false, "--json: "},
      {{"-l", "--json", "--", "--json"}, 0, false, "{\"files\":["},
      {{"-l", "A.D88"}, 0, false, "A.D88: "},
      // Only the first argument selects the mode: this is a run on a set
      // named "--json" (status 3: no boot loader here).
      {{"--json", "--list"}, 3, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.size() > 1 ? c.args[0] + " " + c.args[1] : c.args[0]);
    ToolRun run = Run(c.args, InShiftJisJapanese());
    EXPECT_EQ(run.status, c.status);
    if (c.usageError) {
      EXPECT_TRUE(SameBytes(run.err, usage));
      EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(run.out.substr(0, std::strlen(c.outStart)), c.outStart);
  }
}

// On a terminal the usage line names the program as the run's does, by its
// base name, not by the path it was started from.
TEST_F(ListTest, UsageOnATerminalNamesTheProgramByItsBaseName) {
  if (TargetIsWindows()) GTEST_SKIP() << "a Windows console takes its language from Windows";
  RunOptions options;
  options.terminal = RunOptions::Terminal::kStderr;
  options.locale = "C.UTF-8";
  ToolRun run = Run({"--list"}, options);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "Usage: qdf4game --list [--json] D88FILE...\n");
}

// The usage line is for whoever typed the command, through a pipe as on a
// terminal, with --json too: in the locale's language and encoding (under
// Wine the console's code page, 932 for Japanese).
TEST_F(ListTest, UsageFollowsTheLocaleThroughAPipe) {
  struct Case {
    std::vector<std::string> args;
    const char* locale;
    bool japanese;
  };
  const Case cases[] = {
      {{"--list"}, "C", false},
      {{"--list"}, "C.UTF-8", false},
      {{"--list", "--json"}, "en_US.UTF-8", false},
      {{"--list", "-x", "A.D88"}, "ja_JP.UTF-8", true},
      {{"--list", "--json"}, "ja_JP.UTF-8", true},
      {{"--list"}, kShiftJisLocale, true},
  };
  const std::string english = "Usage: qdf4game --list [--json] D88FILE...\n";
  const std::string japanese = "使い方: qdf4game --list [--json] D88FILE...\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back() + " in " + c.locale);
    RunOptions options;
    options.unsetVariables = kLocaleVariables;
    options.locale = c.locale;
    const ToolRun run = Run(c.args, options);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    const bool shiftJis = TargetIsWindows() || std::string(c.locale) == kShiftJisLocale;
    const std::string err = !c.japanese ? english
                            : shiftJis  ? fixture::SystemShiftJis(japanese)
                                        : japanese;
    EXPECT_TRUE(SameBytes(run.err, err));
  }
}

// A list that standard output refuses, as a full disk does, is no list: a
// script must not take the part that got through for the whole. The text
// form says so as its own lines are said, in the locale's language and
// encoding; the JSON form's line keeps its Shift_JIS bytes in every locale.
TEST_F(ListTest, AListThatCannotBeWrittenFails) {
  if (TargetIsWindows()) GTEST_SKIP() << "/dev/full is a Linux device";
  Put("A.D88", Set(3, 2));
  const std::string japanese =
      fixture::SystemShiftJis("一覧を書き出せません: No space left on device\n");
  struct Case {
    const char* form;
    const char* locale;
    std::string err;
  };
  const Case cases[] = {
      {"", kShiftJisLocale, japanese},
      {"", "C.UTF-8", "cannot write the list: No space left on device\n"},
      {" --json", kShiftJisLocale, japanese},
      {" --json", "C.UTF-8", japanese},
      {" --json", "ja_JP.UTF-8", japanese},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("--list") + c.form + " in " + c.locale);
    const std::string command = "cd '" + work + "' && LC_ALL=" + c.locale + " '" + ToolPath() +
                                "' --list" + c.form + " A.D88 > /dev/full 2> err.txt";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    std::optional<Bytes> err = Get("err.txt");
    ASSERT_TRUE(err.has_value());
    EXPECT_TRUE(SameBytes(std::string(err->begin(), err->end()), c.err));
  }
}

// The text form as a person reads it, on a terminal in each language, and
// the same on a pipe: Shift_JIS only where the locale is.
TEST_F(ListTest, TextOnATerminalInEachLanguage) {
  if (TargetIsWindows()) GTEST_SKIP() << "a Windows console takes its language from Windows";
  std::vector<DiskImage> images = Images(2, 2);
  images[0].name = "\x83\x51\x81\x5b\x83\x80\x01";
  images[1].name = "DISK B";
  images[1].writeProtect = 0x10;
  for (fixture::SectorRecord& record : images[1].tracks[73]) {
    if (record.r == 2) record.r = 9;
  }
  Bytes file = fixture::BuildFile(images);
  const std::string imageSize = std::to_string(ImageSize());
  const std::string fileSize = std::to_string(file.size() + 5);
  file.insert(file.end(), 5, 0);
  Put("SET.D88", file);

  const std::string english = "SET.D88: " + fileSize +
                              " bytes, images: 2\n"
                              "  1: \"ゲーム\\x01\" 2D, " +
                              imageSize +
                              " bytes, tracks: 6, not write-protected\n"
                              "  2: \"DISK B\" 2D, " +
                              imageSize +
                              " bytes, tracks: 6, write-protected, Disk B\n"
                              "     GAME1     LoadAdr=B000 ExecAdr=D900: can be cut\n"
                              "     GAME1.BIN LoadAdr=B000 ExecAdr=D900: can be cut\n"
                              "     GAME2     LoadAdr=A000 ExecAdr=C700: cannot be cut: a "
                              "sector is missing or short\n"
                              "     GAME2.BIN LoadAdr=A000 ExecAdr=C700: cannot be cut: a "
                              "sector is missing or short\n"
                              "  problem: 5 bytes are left over after the last image\n";
  const std::string japanese = "SET.D88: " + fileSize +
                               " バイト、イメージ 2 枚\n"
                               "  1: \"ゲーム\\x01\" 2D、" +
                               imageSize +
                               " バイト、トラック 6 本、書き込み可\n"
                               "  2: \"DISK B\" 2D、" +
                               imageSize +
                               " バイト、トラック 6 本、書き込み禁止、Disk B\n"
                               "     GAME1     LoadAdr=B000 ExecAdr=D900: 切り出せます\n"
                               "     GAME1.BIN LoadAdr=B000 ExecAdr=D900: 切り出せます\n"
                               "     GAME2     LoadAdr=A000 ExecAdr=C700: 切り出せません "
                               "(セクタが足りないか、データが短い)\n"
                               "     GAME2.BIN LoadAdr=A000 ExecAdr=C700: 切り出せません "
                               "(セクタが足りないか、データが短い)\n"
                               "  問題: 最後のイメージのあとに 5 バイトが余っています。\n";
  struct Case {
    Terminal terminal;
    const char* variable;
    std::string out;
  };
  // A Shift_JIS locale gets the Japanese text and the name's own bytes; any
  // other locale that is not UTF-8 gets ASCII, every other byte escaped.
  std::string inShiftJis = fixture::SystemShiftJis(japanese);
  const std::string shownInShiftJis = fixture::SystemShiftJis("ゲーム\\x01");
  const std::string nameInShiftJis = "\x83\x51\x81\x5b\x83\x80\\x01";
  ASSERT_NE(inShiftJis.find(shownInShiftJis), std::string::npos);
  inShiftJis.replace(inShiftJis.find(shownInShiftJis), shownInShiftJis.size(), nameInShiftJis);
  std::string ascii = english;
  ascii.replace(ascii.find("ゲーム"), std::strlen("ゲーム"), "\\x83\\x51\\x81\\x5b\\x83\\x80");
  const Case cases[] = {
      {Terminal::kStdout, "LANG=en_US.UTF-8", english},
      {Terminal::kStdout, "LANG=ja_JP.UTF-8", japanese},
      {Terminal::kStdout, "LANG=C", ascii},
      {Terminal::kStdout, "LANG=ja_JP.SJIS", inShiftJis},
      {Terminal::kNone, "LANG=ja_JP.UTF-8", japanese},
      {Terminal::kNone, "LANG=en_US.UTF-8", english},
      {Terminal::kNone, "LANG=C", ascii},
      {Terminal::kNone, "LANG=ja_JP.SJIS", inShiftJis},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.variable) +
                 (c.terminal == Terminal::kNone ? " through a pipe" : " on a terminal"));
    RunOptions options;
    options.terminal = c.terminal;
    options.unsetVariables = kLocaleVariables;
    options.environment = {c.variable};
    ToolRun run = List({"--list", "SET.D88"}, options);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(SameBytes(run.out, c.out));
    EXPECT_EQ(run.err, "");
  }
}

// bytes read in encoding by the system's converter, as UTF-8; nothing where
// they are not text of that encoding.
std::optional<std::string> Decoded(const std::string& bytes, const char* encoding) {
  iconv_t converter = iconv_open("UTF-8", encoding);
  // iconv_open's failure is (iconv_t)-1.
  if (converter == reinterpret_cast<iconv_t>(-1)) {  // NOLINT(performance-no-int-to-ptr)
    ADD_FAILURE() << "the system has no converter from " << encoding;
    return std::nullopt;
  }
  std::string in = bytes, out(bytes.size() * 4, '\0');
  char* inAt = in.data();
  char* outAt = out.data();
  size_t inLeft = in.size(), outLeft = out.size();
  const size_t done = iconv(converter, &inAt, &inLeft, &outAt, &outLeft);
  iconv_close(converter);
  if (done == static_cast<size_t>(-1)) return std::nullopt;
  out.resize(out.size() - outLeft);
  return out;
}

// The bytes in text that would move a terminal's cursor or change what it
// shows, as \xHH: control characters but the line ends, in UTF-8 the C1
// ones too.
std::string ControlsIn(const std::string& text) {
  std::string found;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const bool c1 = byte == 0xC2 && i + 1 < text.size() &&
                    static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                    static_cast<unsigned char>(text[i + 1]) <= 0x9F;
    if ((byte < 0x20 && byte != '\n') || byte == 0x7F || c1)
      found += "\\x" + Hex(text.substr(i, 1));
  }
  return found;
}

// The text form wherever it goes, through a pipe and into a file as on a
// terminal: in each locale the language of its user and the locale's
// encoding, the system's converter reading every byte of it as that
// encoding's text, with a disk name of control characters and a byte that
// is no character, and (on POSIX systems) paths of control characters,
// shown escaped, so that the file shown later with cat moves no cursor.
// Under Wine the locale gives Windows its language and the console its
// code page, and a pipe or a file gets that code page.
TEST_F(ListTest, TextThroughAPipeAndIntoAFileInEachLocale) {
  const bool windows = TargetIsWindows();
  // Windows takes no control character in a file name.
  const std::string set = windows ? "SET.D88" : "SET\x1b[2J\n.D88";
  const std::string shownSet = windows ? "SET.D88" : "SET\\x1b[2J\\x0a.D88";
  const std::string missing = windows ? "NO.D88" : "NO\x1b]0;x\x07\x7f.D88";
  const std::string shownMissing = windows ? "NO.D88" : "NO\\x1b]0;x\\x07\\x7f.D88";
  // ゲーム, then ESC [ 2 J, a newline, DEL and 0x80, which Shift_JIS lacks.
  DiskImage image = SparseSourceDisk(3, std::nullopt);
  image.name = "\x83\x51\x81\x5b\x83\x80\x1b[2J\n\x7f\x80";
  const Bytes file = fixture::BuildFile({image});
  Put(set, file);
  const std::string fileSize = std::to_string(file.size());
  const std::string imageSize = std::to_string(ImageSize());
  const std::string escapes = "\\x1b[2J\\x0a\\x7f\\x80";

  struct Case {
    const char* locale;
    // The encoding its user reads: the locale's; under Wine the code page
    // of the console that Windows has for the locale's language.
    const char* encoding;
    const char* windowsCodePage;
    bool japanese;
  };
  const Case cases[] = {
      {"C", "ASCII", "CP437", false},
      {"C.UTF-8", "UTF-8", "CP437", false},
      {"en_US.UTF-8", "UTF-8", "CP437", false},
      {"ja_JP.UTF-8", "UTF-8", "CP932", true},
      {"ja_JP.SJIS", "SHIFT_JIS", "CP932", true},
  };
  int fileNumber = 0;
  for (const Case& c : cases) {
    const char* encoding = windows ? c.windowsCodePage : c.encoding;
    // ASCII has no ゲーム: its Shift_JIS bytes are shown; a Windows code
    // page without it has '?' for each character.
    const std::string name = std::string(encoding) == "ASCII"   ? "\\x83\\x51\\x81\\x5b\\x83\\x80"
                             : std::string(encoding) == "CP437" ? "???"
                                                                : "ゲーム";
    std::string out =
        c.japanese ? shownSet + ": " + fileSize + " バイト、イメージ 1 枚\n  1: \"" + name +
                         escapes + "\" 2D、" + imageSize + " バイト、トラック 6 本、書き込み可\n"
                   : shownSet + ": " + fileSize + " bytes, images: 1\n  1: \"" + name + escapes +
                         "\" 2D, " + imageSize + " bytes, tracks: 6, not write-protected\n";
    std::string err = c.japanese
                          ? shownMissing + " を開けません: そのようなファイルはありません。\n"
                          : "cannot open " + shownMissing + ": no such file or directory\n";
    // The Shift_JIS of the locales reads 0x5C as a yen sign: an escape there
    // is shown as ¥x1b, as Japanese Windows shows a path's backslashes.
    if (std::string(encoding) == "SHIFT_JIS") {
      for (std::string* text : {&out, &err}) {
        for (size_t at; (at = text->find('\\')) != std::string::npos;) text->replace(at, 1, "¥");
      }
    }
    for (const bool intoAFile : {false, true}) {
      SCOPED_TRACE(std::string(intoAFile ? "into a file" : "through a pipe") + " in " + c.locale +
                   ", read as " + encoding);
      RunOptions options;
      options.unsetVariables = kLocaleVariables;
      options.locale = c.locale;
      if (intoAFile) options.stdoutFile = "list" + std::to_string(++fileNumber) + ".txt";
      const ToolRun run = Run({"--list", set, missing}, options);
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(ControlsIn(run.out), "");
      EXPECT_EQ(ControlsIn(run.err), "");
      const std::optional<std::string> outText = Decoded(run.out, encoding);
      const std::optional<std::string> errText = Decoded(run.err, encoding);
      ASSERT_TRUE(outText.has_value()) << "not " << encoding << ":\n" << Hex(run.out);
      ASSERT_TRUE(errText.has_value()) << "not " << encoding << ":\n" << Hex(run.err);
      EXPECT_TRUE(SameBytes(*outText, out));
      EXPECT_TRUE(SameBytes(*errText, err));
      if (windows) continue;  // a console is written in wide characters
      // A terminal of the locale is shown the same bytes, both streams in
      // their order.
      options.stdoutFile.reset();
      options.terminal = Terminal::kBoth;
      const ToolRun shown = Run({"--list", set, missing}, options);
      EXPECT_EQ(shown.status, 1);
      EXPECT_TRUE(SameBytes(run.out + run.err, shown.out));
    }
  }
}

// On Windows a pipe or a file gets the list in the console's code page (with
// no console, the OEM code page that a console of the system would have),
// not the ANSI one, and not 932 as the run's messages: under Wine a Russian
// locale's OEM code page 866 has Cyrillic where its ANSI 1251 has others.
TEST_F(ListTest, OnWindowsAPipeGetsTheConsolesCodePage) {
  if (!TargetIsWindows()) GTEST_SKIP() << "a code page of Windows";
  // Дом, from the Cyrillic of Shift_JIS.
  Put("SET.D88", Named("\x84\x44\x84\x80\x84\x7d"));
  const std::string imageSize = std::to_string(ImageSize());
  struct Case {
    const char* locale;
    const char* codePage;
    std::string out;
  };
  const std::string english = "\" 2D, " + imageSize + " bytes, tracks: 6, not write-protected\n";
  const Case cases[] = {
      {"ru_RU.UTF-8", "CP866", "  1: \"Дом" + english},
      // Code page 437 has no Cyrillic.
      {"C.UTF-8", "CP437", "  1: \"???" + english},
      {"ja_JP.UTF-8", "CP932",
       "  1: \"Дом\" 2D、" + imageSize + " バイト、トラック 6 本、書き込み可\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    RunOptions options;
    options.locale = c.locale;
    const ToolRun run = List({"--list", "SET.D88"}, options);
    EXPECT_EQ(run.status, 0);
    const std::optional<std::string> text = Decoded(run.out, c.codePage);
    ASSERT_TRUE(text.has_value()) << "not " << c.codePage << ":\n" << Hex(run.out);
    const size_t imageLine = text->find("\n  1: ");
    ASSERT_NE(imageLine, std::string::npos) << *text;
    EXPECT_TRUE(SameBytes(text->substr(imageLine + 1), c.out));
  }
}

// The image objects of a --list --json document of one file, as written,
// and the part of one that the image's header gives.
std::vector<std::string> ImageObjects(const std::string& json) {
  const std::string start = "{\"number\":";
  const size_t end = json.find("],\"problems\":");
  std::vector<std::string> objects;
  for (size_t at = json.find(start); at < end;) {
    const size_t next = json.find(start, at + 1);
    objects.push_back(json.substr(at, std::min(next, end) - at));
    at = next;
  }
  return objects;
}

std::string HeaderFacts(const std::string& image) {
  return image.substr(0, image.find(",\"diskB\":"));
}

// A read of the file that fails, from each read on (and that read alone):
// the list says so, with status 1, and what it lists stands as it is in the
// file, up to the image where the read failed. No image is made up of a
// header that could not be read, no problem of the file is made up of the
// failure, and none of the images after it is listed, as a run stops there.
TEST_F(ListTest, AReadThatFailsEndsTheListThere) {
  if (TargetIsWindows()) GTEST_SKIP() << "strace runs Linux processes only";
  if (access("/usr/bin/strace", X_OK) != 0) GTEST_SKIP() << "needs strace (Debian package strace)";
  std::vector<DiskImage> images = Images(3, 2);
  images[2].trackEntries[5] = 0x100000;
  Bytes file = fixture::BuildFile(images);
  file.insert(file.end(), 100, 0);
  Put("SET.D88", file);
  const ToolRun clean = List({"--list", "--json", "SET.D88"});
  ASSERT_EQ(clean.status, 0);
  const std::vector<std::string> cleanImages = ImageObjects(clean.out);
  ASSERT_EQ(cleanImages.size(), 3u) << clean.out;
  const std::string cleanProblems = Summary(clean.out)["problems"];
  ASSERT_EQ(cleanProblems, "problems=bytes-left-over bytes=100;tracks-outside image=3 tracks=1");

  int failed = 0;
  bool pastTheLastRead = false;
  for (int nth = 1; nth <= 40 && !pastTheLastRead; ++nth) {
    for (const char* from : {"+", ""}) {
      SCOPED_TRACE("read " + std::to_string(nth) + from + " of the set fails");
      std::vector<std::string> argv = {
          "strace",
          "-f",
          "-qq",
          "-o",
          "/dev/null",
          "-P",
          PathOf("SET.D88"),
          "-e",
          std::string("trace=") + kReadCalls,
          "-e",
          std::string("inject=") + kReadCalls + ":error=EIO:when=" + std::to_string(nth) + from};
      for (const char* arg : {"--list", "--json", "SET.D88"}) argv.push_back(arg);
      argv.insert(argv.begin() + 11, ToolPath());
      RunOptions options;
      options.environment = {"ASAN_OPTIONS=detect_leaks=0"};
      const ToolRun run = RunProgram("/usr/bin/strace", argv, work, options);
      ASSERT_TRUE(run.exited);
      std::map<std::string, std::string> summary = Summary(run.out);
      const std::string& problems = summary["problems"];
      if (problems.find("read-error") == std::string::npos) {
        // The read was made again and succeeded, or there was none left.
        pastTheLastRead = pastTheLastRead || *from == '+';
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, clean.out);
        continue;
      }
      ++failed;
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(summary["d88"].substr(0, std::strlen("d88=True read=False")),
                "d88=True read=False");
      const std::vector<std::string> listed = ImageObjects(run.out);
      ASSERT_LE(listed.size(), cleanImages.size()) << run.out;
      for (size_t i = 0; i < listed.size(); ++i) {
        if (i + 1 < listed.size()) {
          EXPECT_EQ(listed[i], cleanImages[i]);
        } else {
          EXPECT_EQ(HeaderFacts(listed[i]), HeaderFacts(cleanImages[i]));
        }
      }
      std::istringstream each(problems.substr(std::strlen("problems=")));
      for (std::string problem; std::getline(each, problem, ';');) {
        if (problem.rfind("read-error", 0) == 0) continue;
        EXPECT_NE(cleanProblems.find(problem), std::string::npos) << problem;
      }
    }
  }
  EXPECT_GT(failed, 5) << "too few reads of the set failed; the test shows little";
}

// A crafted file is listed in bounded time, as it is run: 64 images whose
// walks lead through one long chain of records.
TEST_F(ListTest, ACraftedChainIsListedQuickly) {
  Put("CHAIN.D88", fixture::SharedChainSet(fixture::SourceDisk(1, 1), 64, 100000));
  ToolRun run = List({"--list", "--json", "CHAIN.D88"});
  EXPECT_EQ(run.status, 0);
  std::map<std::string, std::string> summary = Summary(run.out);
  EXPECT_EQ(summary["d88"], "d88=True read=True images=64");
  EXPECT_EQ(summary["diskB"].substr(0, std::strlen("diskB=1:1111,2:1111")), "diskB=1:1111,2:1111");
}

}  // namespace
}  // namespace e2e
