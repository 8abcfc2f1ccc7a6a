// Whether another user could open a file that a run as root has opened.
// Only the POSIX sources include it.
#ifndef HOST_HOST_OPEN_AS_USER_H
#define HOST_HOST_OPEN_AS_USER_H

#include <sys/stat.h>
#include <sys/types.h>

// True when user, with their own groups, opening path for reading from the
// current directory as the system would for them, reaches the very file
// whose status is opened. False when they could not, and when it cannot be
// told (no process could be started): the answer of a doubt is no.
bool UserCouldOpen(uid_t user, const char* path, const struct stat& opened);

#endif
