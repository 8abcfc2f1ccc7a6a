// What an ordinary run opens, as strace sees it: on pipes and files no
// locale (the codeset is asked for a terminal, and for the list's text,
// which is a person's wherever it goes; loading a locale opens its archive,
// locale.alias, an LC_CTYPE and the converters' cache),
// and never an output's own name, which is looked at and then replaced by a
// rename, so that nothing standing there in the meantime is ever opened.
#include <unistd.h>

#include <fstream>

#include "tool_test.h"

namespace e2e {
namespace {

using fixture::SourceDisk;

constexpr char kStrace[] = "/usr/bin/strace";

class OpenedFilesTest : public ToolTest {
 protected:
  OpenedFilesTest() { PutBootLoader(); }

  // Every path that the traced run of the tool on args opened, or tried to,
  // in its order; the run itself in run.
  std::vector<std::string> OpenedBy(const std::vector<std::string>& args, ToolRun& run,
                                    RunOptions options = {}) {
    // LeakSanitizer cannot work under ptrace, and fails the run of a
    // sanitizer build at its end.
    options.environment.push_back("ASAN_OPTIONS=detect_leaks=0");
    const std::string trace = base.Path() + "/trace";
    std::vector<std::string> argv = {
        "strace", "-f", "-qq", "-o", trace, "-e", "trace=open,openat,openat2,creat", ToolPath()};
    argv.insert(argv.end(), args.begin(), args.end());
    run = RunProgram(kStrace, argv, work, options);
    // Each line: "PID NAME(ARGUMENTS) = RESULT", the path the first quoted
    // argument.
    std::ifstream in(trace);
    std::vector<std::string> opened;
    for (std::string line; std::getline(in, line);) {
      size_t call = line.find_first_not_of("0123456789 ");
      size_t quote = line.find('"');
      if (call == std::string::npos || quote == std::string::npos) continue;
      const std::string name = line.substr(call, line.find('(', call) - call);
      if (name != "open" && name != "openat" && name != "openat2" && name != "creat") continue;
      opened.push_back(line.substr(quote + 1, line.find('"', quote + 1) - quote - 1));
    }
    EXPECT_FALSE(opened.empty()) << "the trace shows no open at all";
    return opened;
  }
};

bool IsLocaleFile(const std::string& path) {
  return path.find("/locale") != std::string::npos || path.find("gconv") != std::string::npos;
}

// Both streams on pipes, in a locale that the system has and in ones that it
// lacks or names by LANG alone: a run that writes a disk, one that fails with
// a message and the list for scripts (--json) each print, and open no locale
// file. (The help is for a person wherever it goes, so on a pipe too it is
// written in the locale's language and encoding, which takes the locale.)
TEST_F(OpenedFilesTest, ARunOnPipesOpensNoLocaleFile) {
  if (TargetIsWindows()) GTEST_SKIP() << "strace runs Linux processes only";
  if (access(kStrace, X_OK) != 0) GTEST_SKIP() << "needs strace (Debian package strace)";
  Put("SOURCE.D88", fixture::BuildFile({SourceDisk(1, 1), SourceDisk(2, 2)}));
  struct Case {
    std::vector<std::string> args;
    int status;
  };
  const Case cases[] = {
      {{"SOURCE.D88"}, 0}, {{"nothere.d88"}, 1}, {{"--list", "--json", "SOURCE.D88"}, 0}};
  for (const char* locale : {"C.UTF-8", "ja_JP.UTF-8", "ja_JP.eucJP", ""}) {
    RunOptions options;
    options.unsetVariables = {"LC_ALL", "LC_CTYPE", "LC_MESSAGES", "LANG"};
    if (*locale != '\0') options.locale = locale;
    if (*locale == '\0') options.environment = {"LANG=ja_JP.UTF-8"};
    for (const Case& c : cases) {
      SCOPED_TRACE(c.args.front() + (*locale != '\0' ? std::string(" in ") + locale : " by LANG"));
      ToolRun run;
      for (const std::string& path : OpenedBy(c.args, run, options)) {
        EXPECT_FALSE(IsLocaleFile(path)) << path;
      }
      EXPECT_EQ(run.status, c.status);
      EXPECT_FALSE(run.out.empty() && run.err.empty()) << "the run printed nothing to choose for";
    }
  }
}

// A terminal, though, has its texts in the locale's codeset: the trace of a
// run with standard output on a terminal shows the locale being loaded (the
// check above would see one), where the system has it.
TEST_F(OpenedFilesTest, ARunAtATerminalAsksTheLocale) {
  if (TargetIsWindows()) GTEST_SKIP() << "strace runs Linux processes only";
  if (access(kStrace, X_OK) != 0) GTEST_SKIP() << "needs strace (Debian package strace)";
  RunOptions options;
  options.terminal = RunOptions::Terminal::kStdout;
  options.locale = "C.UTF-8";
  ToolRun run;
  bool localeOpened = false;
  for (const std::string& path : OpenedBy({"--help"}, run, options)) {
    localeOpened = localeOpened || IsLocaleFile(path);
  }
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(localeOpened)
      << "a terminal run opened no locale file: the check above shows nothing";
}

// The list's text is a person's wherever it goes: on pipes too it asks the
// locale, as a terminal does, where the system has the locale.
TEST_F(OpenedFilesTest, TheListsTextOnPipesAsksTheLocale) {
  if (TargetIsWindows()) GTEST_SKIP() << "strace runs Linux processes only";
  if (access(kStrace, X_OK) != 0) GTEST_SKIP() << "needs strace (Debian package strace)";
  Put("SOURCE.D88", fixture::BuildFile({SourceDisk(1, 1)}));
  RunOptions options;
  options.locale = "C.UTF-8";
  ToolRun run;
  bool localeOpened = false;
  for (const std::string& path : OpenedBy({"--list", "SOURCE.D88"}, run, options)) {
    localeOpened = localeOpened || IsLocaleFile(path);
  }
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out.rfind("SOURCE.D88: ", 0), 0u) << run.out;
  EXPECT_TRUE(localeOpened) << "the list on pipes opened no locale file";
}

// Over the earlier files of every output, a run opens none of their names:
// each is looked at, its temporary file made beside it and renamed over it.
// Whatever came to stand at a name in between (a device, a FIFO, a link) is
// never opened, let alone written.
TEST_F(OpenedFilesTest, NoOutputsNameIsOpened) {
  if (TargetIsWindows()) GTEST_SKIP() << "strace runs Linux processes only";
  if (access(kStrace, X_OK) != 0) GTEST_SKIP() << "needs strace (Debian package strace)";
  const Bytes source = fixture::BuildFile({SourceDisk(1, 1), SourceDisk(2, 2)});
  const std::vector<Bytes> reference = ReferenceOutputs(source);
  Put("SOURCE.D88", source);
  for (bool withEarlier : {false, true}) {
    SCOPED_TRACE(withEarlier ? "over earlier files" : "no earlier files");
    for (const char* name : kOutputNames) {
      if (withEarlier) Put(name, Text(std::string("an earlier ") + name));
    }
    ToolRun run;
    std::vector<std::string> opened = OpenedBy({"SOURCE.D88"}, run);
    EXPECT_EQ(run.status, 0);
    for (const char* name : kOutputNames) {
      for (const std::string& path : opened) EXPECT_NE(path, name);
    }
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(Get(kOutputNames[i]), reference[i]) << kOutputNames[i];
  }
}

}  // namespace
}  // namespace e2e
