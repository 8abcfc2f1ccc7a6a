// Definitions of the run's three globals; theImage closes whatever file it
// still holds when the process ends.
#include "tool/globals.h"

D88Image theImage;
uint8_t workBuf[kWorkBufSize];
FILE* outFile = nullptr;
