// What an ordinary run asks of the system, as strace sees it: the work that
// its job needs and no more. Each output's file is made once and nothing is
// made only to be removed; the new disk is written with one write and never
// read back; whether a standard stream is a terminal is asked once for each;
// the signals are held once for the four programs and once for the disk; the
// set's own status is looked at once for all five outputs; the set is read at
// positions, sought only once, to learn that it can be; a file named in the
// current directory is opened there, with no directory opened to reach it.
#include <unistd.h>

#include "tool_test.h"

namespace e2e {
namespace {

class SystemCallsTest : public ToolTest {
 protected:
  SystemCallsTest() {
    PutBootLoader();
    Put("SOURCE.D88", fixture::BuildFile({fixture::SourceDisk(1, 0), fixture::SourceDisk(2, 1)}));
  }
};

TEST_F(SystemCallsTest, AnOrdinaryRunMakesTheCallsItsJobNeeds) {
  if (TargetIsWindows()) GTEST_SKIP() << "strace runs Linux processes only";
  if (access("/usr/bin/strace", X_OK) != 0) GTEST_SKIP() << "needs strace (Debian package strace)";
  struct Case {
    const char* what;
    std::vector<std::string> filters;
    std::vector<std::string> texts;  // a call counts when its line holds one
    int most, least;
  };
  const Case cases[] = {
      {"files made: the five outputs' temporary files",
       {"-e", "trace=open,openat,creat"},
       {"O_CREAT", "creat("},
       5,
       5},
      {"files removed", {"-e", "trace=unlink,unlinkat,rmdir"}, {"("}, 0, 0},
      {"calls on the new disk's file: its one write, whole",
       {"-e", "trace=read,write,pread64,pwrite64,lseek,ftruncate"},
       {".QDF4GAME.D88.qdf4tmp."},
       1,
       1},
      {"the new disk's write", {"-e", "trace=write"}, {"348848) = 348848"}, 1, 1},
      {"is standard output a terminal", {"-e", "trace=ioctl"}, {"ioctl(1<"}, 1, 0},
      {"is standard error a terminal", {"-e", "trace=ioctl"}, {"ioctl(2<"}, 1, 0},
      {"signals held", {"-e", "trace=rt_sigprocmask"}, {"SIG_BLOCK"}, 2, 2},
      {"seeks of the set", {"-e", "trace=lseek"}, {"SOURCE.D88>"}, 1, 1},
      {"reads of the set at their positions", {"-e", "trace=pread64"}, {"SOURCE.D88>"}, 100, 3},
      {"reads of the set that move its position", {"-e", "trace=read"}, {"SOURCE.D88>"}, 0, 0},
      {"directories opened to reach the set and the loader files",
       {"-e", "trace=open,openat"},
       {"O_PATH", "O_DIRECTORY"},
       0,
       0},
      // Once as it is opened, once for the five outputs.
      {"looks at the set's descriptor",
       {"-e", "trace=fstat,newfstatat,statx"},
       {"SOURCE.D88>"},
       2,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int count = CountHolding(TracedCalls(c.filters, "SOURCE.D88"), c.texts);
    EXPECT_LE(count, c.most);
    EXPECT_GE(count, c.least);
  }
  // The run was whole.
  const std::vector<Bytes> reference = ReferenceOutputs(*Get("SOURCE.D88"));
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_TRUE(SameBytes(Get(kOutputNames[i]).value_or(Bytes{}), reference[i])) << kOutputNames[i];
  }
}

}  // namespace
}  // namespace e2e
