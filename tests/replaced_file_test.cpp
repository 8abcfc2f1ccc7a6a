// The replacing of a file whole, called as the tool calls it: what a
// finished, a dropped, a failed and an interrupted output leave beside the
// earlier file of its name, in a fresh directory.
#include "host_replaced_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>

#include "temp_dir.h"

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void WriteAll(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Every name in the directory, links and hidden files included.
std::set<std::string> Names(const fixture::TempDir& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

bool IsTemporaryName(const std::string& name) {
  return name.rfind(".GAME1.qdf4tmp.", 0) == 0 && name.size() == sizeof ".GAME1.qdf4tmp.XXXXXX" - 1;
}

// Runs body in a child process and returns how it ended (waitpid's status).
int InChild(const std::function<int()>& body) {
  pid_t child = fork();
  if (child == 0) _exit(body());
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

const std::string kNew = "the new program's bytes";

TEST(ReplacedFileTest, PlaceFileReplacesTheEarlierFileWholeAndKeepsItsMode) {
  fixture::TempDir dir;
  const std::string game1 = dir / "GAME1";
  WriteAll(game1, "old");
  ASSERT_EQ(chmod(game1.c_str(), 0640), 0);
  struct stat before;
  ASSERT_EQ(stat(game1.c_str(), &before), 0);

  ReplaceOutcome outcome = PlaceFile(game1.c_str(), kNew.data(), kNew.size());

  EXPECT_EQ(outcome.replaced, Replaced::kPlaced);
  EXPECT_EQ(outcome.reason, 0);
  EXPECT_FALSE(outcome.inPlace);
  EXPECT_EQ(ReadAll(game1), kNew);
  struct stat after;
  ASSERT_EQ(stat(game1.c_str(), &after), 0);
  EXPECT_EQ(after.st_mode & 07777, 0640u);
  // A new file took the name; the earlier one was not written over.
  EXPECT_NE(after.st_ino, before.st_ino);
  EXPECT_EQ(Names(dir), std::set<std::string>{"GAME1"});
}

TEST(ReplacedFileTest, CanReplaceFileMakesNothingAndRefusesWhatIsNoFileOfItsOwn) {
  const struct {
    const char* what;
    std::function<void(const fixture::TempDir&)> setUp;
    bool replaceable;
  } kCases[] = {
      {"nothing", [](const fixture::TempDir&) {}, true},
      {"a file", [](const fixture::TempDir& dir) { WriteAll(dir / "GAME1", "old"); }, true},
      {"a link to a file",
       [](const fixture::TempDir& dir) {
         WriteAll(dir / "target", "old");
         symlink("target", (dir / "GAME1").c_str());
       },
       false},
      {"a dangling link",
       [](const fixture::TempDir& dir) { symlink("nowhere", (dir / "GAME1").c_str()); }, false},
      {"a directory", [](const fixture::TempDir& dir) { mkdir((dir / "GAME1").c_str(), 0755); },
       false},
      {"a FIFO", [](const fixture::TempDir& dir) { mkfifo((dir / "GAME1").c_str(), 0644); }, false},
      {"a file with another hard link",
       [](const fixture::TempDir& dir) {
         WriteAll(dir / "target", "old");
         link((dir / "target").c_str(), (dir / "GAME1").c_str());
       },
       false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    fixture::TempDir dir;
    c.setUp(dir);
    const std::set<std::string> before = Names(dir);
    int reason = 0;
    EXPECT_EQ(CanReplaceFile((dir / "GAME1").c_str(), reason), c.replaceable);
    if (!c.replaceable) {
      EXPECT_NE(reason, 0);
    }
    EXPECT_EQ(Names(dir), before);
    const bool linked = before.count("target") != 0;
    if (linked) {
      EXPECT_EQ(ReadAll(dir / "target"), "old");
    }
    // What Write does agrees with the answer, and a refused name stays as it was.
    ReplaceOutcome outcome = PlaceFile((dir / "GAME1").c_str(), kNew.data(), kNew.size());
    EXPECT_EQ(outcome.replaced, c.replaceable ? Replaced::kPlaced : Replaced::kKeptEarlier);
    if (!c.replaceable) {
      EXPECT_EQ(Names(dir), before);
      if (linked) {
        EXPECT_EQ(ReadAll(dir / "target"), "old");
      }
    }
  }
}

TEST(ReplacedFileTest, AWrittenFileTakesTheNameOnlyWhenPlaced) {
  fixture::TempDir dir;
  const std::string game1 = dir / "GAME1";
  WriteAll(game1, "old");
  {
    ReplacedFile output;
    EXPECT_EQ(output.Write(game1.c_str(), kNew.data(), kNew.size()).replaced, Replaced::kWritten);
    EXPECT_EQ(ReadAll(game1), "old");
    std::set<std::string> names = Names(dir);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_TRUE(IsTemporaryName(*names.begin())) << *names.begin();
    EXPECT_EQ(ReadAll(dir / *names.begin()), kNew);
  }
  // Dropped unplaced, as at the end of its scope: the earlier file stays.
  EXPECT_EQ(ReadAll(game1), "old");
  EXPECT_EQ(Names(dir), std::set<std::string>{"GAME1"});

  ReplacedFile output;
  ASSERT_EQ(output.Write(game1.c_str(), kNew.data(), kNew.size()).replaced, Replaced::kWritten);
  EXPECT_EQ(output.Place().replaced, Replaced::kPlaced);
  EXPECT_EQ(ReadAll(game1), kNew);
  EXPECT_EQ(Names(dir), std::set<std::string>{"GAME1"});
}

TEST(ReplacedFileTest, AWriteThatFailsLeavesTheEarlierFileWhole) {
  fixture::TempDir dir;
  const std::string game1 = dir / "GAME1";
  WriteAll(game1, "old");
  // A file-size limit below the bytes, as a full disk would fail the write.
  int status = InChild([&game1] {
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = {4, 4};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
    ReplaceOutcome outcome = PlaceFile(game1.c_str(), kNew.data(), kNew.size());
    return outcome.replaced == Replaced::kFailed && outcome.reason == EFBIG ? 0 : 1;
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "not kFailed with EFBIG";
  EXPECT_EQ(ReadAll(game1), "old");
  EXPECT_EQ(Names(dir), std::set<std::string>{"GAME1"});
}

// A directory that refuses new files, holding an earlier file that the user
// may write: the output can only be written in place, and a write that
// fails leaves it empty, never a part. Tried as an unprivileged user, for
// whom the directory's mode counts.
TEST(ReplacedFileTest, WhereOnlyTheEarlierFileMayBeWrittenItIsWrittenInPlace) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to become another user";
  constexpr uid_t kNobody = 65534;
  for (const bool failing : {false, true}) {
    SCOPED_TRACE(failing ? "the write fails" : "the write succeeds");
    fixture::TempDir dir;
    const std::string game1 = dir / "GAME1";
    WriteAll(game1, "old");
    ASSERT_EQ(chmod(game1.c_str(), 0666), 0);
    ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
    struct stat before;
    ASSERT_EQ(stat(game1.c_str(), &before), 0);
    int status = InChild([&game1, failing] {
      if (setgid(kNobody) != 0 || setuid(kNobody) != 0) return 2;
      signal(SIGXFSZ, SIG_IGN);
      struct rlimit limit = {4, 4};
      if (failing && setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
      ReplaceOutcome outcome = PlaceFile(game1.c_str(), kNew.data(), kNew.size());
      const Replaced wanted = failing ? Replaced::kFailed : Replaced::kPlaced;
      return outcome.replaced == wanted && outcome.inPlace ? 0 : 1;
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "not written in place as wanted";
    EXPECT_EQ(ReadAll(game1), failing ? "" : kNew);
    struct stat after;
    ASSERT_EQ(stat(game1.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(Names(dir), std::set<std::string>{"GAME1"});
  }
}

TEST(ReplacedFileTest, AnInterruptRemovesTheTemporaryFileAndEndsTheRun) {
  fixture::TempDir dir;
  const std::string game1 = dir / "GAME1";
  WriteAll(game1, "old");
  int status = InChild([&game1] {
    RemoveTemporaryFilesOnInterrupt();
    ReplacedFile output;
    if (output.Write(game1.c_str(), kNew.data(), kNew.size()).replaced != Replaced::kWritten) {
      return 1;
    }
    raise(SIGTERM);
    return 0;
  });
  ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended with " << status;
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  EXPECT_EQ(ReadAll(game1), "old");
  EXPECT_EQ(Names(dir), std::set<std::string>{"GAME1"});
}

TEST(ReplacedFileTest, FilesPlacedTogetherAreAllNewWhenAnInterruptCameMeanwhile) {
  fixture::TempDir dir;
  const std::string game1 = dir / "GAME1";
  const std::string game2 = dir / "GAME2";
  WriteAll(game1, "old");
  WriteAll(game2, "old");
  int status = InChild([&game1, &game2] {
    RemoveTemporaryFilesOnInterrupt();
    PlacedTogether together;
    raise(SIGTERM);
    bool placed =
        PlaceFile(game1.c_str(), kNew.data(), kNew.size()).replaced == Replaced::kPlaced &&
        PlaceFile(game2.c_str(), kNew.data(), kNew.size()).replaced == Replaced::kPlaced;
    together.End();
    // Not reached: the interrupt ends the run at the end of the group.
    return placed ? 0 : 1;
  });
  ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended with " << status;
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  EXPECT_EQ(ReadAll(game1), kNew);
  EXPECT_EQ(ReadAll(game2), kNew);
  EXPECT_EQ(Names(dir), (std::set<std::string>{"GAME1", "GAME2"}));
}

}  // namespace
