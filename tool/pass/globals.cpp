// Definitions of the run's globals; theImage closes whatever file it
// still holds when the process ends, and outFile removes a temporary file
// that never took its name.
#include "globals.h"

D88Image theImage;
uint8_t workBuf[kWorkBufSize];
ReplacedFile outFile;
RunOutcome theOutcome;
