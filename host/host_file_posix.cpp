// Host files on POSIX systems: a path is the bytes given, and every open
// looks at what it opened (through fstat) before it keeps it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "host_file.h"
#include "host_file_posix.h"
#include "host_file_shared.h"
#include "host_open_as_user.h"
#include "host_trusted_links.h"

namespace {

bool IsRegular(const struct stat& status) { return S_ISREG(status.st_mode); }

}  // namespace

FILE* OpenChecked(const char* path, int flags, const char* mode, Acceptable acceptable) {
  int fd = open(path, flags | O_NONBLOCK, 0666);
  if (fd < 0) return nullptr;
  struct stat status;
  FILE* stream = nullptr;
  if (fstat(fd, &status) == 0 && acceptable(status) &&
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0) {
    stream = fdopen(fd, mode);
  }
  if (stream == nullptr) close(fd);
  return stream;
}

FILE* OpenHostFileForUpdate(const char* path) {
  return OpenChecked(path, O_RDWR | O_NOFOLLOW, "r+b", IsRegular);
}

void DirectoryOf(const char* path, char (&directory)[kTemporaryPathRoom]) {
  const char* slash = std::strrchr(path, '/');
  if (slash == nullptr) {
    std::snprintf(directory, sizeof directory, ".");
  } else {
    std::snprintf(directory, sizeof directory, "%.*s", static_cast<int>(slash - path + 1), path);
  }
}

bool DirectoryOwner(const char* path, struct stat& holder) {
  char directory[kTemporaryPathRoom];
  DirectoryOf(path, directory);
  return stat(directory, &holder) == 0;
}

namespace {

// The regular file standing at path itself, never through a link: looked
// at, then opened, and the file opened the one looked at; -1 with
// errorNumber otherwise.
int OpenLookedAt(const char* path, struct stat& opened, int& errorNumber) {
  struct stat named;
  if (lstat(path, &named) != 0) {
    errorNumber = errno;
    return -1;
  }
  if (!S_ISREG(named.st_mode)) {
    errorNumber = S_ISLNK(named.st_mode) ? ELOOP : S_ISDIR(named.st_mode) ? EISDIR : EINVAL;
    return -1;
  }
  int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW);
  if (fd < 0) {
    errorNumber = errno;
    return -1;
  }
  // Something else may have come to stand at the name since it was looked at.
  if (fstat(fd, &opened) != 0 || opened.st_dev != named.st_dev || opened.st_ino != named.st_ino) {
    errorNumber = EINVAL;
    close(fd);
    return -1;
  }
  return fd;
}

// In a run as root, whoever else can come to read what the run makes of an
// input must be able to open it themselves where a link or another hard
// link led root to it, else root would hand them bytes that only root may
// read: the owner of the current directory, where the outputs stand, the
// owner of each link followed, and for a second hard link the owner of the
// directory that holds it. A second hard link in a directory that others
// may write could be anyone's, whoever may read the outputs: it is refused.
// A plain file of one link at the name is whatever root put there itself.
bool ReadersMayOpen(const char* path, uid_t user, const struct stat& opened,
                    const LinksFollowed& followed) {
  if (user != 0 || (followed.count == 0 && opened.st_nlink <= 1)) return true;
  uid_t readers[kMostLinks + 2];
  int readerCount = 0;
  auto addReader = [&readers, &readerCount](uid_t reader) {
    if (reader == 0 || std::find(readers, readers + readerCount, reader) != readers + readerCount) {
      return;
    }
    readers[readerCount++] = reader;
  };
  struct stat here;
  if (stat(".", &here) != 0) return false;
  addReader(here.st_uid);
  for (int i = 0; i < followed.ownerCount; ++i) addReader(followed.owners[i]);
  if (opened.st_nlink > 1) {
    if ((followed.holder.st_mode & (S_IWGRP | S_IWOTH)) != 0) return false;
    addReader(followed.holder.st_uid);
  }
  for (int i = 0; i < readerCount; ++i) {
    if (!UserCouldOpen(readers[i], path, opened)) return false;
  }
  return true;
}

// An input: through trusted links unless none is followed, checked for the
// readers of the outputs, without blocking; the stream, or null with
// errorNumber.
FILE* OpenInput(const char* path, bool followLinks, WalkEnd end, int& errorNumber,
                int64_t* length = nullptr) {
  struct stat opened;
  LinksFollowed followed;
  const uid_t user = geteuid();
  int fd = followLinks ? OpenThroughTrustedLinks(path, user, end, opened, followed, errorNumber)
                       : OpenLookedAt(path, opened, errorNumber);
  if (fd < 0) return nullptr;
  // The holder counts only for a file of more than one link.
  if (!followLinks && opened.st_nlink > 1 && !DirectoryOwner(path, followed.holder)) {
    errorNumber = errno;
    close(fd);
    return nullptr;
  }
  if (!ReadersMayOpen(path, user, opened, followed)) {
    errorNumber = kNotTheirsToRead;
    close(fd);
    return nullptr;
  }
  FILE* stream = nullptr;
  // Of the flags that F_SETFL changes, the open gave only O_NONBLOCK, so
  // clearing them all clears that one, with no call to ask for them.
  if (fcntl(fd, F_SETFL, 0) == 0) stream = fdopen(fd, "rb");
  if (stream == nullptr) {
    errorNumber = EINVAL;
    close(fd);
  }
  if (stream != nullptr && length != nullptr) *length = static_cast<int64_t>(opened.st_size);
  return stream;
}

}  // namespace

FILE* OpenHostFileForReading(const char* path) {
  int errorNumber = 0;
  FILE* stream = OpenInput(path, true, WalkEnd::kReadable, errorNumber);
  if (stream == nullptr) errno = errorNumber;
  return stream;
}

FILE* OpenHostFileToLoad(const char* path, LoadLinks links, int& errorNumber, int64_t* length) {
  return OpenInput(path, links == LoadLinks::kTrusted, WalkEnd::kRegularFile, errorNumber, length);
}

bool IsPathSeparator(char c) { return c == '/'; }

bool MeansHeldByAnotherProgram(int) { return false; }

namespace {

// Whole seconds: a view of a directory over SFTP keeps no finer time, SMB
// keeps tenths of microseconds.
bool SameTime(const struct stat& a, const struct stat& b) { return a.st_mtime == b.st_mtime; }

// The open file's status is looked at once for all the names.
bool IsSameAs(FILE* stream, const struct stat& open, const char* path) {
  struct stat named;
  if (stat(path, &named) != 0) return false;
  if (open.st_dev == named.st_dev && open.st_ino == named.st_ino) return true;
  // Only a regular file at the name itself is read to compare: a link there
  // is never written through, and what it leads to is not opened.
  return lstat(path, &named) == 0 && S_ISREG(open.st_mode) && S_ISREG(named.st_mode) &&
         open.st_size == named.st_size && SameTime(open, named) && SameStart(stream, path);
}

}  // namespace

int FirstSameHostFile(FILE* stream, const char* const* paths, int count) {
  struct stat open;
  if (fstat(fileno(stream), &open) != 0) return -1;
  for (int i = 0; i < count; ++i) {
    if (IsSameAs(stream, open, paths[i])) return i;
  }
  return -1;
}

bool SeekHostFile(FILE* stream, int64_t offset, int whence) {
  return fseeko(stream, static_cast<off_t>(offset), whence) == 0;
}

int64_t TellHostFile(FILE* stream) { return ftello(stream); }

size_t ReadHostFileAt(FILE* stream, int64_t position, void* bytes, size_t count, int& errorNumber) {
  const int descriptor = fileno(stream);
  // A stream of the program's own making (a cookie stream) has no descriptor.
  if (descriptor < 0) return ReadHostStreamAt(stream, position, bytes, count, errorNumber);
  errorNumber = 0;
  auto* into = static_cast<unsigned char*>(bytes);
  size_t read = 0;
  while (read < count) {
    const ssize_t got = pread(descriptor, into + read, count - read,
                              static_cast<off_t>(position + static_cast<int64_t>(read)));
    if (got > 0) {
      read += static_cast<size_t>(got);
    } else if (got < 0 && errno == EINTR) {
      continue;
    } else {
      if (got < 0) errorNumber = errno != 0 ? errno : EIO;
      break;
    }
  }
  return read;
}
