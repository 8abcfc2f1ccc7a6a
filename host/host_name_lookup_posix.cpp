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

#include "host_file.h"
#include "host_name_lookup.h"
#include "host_sticky_directory.h"

Standing WhatStandsAt(const char* path, bool* emptyFile) {
  struct stat status;
  if (lstat(path, &status) != 0) return Standing::kNothing;
  if (S_ISDIR(status.st_mode)) return Standing::kDirectory;
  if (!S_ISREG(status.st_mode) || status.st_nlink != 1) return Standing::kOther;
  if (emptyFile != nullptr) *emptyFile = status.st_size == 0;
  return Standing::kPlainFile;
}

ReadFinds WhatAReadFinds(const char* name) {
  struct stat status;
  if (stat(name, &status) != 0) return ReadFinds::kNothingToTell;
  if (S_ISDIR(status.st_mode)) return ReadFinds::kDirectory;
  if (!S_ISREG(status.st_mode)) return ReadFinds::kNothingToTell;
  if (access(name, R_OK) != 0 && MeansDenied(errno)) return ReadFinds::kUnreadable;
  return status.st_size == 0 ? ReadFinds::kEmptyFile : ReadFinds::kNothingToTell;
}

NotOpened WhyNotOpenedForReading(const char* path, int error, int& reason) {
  reason = 0;
  if (error == kLinkNotFollowed) return NotOpened::kLinkNotFollowed;
  if (error == kNotTheirsToRead) return NotOpened::kNotTheirsToRead;
  // Through symbolic links: the set is what a link points to.
  struct stat status;
  if (stat(path, &status) != 0) {
    int statError = errno;
    if (statError == ENOENT || statError == ENOTDIR) return NotOpened::kMissing;
    if (MeansDenied(statError)) return NotOpened::kDenied;
    reason = statError;
    return NotOpened::kOther;
  }
  if (S_ISDIR(status.st_mode)) return NotOpened::kDirectory;
  if (!S_ISREG(status.st_mode)) return NotOpened::kNotAFile;
  // The set is opened only for reading: its own permission decides.
  int fd = open(path, O_RDONLY | O_NONBLOCK);
  if (fd < 0) error = errno;
  if (fd >= 0) close(fd);
  if (MeansDenied(error)) return NotOpened::kDenied;
  reason = error != 0 ? error : EIO;
  return NotOpened::kOther;
}

bool ExistingFileIsReadOnly(const char* name) {
  struct stat status;
  return lstat(name, &status) == 0 && S_ISREG(status.st_mode) && access(name, W_OK) != 0 &&
         MeansDenied(errno);
}

bool IsOtherUsersFileInStickyDirectory(const char* name) {
  struct stat file, directory;
  // The tool's names stand in the current directory.
  return lstat(name, &file) == 0 && stat(".", &directory) == 0 &&
         RefusedInStickyDirectory(file, directory, geteuid());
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
