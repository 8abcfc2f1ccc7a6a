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
#include "d88_image.h"
#include "file_names.h"
#include "host_documents.h"
#include "host_file.h"
#include "host_name_lookup.h"
#include "host_page.h"
#include "loader_files.h"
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

// Where the boot loader, which the user brings, is explained.
void PrintLoaderPointer() {
  switch (WhereDocumentsAre()) {
    case Documents::kManualPage:
      PrintNextStep(kHintLoaderInReadme);
      break;
    case Documents::kTextFilesBesideExe:
      PrintNextStep(kHintLoaderInReadmeTxt);
      break;
    case Documents::kThisPage:
      PrintNextStep(kHintLoaderOnThisPage);
      break;
  }
}

}  // namespace

void HintSetNotOpened(const RunOutcome& outcome) {
  if (!HintsAreShown()) return;
  const char* path = outcome.set.path;
  const int reason = outcome.set.openError;
  switch (outcome.set.whyNotOpened) {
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
    case NotOpened::kLinkNotFollowed:
      PrintHint(kHintSetLinkNotFollowed, path);
      PrintHint(kHintCopyOrLinkYourself);
      break;
    case NotOpened::kNotTheirsToRead:
      PrintHint(kHintSetNotTheirsToRead, path);
      PrintHint(kHintCopyAsThatUser);
      break;
    case NotOpened::kOther:
      PrintHint(kHintSetOther, path, std::strerror(reason));
      break;
  }
}

void HintSetUnreadable(const RunOutcome& outcome) {
  if (!HintsAreShown()) return;
  const char* path = outcome.set.path;
  const int error = outcome.set.readError;
  const bool chains = error == kChainsNoDiskHolds;
  if (chains) {
    PrintHint(kHintSetChainsNoDiskHolds, path);
  } else {
    PrintHint(kHintSetUnreadable, path, std::strerror(error != 0 ? error : EIO));
  }
  // The cutting lines above named files that were then not written.
  if (outcome.diskBCount > 0) PrintHint(kHintNoProgramWritten);
  if (chains) PrintHint(RunsInAPage() ? kHintRemakeSetOnPage : kHintRemakeSet);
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
    PrintNextStep(kHintFreeSomeSpace);
    return;
  }
  if (MeansDenied(error)) {
    if (ExistingFileIsReadOnly(fileName)) {
      PrintHint(kHintWriteDenied, fileName);
      PrintNextStep(kHintMakeOutputWritable);
      return;
    }
    // Not the file's own denial: the directory's, the same for every output
    // of the run, so it is told once, with the directory.
    static bool directoryToldOf = false;
    if (directoryToldOf) return;
    static char directory[4096 * 4];
    if (!RunsInAPage() && CurrentDirectory(directory, sizeof directory)) {
      directoryToldOf = true;
      PrintHint(kHintDirectoryDenied, directory);
    } else {
      PrintHint(kHintWriteDenied, fileName);
    }
    PrintNextStep(kHintRunWhereYouMayWrite);
    return;
  }
  if (error == EFBIG) {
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

namespace {

// A set that is no D88 file is called so, with what to give instead, in
// place of the search for Disk B and the programs it did not find.
bool HintNotASet(const RunOutcome& outcome) {
  if (!outcome.set.d88Judged || outcome.set.d88) return false;
  PrintHint(kHintNotAD88File, outcome.set.path);
  PrintHint(RunsInAPage() ? kHintAddTheSet : kHintNameTheSet);
  return true;
}

}  // namespace

void HintDiskLeftBlank(const RunOutcome& outcome) {
  if (!HintsAreShown()) return;
  const bool diskBFound = outcome.diskBCount > 0;
  // A Disk B found in a file of an odd header is a set all the same.
  const bool notASet = !diskBFound && HintNotASet(outcome);
  if (!diskBFound && !notASet) {
    PrintHint(kHintNoDiskB, static_cast<int>(outcome.set.imagesRead));
  }
  PrintHint(kHintDiskBlank);
  if (outcome.disk.blankOverOther && !RunsInAPage()) PrintHint(kHintEarlierDiskReplaced);
  static char directory[4096 * 4];
  if (RunsInAPage()) {
    PrintHint(kHintLookedInGivenFiles);
  } else if (CurrentDirectory(directory, sizeof directory)) {
    PrintHint(kHintLookedIn, directory);
  }
  bool anyAbsent = false, anyUnreadable = false, anyDirectory = false, programMissing = false,
       anyProgramLink = false, anyOtherUsersLink = false, anyNotTheirs = false,
       loaderAbsent = false;
  for (int32_t i = 0; i < kLoadCount; ++i) {
    const LoadOutcome& load = outcome.loads[i];
    const char* const name = kLoadFiles[i];
    if (load.length > 0) continue;
    if (load.from == LoadSource::kNone) {
      PrintHint(kHintFileNotCut, name);
      continue;
    }
    bool isProgram = std::strcmp(name, kGame1File) == 0 || std::strcmp(name, kGame2File) == 0;
    // Programs of an earlier run are no help for a file that holds no disk.
    if (notASet && isProgram) continue;
    if (load.error == ELOOP && isProgram) {
      PrintHint(kHintProgramIsLink, name);
      anyProgramLink = true;
      continue;
    }
    if (load.error == kLinkNotFollowed) {
      PrintHint(kHintLinkOfAnotherUser, name);
      anyOtherUsersLink = true;
      continue;
    }
    if (load.error == kNotTheirsToRead) {
      PrintHint(kHintNotTheirsToRead, name);
      anyNotTheirs = true;
      continue;
    }
    if (load.error != 0 && load.error != ELOOP) {
      PrintHint(kHintFileReadFailed, name, std::strerror(load.error));
      continue;
    }
    ReadFinds found = WhatAReadFinds(name);
    if (found == ReadFinds::kDirectory) {
      PrintHint(kHintFileIsDirectory, name);
      anyDirectory = true;
      continue;
    }
    if (found == ReadFinds::kUnreadable) {
      PrintHint(kHintFileUnreadable, name);
      anyUnreadable = true;
      continue;
    }
    anyAbsent = true;
    loaderAbsent = loaderAbsent || !isProgram;
    if (found == ReadFinds::kEmptyFile) {
      PrintHint(kHintFileEmpty, name);
      continue;
    }
    PrintHint(kHintFileMissing, name);
    programMissing = programMissing || isProgram;
    char otherCase[256];
    if (FindOtherCase(name, otherCase, sizeof otherCase)) {
      PrintHint(kHintOtherCase, otherCase, name);
    }
  }
  if (!diskBFound && programMissing) PrintHint(kHintProgramsOnlyFromDiskB);
  if (anyAbsent) PrintHint(RunsInAPage() ? kHintAddGivenFiles : kHintAddFiles);
  if (anyUnreadable) PrintHint(kHintMakeReadable);
  if (anyDirectory) PrintHint(kHintReplaceDirectory);
  if (anyProgramLink) PrintHint(kHintReplaceLink);
  if (anyOtherUsersLink) PrintHint(kHintCopyOrLinkYourself);
  if (anyNotTheirs) PrintHint(kHintCopyAsThatUser);
  if (loaderAbsent) PrintLoaderPointer();
}

void HintEarlierFilesKept(const RunOutcome& outcome) {
  if (!HintsAreShown()) return;
  for (int32_t i = 0; i < kCutFileCount; ++i) {
    if (!outcome.outputs[i].earlierKept) continue;
    // An output emptied in place after a failed write holds nothing of a set.
    const char* fileName = kOutputFiles[i];
    bool empty = false;
    if (WhatStandsAt(fileName, &empty) == Standing::kPlainFile && !empty) {
      PrintHint(kHintEarlierFileKept, fileName);
    }
  }
}

void HintDiskWritten(const RunOutcome& outcome) {
  if (outcome.diskBCount > 0) return;
  if (!HintNotASet(outcome)) PrintHint(kHintNoDiskB, static_cast<int>(outcome.set.imagesRead));
  PrintHint(kHintEarlierPrograms);
}

void HintLoaderFile(const RunOutcome& outcome, int32_t load) {
  if (!HintsAreShown()) return;
  const char* fileName = kLoadFiles[load];
  const int32_t length = outcome.loads[load].length;
  const int32_t sectorsLength = load == 0 ? kIplLength : kIpl2Length;
  const bool restIsZero = outcome.loads[load].restIsZero;
  switch (JudgeLoad(outcome, load)) {
    case LoaderFit::kEmpty:
      // A missing file has said so on its own line already.
      if (WhatAReadFinds(fileName) == ReadFinds::kEmptyFile) {
        PrintHint(sectorsLength == kIplLength ? kHintIplEmpty : kHintIpl2Empty);
      }
      break;
    case LoaderFit::kShort:
      // A blank disk holds nothing of the file, nor anything after it.
      if (!outcome.disk.filled) {
        PrintHint(kHintLoaderShortBlankDisk, fileName, static_cast<int>(length),
                  static_cast<int>(sectorsLength));
        break;
      }
      // English says "the other byte" for one, which takes no count.
      if (sectorsLength - length == 1) {
        PrintHint(restIsZero ? kHintLoaderOneShortZero : kHintLoaderOneShortLeftover, fileName,
                  static_cast<int>(length), static_cast<int>(sectorsLength));
      } else {
        PrintHint(restIsZero ? kHintLoaderShortZeros : kHintLoaderShortLeftover, fileName,
                  static_cast<int>(length), static_cast<int>(sectorsLength),
                  static_cast<int>(sectorsLength - length));
      }
      break;
    case LoaderFit::kWhole:
    case LoaderFit::kLonger:
      break;
  }
}

void HintMadeWithShortLoader(const RunOutcome& outcome) {
  if (!HintsAreShown()) return;
  if (JudgeLoad(outcome, 0) != LoaderFit::kShort && JudgeLoad(outcome, 1) != LoaderFit::kShort) {
    return;
  }
  PrintHint(kHintMadeWithShortLoader);
  PrintHint(RunsInAPage() ? kHintWholeLoaderOnPage : kHintWholeLoader);
  PrintLoaderPointer();
}

void HintInTheSetsFolder() {
  if (!HintsAreShown()) return;
  static char directory[4096 * 4];
  if (CurrentDirectory(directory, sizeof directory)) PrintHint(kHintInTheSetsFolder, directory);
}

void HintIgnoredArguments(const char* programName, int count, char** names) {
  if (!HintsAreShown() || count < 2) return;
  for (int i = 1; i < count; ++i) PrintHint(kHintArgumentIgnored, names[i]);
  // The names joined as a shell that was given no quotes split them.
  static char joined[4096 * 4];
  size_t used = 0;
  bool fits = true;
  for (int i = 0; i < count && fits; ++i) {
    size_t length = std::strlen(names[i]);
    fits = used + (i > 0 ? 1 : 0) + length < sizeof joined;
    if (!fits) break;
    if (i > 0) joined[used++] = ' ';
    std::memcpy(joined + used, names[i], length);
    used += length;
  }
  joined[fits ? used : 0] = '\0';
  if (fits && WhatStandsAt(joined, nullptr) != Standing::kNothing) {
    PrintHint(kHintQuoteName, programName, joined);
  } else {
    PrintHint(kHintOneSetARun);
  }
}
