// What the pass over a set leaves for the boot disk: a header of its own,
// below the pass.
#ifndef TOOL_PROGRAM_CUTS_H
#define TOOL_PROGRAM_CUTS_H

#include <cstdint>

// The cut files in the order they are cut: GAME1, GAME1.BIN, GAME2, GAME2.BIN.
constexpr int kCutFileCount = 4;

// What the cuts of this run leave for the boot disk. Once a Disk B has been
// recognised, a program whose latest cut failed must not go onto the disk:
// the file of that name is then an older one, or holds part of a program.
struct ProgramCuts {
  bool diskBFound = false;
  bool game1Written = false;
  bool game2Written = false;
  // The bytes of each program's latest cut, as its file gets them (held by
  // that file's StagedCut). The disk takes these, never the file read back
  // by its name, which another run or another user may have replaced in the
  // meantime. Null before a cut.
  const uint8_t* game1 = nullptr;
  const uint8_t* game2 = nullptr;
};

#endif
