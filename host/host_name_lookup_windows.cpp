// What stands at a name on Windows: a name's attributes only. A pipe or a
// device ("CON") has attributes as a file has, and only the open could tell
// them apart; the open has failed already, so what it told is all there is.
#include <direct.h>
#include <windows.h>

#include <cerrno>

#include "host_file.h"
#include "host_name_lookup.h"
#include "windows_interop.h"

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

ReadFinds WhatAReadFinds(const char* name) {
  bool empty = false;
  Standing standing = WhatStandsAt(name, &empty);
  if (standing == Standing::kDirectory) return ReadFinds::kDirectory;
  if (standing == Standing::kPlainFile && empty) return ReadFinds::kEmptyFile;
  return ReadFinds::kNothingToTell;
}

NotOpened WhyNotOpenedForReading(const char* path, int error, int& reason) {
  reason = 0;
  Standing standing = WhatStandsAt(path, nullptr);
  if (standing == Standing::kNothing) return NotOpened::kMissing;
  if (standing == Standing::kDirectory) return NotOpened::kDirectory;
  if (MeansDenied(error)) return NotOpened::kDenied;
  return NotOpened::kNotAFile;
}

// The read-only attribute is what denies the writing of a file itself.
bool ExistingFileIsReadOnly(const char* name) {
  const wchar_t* wide = Widen(name);
  DWORD attributes = wide != nullptr ? GetFileAttributesW(wide) : INVALID_FILE_ATTRIBUTES;
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) ==
             FILE_ATTRIBUTE_READONLY;
}

// Windows directories have no sticky bit.
bool IsOtherUsersFileInStickyDirectory(const char*) { return false; }

bool CurrentDirectory(char* out, size_t room) {
  static wchar_t wide[kWidePathRoom];
  if (_wgetcwd(wide, kWidePathRoom) == nullptr) return false;
  return WideCharToMultiByte(CP_UTF8, 0, wide, -1, out, static_cast<int>(room), nullptr, nullptr) >
         0;
}

// An ipl.bin would have been found as IPL.BIN.
bool FindOtherCase(const char*, char*, size_t) { return false; }
