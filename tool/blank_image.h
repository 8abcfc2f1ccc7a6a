// The blank 2D disk image that the boot disk is written into.
#ifndef TOOL_BLANK_IMAGE_H
#define TOOL_BLANK_IMAGE_H

#include <cstdint>

// Writes the blank "QDF4GAME.D88", one image of 80 tracks of sixteen 256-byte
// sectors, every data byte zero, into outFile: a new file that takes the name
// only once the boot disk has filled it (or found it cannot). False, after a
// message on standard error, when the file cannot be created or written
// whole; the earlier file of that name is then left as it was.
bool MakeBlankImage();

// The blank disk's geometry: what the sector runs into it can fill.
constexpr int32_t kBlankTrackCount = 80;
constexpr int32_t kBlankTrackBytes = 16 * 256;

#endif
