// Fuzz target for the list: `qdf4game --list --json SOURCE.D88` and the text
// form, through the whole run's entry, in the scratch directory, and the
// facts the list gathers held to what the tool's own pass does with the same
// file. After each input it checks, and traps on a violation:
//  - the status is 0 or 1, 0 exactly when the facts say the file was read;
//  - the source file is byte for byte what it was, and the directory holds
//    nothing else: the list writes no file;
//  - the facts stay inside their bounds: at most 64 images, each at an
//    offset inside the file, a piece left over shorter than a header;
//  - an image is Disk B in the list exactly when the pass recognises it,
//    and for a Disk B the list's GAME1 and GAME2 cuts succeed exactly when
//    the pass's cuts of them do; where the bound on the headers read stops
//    the list's searches, the pass's stop at the same image.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "d88_builder.h"
#include "disk_b.h"
#include "globals.h"
#include "invariant.h"
#include "list_facts.h"
#include "planted_fault.h"
#include "run.h"
#include "scratch_file.h"
#include "silenced_streams.h"

namespace {

constexpr char kSourceFile[] = "SOURCE.D88";
constexpr char kTarget[] = "list_fuzzer";

FileFacts facts;

int ListAs(bool json) {
  char program[] = "qdf4game";
  char list[] = "--list";
  char jsonOption[] = "--json";
  char source[sizeof kSourceFile];
  std::memcpy(source, kSourceFile, sizeof kSourceFile);
  char* argv[] = {program, list, jsonOption, source, nullptr};
  if (!json) argv[2] = source;
  SilencedStreams silenced;
  return RunQdf4game(json ? 4 : 3, argv);
}

bool OnlyTheSourceIsThere() {
  std::error_code error;
  for (std::filesystem::directory_iterator it(".", error), end; !error && it != end;
       it.increment(error)) {
    if (it->path().filename() != kSourceFile) return false;
  }
  return !error;
}

// The pass of the run over the same file, image by image: whether each is
// Disk B and whether its GAME1 and GAME2 cuts succeed.
void CompareWithThePass() {
  std::memset(workBuf, 0, sizeof workBuf);
  SilencedStreams silenced;
  if (!theImage.Open(kSourceFile, D88Access::kReadOnly)) return;
  // Where the bound on the headers read stopped the list's searches, it
  // lists the images up to there, and the pass, making the same searches
  // (the fuzz build's index takes one hash key), stops at the same image.
  Require(facts.chainsNoDiskHolds ? theImage.GetImageCount() >= facts.imageCount
                                  : theImage.GetImageCount() == facts.imageCount,
          kTarget, "the image count differs");
  for (int32_t index = 0; index < facts.imageCount; ++index) {
    theImage.SelectImage(index);
    ProgramCuts cuts;
    ProcessImage(index, cuts);
    DropCutFiles();
    const bool stopped = theImage.ReadError() == kChainsNoDiskHolds;
    Require(stopped == (facts.chainsNoDiskHolds && index == facts.imageCount - 1), kTarget,
            "the pass stops elsewhere than the list");
    if (theImage.ReadError() != 0) break;
    const ImageFacts& image = facts.images[index];
    Require(cuts.diskBFound == image.diskB, kTarget, "Disk B differs from the pass");
    if (!image.diskB) continue;
    Require(cuts.game1Written == image.cutSucceeds[0], kTarget, "GAME1 differs from the pass");
    Require(cuts.game2Written == image.cutSucceeds[2], kTarget, "GAME2 differs from the pass");
    Require(image.cutSucceeds[0] == image.cutSucceeds[1] &&
                image.cutSucceeds[2] == image.cutSucceeds[3],
            kTarget, "a program's two cuts differ");
  }
  theImage.Close();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  InScratchDirectory scratch;
  if (!scratch.Entered()) return 0;
  const char* path = WriteScratchFile(kSourceFile, data, size);
  if (path == nullptr) return 0;
  const fixture::Bytes source(data, data + size);

  theImage.SetSectorRange(1, 16);
  const int jsonStatus = ListAs(true);
  const int textStatus = ListAs(false);
  GatherFileFacts(kSourceFile, facts);
  const int expected = FileWasRead(facts) ? 0 : 1;
  Require(jsonStatus == expected && textStatus == expected, kTarget, "the status differs");
  std::optional<fixture::Bytes> after = fixture::ReadFile(kSourceFile);
  Require(after.has_value() && *after == source, kTarget, "the source changed");
  Require(OnlyTheSourceIsThere(), kTarget, "the list left a file");

  Require(facts.opened && facts.size == static_cast<int64_t>(size), kTarget, "the size differs");
  Require(facts.imageCount >= 0 && facts.imageCount <= kMaxImages, kTarget, "too many images");
  for (int32_t index = 0; index < facts.imageCount; ++index) {
    Require(facts.images[index].offset >= 0 &&
                facts.images[index].offset + kImageHeaderSize <= facts.size,
            kTarget, "an image header outside the file");
  }
  Require(facts.bytesLeftOver >= 0 && facts.bytesLeftOver < kImageHeaderSize, kTarget,
          "a leftover piece holds a header");
  CompareWithThePass();
#ifdef QDF4GAME_FUZZ_PLANTED_FAULT
  // Proves that fuzz/run fails on a finding: a Disk B listed stands for one.
  if (facts.imageCount > 0 && facts.images[0].diskB) PlantedFault();
#endif
  return 0;
}
