// A path walked component by component with openat, so that each link is
// looked at (fstatat without following) before it is followed, and what was
// looked at is what is then opened: no name can be swapped between the look
// and the step.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host_file.h"
#include "host_trusted_links.h"

namespace {

// As many links as the kernel follows in one path.
constexpr int kMostLinks = 40;

int OpenDirectory(int at, const char* name) {
  return openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NOCTTY);
}

// Splits off the first component of rest (a slash-separated path without a
// leading slash) into component; rest then holds what follows.
void TakeComponent(char (&rest)[kTemporaryPathRoom], char (&component)[kTemporaryPathRoom]) {
  const char* slash = std::strchr(rest, '/');
  size_t length = slash != nullptr ? static_cast<size_t>(slash - rest) : std::strlen(rest);
  std::memcpy(component, rest, length);
  component[length] = '\0';
  const char* after = slash != nullptr ? slash + 1 : rest + length;
  std::memmove(rest, after, std::strlen(after) + 1);
}

}  // namespace

int OpenThroughTrustedLinks(const char* path, struct stat& opened, int& errorNumber) {
  char rest[kTemporaryPathRoom], component[kTemporaryPathRoom];
  if (std::snprintf(rest, sizeof rest, "%s", path) >= static_cast<int>(sizeof rest)) {
    errorNumber = ENAMETOOLONG;
    return -1;
  }
  int directory = OpenDirectory(AT_FDCWD, path[0] == '/' ? "/" : ".");
  int linksFollowed = 0;
  int result = -1;
  errorNumber = 0;
  while (directory >= 0 && errorNumber == 0) {
    while (rest[0] == '/') std::memmove(rest, rest + 1, std::strlen(rest));
    TakeComponent(rest, component);
    if (component[0] == '\0' || std::strcmp(component, ".") == 0) {
      if (rest[0] == '\0') errorNumber = EISDIR;
      continue;
    }
    struct stat status;
    if (fstatat(directory, component, &status, AT_SYMLINK_NOFOLLOW) != 0) {
      errorNumber = errno;
      break;
    }
    if (S_ISLNK(status.st_mode)) {
      struct stat holder;
      if (++linksFollowed > kMostLinks || fstat(directory, &holder) != 0 ||
          (status.st_uid != 0 && status.st_uid != holder.st_uid)) {
        errorNumber = ELOOP;
        break;
      }
      char target[kTemporaryPathRoom], joined[kTemporaryPathRoom];
      ssize_t length = readlinkat(directory, component, target, sizeof target - 1);
      if (length <= 0) {
        errorNumber = length < 0 ? errno : ENOENT;
        break;
      }
      target[length] = '\0';
      int needed =
          std::snprintf(joined, sizeof joined, "%s%s%s", target, rest[0] != '\0' ? "/" : "", rest);
      if (needed < 0 || needed >= static_cast<int>(sizeof joined)) {
        errorNumber = ENAMETOOLONG;
        break;
      }
      std::memcpy(rest, joined, static_cast<size_t>(needed) + 1);
      if (target[0] == '/') {
        close(directory);
        directory = OpenDirectory(AT_FDCWD, "/");
      }
      continue;
    }
    if (rest[0] != '\0') {
      if (!S_ISDIR(status.st_mode)) {
        errorNumber = ENOTDIR;
        break;
      }
      int next = OpenDirectory(directory, component);
      if (next < 0) errorNumber = errno;
      close(directory);
      directory = next;
      continue;
    }
    if (!S_ISREG(status.st_mode)) {
      errorNumber = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
      break;
    }
    int fd = openat(directory, component, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
      errorNumber = errno;
    } else if (fstat(fd, &opened) != 0 || opened.st_dev != status.st_dev ||
               opened.st_ino != status.st_ino) {
      // Something else came to stand there between the look and the open.
      errorNumber = EINVAL;
      close(fd);
    } else {
      result = fd;
    }
    break;
  }
  if (directory < 0 && errorNumber == 0) errorNumber = errno;
  if (directory >= 0) close(directory);
  return result;
}
