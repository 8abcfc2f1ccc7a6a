// The blank 2D disk image that the boot disk is written into.
#ifndef TOOL_BLANK_IMAGE_H
#define TOOL_BLANK_IMAGE_H

#include <cstdint>

// The blank "QDF4GAME.D88", one image of 80 tracks of sixteen 256-byte
// sectors, every data byte zero, laid out in kBlankImageSize bytes of the
// run's own memory (the same each time: a later call lays it out afresh),
// which the boot disk fills and then writes with one write.
uint8_t* MakeBlankImage();

// The blank disk's geometry: what the sector runs into it can fill.
constexpr int32_t kBlankTrackCount = 80;
constexpr int32_t kBlankTrackBytes = 16 * 256;
constexpr int32_t kBlankImageSize = 348848;

#endif
