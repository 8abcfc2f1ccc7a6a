// The rule of a directory with the sticky bit (as /tmp has), for the POSIX
// sources that write outputs and those that explain a refusal.
#ifndef HOST_HOST_STICKY_DIRECTORY_H
#define HOST_HOST_STICKY_DIRECTORY_H

#include <sys/stat.h>
#include <sys/types.h>

// A rename there may not replace another user's file unless the directory
// is this user's (or the user is root): such a file can only be written in
// place.
inline bool OnlyInPlace(const struct stat& file, const struct stat& directory, uid_t user) {
  return user != 0 && file.st_uid != user && (directory.st_mode & S_ISVTX) != 0 &&
         directory.st_uid != user;
}

// Nor is it written in place, since its owner could change it under the run,
// unless the directory's owner, who may replace any file in it anyway, owns
// it: the rule of Linux's protected_regular.
inline bool RefusedInStickyDirectory(const struct stat& file, const struct stat& directory,
                                     uid_t user) {
  return OnlyInPlace(file, directory, user) && file.st_uid != directory.st_uid;
}

#endif
