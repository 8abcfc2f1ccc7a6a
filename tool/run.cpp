// The run: name check, open the source D88 file, make sure it is none of the
// outputs, pass over its images, put the cut files under their names, write
// the blank image, then fill it. A failure ends the run at once with its
// status; nothing written before is undone. A read error of the set ends it
// before any cut file takes its name.
#include "run.h"

#include <cerrno>
#include <cstring>

#include "blank_image.h"
#include "boot_disk.h"
#include "console.h"
#include "disk_b.h"
#include "exit_status.h"
#include "file_names.h"
#include "globals.h"
#include "hints.h"
#include "list_mode.h"
#include "messages.h"
#include "version.h"

namespace {

// A read of the set that failed is no end of the set: nothing of this run
// takes a name, and the disk is not made from what an earlier run left.
int SetUnreadable(const char* sourcePath, const ProgramCuts& cuts) {
  int error = theImage.ReadError();
  DropCutFiles();
  PrintMessage(stderr, kMsgCannotOpen);
  HintSetUnreadable(sourcePath, error, cuts);
  return kStatusNoSource;
}

}  // namespace

int RunQdf4game(int argc, char** argv) {
  if (argc < 2) {
    // An empty argument vector still gets a usage line, with an empty name.
    const char* invokedAs = argc > 0 && argv[0] != nullptr ? argv[0] : "";
    PrintMessage(stderr, kMsgUsage, invokedAs);
    return kStatusNoSource;
  }
  const char* sourcePath = argv[1];
  // Only an exact first argument is an option; "./--help" is a set.
  if (std::strcmp(sourcePath, "--help") == 0 || std::strcmp(sourcePath, "-h") == 0) {
    PrintMessage(stdout, kMsgHelp);
    return kStatusOk;
  }
  if (std::strcmp(sourcePath, "--version") == 0) {
    PrintMessage(stdout, kMsgVersion, kQdf4gameVersion);
    return kStatusOk;
  }
  if (AsksForList(sourcePath)) return RunList(argc, argv);

  // Read-only: the tool never writes the set, and a write-protected set,
  // one of another user's, or one on read-only media serves as well.
  if (!theImage.Open(sourcePath, D88Access::kReadOnly)) {
    int error = errno;
    PrintMessage(stderr, kMsgCannotOpen);
    HintSetNotOpened(sourcePath, error);
    return kStatusNoSource;
  }
  if (theImage.ReadError() != 0) return SetUnreadable(sourcePath, ProgramCuts{});
  // Writing an output over the set would destroy it in the middle of the pass.
  for (const char* output : kOutputFiles) {
    if (theImage.HoldsFile(output)) {
      PrintMessage(stderr, kMsgSameFile, sourcePath, output);
      return kStatusNoSource;
    }
  }

  ProgramCuts cuts;
  const int32_t imageCount = theImage.GetImageCount();
  cuts.imagesRead = imageCount;
  for (int32_t index = 0; index < imageCount; ++index) {
    theImage.SelectImage(index);
    ProcessImage(index, cuts);
    if (theImage.ReadError() != 0) return SetUnreadable(sourcePath, cuts);
  }
  PlaceCutFiles(cuts);
  if (!MakeBlankImage()) {
    return kStatusImageNotWritten;
  }
  return WriteBootDisk(cuts);
}
