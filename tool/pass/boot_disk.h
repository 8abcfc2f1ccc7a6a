// Loading the boot loader and the two programs, and writing them into the
// blank "QDF4GAME.D88".
#ifndef TOOL_BOOT_DISK_H
#define TOOL_BOOT_DISK_H

#include <cstdint>

#include "disk_b.h"
#include "host_file.h"

// Reads the host file whole into destination, storing at most room bytes,
// reaching it at its name as links allows. The result is the number of
// bytes stored; -1 when the file cannot be opened or read, which the caller
// reports. error is then ELOOP for a link where none is followed,
// kLinkNotFollowed or kNotTheirsToRead for the host's refusals (see
// OpenHostFileToLoad), the system's reason for a read that failed, and 0
// otherwise.
int32_t LoadFile(const char* fileName, uint8_t* destination, int32_t room, LoadLinks links,
                 int& error);

// Loads the four host files into workBuf, writes them into the new image
// (disk, the blank image of MakeBlankImage, filled in place) and puts it
// under its name; returns the exit status of the run. Once a Disk B was
// found, the programs are this run's cuts, and one whose cut failed (as cuts
// records) is not taken; else they are loaded from GAME1 and GAME2.
int WriteBootDisk(const ProgramCuts& cuts, uint8_t* disk);

#endif
