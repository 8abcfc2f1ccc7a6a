// Host files on Windows: paths are UTF-8, converted to UTF-16 for the wide
// interfaces, so that a name works whatever the code page; the handle of a
// file tells its identity, its type and its links.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>

#include "host_file.h"
#include "host_file_shared.h"
#include "host_file_windows.h"
#include "windows_interop.h"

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

namespace {

bool SameIdentity(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b) {
  return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
         a.nFileIndexLow == b.nFileIndexLow;
}

// Only a reparse point that stands for another name (a symbolic link, a
// junction) is a link. Others are the file itself, whose data a filter
// driver serves: OneDrive's files, deduplicated and compacted ones. One whose
// kind cannot be told counts as a link.
bool IsLink(HANDLE handle, const BY_HANDLE_FILE_INFORMATION& info) {
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return false;
  FILE_ATTRIBUTE_TAG_INFO tag;
  return GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tag, sizeof tag) == 0 ||
         IsReparseTagNameSurrogate(tag.ReparseTag);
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

FILE* OpenHostFileToLoad(const char* path, LoadLinks links, int& errorNumber, int64_t* length) {
  errorNumber = EINVAL;
  const wchar_t* wide = Widen(path);
  if (wide == nullptr) return nullptr;
  // Windows has no root to protect from another user's link: only whether a
  // link is followed at all differs. The handle is what is looked at, so the
  // file looked at is the file read.
  const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE;
  const DWORD flags = FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS;
  HANDLE handle =
      CreateFileW(wide, GENERIC_READ, share, nullptr, OPEN_EXISTING,
                  flags | (links == LoadLinks::kNever ? FILE_FLAG_OPEN_REPARSE_POINT : 0), nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    errorNumber = ErrnoOf(GetLastError());
    return nullptr;
  }
  BY_HANDLE_FILE_INFORMATION info;
  bool known = IdentityOf(handle, info);
  // A link first, as lstat sees it: a junction is a link, not a directory.
  if (known && IsLink(handle, info)) {
    errorNumber = ELOOP;
    CloseHandle(handle);
    return nullptr;
  }
  // Opened as a reparse point, a file served by a filter driver shows no
  // data; opened again without the flag, it must still be the same file.
  if (known && (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
      links == LoadLinks::kNever) {
    BY_HANDLE_FILE_INFORMATION served;
    HANDLE servedHandle =
        CreateFileW(wide, GENERIC_READ, share, nullptr, OPEN_EXISTING, flags, nullptr);
    known = IdentityOf(servedHandle, served) && SameIdentity(served, info);
    CloseHandle(handle);
    handle = servedHandle;
    info = served;
  }
  if (!known || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ||
      GetFileType(handle) != FILE_TYPE_DISK) {
    if (known && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) errorNumber = EISDIR;
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    return nullptr;
  }
  int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
  if (fd < 0) {
    CloseHandle(handle);
    return nullptr;
  }
  FILE* stream = _fdopen(fd, "rb");
  if (stream == nullptr) _close(fd);
  if (stream != nullptr && length != nullptr) {
    *length = static_cast<int64_t>((uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow);
  }
  return stream;
}

bool IsPathSeparator(char c) { return c == '/' || c == '\\' || c == ':'; }

bool MeansHeldByAnotherProgram(int errorNumber) { return errorNumber == EBUSY; }

namespace {

// Whole seconds: a view of a directory over SFTP or SMB keeps no finer time.
bool SameSecond(const FILETIME& a, const FILETIME& b) {
  auto seconds = [](const FILETIME& time) {
    return ((uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime) / 10000000u;
  };
  return seconds(a) == seconds(b);
}

// The open file's identity is looked at once for all the names.
bool IsSameAs(FILE* stream, const BY_HANDLE_FILE_INFORMATION& open, const char* path) {
  BY_HANDLE_FILE_INFORMATION named;
  const wchar_t* wide = Widen(path);
  if (wide == nullptr) return false;
  HANDLE handle = CreateFileW(wide, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  bool identified = IdentityOf(handle, named);
  if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  if (!identified) return false;
  if (SameIdentity(open, named)) return true;
  return (named.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
         open.nFileSizeHigh == named.nFileSizeHigh && open.nFileSizeLow == named.nFileSizeLow &&
         SameSecond(open.ftLastWriteTime, named.ftLastWriteTime) && SameStart(stream, path);
}

}  // namespace

int FirstSameHostFile(FILE* stream, const char* const* paths, int count) {
  BY_HANDLE_FILE_INFORMATION open;
  if (!IdentityOf(HandleOf(stream), open)) return -1;
  for (int i = 0; i < count; ++i) {
    if (IsSameAs(stream, open, paths[i])) return i;
  }
  return -1;
}

bool SeekHostFile(FILE* stream, int64_t offset, int whence) {
  return _fseeki64(stream, offset, whence) == 0;
}

int64_t TellHostFile(FILE* stream) { return _ftelli64(stream); }

size_t ReadHostFileAt(FILE* stream, int64_t position, void* bytes, size_t count, int& errorNumber) {
  return ReadHostStreamAt(stream, position, bytes, count, errorNumber);
}
