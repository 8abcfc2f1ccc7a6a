// The run: name check, open the source D88 file, make sure it is none of the
// outputs, pass over its images, put the cut files under their names, lay
// out the blank image, fill it and write it. A failure ends the run at once with its
// status; nothing written before is undone. A read error of the set ends it
// before any cut file takes its name.
#include "run.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "blank_image.h"
#include "boot_disk.h"
#include "console.h"
#include "disk_b.h"
#include "exit_status.h"
#include "file_names.h"
#include "globals.h"
#include "hints.h"
#include "host_console_window.h"
#include "host_documents.h"
#include "list_mode.h"
#include "messages.h"
#include "record_index.h"
#include "version.h"

namespace {

// How often the run searches one track of an image, and so does the list,
// which makes the same reads: the marker's track once, and a track of a cut
// once for each of its sectors that the cut reads, R up to the last sector
// and then the next track, as ReadSectors steps; GAME1 and GAME1.BIN (GAME2
// and GAME2.BIN) read the same ones. The record index's bound on the headers
// read leaves every set that a machine made alone only for a caller that
// searches no track more than kMostSearchesOfATrack times.
constexpr int MostSearchesOfATrack() {
  int searches[kTrackCount] = {};
  searches[kMarkerTrackIndex] += 1;
  for (const CutPlace& cut : kCutPlaces) {
    int32_t trackIndex = cut.trackIndex, r = cut.r;
    for (int32_t read = 0; read < cut.length; read += SectorSize(kSourceSizeCode)) {
      if (trackIndex < kTrackCount) searches[trackIndex] += 1;
      trackIndex += r == kSourceLastSector ? 1 : 0;
      r = r == kSourceLastSector ? kSourceFirstSector : r + 1;
    }
  }
  int most = 0;
  for (int count : searches) most = count > most ? count : most;
  return most;
}
static_assert(MostSearchesOfATrack() <= RecordIndex::kMostSearchesOfATrack,
              "the run searches a track more often than the record index allows");

// A read of the set that failed is no end of the set: nothing of this run
// takes a name, and the disk is not made from what an earlier run left.
int SetUnreadable(const char* sourcePath, const ProgramCuts& cuts) {
  int error = theImage.ReadError();
  DropCutFiles();
  PrintMessage(stderr, kMsgCannotOpen);
  HintSetUnreadable(sourcePath, error, cuts);
  return kStatusNoSource;
}

// The program's name as a person at a terminal is shown it: without the
// directories it was started from, and without ".exe"; the tool's own name
// where it was started with none.
const char* BaseName(const char* invokedAs) {
  if (invokedAs[0] == '\0') return "qdf4game";
  const char* name = invokedAs;
  for (const char* at = invokedAs; *at != '\0'; ++at) {
    if (*at == '/' || *at == '\\') name = at + 1;
  }
  static char withoutExe[256];
  size_t length = std::strlen(name);
  const char* exe = length >= 4 ? name + length - 4 : "";
  bool endsInExe =
      exe[0] == '.' && (exe[1] | 0x20) == 'e' && (exe[2] | 0x20) == 'x' && (exe[3] | 0x20) == 'e';
  if (!endsInExe || length >= sizeof withoutExe) return name;
  std::memcpy(withoutExe, name, length - 4);
  withoutExe[length - 4] = '\0';
  return withoutExe;
}

// Pipes get the name as invoked, as they always have.
int Usage(const char* invokedAs) {
  const char* shownName = IsForAPerson(stderr) ? BaseName(invokedAs) : invokedAs;
  PrintMessage(stderr, kMsgUsage, shownName);
  if (ConsoleWindowIsOurOwn()) {
    PrintHint(kHintUsageWindow);
  } else {
    PrintHint(kHintUsageExample, shownName, shownName);
  }
  return kStatusNoSource;
}

int Help() {
  PrintMessage(stdout, kMsgHelp);
  bool manualPage = WhereDocumentsAre() == Documents::kManualPage;
  PrintMessage(stdout, manualPage ? kMsgHelpMoreManual : kMsgHelpMoreBesideExe);
  return kStatusOk;
}

int RunOnSet(const char* sourcePath) {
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
  const int32_t sameAsSet = theImage.FirstHeldOf(kOutputFiles, kOutputFileCount);
  if (sameAsSet >= 0) {
    PrintMessage(stderr, kMsgSameFile, sourcePath, kOutputFiles[sameAsSet]);
    PrintHint(kHintRenameSet);
    return kStatusNoSource;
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
  uint8_t* disk = MakeBlankImage();
  if (disk == nullptr) {
    return kStatusImageNotWritten;
  }
  const int status = WriteBootDisk(cuts, disk);
  std::free(disk);
  return status;
}

}  // namespace

int RunQdf4game(int argc, char** argv) {
  // An empty argument vector still gets a usage line, with an empty name.
  const char* invokedAs = argc > 0 && argv[0] != nullptr ? argv[0] : "";
  if (argc < 2) return Usage(invokedAs);
  const char* first = argv[1];
  // Only an exact first argument is an option; "./--help" is a set.
  if (std::strcmp(first, "--help") == 0 || std::strcmp(first, "-h") == 0) return Help();
  if (std::strcmp(first, "--version") == 0) {
    PrintMessage(stdout, kMsgVersion, kQdf4gameVersion);
    return kStatusOk;
  }
  if (AsksForList(first)) {
    // The list's usage line is for a person wherever it goes: the program by
    // its name, as a terminal is shown it.
    return RunList(argc, argv, BaseName(invokedAs));
  }
  int status = RunOnSet(first);
  // Told last, after what the run made of the first name.
  HintIgnoredArguments(BaseName(invokedAs), argc - 1, argv + 1);
  return status;
}
