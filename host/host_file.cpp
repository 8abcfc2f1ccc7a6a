// POSIX and Windows forms of opening and identifying host files; nothing
// else in the project asks which system it runs on to reach a file.
//
// What may stand at a name is outside input: an archive of a set can carry
// symbolic and hard links and FIFOs. An output therefore only ever replaces
// a regular file of its own (one link, not followed through a symbolic
// link), its temporary file is created exclusively so that nothing standing
// at that name is ever opened, and nothing is opened in a way that could
// block on a FIFO.
#include "host_file.h"

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#endif

namespace {

// How much of two files' starts must agree, beside size and time, for them to
// count as the same file.
constexpr size_t kIdentityBytes = 4096;
constexpr char kTemporaryMarker[] = ".qdf4tmp.";
constexpr int kTemporaryNameTries = 100;

// Some fast-changing count of the clock; only mixed into names.
uint64_t ClockTicks();

// "DIR/.NAME.qdf4tmp.XXXXXX" for "DIR/NAME", into name; false when it does
// not fit. The letters mix the process, the clock and a count, so that runs
// side by side rarely meet; when they do, the exclusive creation refuses the
// name and the next one is tried.
bool TemporaryNameFor(const char* path, uint64_t processId, char (&name)[kTemporaryPathRoom]) {
  static uint64_t count = 0;
  uint64_t mixed = processId * 0x9E3779B97F4A7C15u ^ ClockTicks() ^ ++count * 0xBF58476D1CE4E5B9u;
  mixed ^= mixed >> 31;
  mixed *= 0x94D049BB133111EBu;
  mixed ^= mixed >> 29;
  static constexpr char kLetters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  char letters[7] = {};
  for (int i = 0; i < 6; ++i, mixed /= sizeof kLetters - 1) {
    letters[i] = kLetters[mixed % (sizeof kLetters - 1)];
  }
  const char* last = path;
  for (const char* p = path; *p != '\0'; ++p) {
#ifdef _WIN32
    if (*p == '\\' || *p == ':') last = p + 1;
#endif
    if (*p == '/') last = p + 1;
  }
  int length = std::snprintf(name, sizeof name, "%.*s.%s%s%s", static_cast<int>(last - path), path,
                             last, kTemporaryMarker, letters);
  return length > 0 && static_cast<size_t>(length) < sizeof name;
}

// The first bytes of the open stream, read without moving it.
size_t ReadStart(FILE* stream, uint8_t* bytes) {
  int64_t position = TellHostFile(stream);
  if (position < 0 || !SeekHostFile(stream, 0, SEEK_SET)) return 0;
  size_t got = std::fread(bytes, 1, kIdentityBytes, stream);
  std::clearerr(stream);
  return SeekHostFile(stream, position, SEEK_SET) ? got : 0;
}

// True when the file at path begins with the same bytes as the open stream.
bool SameStart(FILE* stream, const char* path) {
  uint8_t open[kIdentityBytes], named[kIdentityBytes];
  size_t openLength = ReadStart(stream, open);
  FILE* other = OpenHostFileForReading(path);
  if (other == nullptr) return false;
  size_t namedLength = std::fread(named, 1, kIdentityBytes, other);
  std::fclose(other);
  return openLength == namedLength && std::memcmp(open, named, openLength) == 0;
}

}  // namespace

#ifdef _WIN32

namespace {

// Room for the longest path Windows accepts. One buffer a slot serves every
// call: the run has one thread, and each path is used before the next one of
// its slot is made; a rename needs two at once.
constexpr int kWidePathRoom = 32768;

const wchar_t* Widen(const char* path, int slot = 0) {
  static wchar_t wide[2][kWidePathRoom];
  int length =
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path, -1, wide[slot], kWidePathRoom);
  return length > 0 ? wide[slot] : nullptr;
}

// The errno value closest to a Windows error, so that callers see one kind of
// reason on every system.
int ErrnoOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_WRITE_PROTECT:
      return EROFS;
    default:
      return EIO;
  }
}

// A stream on a handle of a file this process has just opened.
FILE* StreamOf(HANDLE handle, bool forUpdate) {
  int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle),
                           (forUpdate ? _O_RDWR : _O_WRONLY) | _O_BINARY);
  if (fd < 0) {
    CloseHandle(handle);
    return nullptr;
  }
  FILE* stream = _fdopen(fd, forUpdate ? "w+b" : "wb");
  if (stream == nullptr) _close(fd);
  return stream;
}

HANDLE HandleOf(FILE* stream) { return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream))); }

bool IdentityOf(HANDLE handle, BY_HANDLE_FILE_INFORMATION& info) {
  return handle != INVALID_HANDLE_VALUE && GetFileInformationByHandle(handle, &info) != 0;
}

}  // namespace

FILE* OpenHostFileForReading(const char* path) {
  const wchar_t* wide = Widen(path);
  FILE* stream = wide != nullptr ? _wfopen(wide, L"rb") : nullptr;
  // The C runtime seeks in a pipe or a console without complaint; only a file
  // on a disk can serve.
  if (stream != nullptr && GetFileType(HandleOf(stream)) != FILE_TYPE_DISK) {
    std::fclose(stream);
    return nullptr;
  }
  return stream;
}

FILE* OpenHostFileForUpdate(const char* path) {
  const wchar_t* wide = Widen(path);
  return wide != nullptr ? _wfopen(wide, L"r+b") : nullptr;
}

FILE* CreateHostFile(const char* path, bool forUpdate, int& errorNumber) {
  errorNumber = EINVAL;
  const wchar_t* wide = Widen(path);
  if (wide == nullptr) return nullptr;
  // The link itself is opened, never what it points to; a reparse point or a
  // file with further hard links is refused before anything is truncated.
  HANDLE handle =
      CreateFileW(wide, GENERIC_WRITE | (forUpdate ? GENERIC_READ : 0), FILE_SHARE_READ, nullptr,
                  OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) errorNumber = ErrnoOf(GetLastError());
  BY_HANDLE_FILE_INFORMATION info;
  if (!IdentityOf(handle, info) || (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ||
      info.nNumberOfLinks != 1 || SetEndOfFile(handle) == 0) {
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    return nullptr;
  }
  return StreamOf(handle, forUpdate);
}

bool CanReplaceHostFile(const char* path, EarlierHostFile& earlier, int& errorNumber) {
  earlier = EarlierHostFile{};
  errorNumber = EINVAL;
  const wchar_t* wide = Widen(path);
  if (wide == nullptr) return false;
  HANDLE handle = CreateFileW(wide, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    DWORD error = GetLastError();
    errorNumber = ErrnoOf(error);
    return error == ERROR_FILE_NOT_FOUND;
  }
  BY_HANDLE_FILE_INFORMATION info;
  bool replaceable = IdentityOf(handle, info) &&
                     (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0 &&
                     info.nNumberOfLinks == 1;
  CloseHandle(handle);
  if (!replaceable) errorNumber = EMLINK;
  return replaceable;
}

namespace {

uint64_t ClockTicks() {
  LARGE_INTEGER ticks;
  QueryPerformanceCounter(&ticks);
  return static_cast<uint64_t>(ticks.QuadPart);
}

}  // namespace

FILE* CreateTemporaryHostFile(const char* path, const EarlierHostFile&,
                              char (&temporaryPath)[kTemporaryPathRoom], int& errorNumber) {
  errorNumber = EEXIST;
  for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
    if (!TemporaryNameFor(path, GetCurrentProcessId(), temporaryPath)) {
      errorNumber = ENAMETOOLONG;
      return nullptr;
    }
    const wchar_t* wide = Widen(temporaryPath);
    if (wide == nullptr) {
      errorNumber = EINVAL;
      return nullptr;
    }
    HANDLE handle = CreateFileW(wide, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      errorNumber = ErrnoOf(GetLastError());
      if (errorNumber == EEXIST) continue;
      return nullptr;
    }
    FILE* stream = StreamOf(handle, true);
    if (stream == nullptr) {
      errorNumber = EMFILE;
      DeleteFileW(Widen(temporaryPath));
    }
    return stream;
  }
  return nullptr;
}

bool ReplaceHostFile(const char* from, const char* to, int& errorNumber) {
  const wchar_t* wideFrom = Widen(from, 0);
  const wchar_t* wideTo = Widen(to, 1);
  if (wideFrom != nullptr && wideTo != nullptr &&
      MoveFileExW(wideFrom, wideTo, MOVEFILE_REPLACE_EXISTING) != 0) {
    return true;
  }
  errorNumber = wideFrom != nullptr && wideTo != nullptr ? ErrnoOf(GetLastError()) : EINVAL;
  return false;
}

bool RemoveHostFile(const char* path) {
  const wchar_t* wide = Widen(path);
  return wide != nullptr && DeleteFileW(wide) != 0;
}

void CloseHostFileEmpty(FILE* stream) {
  int fd = _dup(_fileno(stream));
  std::fclose(stream);
  if (fd < 0) return;
  _chsize_s(fd, 0);
  _close(fd);
}

namespace {

// Whole seconds: a view of a directory over SFTP or SMB keeps no finer time.
bool SameSecond(const FILETIME& a, const FILETIME& b) {
  auto seconds = [](const FILETIME& time) {
    return ((uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime) / 10000000u;
  };
  return seconds(a) == seconds(b);
}

}  // namespace

bool IsSameHostFile(FILE* stream, const char* path) {
  BY_HANDLE_FILE_INFORMATION open, named;
  const wchar_t* wide = Widen(path);
  if (wide == nullptr || !IdentityOf(HandleOf(stream), open)) return false;
  HANDLE handle = CreateFileW(wide, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  bool identified = IdentityOf(handle, named);
  if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  if (!identified) return false;
  if (open.dwVolumeSerialNumber == named.dwVolumeSerialNumber &&
      open.nFileIndexHigh == named.nFileIndexHigh && open.nFileIndexLow == named.nFileIndexLow) {
    return true;
  }
  return (named.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
         open.nFileSizeHigh == named.nFileSizeHigh && open.nFileSizeLow == named.nFileSizeLow &&
         SameSecond(open.ftLastWriteTime, named.ftLastWriteTime) && SameStart(stream, path);
}

bool SeekHostFile(FILE* stream, int64_t offset, int whence) {
  return _fseeki64(stream, offset, whence) == 0;
}

int64_t TellHostFile(FILE* stream) { return _ftelli64(stream); }

#else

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

namespace {

uint64_t ClockTicks() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec);
}

}  // namespace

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

#endif
