// The blank 2D disk image that the boot disk is written into.
#ifndef TOOL_BLANK_IMAGE_H
#define TOOL_BLANK_IMAGE_H

// Writes "QDF4GAME.D88": one image of 80 tracks of sixteen 256-byte sectors,
// every data byte zero. False, after a message on standard error, when the
// file cannot be created or written whole.
bool MakeBlankImage();

#endif
