// The outputs reach their names only whole: a disk that fills, a file-size
// limit, a killed run or a failed load never leaves part of a program, or a
// part-written disk, where a later run would take it. The steps are each
// system's own (host_replace_steps.h); how they go together is decided here
// alone.
#include "host_replaced_file.h"

#include <cerrno>

#include "host_file.h"
#include "host_interrupt.h"
#include "host_replace_steps.h"

namespace {

// Where no file can be made beside the name (createError why), the output
// goes in place: the directory owner's file in a sticky directory, or an
// earlier file that the user may write in a directory that refuses new
// files. The only way to write it is then in place.
bool GoesInPlace(const EarlierHostFile& earlier, int createError) {
  return earlier.onlyInPlace || (MeansDenied(createError) && earlier.present);
}

}  // namespace

bool CanReplaceFile(const char* name, int& reason) {
  reason = 0;
  EarlierHostFile earlier;
  if (!CanReplaceHostFile(name, earlier, reason)) return false;
  if (!earlier.onlyInPlace && CanCreateBesideHostFile(name, reason)) return true;
  return GoesInPlace(earlier, reason);
}

void ReplacedFile::NoteFailure(int reason) {
  if (!failed) errorNumber = reason != 0 ? reason : EIO;
  failed = true;
}

ReplaceOutcome ReplacedFile::Write(const char* outputName, const void* bytes, size_t count) {
  Drop();
  failed = false;
  errorNumber = 0;
  EarlierHostFile earlier;
  if (!CanReplaceHostFile(outputName, earlier, errorNumber)) {
    return {Replaced::kKeptEarlier, errorNumber, false, earlier.present};
  }
  earlierStood = earlier.present;
  if (!earlier.onlyInPlace) {
    stream = CreateTemporaryHostFile(outputName, earlier, temporaryName, errorNumber);
  }
  if (stream == nullptr) {
    temporaryName[0] = '\0';
    if (GoesInPlace(earlier, errorNumber)) stream = CreateHostFile(outputName, false, errorNumber);
  }
  if (stream == nullptr) return {Replaced::kKeptEarlier, errorNumber, false, earlierStood};
  name = outputName;
  const bool inPlace = temporaryName[0] == '\0';
  // The bytes go to the file as they are, with one write call, so that a
  // file written in place is empty or whole.
  std::setvbuf(stream, nullptr, _IONBF, 0);
  if (std::fwrite(bytes, 1, count, stream) != count) NoteFailure(errno);
  if (std::fflush(stream) != 0) NoteFailure(errno);
  if (failed) {
    const int reason = errorNumber;
    Drop();
    return {Replaced::kFailed, reason, inPlace, earlierStood};
  }
  return {Replaced::kWritten, 0, inPlace, earlierStood};
}

ReplaceOutcome ReplacedFile::Place() {
  if (name == nullptr || stream == nullptr) return {Replaced::kFailed, EINVAL, false};
  const bool inPlace = temporaryName[0] == '\0';
  // A failed close means buffered bytes never reached the file.
  if (std::fclose(stream) != 0) NoteFailure(errno);
  stream = nullptr;
  if (!failed && !inPlace && !ReplaceHostFile(temporaryName, name, errorNumber)) {
    NoteFailure(errorNumber);
  }
  if (failed) {
    const int reason = errorNumber;
    Drop();
    return {Replaced::kFailed, reason, inPlace, earlierStood};
  }
  temporaryName[0] = '\0';
  name = nullptr;
  return {Replaced::kPlaced, 0, inPlace, earlierStood};
}

void ReplacedFile::Drop() {
  // Nothing of a failed file in place may pass for the whole: empty it.
  if (name != nullptr && temporaryName[0] == '\0' && stream != nullptr) {
    CloseHostFileEmpty(stream);
    stream = nullptr;
  }
  // Nothing of a file being dropped is worth a report.
  if (stream != nullptr) std::fclose(stream);
  stream = nullptr;
  if (temporaryName[0] != '\0') RemoveHostFile(temporaryName);
  temporaryName[0] = '\0';
  name = nullptr;
}

ReplaceOutcome PlaceFile(const char* name, const void* bytes, size_t count) {
  ReplacedFile file;
  ReplaceOutcome outcome = file.Write(name, bytes, count);
  return outcome.replaced == Replaced::kWritten ? file.Place() : outcome;
}

PlacedTogether::PlacedTogether() { HoldInterrupts(); }

void PlacedTogether::End() {
  if (!held) return;
  held = false;
  ReleaseInterrupts();
}
