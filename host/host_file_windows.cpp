// Host files on Windows: paths are UTF-8, converted to UTF-16 for the wide
// interfaces, so that a name works whatever the code page; the handle of a
// file tells its identity, its type and its links.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstring>

#include "host_file.h"
#include "host_file_shared.h"
#include "windows_interop.h"

namespace {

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

FILE* OpenHostFileToLoad(const char* path, LoadLinks links, int& errorNumber) {
  errorNumber = EINVAL;
  const wchar_t* wide = Widen(path);
  if (wide == nullptr) return nullptr;
  // Windows has no root to protect from another user's link: only whether a
  // link is followed at all differs.
  DWORD flags = FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS |
                (links == LoadLinks::kNever ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
  HANDLE handle = CreateFileW(wide, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, flags, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    errorNumber = ErrnoOf(GetLastError());
    return nullptr;
  }
  BY_HANDLE_FILE_INFORMATION info;
  bool known = IdentityOf(handle, info);
  if (!known || (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ||
      GetFileType(handle) != FILE_TYPE_DISK) {
    if (known && (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) errorNumber = ELOOP;
    if (known && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) errorNumber = EISDIR;
    CloseHandle(handle);
    return nullptr;
  }
  int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
  if (fd < 0) {
    CloseHandle(handle);
    return nullptr;
  }
  FILE* stream = _fdopen(fd, "rb");
  if (stream == nullptr) _close(fd);
  return stream;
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

uint64_t ClockTicks() {
  LARGE_INTEGER ticks;
  QueryPerformanceCounter(&ticks);
  return static_cast<uint64_t>(ticks.QuadPart);
}

bool IsPathSeparator(char c) { return c == '/' || c == '\\' || c == ':'; }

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

FILE* DuplicateHostStream(FILE* stream) {
  int fd = _dup(_fileno(stream));
  if (fd < 0) return nullptr;
  FILE* second = _fdopen(fd, "r+b");
  if (second == nullptr) _close(fd);
  return second;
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
