// Whose symbolic links a run follows to an input, and what a run as root
// reads for others. A link is followed when it is the running user's,
// root's, or the owner's of the directory that holds it, at the name, deeper
// in a chain and inside the path, for every user; and a run as root reads
// through a link, or a second hard link, only a file that the owner of the
// current directory and the owner of each link followed could open
// themselves. Each case is built from scratch in a directory of its own by
// root, with the owners and modes it names, and run on a pipe and on a
// terminal.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "tool_test.h"

namespace e2e {
namespace {

using fixture::SourceDisk;

constexpr unsigned kRoot = 0;
constexpr unsigned kDaemon = 1;

// One thing a case makes under its directory, in order. "@" in a path
// stands for the name of the input under test (IPL.BIN, IPL2.BIN or
// SET.D88); a link's text that begins with "/" is taken from the case's
// directory. Every file made holds the input's bytes.
struct Entry {
  enum Kind { kDirectory, kFile, kLink, kHardLink } kind;
  std::string path;
  unsigned owner;
  unsigned mode;       // directories and files
  std::string target;  // links: the link's text; hard links: the file linked to
};

Entry Dir(const std::string& path, unsigned owner, unsigned mode) {
  return {Entry::kDirectory, path, owner, mode, ""};
}
Entry File(const std::string& path, unsigned owner, unsigned mode) {
  return {Entry::kFile, path, owner, mode, ""};
}
Entry Link(const std::string& path, unsigned owner, const std::string& target) {
  return {Entry::kLink, path, owner, 0, target};
}
Entry HardLink(const std::string& path, const std::string& target) {
  return {Entry::kHardLink, path, kRoot, 0, target};
}

enum class Outcome { kRead, kLinkRefused, kNotTheirs };

struct Case {
  const char* what;
  std::vector<Entry> entries;  // work/ itself among them, with its owner and mode
  bool asRoot;                 // else as nobody
  Outcome outcome;
};

// The inputs that a run reads through links.
struct Input {
  const char* name;
  bool isSet;
};
constexpr Input kInputs[] = {{"IPL.BIN", false}, {"IPL2.BIN", false}, {"SET.D88", true}};

class TrustedLinksTest : public ToolTest {
 protected:
  TrustedLinksTest() { OpenWorkDirTo(false); }

  // Makes a case's entries under a fresh directory; the directory.
  std::string Build(const Case& c, const Input& input, const Bytes& bytes, int number) {
    std::string top = base / ("case-" + std::to_string(number));
    std::filesystem::create_directory(top);
    chmod(top.c_str(), 0755);
    std::vector<const Entry*> directories;
    for (const Entry& entry : c.entries) {
      std::string path = top + "/" + Named(entry.path, input);
      switch (entry.kind) {
        case Entry::kDirectory:
          std::filesystem::create_directories(path);
          directories.push_back(&entry);
          break;
        case Entry::kFile:
          EXPECT_TRUE(fixture::WriteFile(path, bytes));
          EXPECT_EQ(chown(path.c_str(), entry.owner, entry.owner), 0);
          EXPECT_EQ(chmod(path.c_str(), entry.mode), 0);
          break;
        case Entry::kLink: {
          std::string text = Named(entry.target, input);
          if (!text.empty() && text[0] == '/') text = top + text;
          std::filesystem::create_symlink(text, path);
          EXPECT_EQ(lchown(path.c_str(), entry.owner, entry.owner), 0);
          break;
        }
        case Entry::kHardLink:
          std::filesystem::create_hard_link(top + "/" + Named(entry.target, input), path);
          break;
      }
    }
    // Modes last, so that root's making of what is inside comes first.
    for (const Entry* entry : directories) {
      std::string path = top + "/" + Named(entry->path, input);
      EXPECT_EQ(chown(path.c_str(), entry->owner, entry->owner), 0);
      EXPECT_EQ(chmod(path.c_str(), entry->mode), 0);
    }
    return top;
  }

  static std::string Named(std::string path, const Input& input) {
    for (size_t at; (at = path.find('@')) != std::string::npos;) path.replace(at, 1, input.name);
    return path;
  }

  // The other inputs, as the runner's own plain files in work/.
  static void PutTheRest(const std::string& work, const Input& input, unsigned runner) {
    const Bytes loaders[] = {fixture::Pattern(601, 0, 1, 256), fixture::Pattern(602, 0, 2, 512)};
    const char* names[] = {"IPL.BIN", "IPL2.BIN"};
    for (int i = 0; i < 2; ++i) {
      if (std::string(names[i]) == input.name) continue;
      std::string path = work + "/" + names[i];
      if (std::filesystem::exists(std::filesystem::symlink_status(path))) continue;
      EXPECT_TRUE(fixture::WriteFile(path, loaders[i]));
      EXPECT_EQ(chown(path.c_str(), runner, runner), 0);
    }
  }
};

bool Holds(const Bytes& haystack, const Bytes& needle) {
  return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) !=
         haystack.end();
}

const Case kCases[] = {
    // Another user's run in a directory anyone may write, as /tmp.
    {"another user's link at the name, in a sticky directory",
     {Dir("work", kRoot, 01777), Dir("own", kNobody, 0700), File("own/@", kNobody, 0600),
      Link("work/@", kDaemon, "/own/@")},
     false,
     Outcome::kLinkRefused},
    {"the user's own link at the name, in a sticky directory",
     {Dir("work", kRoot, 01777), Dir("own", kNobody, 0700), File("own/@", kNobody, 0600),
      Link("work/@", kNobody, "/own/@")},
     false,
     Outcome::kRead},
    {"root's link at the name, in a sticky directory",
     {Dir("work", kRoot, 01777), Dir("shared", kRoot, 0755), File("shared/@", kRoot, 0644),
      Link("work/@", kRoot, "/shared/@")},
     false,
     Outcome::kRead},
    {"the user's link to another user's link in a sticky directory",
     {Dir("work", kRoot, 01777), Dir("own", kNobody, 0700), File("own/@", kNobody, 0600),
      Dir("drop", kRoot, 01777), Link("drop/hop", kDaemon, "/own/@"),
      Link("work/@", kNobody, "/drop/hop")},
     false,
     Outcome::kLinkRefused},
    {"the user's link through another user's link to a directory",
     {Dir("work", kRoot, 01777), Dir("own", kNobody, 0700), File("own/@", kNobody, 0600),
      Link("work/sub", kDaemon, "/own"), Link("work/@", kNobody, "sub/@")},
     false,
     Outcome::kLinkRefused},
    {"the user's link to another user's link in that user's own directory",
     {Dir("work", kRoot, 01777), Dir("theirs", kDaemon, 0755), Dir("shared", kRoot, 0755),
      File("shared/@", kRoot, 0644), Link("theirs/hop", kDaemon, "/shared/@"),
      Link("work/@", kNobody, "/theirs/hop")},
     false,
     Outcome::kRead},
    {"root's link in a directory of the user's",
     {Dir("work", kNobody, 0755), Dir("shared", kRoot, 0755), File("shared/@", kRoot, 0644),
      Link("work/@", kRoot, "/shared/@")},
     false,
     Outcome::kRead},

    // Root's run: links.
    {"root's own link",
     {Dir("work", kRoot, 0755), Dir("shared", kRoot, 0755), File("shared/@", kRoot, 0644),
      Link("work/@", kRoot, "/shared/@")},
     true,
     Outcome::kRead},
    {"another user's link in root's directory",
     {Dir("work", kRoot, 0755), Dir("shared", kRoot, 0755), File("shared/@", kRoot, 0644),
      Link("work/@", kNobody, "/shared/@")},
     true,
     Outcome::kLinkRefused},
    {"the directory owner's link to a file they may read",
     {Dir("work", kNobody, 0755), Dir("shared", kRoot, 0755), File("shared/@", kRoot, 0644),
      Link("work/@", kNobody, "/shared/@")},
     true,
     Outcome::kRead},
    {"root's link to another user's link in root's directory",
     {Dir("work", kRoot, 0755), Dir("shared", kRoot, 0755), File("shared/@", kRoot, 0644),
      Link("shared/hop", kNobody, "/shared/@"), Link("work/@", kRoot, "/shared/hop")},
     true,
     Outcome::kLinkRefused},
    {"root's link to a link of the current directory's owner in root's directory",
     {Dir("work", kNobody, 0755), Dir("shared", kRoot, 0755), File("shared/@", kRoot, 0644),
      Link("shared/hop", kNobody, "/shared/@"), Link("work/@", kRoot, "/shared/hop")},
     true,
     Outcome::kLinkRefused},
    {"root's link to another user's link in that user's directory, to a file they may read",
     {Dir("work", kRoot, 0755), Dir("theirs", kNobody, 0755), Dir("shared", kRoot, 0755),
      File("shared/@", kRoot, 0644), Link("theirs/hop", kNobody, "/shared/@"),
      Link("work/@", kRoot, "/theirs/hop")},
     true,
     Outcome::kRead},
    {"root's link through another user's link to a directory",
     {Dir("work", kRoot, 0755), Dir("shared", kRoot, 0755), File("shared/@", kRoot, 0644),
      Link("work/sub", kNobody, "/shared"), Link("work/@", kRoot, "sub/@")},
     true,
     Outcome::kLinkRefused},
    {"root's relative link through root's link to a directory",
     {Dir("work", kRoot, 0755), Dir("shared", kRoot, 0755), File("shared/@", kRoot, 0644),
      Link("work/sub", kRoot, "/shared"), Link("work/@", kRoot, "sub/../shared/@")},
     true,
     Outcome::kRead},

    // Root's run: nothing that only root may read goes where another user
    // can read it.
    {"the directory owner's link to a file only root may read",
     {Dir("work", kNobody, 0755), Dir("private", kRoot, 0700), File("private/@", kRoot, 0600),
      Link("work/@", kNobody, "/private/@")},
     true,
     Outcome::kNotTheirs},
    {"the directory owner's link to a root-only file in a readable directory",
     {Dir("work", kNobody, 0755), File("secret", kRoot, 0600), Link("work/@", kNobody, "/secret")},
     true,
     Outcome::kNotTheirs},
    {"root's own link, in another user's directory, to a file only root may read",
     {Dir("work", kNobody, 0755), Dir("private", kRoot, 0700), File("private/@", kRoot, 0600),
      Link("work/@", kRoot, "/private/@")},
     true,
     Outcome::kNotTheirs},
    {"a hard link to a root-only file in another user's directory",
     {Dir("work", kNobody, 0755), File("secret", kRoot, 0600), HardLink("work/@", "secret")},
     true,
     Outcome::kNotTheirs},
    {"a hard link in a directory that anyone may write",
     {Dir("work", kRoot, 01777), File("shared", kRoot, 0644), HardLink("work/@", "shared")},
     true,
     Outcome::kNotTheirs},
    {"a hard link to a file that the directory's owner may read",
     {Dir("work", kNobody, 0755), File("shared", kRoot, 0644), HardLink("work/@", "shared")},
     true,
     Outcome::kRead},
    {"root's link to a link whose owner may not read what it leads to",
     {Dir("work", kRoot, 0755), Dir("theirs", kNobody, 0755), Dir("private", kRoot, 0700),
      File("private/@", kRoot, 0600), Link("theirs/hop", kNobody, "/private/@"),
      Link("work/@", kRoot, "/theirs/hop")},
     true,
     Outcome::kNotTheirs},
    {"a plain root-only file that root put in another user's directory",
     {Dir("work", kNobody, 0755), File("work/@", kRoot, 0600)},
     true,
     Outcome::kRead},
    {"root's link to a root-only file in root's own directory",
     {Dir("work", kRoot, 0755), Dir("private", kRoot, 0700), File("private/@", kRoot, 0600),
      Link("work/@", kRoot, "/private/@")},
     true,
     Outcome::kRead},
};

TEST_F(TrustedLinksTest, LinksAreFollowedOnlyWhereTheirOwnerMayLeadTheRun) {
  if (TargetIsWindows()) GTEST_SKIP() << "Windows has no owners of links in this sense";
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give files and links to other users";
  const fixture::DiskImage diskB = SourceDisk(31, 1);
  const Bytes set = fixture::BuildFile({diskB});
  const Bytes game1 = ExpectedCuts(diskB).game1;
  int number = 0;
  for (const Case& c : kCases) {
    for (const Input& input : kInputs) {
      // Each with and without an earlier disk of the directory owner's, which
      // a run as root gives the new disk to.
      for (bool earlierDisk : {false, true}) {
        if (earlierDisk && !c.asRoot) continue;
        SCOPED_TRACE(std::string(c.what) + ", " + input.name +
                     (earlierDisk ? ", with an earlier disk" : ""));
        const Bytes bytes = input.isSet ? set
                            : std::string(input.name) == "IPL.BIN"
                                ? fixture::Pattern(71, 0, 1, 256)
                                : fixture::Pattern(72, 0, 2, 512);
        // A sector's data stands whole in the disk file; the next sector's
        // header follows it.
        const Bytes firstSector(bytes.begin(), bytes.begin() + 256);
        const std::string top = Build(c, input, bytes, ++number);
        const std::string work = top + "/work";
        struct stat workStatus {};
        ASSERT_EQ(stat(work.c_str(), &workStatus), 0);
        const unsigned runner = c.asRoot ? kRoot : kNobody;
        PutTheRest(work, input, runner);
        if (!input.isSet) {
          ASSERT_TRUE(fixture::WriteFile(work + "/SET.D88", set));
          ASSERT_EQ(chown((work + "/SET.D88").c_str(), runner, runner), 0);
        }
        if (earlierDisk) {
          ASSERT_TRUE(fixture::WriteFile(work + "/QDF4GAME.D88", {}));
          ASSERT_EQ(chown((work + "/QDF4GAME.D88").c_str(), workStatus.st_uid, workStatus.st_uid),
                    0);
        }
        RunOptions options;
        options.unprivileged = !c.asRoot;
        ToolRun run = RunTool(work, {"SET.D88"}, options);
        const std::optional<Bytes> disk = fixture::ReadFile(work + "/QDF4GAME.D88");
        if (c.outcome == Outcome::kRead) {
          EXPECT_EQ(run.status, 0) << run.err;
          EXPECT_EQ(run.err, "");
          if (input.isSet) {
            EXPECT_TRUE(SameBytes(fixture::ReadFile(work + "/GAME1").value_or(Bytes{}), game1));
          } else {
            EXPECT_TRUE(Holds(disk.value_or(Bytes{}), firstSector));
          }
          continue;
        }
        // Refused as a missing file, or an unopened set; nothing of it anywhere.
        EXPECT_EQ(run.status, input.isSet ? 1 : 3);
        EXPECT_TRUE(SameBytes(run.err, input.isSet ? kCannotOpen : FileNotFound(input.name)));
        if (input.isSet) {
          EXPECT_FALSE(std::filesystem::exists(work + "/GAME1"));
          EXPECT_EQ(disk, earlierDisk ? std::optional<Bytes>(Bytes{}) : std::nullopt);
          // The list says what a run finds.
          ToolRun listed = RunTool(work, {"--list", "--json", "SET.D88"}, options);
          EXPECT_EQ(listed.status, 1);
          const std::string word =
              c.outcome == Outcome::kLinkRefused ? "link-not-followed" : "not-theirs-to-read";
          EXPECT_NE(listed.out.find("\"error\":\"" + word + "\""), std::string::npos) << listed.out;
        } else {
          EXPECT_FALSE(Holds(disk.value_or(Bytes{}), firstSector));
        }
        // On a terminal: why, and what to do instead.
        options.terminal = RunOptions::Terminal::kStderr;
        options.locale = "C.UTF-8";
        ToolRun told = RunTool(work, {"SET.D88"}, options);
        const std::string name = input.name;
        std::vector<std::string> lines;
        if (c.outcome == Outcome::kLinkRefused) {
          lines = {input.isSet ? "cannot open " + name +
                                     ": it leads through another user's symbolic link, which the "
                                     "tool does not follow\n"
                               : name +
                                     ": leads through another user's symbolic link, which the "
                                     "tool does not follow\n",
                   "hint: copy the file here, or make the link yourself, and run again\n"};
        } else {
          const std::string why =
              ": a link, or a file with another hard link, to a file that another user who can "
              "read the run's outputs may not read; run as root, the tool reads no such file\n";
          lines = {input.isSet ? "cannot open " + name + why : name + why,
                   "hint: copy the file here as that user, or run the tool as that user\n"};
        }
        for (const std::string& line : lines) {
          EXPECT_NE(told.err.find(line), std::string::npos) << told.err;
        }
        EXPECT_EQ(told.err.find("missing"), std::string::npos) << told.err;
      }
    }
  }
}

// GAME1 and GAME2 of an earlier run are never read through a link; a second
// hard link to a file that the directory's owner may not read is refused in
// a run as root as the loaders are.
TEST_F(TrustedLinksTest, ARunAsRootReadsNoSecondHardLinkAtAProgramsName) {
  if (TargetIsWindows()) GTEST_SKIP() << "Windows files have no POSIX owners";
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give files to other users";
  struct ProgramCase {
    const char* what;
    unsigned secretMode;
    bool read;
  };
  const ProgramCase cases[] = {
      {"a root-only file", 0600, false},
      {"a file anyone may read", 0644, true},
  };
  int number = 0;
  for (const ProgramCase& c : cases) {
    for (const char* program : {"GAME1", "GAME2"}) {
      SCOPED_TRACE(std::string(c.what) + " at " + program);
      const std::string top = base / ("program-" + std::to_string(++number));
      const std::string work = top + "/work";
      std::filesystem::create_directories(work);
      ASSERT_EQ(chmod(top.c_str(), 0755), 0);
      const Bytes secret = Text(std::string("root's own bytes at ") + program);
      ASSERT_TRUE(fixture::WriteFile(top + "/secret", secret));
      ASSERT_EQ(chmod((top + "/secret").c_str(), c.secretMode), 0);
      std::filesystem::create_hard_link(top + "/secret", work + "/" + program);
      for (const char* other : {"GAME1", "GAME2"}) {
        if (std::string(other) != program) {
          ASSERT_TRUE(fixture::WriteFile(work + "/" + other, Text("the user's own program")));
        }
      }
      ASSERT_TRUE(fixture::WriteFile(work + "/IPL.BIN", fixture::Pattern(81, 0, 1, 256)));
      ASSERT_TRUE(fixture::WriteFile(work + "/IPL2.BIN", fixture::Pattern(82, 0, 2, 512)));
      ASSERT_TRUE(fixture::WriteFile(work + "/NOSET.D88", fixture::BuildFile({SourceDisk(32, 0)})));
      ASSERT_EQ(chown(work.c_str(), kNobody, kNobody), 0);
      ToolRun run = RunTool(work, {"NOSET.D88"});
      const Bytes disk = fixture::ReadFile(work + "/QDF4GAME.D88").value_or(Bytes{});
      EXPECT_EQ(run.status, c.read ? 0 : 3);
      EXPECT_TRUE(SameBytes(run.err, c.read ? "" : FileNotFound(program)));
      EXPECT_EQ(Holds(disk, secret), c.read);
    }
  }
}

// A set named through /proc (as /dev/stdin and /dev/fd/N are) is the file
// open there, as the kernel reads it: also one in a directory the user
// cannot reach, and one removed since it was opened.
TEST_F(TrustedLinksTest, AnOpenFileNamedThroughProcIsTheFileItStandsFor) {
  if (TargetIsWindows()) GTEST_SKIP() << "a POSIX shell's descriptors";
  if (geteuid() != 0) GTEST_SKIP() << "needs root to hand a descriptor to another user";
  const fixture::DiskImage diskB = SourceDisk(33, 1);
  const std::string hidden = base / "hidden";
  std::filesystem::create_directory(hidden);
  ASSERT_EQ(chmod(hidden.c_str(), 0700), 0);
  const std::string set = hidden + "/SET.D88";
  ASSERT_TRUE(fixture::WriteFile(set, fixture::BuildFile({diskB})));
  ASSERT_EQ(chmod(set.c_str(), 0644), 0);
  const std::string work = base / "reader";
  std::filesystem::create_directory(work);
  for (const char* name : {"IPL.BIN", "IPL2.BIN"}) {
    ASSERT_TRUE(fixture::WriteFile(work + "/" + name, fixture::Pattern(91, 0, 1, 256)));
  }
  const std::string asNobody = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
  struct ProcCase {
    const char* what;
    std::string script;
    unsigned workOwner;
  };
  // (Root's run in its own directory: in another user's, a file that user
  // cannot open by a name is not read for them.)
  const ProcCase cases[] = {
      {"standard input, from a directory the user cannot reach",
       "exec " + asNobody + "\"$0\" /dev/stdin < " + set, kNobody},
      {"a descriptor of a file removed since",
       "cp " + set + " gone.d88 && exec 3< gone.d88 && rm gone.d88 && exec \"$0\" /dev/fd/3",
       kRoot},
  };
  for (const ProcCase& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(chown(work.c_str(), c.workOwner, c.workOwner), 0);
    for (const char* name : kOutputNames) std::filesystem::remove(work + "/" + name);
    ToolRun run = RunProgram("/bin/sh", {"sh", "-c", c.script, ToolPath()}, work);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(
        SameBytes(fixture::ReadFile(work + "/GAME1").value_or(Bytes{}), ExpectedCuts(diskB).game1));
  }
}

// The directory's owner points IPL.BIN at /proc/self/fd/N: in a run as root
// that is a file root holds open, here the root-only set. The child that asks
// whether the owner could open it holds none of the run's descriptors, so the
// same name cannot lead it to the same file.
TEST_F(TrustedLinksTest, NoDescriptorOfTheRunPassesForTheOwnersOwnFile) {
  if (TargetIsWindows()) GTEST_SKIP() << "a POSIX system's /proc";
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give links to other users";
  if (!std::filesystem::exists("/proc/self/fd")) GTEST_SKIP() << "no /proc here";
  const std::string hidden = base / "hidden";
  std::filesystem::create_directory(hidden);
  ASSERT_EQ(chmod(hidden.c_str(), 0700), 0);
  const Bytes set = fixture::BuildFile({SourceDisk(34, 1)});
  ASSERT_TRUE(fixture::WriteFile(hidden + "/SET.D88", set));
  ASSERT_EQ(chmod((hidden + "/SET.D88").c_str(), 0600), 0);
  const Bytes setStart(set.begin(), set.begin() + 256);
  const std::string work = base / "theirs";
  std::filesystem::create_directory(work);
  ASSERT_TRUE(fixture::WriteFile(work + "/IPL2.BIN", fixture::Pattern(92, 0, 2, 512)));
  ASSERT_EQ(chown(work.c_str(), kNobody, kNobody), 0);
  for (int descriptor = 3; descriptor < 12; ++descriptor) {
    SCOPED_TRACE("IPL.BIN -> /proc/self/fd/" + std::to_string(descriptor));
    for (const char* name : kOutputNames) std::filesystem::remove(work + "/" + name);
    std::filesystem::remove(work + "/IPL.BIN");
    std::filesystem::create_symlink("/proc/self/fd/" + std::to_string(descriptor),
                                    work + "/IPL.BIN");
    ASSERT_EQ(lchown((work + "/IPL.BIN").c_str(), kNobody, kNobody), 0);
    ToolRun run = RunTool(work, {hidden + "/SET.D88"});
    EXPECT_EQ(run.status, 3);
    EXPECT_FALSE(Holds(fixture::ReadFile(work + "/QDF4GAME.D88").value_or(Bytes{}), setStart));
  }
}

// A device is opened only where no other user's link led to it (an open
// can act by itself: a tape rewinds). /dev/null stands for any device here:
// opened, it reads as an empty set, whose disk is left blank (status 3).
TEST_F(TrustedLinksTest, NoDeviceIsOpenedThroughAnotherUsersLink) {
  if (TargetIsWindows()) GTEST_SKIP() << "a POSIX system's devices";
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give links to other users";
  const std::string theirs = base / "theirs";
  std::filesystem::create_directory(theirs);
  std::filesystem::create_symlink("/dev/null", theirs + "/device");
  ASSERT_EQ(lchown((theirs + "/device").c_str(), kDaemon, kDaemon), 0);
  ASSERT_EQ(chown(theirs.c_str(), kDaemon, kDaemon), 0);
  const std::string work = base / "mine";
  std::filesystem::create_directory(work);
  ASSERT_EQ(chown(work.c_str(), kNobody, kNobody), 0);
  struct DeviceCase {
    const char* what;
    std::string set;
    int status;
  };
  const DeviceCase cases[] = {
      {"another user's link, in their own directory", theirs + "/device", 1},
      {"the device named itself", "/dev/null", 3},
  };
  for (const DeviceCase& c : cases) {
    SCOPED_TRACE(c.what);
    RunOptions options;
    options.unprivileged = true;
    ToolRun run = RunTool(work, {c.set}, options);
    EXPECT_EQ(run.status, c.status) << run.err;
    if (c.status == 1) {
      EXPECT_TRUE(SameBytes(run.err, kCannotOpen));
    }
  }
}

}  // namespace
}  // namespace e2e
