// A hint names the file and the reason in the user's words: the system's
// error is turned into one of the tool's own texts where it is a common one
// (no such file, permission, a full disk, the file-size limit), and given in
// the system's words otherwise. What stands at a name is looked at again
// here, after the failure, because the step that failed only knows that it
// did.
#include "hints.h"

#include <cerrno>
#include <cstring>

#include "console.h"
#include "file_names.h"
#include "host_file.h"
#include "host_name_lookup.h"
#include "host_page.h"
#include "messages.h"

namespace {

// A next step holds for the whole run: a run that fails on five outputs
// names each of them, and the step once.
void PrintNextStep(const Message& step) {
  static const Message* printed[8];
  static size_t printedCount = 0;
  for (size_t i = 0; i < printedCount; ++i) {
    if (printed[i] == &step) return;
  }
  if (printedCount < sizeof printed / sizeof printed[0]) printed[printedCount++] = &step;
  PrintHint(step);
}

}  // namespace

void HintSetNotOpened(const char* path, int error) {
  if (!HintsAreShown()) return;
  int reason = 0;
  switch (WhyNotOpenedForReading(path, error, reason)) {
    case NotOpened::kMissing:
      PrintHint(kHintSetMissing, path);
      if (path[0] == '-') PrintHint(kHintOptions);
      break;
    case NotOpened::kDenied:
      PrintHint(kHintSetDenied, path);
      break;
    case NotOpened::kDirectory:
      PrintHint(kHintSetIsDirectory, path);
      break;
    case NotOpened::kNotAFile:
      PrintHint(kHintSetNotAFile, path);
      break;
    case NotOpened::kOther:
      PrintHint(kHintSetOther, path, std::strerror(reason));
      break;
  }
}

void HintSetUnreadable(const char* path, int error, const ProgramCuts& cuts) {
  if (!HintsAreShown()) return;
  PrintHint(kHintSetUnreadable, path, std::strerror(error != 0 ? error : EIO));
  // The cutting lines above named files that were then not written.
  if (cuts.diskBFound) PrintHint(kHintNoProgramWritten);
}

void HintWriteFailed(const char* fileName, int error) {
  if (!HintsAreShown()) return;
  Standing standing = WhatStandsAt(fileName, nullptr);
  bool blocked = standing == Standing::kDirectory || standing == Standing::kOther ||
                 error == ELOOP || error == EISDIR || error == EMLINK;
  if (blocked) {
    PrintHint(kHintNotPlainFile, fileName);
    return;
  }
  if (MeansHeldByAnotherProgram(error)) {
    PrintHint(kHintFileInUse, fileName);
    PrintNextStep(kHintCloseOtherProgram);
    return;
  }
  if (MeansDenied(error) && IsOtherUsersFileInStickyDirectory(fileName)) {
    PrintHint(kHintOtherUsersFileInStickyDirectory, fileName);
    PrintNextStep(kHintRemoveOtherUsersFile);
    return;
  }
  if (MeansNoRoom(error)) {
    PrintHint(kHintDiskFull, fileName);
  } else if (MeansDenied(error)) {
    PrintHint(kHintWriteDenied, fileName);
    if (ExistingFileIsReadOnly(fileName)) {
      PrintNextStep(kHintMakeOutputWritable);
      return;
    }
  } else if (error == EFBIG) {
    PrintHint(kHintSizeLimit, fileName);
    return;
  } else if (error == EROFS) {
    PrintHint(kHintReadOnly, fileName);
  } else if (error != 0) {
    PrintHint(kHintWriteOther, fileName, std::strerror(error));
  } else {
    PrintHint(kHintWriteNoReason, fileName);
  }
  PrintNextStep(kHintRunInWritableDirectory);
}

void ReportOutputFailed(const Message& message, const char* fileName, int error) {
  PrintMessage(stderr, message);
  HintWriteFailed(fileName, error);
}

void HintDiskLeftBlank(const HostFileLoad (&loads)[4], const ProgramCuts& cuts) {
  if (!HintsAreShown()) return;
  if (!cuts.diskBFound) PrintHint(kHintNoDiskB, static_cast<int>(cuts.imagesRead));
  PrintHint(kHintDiskBlank);
  static char directory[4096 * 4];
  if (RunsInAPage()) {
    PrintHint(kHintLookedInGivenFiles);
  } else if (CurrentDirectory(directory, sizeof directory)) {
    PrintHint(kHintLookedIn, directory);
  }
  bool anyAbsent = false, anyUnreadable = false, anyDirectory = false, programMissing = false,
       anyLink = false;
  for (const HostFileLoad& load : loads) {
    if (load.length > 0) continue;
    if (!load.loaded) {
      PrintHint(kHintFileNotCut, load.name);
      continue;
    }
    bool isProgram =
        std::strcmp(load.name, kGame1File) == 0 || std::strcmp(load.name, kGame2File) == 0;
    if ((load.error == ELOOP && isProgram) || load.error == EPERM) {
      PrintHint(load.error == EPERM ? kHintLinkOfAnotherUser : kHintProgramIsLink, load.name);
      anyLink = true;
      continue;
    }
    if (load.error != 0 && load.error != ELOOP) {
      PrintHint(kHintFileReadFailed, load.name, std::strerror(load.error));
      continue;
    }
    ReadFinds found = WhatAReadFinds(load.name);
    if (found == ReadFinds::kDirectory) {
      PrintHint(kHintFileIsDirectory, load.name);
      anyDirectory = true;
      continue;
    }
    if (found == ReadFinds::kUnreadable) {
      PrintHint(kHintFileUnreadable, load.name);
      anyUnreadable = true;
      continue;
    }
    anyAbsent = true;
    if (found == ReadFinds::kEmptyFile) {
      PrintHint(kHintFileEmpty, load.name);
      continue;
    }
    PrintHint(kHintFileMissing, load.name);
    programMissing = programMissing || isProgram;
    char otherCase[256];
    if (FindOtherCase(load.name, otherCase, sizeof otherCase)) {
      PrintHint(kHintOtherCase, otherCase, load.name);
    }
  }
  if (!cuts.diskBFound && programMissing) PrintHint(kHintProgramsOnlyFromDiskB);
  if (anyAbsent) PrintHint(RunsInAPage() ? kHintAddGivenFiles : kHintAddFiles);
  if (anyUnreadable) PrintHint(kHintMakeReadable);
  if (anyDirectory) PrintHint(kHintReplaceDirectory);
  if (anyLink) PrintHint(kHintReplaceLink);
}

void HintEarlierFileKept(const char* fileName) {
  if (!HintsAreShown()) return;
  // An output emptied in place after a failed write holds nothing of a set.
  bool empty = false;
  if (WhatStandsAt(fileName, &empty) == Standing::kPlainFile && !empty) {
    PrintHint(kHintEarlierFileKept, fileName);
  }
}

void HintDiskWritten(const ProgramCuts& cuts) {
  if (cuts.diskBFound) return;
  PrintHint(kHintNoDiskB, static_cast<int>(cuts.imagesRead));
  PrintHint(kHintEarlierPrograms);
}
