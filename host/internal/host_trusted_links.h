// The walk that every load through links makes on POSIX systems. Only the
// POSIX sources include it.
#ifndef HOST_HOST_TRUSTED_LINKS_H
#define HOST_HOST_TRUSTED_LINKS_H

#include <sys/stat.h>
#include <sys/types.h>

// As many links as the kernel follows in one path.
constexpr int kMostLinks = 40;

// The links a walk followed, and whose they were.
struct LinksFollowed {
  int count = 0;
  // The owners other than root and this user, each once.
  uid_t owners[kMostLinks] = {};
  int ownerCount = 0;
  // The directory that holds the file opened, looked at where the file has
  // more than one link (only then does it count).
  struct stat holder {};
};

// What the walk may open at its end: only a regular file, or anything that
// can be read as a file (not a directory, a FIFO or a socket; a device is
// opened without blocking).
enum class WalkEnd { kRegularFile, kReadable };

// Opens path for reading (O_NONBLOCK, O_NOCTTY), walking it one component
// at a time as the kernel would, except that every symbolic link met on the
// way, at the name, deeper in the chain or inside the path, must belong to
// user (the effective one), to root, or to the owner of the directory that holds the link:
// anyone else who may write a directory (/tmp, a shared folder) could have
// put it there to lead the run to a file of this user's, whose bytes would
// then stand in an output that they can read. Linux applies this rule in
// sticky world-writable directories when protected_symlinks is on; here it
// holds in every directory, on every system, whatever the kernel's setting.
// Each link is looked at and read through one descriptor, so it cannot be
// swapped between the two. The file at the end must be the one looked at;
// its status is left in opened, and the links followed in followed. A
// device at the end is opened only where no other user's link led to it.
// The descriptor, or -1 with errorNumber: kLinkNotFollowed for a link of
// another user's, ELOOP for too many links, EINVAL for what may not be
// opened, EISDIR, ENOTDIR, ENAMETOOLONG, or the system's.
int OpenThroughTrustedLinks(const char* path, uid_t user, WalkEnd end, struct stat& opened,
                            LinksFollowed& followed, int& errorNumber);

#endif
