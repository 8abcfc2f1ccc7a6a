// Loading the boot loader and the two programs, and writing them into the
// blank "QDF4GAME.D88".
#ifndef TOOL_BOOT_DISK_H
#define TOOL_BOOT_DISK_H

#include <cstdint>

#include "disk_b.h"

// Reads the host file whole into destination, storing at most room bytes.
// The result is the number of bytes stored; 0, after a message on standard
// error, when the file cannot be opened.
int32_t LoadFile(const char* fileName, uint8_t* destination, int32_t room);

// Loads the four host files into workBuf, writes them into the new image and
// returns the exit status of the run. A program whose cut failed in this
// run (as cuts records) is not loaded.
int WriteBootDisk(const ProgramCuts& cuts);

#endif
