// The C runtime marks descriptors 0 to 2 as taken when it starts, with or
// without a standard handle behind them, so no file can take their numbers;
// writes to a missing handle fail quietly. Nothing is to be guarded, and
// Windows has no SIGXFSZ.
#include "host_standard_streams.h"

bool GuardStandardStreams() { return true; }
