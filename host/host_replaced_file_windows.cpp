// The steps of replacing a file whole on Windows: what may stand at an
// output's name, the temporary file beside it, whether the directory takes
// a new file, and the rename that waits for another program to let go.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host_file_shared.h"
#include "host_file_windows.h"
#include "host_replace_steps.h"
#include "windows_interop.h"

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
  bool held = false;
  if (handle == INVALID_HANDLE_VALUE) {
    DWORD error = GetLastError();
    errorNumber = ErrnoOf(error);
    if (error != ERROR_SHARING_VIOLATION) return error == ERROR_FILE_NOT_FOUND;
    // Another program has the file open (an emulator with the disk in its
    // drive), so the write cannot be tried now: the file is looked at
    // through a handle that asks for no data, which no holder refuses, its
    // read-only attribute stands in for the try, and the rename waits for
    // the holder to let go.
    held = true;
    handle = CreateFileW(wide, FILE_READ_ATTRIBUTES,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  }
  BY_HANDLE_FILE_INFORMATION info;
  bool known = IdentityOf(handle, info);
  if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  if (!known) return false;
  if (held && (info.dwFileAttributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0) {
    return false;
  }
  bool replaceable =
      (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0 && info.nNumberOfLinks == 1;
  if (!replaceable) errorNumber = EMLINK;
  earlier.present = replaceable;
  return replaceable;
}

namespace {

constexpr int kTemporaryNameTries = 100;

// Puts six letters and digits in place of the template's last six, as
// mkstemp does elsewhere (the C runtime here has only _mktemp, with 26 names
// a template). They mix the process, the clock and a count, so that runs side
// by side rarely meet; when they do, the exclusive creation refuses the name
// and the next one is tried.
void PickTemporaryLetters(char (&name)[kTemporaryPathRoom]) {
  static uint64_t count = 0;
  LARGE_INTEGER ticks;
  QueryPerformanceCounter(&ticks);
  uint64_t mixed = static_cast<uint64_t>(GetCurrentProcessId()) * 0x9E3779B97F4A7C15u ^
                   static_cast<uint64_t>(ticks.QuadPart) ^ ++count * 0xBF58476D1CE4E5B9u;
  mixed ^= mixed >> 31;
  mixed *= 0x94D049BB133111EBu;
  mixed ^= mixed >> 29;
  static constexpr char kLetters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  constexpr size_t kPicked = sizeof kTemporaryLetters - 1;
  char* letters = name + std::strlen(name) - kPicked;
  for (size_t i = 0; i < kPicked; ++i, mixed /= sizeof kLetters - 1) {
    letters[i] = kLetters[mixed % (sizeof kLetters - 1)];
  }
}

}  // namespace

FILE* CreateTemporaryHostFile(const char* path, const EarlierHostFile&,
                              char (&temporaryPath)[kTemporaryPathRoom], int& errorNumber) {
  if (!TemporaryTemplateFor(path, temporaryPath)) {
    errorNumber = ENAMETOOLONG;
    return nullptr;
  }
  errorNumber = EEXIST;
  for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
    PickTemporaryLetters(temporaryPath);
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

namespace {

// The directory that holds path, in UTF-16: its part up to the last
// separator ("C:" as "C:."), or "." for a bare name.
const wchar_t* DirectoryOf(const char* path) {
  static char directory[kTemporaryPathRoom];
  size_t end = 0;
  for (size_t i = 0; path[i] != '\0'; ++i) {
    if (IsPathSeparator(path[i])) end = i + 1;
  }
  const bool drive = end > 0 && path[end - 1] == ':';
  std::snprintf(directory, sizeof directory, "%.*s%s", static_cast<int>(end), path,
                end == 0 || drive ? "." : "");
  return Widen(directory);
}

// Whether the directory's security descriptor grants this process's user
// the right to add a file. An open with that right would not tell: the
// system grants a directory handle any right it asks for where a file
// system keeps no rights of its own (Wine's), and refuses only the create.
bool MayAddFile(const wchar_t* directory, int& errorNumber) {
  const SECURITY_INFORMATION parts =
      OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
  DWORD needed = 0;
  GetFileSecurityW(directory, parts, nullptr, 0, &needed);
  auto* descriptor = needed > 0 ? static_cast<PSECURITY_DESCRIPTOR>(std::malloc(needed)) : nullptr;
  HANDLE token = nullptr, asked = nullptr;
  GENERIC_MAPPING mapping = {FILE_GENERIC_READ, FILE_GENERIC_WRITE, FILE_GENERIC_EXECUTE,
                             FILE_ALL_ACCESS};
  DWORD wanted = FILE_ADD_FILE;
  PRIVILEGE_SET privileges;
  DWORD privilegesLength = sizeof privileges, granted = 0;
  BOOL allowed = FALSE;
  // A file system without rights (FAT) or a share that does not say has no
  // answer to give: the create itself then decides, as it always does.
  bool answered =
      descriptor != nullptr &&
      GetFileSecurityW(directory, parts, descriptor, needed, &needed) != 0 &&
      OpenProcessToken(GetCurrentProcess(), TOKEN_DUPLICATE | TOKEN_QUERY, &token) != 0 &&
      DuplicateToken(token, SecurityImpersonation, &asked) != 0;
  if (answered) {
    MapGenericMask(&wanted, &mapping);
    answered = AccessCheck(descriptor, asked, wanted, &mapping, &privileges, &privilegesLength,
                           &granted, &allowed) != 0;
  }
  if (asked != nullptr) CloseHandle(asked);
  if (token != nullptr) CloseHandle(token);
  std::free(descriptor);
  if (answered && allowed == FALSE) {
    errorNumber = EACCES;
    return false;
  }
  return true;
}

}  // namespace

bool CanCreateBesideHostFile(const char* path, int& errorNumber) {
  char name[kTemporaryPathRoom];
  if (!TemporaryTemplateFor(path, name)) {
    errorNumber = ENAMETOOLONG;
    return false;
  }
  const wchar_t* directory = DirectoryOf(path);
  if (directory == nullptr) {
    errorNumber = EINVAL;
    return false;
  }
  return MayAddFile(directory, errorNumber);
}

namespace {

// How long a rename waits for another program to let go of its files, and
// how often it tries meanwhile: a virus scanner or an indexer holds a new
// file for a moment; an emulator holds the disk in its drive until it is
// ejected, and the run is then to say so rather than hang.
constexpr ULONGLONG kHeldWaitMilliseconds = 2000;
constexpr DWORD kHeldRetryMilliseconds = 50;

// A sharing or lock violation says by itself that another program has a file
// of the rename open. A target open elsewhere, though, is refused with the
// same access denied as a file that may not be deleted at all, so the target
// is then opened for deletion sharing nothing: only another open handle
// (the caller has closed its own) makes that a sharing violation.
bool HeldElsewhere(DWORD error, const wchar_t* to) {
  if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) return true;
  if (error != ERROR_ACCESS_DENIED) return false;
  HANDLE handle =
      CreateFileW(to, DELETE, 0, nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle != INVALID_HANDLE_VALUE) {
    CloseHandle(handle);
    return false;
  }
  return GetLastError() == ERROR_SHARING_VIOLATION;
}

}  // namespace

bool ReplaceHostFile(const char* from, const char* to, int& errorNumber) {
  const wchar_t* wideFrom = Widen(from, 0);
  const wchar_t* wideTo = Widen(to, 1);
  if (wideFrom == nullptr || wideTo == nullptr) {
    errorNumber = EINVAL;
    return false;
  }
  const ULONGLONG start = GetTickCount64();
  while (MoveFileExW(wideFrom, wideTo, MOVEFILE_REPLACE_EXISTING) == 0) {
    DWORD error = GetLastError();
    if (!HeldElsewhere(error, wideTo)) {
      errorNumber = ErrnoOf(error);
      return false;
    }
    if (GetTickCount64() - start >= kHeldWaitMilliseconds) {
      errorNumber = EBUSY;
      return false;
    }
    Sleep(kHeldRetryMilliseconds);
  }
  return true;
}

bool RemoveHostFile(const char* path) {
  const wchar_t* wide = Widen(path);
  return wide != nullptr && DeleteFileW(wide) != 0;
}

void CloseHostFileEmpty(FILE* stream) {
  std::fflush(stream);
  _chsize_s(_fileno(stream), 0);
  std::fclose(stream);
}
