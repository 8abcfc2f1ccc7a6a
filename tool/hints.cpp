// A hint names the file and the reason in the user's words: the system's
// error is turned into one of the tool's own texts where it is a common one
// (no such file, permission, a full disk, the file-size limit), and given in
// the system's words otherwise. What stands at a name is looked at again
// here, after the failure, because the step that failed only knows that it
// did.
#include "hints.h"

#include <cerrno>
#include <cstring>

#include "console.h"
#include "file_names.h"
#include "messages.h"

#ifdef _WIN32
#include <direct.h>
#include <windows.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

enum class Standing { kNothing, kPlainFile, kDirectory, kOther };

#ifdef _WIN32

const wchar_t* Widen(const char* path) {
  static wchar_t wide[32768];
  int length = MultiByteToWideChar(CP_UTF8, 0, path, -1, wide, 32768);
  return length > 0 ? wide : nullptr;
}

// A pipe or a device ("CON") has attributes too; only the open could tell
// it from a file, and the open has failed already.
Standing WhatStandsAt(const char* path, bool* emptyFile) {
  const wchar_t* wide = Widen(path);
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (wide == nullptr || GetFileAttributesExW(wide, GetFileExInfoStandard, &data) == 0) {
    return Standing::kNothing;
  }
  if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return Standing::kDirectory;
  if (emptyFile != nullptr) *emptyFile = data.nFileSizeHigh == 0 && data.nFileSizeLow == 0;
  return Standing::kPlainFile;
}

bool CurrentDirectory(char* out, size_t room) {
  static wchar_t wide[32768];
  if (_wgetcwd(wide, 32768) == nullptr) return false;
  return WideCharToMultiByte(CP_UTF8, 0, wide, -1, out, static_cast<int>(room), nullptr, nullptr) >
         0;
}

// Why a file the boot disk needs was not loaded, as far as its name tells.
enum class LoadFound { kNothing, kEmptyFile, kDirectory, kUnreadable };

LoadFound WhatALoadFound(const char* name) {
  bool empty = false;
  Standing standing = WhatStandsAt(name, &empty);
  if (standing == Standing::kDirectory) return LoadFound::kDirectory;
  if (standing == Standing::kPlainFile && empty) return LoadFound::kEmptyFile;
  return LoadFound::kNothing;
}

// The read-only attribute is what denies the writing of a file itself.
bool ExistingFileIsReadOnly(const char* name) {
  const wchar_t* wide = Widen(name);
  DWORD attributes = wide != nullptr ? GetFileAttributesW(wide) : INVALID_FILE_ATTRIBUTES;
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) ==
             FILE_ATTRIBUTE_READONLY;
}

// Names on Windows' file systems ignore letter case: an ipl.bin would have
// been found as IPL.BIN.
bool FindOtherCase(const char*, char*, size_t) { return false; }

#else

Standing WhatStandsAt(const char* path, bool* emptyFile) {
  struct stat status;
  if (lstat(path, &status) != 0) return Standing::kNothing;
  if (S_ISDIR(status.st_mode)) return Standing::kDirectory;
  if (!S_ISREG(status.st_mode) || status.st_nlink != 1) return Standing::kOther;
  if (emptyFile != nullptr) *emptyFile = status.st_size == 0;
  return Standing::kPlainFile;
}

#ifndef __EMSCRIPTEN__
bool CurrentDirectory(char* out, size_t room) { return getcwd(out, room) != nullptr; }
#endif

// Why a file the boot disk needs was not loaded, as far as its name tells:
// through symbolic links, as the load reads it.
enum class LoadFound { kNothing, kEmptyFile, kDirectory, kUnreadable };

LoadFound WhatALoadFound(const char* name) {
  struct stat status;
  if (stat(name, &status) != 0) return LoadFound::kNothing;
  if (S_ISDIR(status.st_mode)) return LoadFound::kDirectory;
  if (!S_ISREG(status.st_mode)) return LoadFound::kNothing;
  // Permission bits alone would mislead root, and an access control list.
  if (access(name, R_OK) != 0 && (errno == EACCES || errno == EPERM)) {
    return LoadFound::kUnreadable;
  }
  return status.st_size == 0 ? LoadFound::kEmptyFile : LoadFound::kNothing;
}

// An output that is there and that the user may not write: the denial is the
// file's own, whatever the directory allows.
bool ExistingFileIsReadOnly(const char* name) {
  struct stat status;
  return lstat(name, &status) == 0 && S_ISREG(status.st_mode) && access(name, W_OK) != 0 &&
         (errno == EACCES || errno == EPERM);
}

// A file in the current directory whose name differs from name only in
// letter case, the commonest reason a file that is there is "missing".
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

#endif

bool IsDenied(int error) { return error == EACCES || error == EPERM; }

// A next step holds for the whole run: a run that fails on five outputs
// names each of them, and the step once.
void PrintNextStep(const Message& step) {
  static const Message* printed[8];
  static size_t printedCount = 0;
  for (size_t i = 0; i < printedCount; ++i) {
    if (printed[i] == &step) return;
  }
  if (printedCount < sizeof printed / sizeof printed[0]) printed[printedCount++] = &step;
  PrintHint(step);
}

}  // namespace

#ifdef _WIN32

// What the open told is all there is: a pipe or a device ("CON") has
// attributes as a file has, and only the open tells them apart.
void HintSetNotOpened(const char* path, int error) {
  if (!HintsAreShown()) return;
  Standing standing = WhatStandsAt(path, nullptr);
  if (standing == Standing::kNothing) {
    PrintHint(kHintSetMissing, path);
    if (path[0] == '-') PrintHint(kHintOptions);
  } else if (standing == Standing::kDirectory) {
    PrintHint(kHintSetIsDirectory, path);
  } else if (IsDenied(error)) {
    PrintHint(kHintSetDenied, path);
  } else {
    PrintHint(kHintSetNotAFile, path);
  }
}

#else

void HintSetNotOpened(const char* path, int error) {
  if (!HintsAreShown()) return;
  // Through symbolic links: the set is what a link points to.
  struct stat status;
  if (stat(path, &status) != 0) {
    int statError = errno;
    if (statError == ENOENT || statError == ENOTDIR) {
      PrintHint(kHintSetMissing, path);
      if (path[0] == '-') PrintHint(kHintOptions);
    } else if (IsDenied(statError)) {
      PrintHint(kHintSetDenied, path);
    } else {
      PrintHint(kHintSetOther, path, std::strerror(statError));
    }
    return;
  }
  if (S_ISDIR(status.st_mode)) {
    PrintHint(kHintSetIsDirectory, path);
    return;
  }
  if (!S_ISREG(status.st_mode)) {
    PrintHint(kHintSetNotAFile, path);
    return;
  }
  // The set is opened only for reading: its own permission decides.
  int fd = open(path, O_RDONLY | O_NONBLOCK);
  if (fd < 0) error = errno;
  if (fd >= 0) close(fd);
  if (IsDenied(error)) {
    PrintHint(kHintSetDenied, path);
  } else {
    PrintHint(kHintSetOther, path, std::strerror(error != 0 ? error : EIO));
  }
}

#endif

void HintWriteFailed(const char* fileName, int error) {
  if (!HintsAreShown()) return;
  Standing standing = WhatStandsAt(fileName, nullptr);
  bool blocked = standing == Standing::kDirectory || standing == Standing::kOther ||
                 error == ELOOP || error == EISDIR || error == EMLINK;
  if (blocked) {
    PrintHint(kHintNotPlainFile, fileName);
    return;
  }
  if (error == ENOSPC
#ifdef EDQUOT
      || error == EDQUOT
#endif
  ) {
    PrintHint(kHintDiskFull, fileName);
  } else if (IsDenied(error)) {
    PrintHint(kHintWriteDenied, fileName);
    if (ExistingFileIsReadOnly(fileName)) {
      PrintNextStep(kHintMakeOutputWritable);
      return;
    }
  } else if (error == EFBIG) {
    PrintHint(kHintSizeLimit, fileName);
    return;
  } else if (error == EROFS) {
    PrintHint(kHintReadOnly, fileName);
  } else if (error != 0) {
    PrintHint(kHintWriteOther, fileName, std::strerror(error));
  } else {
    PrintHint(kHintWriteNoReason, fileName);
  }
  PrintNextStep(kHintRunInWritableDirectory);
}

void HintDiskLeftBlank(const HostFileLoad (&loads)[4], const ProgramCuts& cuts) {
  if (!HintsAreShown()) return;
  if (!cuts.diskBFound) PrintHint(kHintNoDiskB, static_cast<int>(cuts.imagesRead));
  PrintHint(kHintDiskBlank);
#ifdef __EMSCRIPTEN__
  PrintHint(kHintLookedInGivenFiles);
#else
  static char directory[4096 * 4];
  if (CurrentDirectory(directory, sizeof directory)) PrintHint(kHintLookedIn, directory);
#endif
  bool anyAbsent = false, anyUnreadable = false, anyDirectory = false, programMissing = false;
  for (const HostFileLoad& load : loads) {
    if (load.length > 0) continue;
    if (!load.loaded) {
      PrintHint(kHintFileNotCut, load.name);
      continue;
    }
    LoadFound found = WhatALoadFound(load.name);
    if (found == LoadFound::kDirectory) {
      PrintHint(kHintFileIsDirectory, load.name);
      anyDirectory = true;
      continue;
    }
    if (found == LoadFound::kUnreadable) {
      PrintHint(kHintFileUnreadable, load.name);
      anyUnreadable = true;
      continue;
    }
    anyAbsent = true;
    if (found == LoadFound::kEmptyFile) {
      PrintHint(kHintFileEmpty, load.name);
      continue;
    }
    PrintHint(kHintFileMissing, load.name);
    programMissing = programMissing || std::strcmp(load.name, kGame1File) == 0 ||
                     std::strcmp(load.name, kGame2File) == 0;
    char otherCase[256];
    if (FindOtherCase(load.name, otherCase, sizeof otherCase)) {
      PrintHint(kHintOtherCase, otherCase, load.name);
    }
  }
  if (!cuts.diskBFound && programMissing) PrintHint(kHintProgramsOnlyFromDiskB);
#ifdef __EMSCRIPTEN__
  if (anyAbsent) PrintHint(kHintAddGivenFiles);
#else
  if (anyAbsent) PrintHint(kHintAddFiles);
#endif
  if (anyUnreadable) PrintHint(kHintMakeReadable);
  if (anyDirectory) PrintHint(kHintReplaceDirectory);
}

void HintDiskWritten(const ProgramCuts& cuts) {
  if (cuts.diskBFound) return;
  PrintHint(kHintNoDiskB, static_cast<int>(cuts.imagesRead));
  PrintHint(kHintEarlierPrograms);
}
