// Host files on POSIX systems: a path is the bytes given, and every open
// looks at what it opened (through fstat) before it keeps it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "host_file.h"
#include "host_file_shared.h"

namespace {

using Acceptable = bool (*)(const struct stat&);

// A directory cannot be read as a file; a FIFO or a socket would block or
// stream, and could never be sought in.
bool CanBeRead(const struct stat& status) {
  return !S_ISDIR(status.st_mode) && !S_ISFIFO(status.st_mode) && !S_ISSOCK(status.st_mode);
}

bool IsRegular(const struct stat& status) { return S_ISREG(status.st_mode); }

// A second hard link would carry the bytes to another name: an earlier file
// of another output's name, or a file outside the directory.
bool IsRegularWithOneLink(const struct stat& status) {
  return S_ISREG(status.st_mode) && status.st_nlink == 1;
}

// Opens without blocking, whatever stands at the name, and keeps the stream
// only when the file opened is acceptable.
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

}  // namespace

FILE* OpenHostFileForReading(const char* path) {
  return OpenChecked(path, O_RDONLY, "rb", CanBeRead);
}

FILE* OpenHostFileForUpdate(const char* path) {
  return OpenChecked(path, O_RDWR | O_NOFOLLOW, "r+b", IsRegular);
}

FILE* CreateHostFile(const char* path, bool forUpdate, int& errorNumber) {
  // Truncated only once it is known to be a file of its own.
  errno = EINVAL;
  FILE* stream = OpenChecked(path, (forUpdate ? O_RDWR : O_WRONLY) | O_CREAT | O_NOFOLLOW,
                             forUpdate ? "w+b" : "wb", IsRegularWithOneLink);
  if (stream != nullptr && ftruncate(fileno(stream), 0) != 0) {
    errorNumber = errno;
    std::fclose(stream);
    return nullptr;
  }
  if (stream == nullptr) errorNumber = errno;
  return stream;
}

namespace {

// The directory that holds path: its part before the last slash, or ".".
void DirectoryOf(const char* path, char (&directory)[kTemporaryPathRoom]) {
  const char* slash = std::strrchr(path, '/');
  if (slash == nullptr) {
    std::snprintf(directory, sizeof directory, ".");
  } else {
    std::snprintf(directory, sizeof directory, "%.*s", static_cast<int>(slash - path + 1), path);
  }
}

// rename refuses to replace another user's file in a sticky directory unless
// the directory is this user's (or the user may do anything).
bool RenameIsRefused(const char* path, const struct stat& file) {
  uid_t user = geteuid();
  if (user == 0 || file.st_uid == user) return false;
  char directory[kTemporaryPathRoom];
  DirectoryOf(path, directory);
  struct stat holder;
  return stat(directory, &holder) == 0 && (holder.st_mode & S_ISVTX) != 0 && holder.st_uid != user;
}

}  // namespace

bool CanReplaceHostFile(const char* path, EarlierHostFile& earlier, int& errorNumber) {
  earlier = EarlierHostFile{};
  // Opening for writing is the one test of "may write" that holds for every
  // user and file system; nothing is truncated, and a terminal device opened
  // so does not become the controlling terminal.
  int fd = open(path, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    errorNumber = errno;
    return errno == ENOENT;
  }
  struct stat status;
  bool known = fstat(fd, &status) == 0;
  bool replaceable = known && IsRegularWithOneLink(status);
  close(fd);
  if (!replaceable) {
    errorNumber = known && S_ISREG(status.st_mode) ? EMLINK : EINVAL;
    return false;
  }
  // Only the permission bits: a set-user-ID bit on another user's file must
  // not pass to a file of the user running the tool.
  earlier.permissions = static_cast<int>(status.st_mode & 0777);
  earlier.owner = static_cast<int64_t>(status.st_uid);
  earlier.group = static_cast<int64_t>(status.st_gid);
  earlier.onlyInPlace = RenameIsRefused(path, status);
  return true;
}

uint64_t ClockTicks() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec);
}

bool IsPathSeparator(char c) { return c == '/'; }

FILE* CreateTemporaryHostFile(const char* path, const EarlierHostFile& earlier,
                              char (&temporaryPath)[kTemporaryPathRoom], int& errorNumber) {
  const int permissions = earlier.permissions;
  errorNumber = EEXIST;
  for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
    if (!TemporaryNameFor(path, static_cast<uint64_t>(getpid()), temporaryPath)) {
      errorNumber = ENAMETOOLONG;
      return nullptr;
    }
    int fd = open(temporaryPath, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW,
                  permissions >= 0 ? static_cast<mode_t>(permissions) : 0666);
    if (fd < 0) {
      errorNumber = errno;
      if (errno == EEXIST) continue;
      return nullptr;
    }
    // The earlier file's owner and group where this process may give them (a
    // run as root in a user's directory must not take the user's files);
    // otherwise at least the group, else the file stays this user's.
    if (earlier.owner >= 0 &&
        fchown(fd, static_cast<uid_t>(earlier.owner), static_cast<gid_t>(earlier.group)) != 0) {
      if (fchown(fd, static_cast<uid_t>(-1), static_cast<gid_t>(earlier.group)) != 0) {
        // Neither can be kept: the new file is this user's, as any new file is.
      }
    }
    // After the change of owner, which clears some bits; the umask may also
    // have taken bits that the earlier file had.
    FILE* stream = nullptr;
    if (permissions < 0 || fchmod(fd, static_cast<mode_t>(permissions)) == 0) {
      stream = fdopen(fd, "w+b");
    }
    if (stream == nullptr) {
      errorNumber = errno;
      close(fd);
      unlink(temporaryPath);
    }
    return stream;
  }
  return nullptr;
}

bool ReplaceHostFile(const char* from, const char* to, int& errorNumber) {
  if (std::rename(from, to) == 0) return true;
  errorNumber = errno;
  return false;
}

bool RemoveHostFile(const char* path) { return unlink(path) == 0; }

void CloseHostFileEmpty(FILE* stream) {
  // The descriptor outlives the stream, so that bytes still buffered are
  // written out by the close before the file is emptied, not after.
  int fd = dup(fileno(stream));
  std::fclose(stream);
  if (fd < 0) return;
  if (ftruncate(fd, 0) != 0) {
    // Nothing more can be done for a file that cannot even be emptied.
  }
  close(fd);
}

namespace {

// Whole seconds: a view of a directory over SFTP keeps no finer time, SMB
// keeps tenths of microseconds.
bool SameTime(const struct stat& a, const struct stat& b) { return a.st_mtime == b.st_mtime; }

}  // namespace

bool IsSameHostFile(FILE* stream, const char* path) {
  struct stat open, named;
  if (fstat(fileno(stream), &open) != 0 || stat(path, &named) != 0) return false;
  if (open.st_dev == named.st_dev && open.st_ino == named.st_ino) return true;
  return S_ISREG(open.st_mode) && S_ISREG(named.st_mode) && open.st_size == named.st_size &&
         SameTime(open, named) && SameStart(stream, path);
}

bool SeekHostFile(FILE* stream, int64_t offset, int whence) {
  return fseeko(stream, static_cast<off_t>(offset), whence) == 0;
}

int64_t TellHostFile(FILE* stream) { return ftello(stream); }
