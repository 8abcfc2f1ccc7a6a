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

// Why a file the boot disk needs was not loaded, as far as its name tells
// (through symbolic links, as the load reads it). kNothing: nothing that
// tells more than "missing".
enum class LoadFound { kNothing, kEmptyFile, kDirectory, kUnreadable };

LoadFound WhatALoadFound(const char* name);

// Why the set could not be opened for reading, given the error of the open.
// kOther sets reason to the system's error number for its words.
enum class SetNotOpened { kMissing, kDenied, kDirectory, kNotAFile, kOther };

SetNotOpened WhySetWasNotOpened(const char* path, int error, int& reason);

// An output that is there and that the user may not write: the denial is the
// file's own, whatever the directory allows.
bool ExistingFileIsReadOnly(const char* name);

// The current directory, in the encoding of the tool's names.
bool CurrentDirectory(char* out, size_t room);

// A file in the current directory whose name differs from name only in
// letter case, the commonest reason a file that is there is "missing"; false
// where names ignore letter case (Windows).
bool FindOtherCase(const char* name, char* out, size_t room);

#endif
