// What a run on a set did, as data: the set and how it was read, the images
// that were Disk B, each cut and its result, which outputs took their names
// and which earlier files stayed, the loads of the host files and where the
// programs on the disk came from, what the disk holds, and the exit status.
// The pass fills it as it goes; the hints are written from it, and so are
// the JSON document of --json and the one handed to the browser's page
// (doc/run-json.md). Fixed arrays and counts only: no allocation.
#ifndef TOOL_GAME_RUN_OUTCOME_H
#define TOOL_GAME_RUN_OUTCOME_H

#include <cstdint>

#include "file_names.h"
#include "host_name_lookup.h"
#include "loader_files.h"
#include "program_cuts.h"

// How many Disk B images, and cuts of them, are kept one by one; the counts
// go on past them.
constexpr int32_t kMostDiskBKept = 8;
constexpr int32_t kMostCutsKept = kMostDiskBKept * kCutFileCount;

// Why a run ended as it did, where it did not end well.
enum class RunFailure {
  kNone,
  // The set could not be opened for reading.
  kSetNotOpened,
  // A read of the set failed, or its searches were stopped.
  kSetUnreadable,
  // The set is one of the outputs.
  kSetIsAnOutput,
  // The new disk could not be filled, made or put under its name.
  kDiskNotWritten,
  // The disk was written blank: a host file missing or empty, or a cut of
  // GAME1 or GAME2 failed (status 3).
  kDiskLeftBlank,
};

struct SetOutcome {
  // As named on the command line; null before a run.
  const char* path = nullptr;
  bool opened = false;
  // Where not opened: why, and for NotOpened::kOther the system's error.
  NotOpened whyNotOpened = NotOpened::kOther;
  int openError = 0;
  // The first read of the set that failed: the system's reason, or
  // kChainsNoDiskHolds; 0 when none did.
  int readError = 0;
  // The first of kOutputFiles that the set is; -1 when it is none.
  int32_t sameAsOutput = -1;
  // The images the pass visited.
  int32_t imagesRead = 0;
  // Whether the set can be a D88 file, as CannotBeD88Header judges its first
  // header (set_judgement.h): judged once opened, unless the first header
  // could not be read; a file with no whole header is no D88 file.
  bool d88Judged = false;
  bool d88 = false;
};

// One cut of one Disk B, in the order made.
struct CutOutcome {
  int32_t image = 0;    // from 1
  int32_t cutFile = 0;  // index into kCutPlaces
  // Every sector of the cut was there with its full data.
  bool read = false;
  // The file of its name could be made (asked before it is written).
  bool fileCanBeMade = false;
};

// One output, in the order of kOutputFiles.
struct OutputOutcome {
  // The run had bytes for the name: a Disk B was found (for a cut file: a
  // cut of it was staged), or the disk was made.
  bool meant = false;
  // This run's file took the name.
  bool placed = false;
  // The run meant to put a file there and did not: what stood at the name
  // stays as it was.
  bool earlierKept = false;
  // Written in place (the directory takes no new file), not renamed over.
  bool inPlace = false;
  // For a cut file placed: the image (from 1) whose cut it holds.
  int32_t image = 0;
  // The system's reason where making or writing it failed; 0 otherwise.
  int error = 0;
};

// Where a load's bytes came from.
enum class LoadSource {
  // The file of that name in the current directory.
  kFile,
  // This run's cut of the program.
  kCut,
  // Not taken: this run's cut of the program failed.
  kNone,
};

// One host file the boot disk takes: IPL.BIN, IPL2.BIN, GAME1, GAME2.
struct LoadOutcome {
  LoadSource from = LoadSource::kFile;
  // For LoadSource::kCut: the image (from 1) of the cut.
  int32_t image = 0;
  // The file was opened and read whole (for a cut: its bytes were there).
  bool found = false;
  int32_t length = 0;
  // ELOOP (a program that is a link), kLinkNotFollowed, kNotTheirsToRead or
  // a read's failure; 0 otherwise.
  int error = 0;
  // For a loader file shorter than its sectors: the rest of them is zero
  // bytes, not what the run's buffer held there.
  bool restIsZero = false;
};

constexpr int32_t kLoadCount = 4;
inline constexpr const char* kLoadFiles[kLoadCount] = {kIplFile, kIpl2File, kGame1File, kGame2File};

struct DiskOutcome {
  // The run reached the new disk: its blank image was made in memory.
  bool made = false;
  // Every load was there: the loader and the programs were written into it;
  // otherwise it is the blank image.
  bool filled = false;
  // It took its name (as outputs[kOutputFileCount - 1].placed).
  bool written = false;
  // It took the place of an earlier file of its name.
  bool replacedEarlier = false;
  // Blank, it took the place of an earlier file whose bytes were not this
  // blank image (an earlier run's good disk, most likely).
  bool blankOverOther = false;
};

struct RunOutcome {
  SetOutcome set;
  // The images that were Disk B (from 1), the first kMostDiskBKept of them,
  // and how many there were.
  int32_t diskBCount = 0;
  int32_t diskBImages[kMostDiskBKept] = {};
  // Every cut made, the first kMostCutsKept of them, and how many.
  int32_t cutCount = 0;
  CutOutcome cuts[kMostCutsKept] = {};
  OutputOutcome outputs[kOutputFileCount] = {};
  LoadOutcome loads[kLoadCount] = {};
  DiskOutcome disk;
  int status = 0;
  RunFailure failure = RunFailure::kNone;
};

// A loader load as JudgeLoaderFile judges it, for loads[0] and loads[1].
inline LoaderFit JudgeLoad(const RunOutcome& outcome, int32_t load) {
  return JudgeLoaderFile(outcome.loads[load].length, load == 0 ? kIplLength : kIpl2Length);
}

#endif
