// What the Windows sources of the host files share: the errno value of a
// Windows error, a stream on a new handle and a handle's identity. Only the
// host layer's Windows sources include it.
#ifndef HOST_HOST_FILE_WINDOWS_H
#define HOST_HOST_FILE_WINDOWS_H

#include <windows.h>

#include <cstdio>

// The errno value closest to a Windows error, so that callers see one kind of
// reason on every system.
int ErrnoOf(DWORD error);

// A stream on a handle of a file this process has just opened.
FILE* StreamOf(HANDLE handle, bool forUpdate);

bool IdentityOf(HANDLE handle, BY_HANDLE_FILE_INFORMATION& info);

#endif
