// The frame of every end-to-end test: a fresh work directory, helpers to put
// and get host files in it, and a run of the tool that checks, every time,
// that the D88 file it was given is byte-identical afterwards.
#ifndef TESTS_E2E_TOOL_TEST_H
#define TESTS_E2E_TOOL_TEST_H

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "d88_builder.h"
#include "expected_text.h"
#include "hexdump.h"
#include "temp_dir.h"
#include "tool_process.h"

namespace e2e {

using fixture::Bytes;

inline Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

class ToolTest : public ::testing::Test {
 protected:
  ToolTest();

  std::string PathOf(const std::string& name) const { return work + "/" + name; }
  void Put(const std::string& name, const Bytes& bytes);
  std::optional<Bytes> Get(const std::string& name) const;
  // The names of everything in the work directory.
  std::set<std::string> Listing() const;

  // Runs the tool in the work directory. The first argument, when it names a
  // file, must be byte-identical after the run.
  ToolRun Run(const std::vector<std::string>& args, const RunOptions& options = {});
  // Writes "SOURCE.D88" with the given bytes and runs the tool on it.
  ToolRun RunOn(const Bytes& source, const RunOptions& options = {});
  // A boot loader of 256 and 512 bytes, "IPL.BIN" and "IPL2.BIN".
  void PutBootLoader();

  // Lets the unprivileged user reach the work directory, and own it when
  // ownedByNobody is set.
  void OpenWorkDirTo(bool ownedByNobody);

  // The five outputs of a plain run on source, with the boot loader of the
  // work directory, in a directory of their own; in the order of
  // kOutputNames.
  std::vector<Bytes> ReferenceOutputs(const Bytes& source);
  // The system calls of a run of the tool on set in the work directory, as
  // strace shows them (one line each, with the file of each descriptor:
  // -y) under the given filters ("-e", "trace=write"), from a run without
  // faults. A test that injects a fault at each such call in turn learns
  // from it how many calls there are to fail.
  std::vector<std::string> TracedCalls(const std::vector<std::string>& filters,
                                       const std::string& set, const RunOptions& options = {});

  fixture::TempDir base;
  std::string work;
  int referenceCount = 0;
};

// How many of lines (of TracedCalls) hold any of the texts.
int CountHolding(const std::vector<std::string>& lines, const std::vector<std::string>& texts);

// The calls that read a file, as strace's filters name them: the set is read
// at positions, a loaded file through its stream.
inline const char* const kReadCalls = "read,pread64";

// Every file a run writes.
inline const char* const kOutputNames[] = {"GAME1", "GAME1.BIN", "GAME2", "GAME2.BIN",
                                           "QDF4GAME.D88"};

// A FUSE view of the directory real at view (bindfs, with its options),
// unmounted again when it goes. Why it cannot be had here, when it cannot,
// is for a test to skip with.
class FuseView {
 public:
  FuseView(const std::string& real, const std::string& view, const std::string& options = "");
  ~FuseView();
  FuseView(const FuseView&) = delete;
  FuseView& operator=(const FuseView&) = delete;
  // Empty when the view stands.
  const std::string& Unavailable() const { return unavailable; }

 private:
  std::string view;
  std::string unavailable;
};

// The blank image as the format describes it, laid out by the fixture builder.
using fixture::BlankNewDisk;

// The files that one Disk B yields.
struct CutFiles {
  Bytes game1, game1Bin, game2, game2Bin;
};
CutFiles ExpectedCuts(const fixture::DiskImage& diskB);

}  // namespace e2e

#endif
