// What the POSIX sources of the host files share: the checked open and the
// directory that holds a path. Only the host layer's own sources include it.
#ifndef HOST_HOST_FILE_POSIX_H
#define HOST_HOST_FILE_POSIX_H

#include <sys/stat.h>

#include <cstdio>

#include "host_file.h"

// Opens without blocking, whatever stands at the name, and keeps the stream
// only when the file opened is acceptable.
using Acceptable = bool (*)(const struct stat&);
FILE* OpenChecked(const char* path, int flags, const char* mode, Acceptable acceptable);

// The directory that holds path: its part before the last slash, or ".".
void DirectoryOf(const char* path, char (&directory)[kTemporaryPathRoom]);
// The owner of the directory that holds path; false when it cannot be told.
bool DirectoryOwner(const char* path, struct stat& holder);

#endif
