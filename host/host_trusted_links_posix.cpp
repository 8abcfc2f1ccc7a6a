// A path walked component by component with openat, so that each link is
// looked at before it is followed, and what was looked at is what is then
// read or opened: a link through a descriptor of its own (O_PATH, where the
// system has it), the file at the end checked against what was looked at.
// A link is judged by the directory that holds it: the walk's descriptor of
// that directory, never a name looked up again.
#include <fcntl.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/vfs.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host_file.h"
#include "host_replaced_file.h"
#include "host_trusted_links.h"

namespace {

#ifdef __linux__
// The f_type of /proc (linux/magic.h).
constexpr decltype(statfs::f_type) kProcSuperMagic = 0x9fa0;
#endif

// A directory to walk on from: search permission is all it needs, where the
// system can open it so.
int OpenDirectoryFlags() {
#if defined(O_PATH)
  return O_PATH | O_DIRECTORY;
#elif defined(O_SEARCH)
  return O_SEARCH | O_DIRECTORY;
#else
  // Opened before it is looked at: nothing but a directory is opened, and
  // nothing waits.
  return O_RDONLY | O_DIRECTORY | O_NOCTTY | O_NONBLOCK;
#endif
}

int OpenDirectory(int at, const char* name) {
  return openat(at, name, OpenDirectoryFlags() | O_NOFOLLOW);
}

// The walk's directory: the current directory itself (AT_FDCWD, which the
// run never changes) until the path leads out of it, then one opened.
constexpr int kNoDirectory = -1;

struct stat* StatusOf(int directory, struct stat& status) {
  const int looked = directory == AT_FDCWD ? stat(".", &status) : fstat(directory, &status);
  return looked == 0 ? &status : nullptr;
}

void CloseDirectory(int directory) {
  if (directory >= 0) close(directory);
}

// The text of the link named in directory, whose owner was looked at in
// status, read so that the two are the same link; its length, or -1.
ssize_t ReadLink(int directory, const char* name, struct stat& status,
                 char (&text)[kTemporaryPathRoom]) {
#ifdef O_PATH
  int link = openat(directory, name, O_PATH | O_NOFOLLOW);
  if (link < 0) return -1;
  ssize_t length = -1;
  if (fstat(link, &status) == 0 && S_ISLNK(status.st_mode)) {
    length = readlinkat(link, "", text, sizeof text - 1);
  } else {
    errno = EINVAL;
  }
  close(link);
  return length;
#else
  // Looked at before and after: a link swapped in between shows another
  // identity.
  struct stat after;
  if (fstatat(directory, name, &status, AT_SYMLINK_NOFOLLOW) != 0) return -1;
  ssize_t length = readlinkat(directory, name, text, sizeof text - 1);
  if (length >= 0 && (fstatat(directory, name, &after, AT_SYMLINK_NOFOLLOW) != 0 ||
                      after.st_dev != status.st_dev || after.st_ino != status.st_ino)) {
    errno = EINVAL;
    return -1;
  }
  return length;
#endif
}

// Splits off the first component of rest (a slash-separated path without a
// leading slash) into component; rest then holds what follows, and
// endsInSlash whether the path ended right after this component's slash.
void TakeComponent(char (&rest)[kTemporaryPathRoom], char (&component)[kTemporaryPathRoom],
                   bool& endsInSlash) {
  const char* slash = std::strchr(rest, '/');
  size_t length = slash != nullptr ? static_cast<size_t>(slash - rest) : std::strlen(rest);
  std::memcpy(component, rest, length);
  component[length] = '\0';
  const char* after = slash != nullptr ? slash + 1 : rest + length;
  while (*after == '/') ++after;
  endsInSlash = slash != nullptr && *after == '\0';
  std::memmove(rest, after, std::strlen(after) + 1);
}

// The link's owner may lead this user's walk: this user, root, or the owner
// of the directory that holds the link, who could replace whatever the link
// leads to anyway.
bool MayLead(const struct stat& link, int directory, uid_t user) {
  if (link.st_uid == user || link.st_uid == 0) return true;
  struct stat holder;
  return StatusOf(directory, holder) != nullptr && link.st_uid == holder.st_uid;
}

void NoteFollowed(const struct stat& link, uid_t user, LinksFollowed& followed) {
  ++followed.count;
  if (link.st_uid == 0 || link.st_uid == user) return;
  for (int i = 0; i < followed.ownerCount; ++i) {
    if (followed.owners[i] == link.st_uid) return;
  }
  if (followed.ownerCount < kMostLinks) followed.owners[followed.ownerCount++] = link.st_uid;
}

// A link of /proc (where /dev/stdin and /dev/fd/N lead) stands for an open
// file, which its text need not name (a file in a directory this user cannot
// reach, a deleted file): the kernel's own following of it is taken. Such a
// link is the process's own, or root's.
bool StandsForAnOpenFile(int directory) {
#ifdef __linux__
  struct statfs system;
  const int looked = directory == AT_FDCWD ? statfs(".", &system) : fstatfs(directory, &system);
  return looked == 0 && system.f_type == kProcSuperMagic;
#else
  (void)directory;
  return false;
#endif
}

// A directory cannot be read as a file; a FIFO or a socket would block or
// stream, and could never be sought in.
bool MayOpenAtEnd(const struct stat& status, WalkEnd end) {
  if (end == WalkEnd::kRegularFile) return S_ISREG(status.st_mode);
  return !S_ISDIR(status.st_mode) && !S_ISFIFO(status.st_mode) && !S_ISSOCK(status.st_mode);
}

// Opens the file at the walk's end; with lookedAt, it must be the file
// looked at (something else may have come to stand there since), else it
// must be one that may be opened at the end.
int OpenAtEnd(int directory, const char* name, int flags, WalkEnd end, const struct stat* lookedAt,
              struct stat& opened, int& errorNumber) {
  int fd = openat(directory, name, O_RDONLY | O_NONBLOCK | O_NOCTTY | flags);
  if (fd < 0) {
    errorNumber = errno;
    return -1;
  }
  if (fstat(fd, &opened) != 0) {
    errorNumber = errno;
  } else if (lookedAt != nullptr
                 ? opened.st_dev != lookedAt->st_dev || opened.st_ino != lookedAt->st_ino
                 : !MayOpenAtEnd(opened, end)) {
    errorNumber = S_ISDIR(opened.st_mode) ? EISDIR : EINVAL;
  } else {
    return fd;
  }
  close(fd);
  return -1;
}

}  // namespace

int OpenThroughTrustedLinks(const char* path, uid_t user, WalkEnd end, struct stat& opened,
                            LinksFollowed& followed, int& errorNumber) {
  char rest[kTemporaryPathRoom], component[kTemporaryPathRoom];
  errorNumber = 0;
  if (path[0] == '\0') {
    errorNumber = ENOENT;
    return -1;
  }
  if (std::snprintf(rest, sizeof rest, "%s", path) >= static_cast<int>(sizeof rest)) {
    errorNumber = ENAMETOOLONG;
    return -1;
  }
  followed = LinksFollowed{};
  int directory = path[0] == '/' ? OpenDirectory(AT_FDCWD, "/") : AT_FDCWD;
  int linksFollowed = 0;
  int result = -1;
  while (directory != kNoDirectory && errorNumber == 0) {
    while (rest[0] == '/') std::memmove(rest, rest + 1, std::strlen(rest));
    bool endsInSlash = false;
    TakeComponent(rest, component, endsInSlash);
    bool last = rest[0] == '\0';
    if (component[0] == '\0' || std::strcmp(component, ".") == 0) {
      if (last) errorNumber = EISDIR;
      continue;
    }
    // A directory on the way, reached without a link (a link is no
    // directory to an open that follows none): the open alone tells.
    if (!last) {
      int next = OpenDirectory(directory, component);
      if (next >= 0) {
        CloseDirectory(directory);
        directory = next;
        continue;
      }
    }
    struct stat status;
    if (fstatat(directory, component, &status, AT_SYMLINK_NOFOLLOW) != 0) {
      errorNumber = errno;
      break;
    }
    if (S_ISLNK(status.st_mode)) {
      char target[kTemporaryPathRoom], joined[kTemporaryPathRoom];
      if (++linksFollowed > kMostLinks) {
        errorNumber = ELOOP;
        break;
      }
      ssize_t length = ReadLink(directory, component, status, target);
      if (length < 0) {
        errorNumber = errno;
        break;
      }
      if (!MayLead(status, directory, user)) {
        errorNumber = kLinkNotFollowed;
        break;
      }
      NoteFollowed(status, user, followed);
      if (StandsForAnOpenFile(directory)) {
        if (!last || endsInSlash) {
          int next = openat(directory, component, OpenDirectoryFlags());
          if (next < 0) errorNumber = errno;
          CloseDirectory(directory);
          directory = next;
          continue;
        }
        result = OpenAtEnd(directory, component, 0, end, nullptr, opened, errorNumber);
        break;
      }
      if (length == 0) {
        errorNumber = ENOENT;
        break;
      }
      target[length] = '\0';
      // What followed the link, its slash included, follows its text.
      int needed = std::snprintf(joined, sizeof joined, "%s%s%s", target,
                                 !last || endsInSlash ? "/" : "", rest);
      if (needed < 0 || needed >= static_cast<int>(sizeof joined)) {
        errorNumber = ENAMETOOLONG;
        break;
      }
      std::memcpy(rest, joined, static_cast<size_t>(needed) + 1);
      if (target[0] == '/') {
        CloseDirectory(directory);
        directory = OpenDirectory(AT_FDCWD, "/");
      }
      continue;
    }
    if (!last || endsInSlash) {
      if (!S_ISDIR(status.st_mode)) {
        errorNumber = ENOTDIR;
        break;
      }
      if (last) {
        errorNumber = EISDIR;
        break;
      }
      int next = OpenDirectory(directory, component);
      if (next < 0) errorNumber = errno;
      CloseDirectory(directory);
      directory = next;
      continue;
    }
    // A device is opened only where no other user's link led to it: an
    // open can act by itself (a tape rewinds).
    if (!MayOpenAtEnd(status, end) || (!S_ISREG(status.st_mode) && followed.ownerCount > 0)) {
      errorNumber = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
      break;
    }
    result = OpenAtEnd(directory, component, O_NOFOLLOW, end, &status, opened, errorNumber);
    break;
  }
  // The holder counts only for a file of more than one link.
  if (result >= 0 && opened.st_nlink > 1 && StatusOf(directory, followed.holder) == nullptr) {
    errorNumber = errno;
    close(result);
    result = -1;
  }
  if (directory == kNoDirectory && errorNumber == 0) errorNumber = errno;
  CloseDirectory(directory);
  return result;
}
