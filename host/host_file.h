// Host files by name: the one place that knows how a path reaches the file
// system. A path is the bytes given on POSIX systems and UTF-8 on Windows,
// where it is converted to UTF-16 for the wide interfaces, so that a name
// works whatever the code page.
#ifndef HOST_HOST_FILE_H
#define HOST_HOST_FILE_H

#include <cstddef>
#include <cstdint>
#include <cstdio>

// The reasons of the host's own for refusing an input that the system would
// have opened, beside the system's errno values (they are none of those):
// a symbolic link that is neither this user's, nor root's, nor that of the
// owner of the directory that holds it, which another user could have put
// there to lead the run to a file of this user's (the rule of Linux's
// protected_symlinks, here in every directory and on every system);
constexpr int kLinkNotFollowed = -1001;
// and, in a run as root, a file reached through a link or with another hard
// link that a user who can come to read the run's outputs may not open: the
// owner of the current directory, where the outputs stand (readable to them,
// or given to them as the earlier file's owner), or of a link followed to it.
constexpr int kNotTheirsToRead = -1002;

// Opens an existing file for reading ("rb"). A directory, a FIFO or a socket
// is no file to read (null), and opening one never blocks. Symbolic links
// are followed as OpenHostFileToLoad's kTrusted says; errno tells why not.
FILE* OpenHostFileForReading(const char* path);

// Opens an existing regular file for update ("r+b"), not through a symbolic
// link.
FILE* OpenHostFileForUpdate(const char* path);

// How a host file that the run loads whole may be reached at its name.
enum class LoadLinks {
  // A symbolic link is followed (users share boot loaders through links)
  // when it is this user's, root's, or the owner's of the directory that
  // holds it, at the name and at every link after it (kLinkNotFollowed).
  kTrusted,
  // None is followed: only a regular file standing at the name itself.
  kNever,
};

// Opens a regular file to load it ("rb"). What stands at the name is looked
// at before anything is opened, so no device, FIFO or socket is ever opened,
// and the file opened must be the one looked at. Null when there is no such
// file; errorNumber is then ENOENT, ELOOP for a link where none is followed,
// kLinkNotFollowed, kNotTheirsToRead, EISDIR, EINVAL for anything else that
// is no regular file, or the system's reason. Where length is given, it gets
// the length of the file opened, as the look at it found it, so that a load
// need not seek to the end to learn it.
FILE* OpenHostFileToLoad(const char* path, LoadLinks links, int& errorNumber,
                         int64_t* length = nullptr);

// Every function below that can fail on a write sets errorNumber to the
// system's reason (an errno value, on Windows too), so that a caller can say
// which file failed and why.

// The kinds of reason that call for words of their own: permission (EACCES,
// EPERM), and no room (ENOSPC, and EDQUOT where the system has quotas).
bool MeansDenied(int errorNumber);
bool MeansNoRoom(int errorNumber);
// A file that another program holds open, so that it cannot be replaced now
// (ReplaceHostFile on Windows); never on POSIX systems, where EBUSY means a
// mount point.
bool MeansHeldByAnotherProgram(int errorNumber);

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
// (Fixed buffers, not std::string: the tool loads no C++ runtime.)
constexpr size_t kTemporaryPathRoom = 4096;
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

// True when path names an existing file that is the very file open in stream:
// the same file on disk, whatever the spelling (hard and symbolic links, and
// another letter case where the file system ignores case), or a file that
// has its size, its modification time and its first 4 KiB, as the same file
// has when it is reached through a view that gives it another identity (a
// FUSE, NFS or SMB view of a directory, a copy made with cp -p).
bool IsSameHostFile(FILE* stream, const char* path);
// The first of count paths that IsSameHostFile would tell is the open file,
// or -1: the open file is looked at once, not once a path.
int FirstSameHostFile(FILE* stream, const char* const* paths, int count);

// 64-bit positions, also where long is 32-bit (Windows).
bool SeekHostFile(FILE* stream, int64_t offset, int whence);
int64_t TellHostFile(FILE* stream);

#endif
