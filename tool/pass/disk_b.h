// Disk B recognition and the cutting of its two programs into host files.
#ifndef TOOL_DISK_B_H
#define TOOL_DISK_B_H

#include <cstdint>

#include "disk_b_layout.h"
#include "file_names.h"
#include "program_cuts.h"

// A cut file between its cut and the end of the pass: the whole bytes of
// its latest successful cut, in one piece so that they are written with one
// write, and why its file could not be made where it could not.
struct StagedCut {
  bool staged = false;
  int32_t length = 0;
  uint8_t bytes[kBsaveHeaderLength + kLongestCut] = {};
  int reason = 0;
};

// Runs once per image, with that image selected in theImage. On Disk B it
// announces the image, cuts GAME1, GAME1.BIN, GAME2 and GAME2.BIN, keeping
// each file's bytes for PlaceCutFiles, and records in cuts how the raw cuts
// went, and in theOutcome each cut. Stops at a read error of the set
// (theImage.ReadError()), which ends the run.
void ProcessImage(int32_t imageIndex, ProgramCuts& cuts);

// After the pass: writes each cut file whole and puts it under its name,
// one right after the other with interrupts held, so that an interrupted
// run leaves the earlier set's programs or this one's, not one of each. A
// file that cannot be made or written is reported, and its program does not
// go onto the disk; theOutcome then records the earlier files that stay.
void PlaceCutFiles(ProgramCuts& cuts);

// Drops the cut files not yet placed; the earlier files stay.
void DropCutFiles();

// Reads length bytes from a run of sectors into workBuf, prints the cutting
// line, makes sure that fileName can be made and stages its bytes (behind
// the header when withHeader is set) for PlaceCutFiles to write. False,
// after a message on standard error, when the run cannot be read whole or
// the file cannot be made (after a read error of the set, without a
// message); staged then keeps what it held. read tells whether the sectors
// were read whole.
bool CutFile(const char* fileName, int32_t trackIndex, int32_t c, int32_t h, int32_t r, int32_t n,
             int32_t length, int32_t loadAdr, int32_t execAdr, bool withHeader,
             const uint8_t* header, StagedCut& staged, bool& read);

#endif
