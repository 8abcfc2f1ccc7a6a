// The run: name check, open the source D88 file, make sure it is none of the
// outputs, pass over its images, write the blank image, then fill it. A
// failure ends the run at once with its status; nothing written before is
// undone.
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
#include "messages.h"
#include "version.h"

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

  // Read-only: the tool never writes the set, and a write-protected set,
  // one of another user's, or one on read-only media serves as well.
  if (!theImage.Open(sourcePath, D88Access::kReadOnly)) {
    int error = errno;
    PrintMessage(stderr, kMsgCannotOpen);
    HintSetNotOpened(sourcePath, error);
    return kStatusNoSource;
  }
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
  }
  if (!MakeBlankImage()) {
    return kStatusImageNotWritten;
  }
  return WriteBootDisk(cuts);
}
