// What the standard streams were found to be, asked of the system once for
// each: a run asks before every line it writes, and the answer stays while
// the stream stands on the same descriptor. Only the host layer's own
// sources include it.
#ifndef HOST_HOST_STREAM_KINDS_H
#define HOST_HOST_STREAM_KINDS_H

#include <cstdio>

#include "host_terminal.h"

// The kind of stream that was kept for it on this descriptor; false where
// none was, or the stream is no standard output or error.
bool RecalledStreamKind(FILE* stream, int descriptor, StreamKind& kind);
void RememberStreamKind(FILE* stream, int descriptor, StreamKind kind);

#endif
