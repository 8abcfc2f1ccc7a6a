// Sets named in any script, in directories named in any script: a name is
// bytes on POSIX systems and wide characters on Windows, whatever the code
// page. In messages a name reaches a pipe in Shift_JIS on Windows, with '?'
// for a character that Shift_JIS lacks, and as the bytes given elsewhere.
#include <filesystem>
#include <map>

#include "tool_test.h"

namespace e2e {
namespace {

const char* const kOutputs[] = {"GAME1", "GAME1.BIN", "GAME2", "GAME2.BIN", "QDF4GAME.D88"};

class FileNamesTest : public ToolTest {
 protected:
  // The files that the Linux build writes from the same set, as a reference.
  std::map<std::string, Bytes> LinuxBuildOutputs(const Bytes& set) {
    fixture::TempDir dir;
    std::map<std::string, Bytes> files;
    if (!fixture::WriteFile(dir / "SET.D88", set)) return files;
    fixture::WriteFile(dir / "IPL.BIN", fixture::Pattern(501, 0, 0, 256));
    fixture::WriteFile(dir / "IPL2.BIN", fixture::Pattern(502, 0, 0, 512));
    ToolRun run = RunProgram(QDF4GAME_EXE_DEFAULT, {"qdf4game", "SET.D88"}, dir.Path());
    EXPECT_EQ(run.status, 0) << run.err;
    for (const char* name : kOutputs) files[name] = fixture::ReadFile(dir / name).value_or(Bytes{});
    return files;
  }
};

TEST_F(FileNamesTest, SetsAndDirectoriesNamedInAnyScript) {
  struct Case {
    const char* directory;  // under the work directory, "" for itself
    const char* setName;
  };
  const Case cases[] = {
      {"", "ゲーム集.d88"},
      {"", "Ελληνικά.d88"},
      {"", "한국어.d88"},  // no Shift_JIS form
      {"ゲームの部屋", "ゲーム集.d88"},
  };
  Bytes set = fixture::BuildFile({fixture::SourceDisk(1, 0), fixture::SourceDisk(2, 1)});
  std::map<std::string, Bytes> expected = LinuxBuildOutputs(set);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.directory) + "/" + c.setName);
    std::string dir = *c.directory ? PathOf(c.directory) : work;
    std::filesystem::create_directories(dir);
    for (const char* name : kOutputs) std::filesystem::remove(dir + "/" + name);
    ASSERT_TRUE(fixture::WriteFile(dir + "/IPL.BIN", fixture::Pattern(501, 0, 0, 256)));
    ASSERT_TRUE(fixture::WriteFile(dir + "/IPL2.BIN", fixture::Pattern(502, 0, 0, 512)));
    ASSERT_TRUE(fixture::WriteFile(dir + "/" + c.setName, set));
    ToolRun run = RunTool(dir, {c.setName});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(SameBytes(run.out, DiskBLines(2) + kImageWritten));
    for (const char* name : kOutputs) {
      EXPECT_TRUE(SameBytes(fixture::ReadFile(dir + "/" + name).value_or(Bytes{}), expected[name]))
          << name;
    }
    EXPECT_TRUE(SameBytes(fixture::ReadFile(dir + "/" + c.setName).value_or(Bytes{}), set));
  }
}

TEST_F(FileNamesTest, NamesInMessages) {
  struct Case {
    const char* setName;
    std::string shownOnWindows;  // in Shift_JIS
  };
  const Case cases[] = {
      {"ゲーム集.d88", "\x83\x51\x81\x5b\x83\x80\x8f\x57.d88"},
      // Shift_JIS has the Greek letters, but not the accented one.
      {"Ελληνικά.d88", "\x83\xa3\x83\xc9\x83\xc9\x83\xc5\x83\xcb\x83\xc7\x83\xc8?.d88"},
      {"한국어.d88", "???.d88"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setName);
    for (const std::string& name : Listing()) std::filesystem::remove(PathOf(name));
    Put(c.setName, fixture::BuildFile({fixture::SourceDisk(1, 1)}));
    std::filesystem::create_hard_link(PathOf(c.setName), PathOf("GAME1"));
    ToolRun run = Run({c.setName});
    EXPECT_EQ(run.status, 1);
    std::string shown = TargetIsWindows() ? c.shownOnWindows : std::string(c.setName);
    EXPECT_TRUE(SameBytes(run.err, SameFile(shown, "GAME1")));
  }
}

// Where the file system ignores letter case, as Windows does, another
// spelling of the new disk's name is the new disk.
TEST_F(FileNamesTest, AnotherLetterCaseOfAnOutput) {
  PutBootLoader();
  Bytes set = fixture::BuildFile({fixture::SourceDisk(1, 1)});
  Put("QDF4GAME.D88", set);
  ToolRun run = Run({"qdf4game.d88"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  // Here a name is its bytes: qdf4game.d88 is another file, and absent.
  EXPECT_TRUE(SameBytes(
      run.err, TargetIsWindows() ? SameFile("qdf4game.d88", "QDF4GAME.D88") : kCannotOpen));
  EXPECT_TRUE(SameBytes(Get("QDF4GAME.D88").value_or(Bytes{}), set));
}

}  // namespace
}  // namespace e2e
