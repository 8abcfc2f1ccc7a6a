// What stands at a name, looked at again after an open or a load has
// failed, so that the tool can tell the user why: the step that failed only
// knows that it did.
#ifndef HOST_HOST_NAME_LOOKUP_H
#define HOST_HOST_NAME_LOOKUP_H

#include <cstddef>

// At the name itself, not through a symbolic link. kOther: anything that is
// no file of its own (a link, a FIFO, a device, a file with another hard
// link), where the system can tell.
enum class Standing { kNothing, kPlainFile, kDirectory, kOther };

// emptyFile, unless null, is set for a plain file.
Standing WhatStandsAt(const char* path, bool* emptyFile);

// What reading the file at name finds, as far as its name tells (through
// symbolic links, as a read opens it): kNothingToTell where the name tells
// no more than that the file is missing.
enum class ReadFinds { kNothingToTell, kEmptyFile, kDirectory, kUnreadable };

ReadFinds WhatAReadFinds(const char* name);

// Why a file could not be opened for reading, given the error of the open.
// kOther sets reason to the system's error number, for its words;
// kLinkNotFollowed and kNotTheirsToRead are the host's own refusals
// (host_file.h).
enum class NotOpened {
  kMissing,
  kDenied,
  kDirectory,
  kNotAFile,
  kLinkNotFollowed,
  kNotTheirsToRead,
  kOther
};

NotOpened WhyNotOpenedForReading(const char* path, int error, int& reason);

// An output that is there and that the user may not write: the denial is the
// file's own, whatever the directory allows.
bool ExistingFileIsReadOnly(const char* name);

// Another user's file in a directory with the sticky bit, that neither this
// user nor the file's owner owns the directory of: no output is written
// into it (see CanReplaceHostFile).
bool IsOtherUsersFileInStickyDirectory(const char* name);

// The current directory, in the encoding of the tool's names.
bool CurrentDirectory(char* out, size_t room);

// A file in the current directory whose name differs from name only in
// letter case, the commonest reason a file that is there is "missing"; false
// where names ignore letter case (Windows).
bool FindOtherCase(const char* name, char* out, size_t room);

#endif
