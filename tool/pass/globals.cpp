// Definitions of the run's two globals; theImage closes whatever file it
// still holds when the process ends.
#include "globals.h"

D88Image theImage;
uint8_t workBuf[kWorkBufSize];
