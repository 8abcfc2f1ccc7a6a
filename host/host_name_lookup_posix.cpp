// What stands at a name on POSIX systems: lstat for the name itself, stat
// through links where the tool reads through them, and access for what this
// user may do (permission bits alone would mislead root, and an access
// control list).
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host_name_lookup.h"

namespace {

bool IsDenied(int error) { return error == EACCES || error == EPERM; }

}  // namespace

Standing WhatStandsAt(const char* path, bool* emptyFile) {
  struct stat status;
  if (lstat(path, &status) != 0) return Standing::kNothing;
  if (S_ISDIR(status.st_mode)) return Standing::kDirectory;
  if (!S_ISREG(status.st_mode) || status.st_nlink != 1) return Standing::kOther;
  if (emptyFile != nullptr) *emptyFile = status.st_size == 0;
  return Standing::kPlainFile;
}

LoadFound WhatALoadFound(const char* name) {
  struct stat status;
  if (stat(name, &status) != 0) return LoadFound::kNothing;
  if (S_ISDIR(status.st_mode)) return LoadFound::kDirectory;
  if (!S_ISREG(status.st_mode)) return LoadFound::kNothing;
  if (access(name, R_OK) != 0 && IsDenied(errno)) return LoadFound::kUnreadable;
  return status.st_size == 0 ? LoadFound::kEmptyFile : LoadFound::kNothing;
}

SetNotOpened WhySetWasNotOpened(const char* path, int error, int& reason) {
  reason = 0;
  // Through symbolic links: the set is what a link points to.
  struct stat status;
  if (stat(path, &status) != 0) {
    int statError = errno;
    if (statError == ENOENT || statError == ENOTDIR) return SetNotOpened::kMissing;
    if (IsDenied(statError)) return SetNotOpened::kDenied;
    reason = statError;
    return SetNotOpened::kOther;
  }
  if (S_ISDIR(status.st_mode)) return SetNotOpened::kDirectory;
  if (!S_ISREG(status.st_mode)) return SetNotOpened::kNotAFile;
  // The set is opened only for reading: its own permission decides.
  int fd = open(path, O_RDONLY | O_NONBLOCK);
  if (fd < 0) error = errno;
  if (fd >= 0) close(fd);
  if (IsDenied(error)) return SetNotOpened::kDenied;
  reason = error != 0 ? error : EIO;
  return SetNotOpened::kOther;
}

bool ExistingFileIsReadOnly(const char* name) {
  struct stat status;
  return lstat(name, &status) == 0 && S_ISREG(status.st_mode) && access(name, W_OK) != 0 &&
         IsDenied(errno);
}

bool CurrentDirectory(char* out, size_t room) { return getcwd(out, room) != nullptr; }

bool FindOtherCase(const char* name, char* out, size_t room) {
  DIR* directory = opendir(".");
  if (directory == nullptr) return false;
  bool found = false;
  while (const dirent* entry = readdir(directory)) {
    if (strcasecmp(entry->d_name, name) == 0 && std::strcmp(entry->d_name, name) != 0) {
      std::snprintf(out, room, "%s", entry->d_name);
      found = true;
      break;
    }
  }
  closedir(directory);
  return found;
}
