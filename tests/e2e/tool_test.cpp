#include "tool_test.h"

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace e2e {

ToolTest::ToolTest() : work(base / "work") { std::filesystem::create_directory(work); }

void ToolTest::Put(const std::string& name, const Bytes& bytes) {
  ASSERT_TRUE(fixture::WriteFile(PathOf(name), bytes)) << name;
}

std::optional<Bytes> ToolTest::Get(const std::string& name) const {
  return fixture::ReadFile(PathOf(name));
}

std::set<std::string> ToolTest::Listing() const {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(work)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

ToolRun ToolTest::Run(const std::vector<std::string>& args, const RunOptions& options) {
  std::optional<Bytes> sourceBefore;
  std::string sourcePath;
  if (!args.empty()) {
    sourcePath = args[0].empty() || args[0][0] == '/' ? args[0] : PathOf(args[0]);
    // Only a regular file can be read here without taking the tool's input.
    std::error_code ignored;
    if (std::filesystem::is_regular_file(sourcePath, ignored)) {
      sourceBefore = fixture::ReadFile(sourcePath);
    }
  }
  ToolRun run = RunTool(work, args, options);
  EXPECT_TRUE(run.exited) << "the tool did not exit normally; stderr:\n" << run.err;
  if (sourceBefore) {
    std::optional<Bytes> sourceAfter = fixture::ReadFile(sourcePath);
    EXPECT_TRUE(sourceAfter.has_value()) << "the source file is gone";
    if (sourceAfter) {
      EXPECT_TRUE(SameBytes(*sourceAfter, *sourceBefore)) << "the source changed";
    }
  }
  return run;
}

ToolRun ToolTest::RunOn(const Bytes& source, const RunOptions& options) {
  Put("SOURCE.D88", source);
  return Run({"SOURCE.D88"}, options);
}

void ToolTest::PutBootLoader() {
  Put("IPL.BIN", fixture::Pattern(501, 0, 0, 256));
  Put("IPL2.BIN", fixture::Pattern(502, 0, 0, 512));
}

void ToolTest::OpenWorkDirTo(bool ownedByNobody) {
  ASSERT_EQ(chmod(base.Path().c_str(), 0755), 0);
  if (ownedByNobody && geteuid() == 0) {
    ASSERT_EQ(chown(work.c_str(), kNobody, kNobody), 0);
  }
}

std::vector<Bytes> ToolTest::ReferenceOutputs(const Bytes& source) {
  const std::string reference = base / ("reference-" + std::to_string(++referenceCount));
  std::filesystem::create_directory(reference);
  EXPECT_TRUE(fixture::WriteFile(reference + "/SOURCE.D88", source));
  for (const char* loader : {"IPL.BIN", "IPL2.BIN"}) {
    std::filesystem::copy_file(PathOf(loader), reference + "/" + loader);
  }
  ToolRun run = RunTool(reference, {"SOURCE.D88"});
  EXPECT_EQ(run.status, 0);
  std::vector<Bytes> outputs;
  for (const char* name : kOutputNames) {
    outputs.push_back(fixture::ReadFile(reference + "/" + name).value_or(Bytes{}));
  }
  return outputs;
}

std::vector<std::string> ToolTest::TracedCalls(const std::vector<std::string>& filters,
                                               const std::string& set, const RunOptions& options) {
  // The trace goes to standard error, the one place that a run as another
  // user in a directory it may not write can put it; a run without faults
  // writes nothing there itself.
  std::vector<std::string> argv = {"strace", "-f", "-qq", "-y"};
  argv.insert(argv.end(), filters.begin(), filters.end());
  argv.push_back(ToolPath());
  argv.push_back(set);
  RunOptions traced = options;
  traced.environment.push_back("ASAN_OPTIONS=detect_leaks=0");
  ToolRun run = RunProgram("/usr/bin/strace", argv, work, traced);
  EXPECT_TRUE(run.exited && run.status == 0) << "the traced run failed:\n" << run.err;
  std::vector<std::string> calls;
  size_t start = 0;
  while (start < run.err.size()) {
    size_t end = run.err.find('\n', start);
    if (end == std::string::npos) end = run.err.size();
    const std::string line = run.err.substr(start, end - start);
    start = end + 1;
    // "call(...) = result", "[pid N] " before it where the run has more
    // than one process.
    size_t name = 0;
    if (line.compare(0, 5, "[pid ") == 0) name = line.find("] ") + 2;
    const size_t open = line.find('(', name);
    if (open == std::string::npos || open == name ||
        line.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_", name) != open) {
      continue;
    }
    calls.push_back(line);
  }
  return calls;
}

int CountHolding(const std::vector<std::string>& lines, const std::vector<std::string>& texts) {
  int count = 0;
  for (const std::string& line : lines) {
    for (const std::string& text : texts) {
      if (line.find(text) != std::string::npos) {
        ++count;
        break;
      }
    }
  }
  return count;
}

FuseView::FuseView(const std::string& real, const std::string& viewPath, const std::string& options)
    : view(viewPath) {
  if (TargetIsWindows()) {
    unavailable = "a FUSE view of a directory is a Linux host's";
  } else if (access("/dev/fuse", R_OK | W_OK) != 0) {
    unavailable = "/dev/fuse cannot be used here";
  } else if (std::system("command -v bindfs > /dev/null 2>&1") != 0) {
    unavailable = "bindfs is not installed (Debian package bindfs)";
  } else {
    std::filesystem::create_directories(view);
    std::string mount =
        "bindfs --no-allow-other " + options + " '" + real + "' '" + view + "' 2>&1";
    if (std::system(mount.c_str()) != 0) {
      unavailable = "bindfs cannot mount here (no FUSE in this container?)";
    }
  }
}

FuseView::~FuseView() {
  if (!unavailable.empty()) return;
  std::string command = "fusermount -u '" + view + "' 2>/dev/null || umount '" + view + "'";
  if (std::system(command.c_str()) != 0) umount2(view.c_str(), MNT_DETACH);
}

CutFiles ExpectedCuts(const fixture::DiskImage& diskB) {
  CutFiles files;
  files.game1 = fixture::Concat(diskB, fixture::RunOrder(70, 3, 5, 11), 512);
  files.game2 = fixture::Concat(diskB, fixture::RunOrder(72, 4, 5, 10), 1024);
  files.game1Bin = {0x00, 0xB0, 0x00, 0xDA};
  files.game1Bin.insert(files.game1Bin.end(), files.game1.begin(), files.game1.end());
  files.game2Bin = {0x00, 0xA0, 0x00, 0xC8};
  files.game2Bin.insert(files.game2Bin.end(), files.game2.begin(), files.game2.end());
  return files;
}

}  // namespace e2e
