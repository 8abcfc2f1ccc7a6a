// One output of the run, written so that it replaces the earlier file of its
// name whole or not at all: under a temporary name beside it, created
// exclusively, and renamed over the name only once it is complete. A failed
// or interrupted run leaves the earlier file as it was (a killed one at most
// a temporary file, ".NAME.qdf4tmp.XXXXXX").
//
// The stream is unbuffered and each output is written with one write of its
// whole bytes, so that an output written in place (where no temporary file
// can be made) is empty or whole after a kill, never a part of a program.
#ifndef TOOL_OUTPUT_FILE_H
#define TOOL_OUTPUT_FILE_H

#include <cstddef>
#include <cstdio>

#include "host_file.h"

class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile() { Discard(); }
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Makes the file that will take the output name in the current directory,
  // open for writing; drops what this object held before. False when what
  // stands at the name may not be replaced (a symbolic link, a directory, a
  // device, a FIFO, a file with another hard link, a file this user may not
  // write, another user's file in a sticky directory: it is left alone, and
  // never opened unless it is a regular file) or no file can be made. The
  // new file takes the permission bits of the earlier one. Where the
  // directory may not be written but the earlier file may, the output is
  // written in place, as it must be: it is then emptied here.
  bool Create(const char* name);
  // True when Create would succeed now, and nothing is changed: what stands
  // at the name is looked at and the system asked whether the directory
  // takes a new file (CanCreateBesideHostFile), so no file is made to learn
  // it; an output that can only be written in place is left as it is. The
  // reason of a false is kept.
  bool CanCreate(const char* name);
  FILE* Stream() const { return stream; }
  // Writes bytes; a failure is kept for Flush and Commit, with its reason.
  void Write(const void* bytes, size_t count);
  // False when a write so far failed or buffered bytes cannot be written out.
  bool Flush();
  // Closes the stream, if still held, and puts the file under its name.
  // False when a write, the close or the rename failed: the temporary file
  // is then removed and the earlier file is still there (written in place,
  // the file is left empty, so that no part of it passes for the whole).
  bool Commit();
  // True when the file held is the output itself, written in place.
  bool InPlace() const { return name != nullptr && temporaryName[0] == '\0'; }
  // After Create: a file stood at the name, which the output replaces.
  bool ReplacesEarlierFile() const { return earlierPresent; }
  // Closes the stream, if still held, and removes the temporary file; the
  // earlier file stays as it was (written in place, it is left empty).
  // Nothing happens when nothing is held.
  void Discard();
  // Records a failure that the caller saw in making the output's bytes;
  // reason is an errno value, 0 when none is known. Only the first failure
  // counts.
  void NoteFailure(int reason);
  // The system's reason (an errno value) for the first failure: where the
  // run prints that a file could not be written or opened, the reason why.
  int ErrorNumber() const { return errorNumber; }

 private:
  void CloseStream();

  const char* name = nullptr;
  // Empty when the output is written in place.
  char temporaryName[kTemporaryPathRoom] = {};
  FILE* stream = nullptr;
  bool failed = false;
  int errorNumber = 0;
  bool earlierPresent = false;
};

#endif
