// What the POSIX and Windows forms of the host files share: the temporary
// file's name and the comparison of two files' first bytes. Only the host
// layer's own sources include it.
#ifndef HOST_HOST_FILE_SHARED_H
#define HOST_HOST_FILE_SHARED_H

#include <cstdio>

#include "host_file.h"

// The six letters of a temporary file's name that are picked anew for each
// file, as mkstemp wants them: the last six of the name.
constexpr char kTemporaryLetters[] = "XXXXXX";

// "DIR/.NAME.qdf4tmp.XXXXXX" for "DIR/NAME", into name; false when it does
// not fit.
bool TemporaryTemplateFor(const char* path, char (&name)[kTemporaryPathRoom]);

// True when the file at path begins with the same bytes as the open stream
// (its position is kept).
bool SameStart(FILE* stream, const char* path);

// ReadHostFileAt through the stream itself: a seek and a read.
size_t ReadHostStreamAt(FILE* stream, int64_t position, void* bytes, size_t count,
                        int& errorNumber);

// The rest is each system's own.

// A character that ends a directory's part of a path.
bool IsPathSeparator(char c);

#endif
