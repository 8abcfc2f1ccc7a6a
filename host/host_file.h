// Host files by name: the one place that knows how a path reaches the file
// system. A path is the bytes given on POSIX systems and UTF-8 on Windows,
// where it is converted to UTF-16 for the wide interfaces, so that a name
// works whatever the code page.
#ifndef HOST_HOST_FILE_H
#define HOST_HOST_FILE_H

#include <cstddef>
#include <cstdint>
#include <cstdio>

// The room for a temporary file's path, beside the file it is to replace.
// (Fixed buffers, not std::string: the tool loads no C++ runtime.)
constexpr size_t kTemporaryPathRoom = 4096;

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

// The kinds of reason (errno values, on Windows too) that call for words of
// their own where a file cannot be written or replaced (host_replaced_file.h):
// permission (EACCES, EPERM), and no room (ENOSPC, and EDQUOT where the system
// has quotas).
bool MeansDenied(int errorNumber);
bool MeansNoRoom(int errorNumber);
// A file that another program holds open, so that it cannot be replaced now
// (an output's rename on Windows); never on POSIX systems, where EBUSY means a
// mount point.
bool MeansHeldByAnotherProgram(int errorNumber);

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

// Reads up to count bytes of the file from position on: the bytes read,
// fewer where the file ends or where a seek or read fails, whose reason is
// then left in errorNumber (0 at the end of the file). Where the stream has
// a descriptor of its own and the system reads at a position, that is one
// read (pread) of the file itself, which leaves the stream where it was: a
// stream that buffers its writes must have flushed them. Any other stream is
// sought and read.
size_t ReadHostFileAt(FILE* stream, int64_t position, void* bytes, size_t count, int& errorNumber);
int64_t TellHostFile(FILE* stream);

#endif
