// The steps of an output's replacing of the earlier file of its name, each
// system's own, for host_replaced_file.cpp, which puts them together. Only
// the host layer's own sources include it. Each step that can fail sets
// errorNumber to the system's reason (an errno value, on Windows too).
#ifndef HOST_HOST_REPLACE_STEPS_H
#define HOST_HOST_REPLACE_STEPS_H

#include <cstdint>
#include <cstdio>

#include "host_file.h"

// Creates or truncates a file for writing ("wb"; "w+b", for reading too, with
// forUpdate), in place. A symbolic link standing at the name is never
// followed: an archive can carry one that points anywhere, so the result is
// then null and the link and its target stay as they are. Anything that is
// not a regular file of its own (a FIFO, a device, a file with another hard
// link) is refused the same way, and left unchanged.
FILE* CreateHostFile(const char* path, bool forUpdate, int& errorNumber);

// What a new file takes over from the earlier file of its name.
struct EarlierHostFile {
  // A file stands at the name.
  bool present = false;
  // The permission bits, and the owner and group below, of an earlier file
  // of this user's, root's or the directory owner's; -1 for one of another
  // user's (who may have put it there for the run to fill), where there is
  // no file, and on Windows.
  int permissions = -1;
  // Kept where the system lets this process keep them.
  int64_t owner = -1;
  int64_t group = -1;
  // A file this process may write but not replace by a rename: in a
  // directory with the sticky bit, as /tmp has, the file of the directory's
  // owner. It can only be written in place.
  bool onlyInPlace = false;
};

// True when the file at path may be replaced: nothing stands there, or a
// regular file with one link that this process may write. What stands there
// is looked at (lstat) and the permission asked of the system, without
// opening anything at the name: nothing there, a device, FIFO or socket
// least of all, is ever opened for writing (on Windows a regular file is
// opened to try the permission, not through a link).
// Another user's file in a directory with the sticky bit is refused
// (EACCES), unless that user owns the directory: the rule of Linux's
// protected_regular, which keeps a user from writing where another user can
// swap the file under them. earlier gets what a new file keeps of it.
bool CanReplaceHostFile(const char* path, EarlierHostFile& earlier, int& errorNumber);

// Creates, for reading and writing ("w+b"), a new file beside path under the
// name ".NAME.qdf4tmp.XXXXXX" (NAME the last part of path, X letters and
// digits; mkstemp picks them on POSIX systems), exclusively: it never opens
// anything that already stands at the name it picks, a link included. The
// earlier file's permission bits, unless -1, are given to it, and its owner
// and group, where the system allows; with -1 the bits that the umask leaves
// of 0666, as any new file gets; a file system that refuses them (a CIFS share, a FUSE view) keeps
// the file as it made it, and the rename still replaces the earlier file
// whole. Its path is stored in temporaryPath, and an interrupt removes the
// file until ReplaceHostFile or RemoveHostFile is called on that path. Null
// when no such file can be made; errorNumber is then EACCES (or EPERM) when
// the directory may not be written, ENAMETOOLONG when the name does not fit
// in kTemporaryPathRoom.
FILE* CreateTemporaryHostFile(const char* path, const EarlierHostFile& earlier,
                              char (&temporaryPath)[kTemporaryPathRoom], int& errorNumber);

// True when CreateTemporaryHostFile could make its file beside path now: the
// name fits, and the system says that this user may add a file to the
// directory that holds path (access on POSIX systems, the directory's
// security descriptor on Windows). Nothing is made, so nothing needs
// removing; errorNumber is then what CreateTemporaryHostFile would set, in
// all but the rare cases that only the attempt meets (no inode left).
bool CanCreateBesideHostFile(const char* path, int& errorNumber);

// Puts the file at from under the name to, in one step, replacing what stands
// there (a link itself, never its target). Windows refuses the rename while
// another program has either file open (an emulator with the disk in its
// drive, a virus scanner for a moment): it is then tried again every 50 ms
// for about 2 seconds, and if the file is still held errorNumber is EBUSY.
// A refusal for any other reason is reported at once, a denied one as
// EACCES. The file at from stays for the caller to remove.
bool ReplaceHostFile(const char* from, const char* to, int& errorNumber);

bool RemoveHostFile(const char* path);

// Closes a stream written in place and leaves its file empty: after a failed
// write no part of a program stays where a later run would take it whole.
// Bytes still buffered are written out first, so that none lands after.
void CloseHostFileEmpty(FILE* stream);

#endif
