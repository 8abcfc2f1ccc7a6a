// Replacing a file whole: the one interface through which the tool writes
// an output over the earlier file of its name. The bytes go with one write
// to a temporary file beside it (".NAME.qdf4tmp.XXXXXX"), which is renamed
// over the name; where only the earlier file may be written, they go in
// place, and a failed write leaves it empty. Either way the name holds the
// earlier file or the new one whole, never a part.
#ifndef HOST_HOST_REPLACED_FILE_H
#define HOST_HOST_REPLACED_FILE_H

#include <cstddef>
#include <cstdio>

#include "host_file.h"

// Installs the handlers of Ctrl-C, a closed terminal and a polite kill
// (SIGINT, SIGHUP, SIGTERM), once, before any file is made: they remove the
// temporary files not yet under their names and end the run as the signal
// would. A signal that the process was started ignoring stays ignored.
// SIGKILL cannot be caught; it can leave one temporary file.
void RemoveTemporaryFilesOnInterrupt();

// How an output went.
enum class Replaced {
  // The bytes stand under the name.
  kPlaced,
  // The bytes are written and wait for Place.
  kWritten,
  // No file could be made for it (what stands at the name may not be
  // replaced, or the directory takes no file): the name is as it was.
  kKeptEarlier,
  // The write, the close or the rename failed: the earlier file stays whole
  // (or absent); written in place, the file is left empty.
  kFailed,
};

struct ReplaceOutcome {
  Replaced replaced = Replaced::kKeptEarlier;
  // The system's reason (an errno value, on Windows too), 0 when none.
  int reason = 0;
  // Written in place rather than under a temporary name.
  bool inPlace = false;
  // A file stood at the name, which the output replaces (or, failed or
  // refused, would have replaced).
  bool earlierStood = false;
};

// True when an output could take name now; nothing is made or changed: what
// stands there is looked at and the system asked whether the directory
// takes a new file. Only an empty name or a regular file of one link that
// this user may write is ever replaced (in a sticky directory, not another
// user's but the directory owner's); a link, a directory, a device or a FIFO
// is left as it is and never opened. reason gets why not.
bool CanReplaceFile(const char* name, int& reason);

// One output from its bytes' write to its name.
class ReplacedFile {
 public:
  ReplacedFile() = default;
  ~ReplacedFile() { Drop(); }
  ReplacedFile(const ReplacedFile&) = delete;
  ReplacedFile& operator=(const ReplacedFile&) = delete;

  // Makes the file that is to take name and writes count bytes to it with
  // one write; drops what this object held before. kWritten, or kKeptEarlier
  // or kFailed with the file already dropped. name is kept, not copied: it
  // must last until Place or Drop.
  ReplaceOutcome Write(const char* name, const void* bytes, size_t count);
  // Puts the written file under its name: kPlaced, or kFailed with the file
  // dropped.
  ReplaceOutcome Place();
  // Removes the temporary file, or empties a file written in place; the
  // earlier file stays as it was. Nothing happens when nothing is held.
  void Drop();

 private:
  void NoteFailure(int reason);

  const char* name = nullptr;
  // Empty when the output is written in place.
  char temporaryName[kTemporaryPathRoom] = {};
  FILE* stream = nullptr;
  bool earlierStood = false;
  bool failed = false;
  int errorNumber = 0;
};

// Write, then Place.
ReplaceOutcome PlaceFile(const char* name, const void* bytes, size_t count);

// Outputs placed as a group: from the making of one of these to its End (or
// its end) an interrupt waits, and ends the run only then, so that the files
// placed meanwhile are all earlier or all new. They may nest.
class PlacedTogether {
 public:
  PlacedTogether();
  ~PlacedTogether() { End(); }
  PlacedTogether(const PlacedTogether&) = delete;
  PlacedTogether& operator=(const PlacedTogether&) = delete;
  void End();

 private:
  bool held = true;
};

#endif
