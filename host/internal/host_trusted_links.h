// The walk that a run as root makes to a file it loads through links. Only
// the POSIX sources include it.
#ifndef HOST_HOST_TRUSTED_LINKS_H
#define HOST_HOST_TRUSTED_LINKS_H

#include <sys/stat.h>

// Opens path for reading (O_NONBLOCK, O_NOCTTY), walking it one component
// at a time as the kernel would, except that every symbolic link met on the
// way, at the name, deeper in the chain or inside the path, must belong to
// root or to the owner of the current directory (the user in whose
// directory root runs, as with sudo): another user cannot lead root through
// a link of theirs to a file only root may read, not even from a directory
// of their own that they put in the way. Each link is looked at and read
// through one descriptor, so it cannot be swapped between the two. Nothing
// but a regular file at the end is opened; its status is left in opened.
// The descriptor, or -1 with errorNumber: EPERM for a link not followed,
// ELOOP for too many links, EINVAL for what is no regular file, EISDIR,
// ENOTDIR, ENAMETOOLONG, or the system's.
int OpenThroughTrustedLinks(const char* path, struct stat& opened, int& errorNumber);

#endif
