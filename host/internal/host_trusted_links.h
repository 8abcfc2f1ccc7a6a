// The walk that a run as root makes to a file it loads through links. Only
// the POSIX sources include it.
#ifndef HOST_HOST_TRUSTED_LINKS_H
#define HOST_HOST_TRUSTED_LINKS_H

#include <sys/stat.h>

// Opens path for reading (O_NONBLOCK, O_NOCTTY), walking it one component
// at a time as the kernel would, except that every symbolic link met on the
// way, at the name or deeper in the chain or the path, must be root's own
// or belong to the owner of the directory that holds it: Linux's
// protected_symlinks, here in every directory. Another user cannot lead
// root through a link of theirs to a file only root may read. Nothing but a
// regular file at the end is opened; its status is left in opened. The
// descriptor, or -1 with errorNumber (ELOOP for a link not followed, EINVAL
// for what is no regular file, EISDIR, ENAMETOOLONG, or the system's).
int OpenThroughTrustedLinks(const char* path, struct stat& opened, int& errorNumber);

#endif
