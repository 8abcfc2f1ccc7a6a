// What the process must make sure of before it opens any file.
#ifndef HOST_HOST_STANDARD_STREAMS_H
#define HOST_HOST_STANDARD_STREAMS_H

// Opens each of the standard streams 0, 1 and 2 that is closed on the null
// device (0 for reading, 1 and 2 for writing), so that no file the run opens
// can take its number and receive messages, and ignores SIGXFSZ and SIGPIPE,
// so that a file-size limit or a pipe whose reader has gone makes a write
// fail rather than end the run. False when a closed stream cannot be held
// so; the run must then open nothing.
bool GuardStandardStreams();

#endif
