// The five outputs reach their names only whole: a disk that fills, a
// file-size limit, a killed run or a failed load never leaves part of a
// program, or a part-written disk, where a later run would take it.
#include "output_file.h"

#include <cerrno>

bool OutputFile::Create(const char* outputName) {
  Discard();
  failed = false;
  errorNumber = 0;
  earlierPresent = false;
  EarlierHostFile earlier;
  if (!CanReplaceHostFile(outputName, earlier, errorNumber)) {
    return false;
  }
  earlierPresent = earlier.present;
  if (!earlier.onlyInPlace) {
    stream = CreateTemporaryHostFile(outputName, earlier, temporaryName, errorNumber);
  }
  if (stream == nullptr) {
    temporaryName[0] = '\0';
    // A directory the user may not write, or the directory owner's file in a
    // sticky directory, holding an output they may write: the only way to
    // write it is in place.
    if (earlier.onlyInPlace || MeansDenied(errorNumber)) {
      stream = CreateHostFile(outputName, false, errorNumber);
    }
  }
  if (stream == nullptr) return false;
  // Each write goes to the file as it is made, one write call for the bytes
  // of one Write.
  std::setvbuf(stream, nullptr, _IONBF, 0);
  name = outputName;
  return true;
}

bool OutputFile::CanCreate(const char* outputName) {
  Discard();
  errorNumber = 0;
  EarlierHostFile earlier;
  if (!CanReplaceHostFile(outputName, earlier, errorNumber)) return false;
  if (earlier.onlyInPlace || CanCreateBesideHostFile(outputName, errorNumber)) return true;
  // Written in place, as Create would, when the directory refuses a new
  // file but the earlier one may be written.
  return MeansDenied(errorNumber) && earlier.present;
}

void OutputFile::NoteFailure(int reason) {
  if (!failed) errorNumber = reason != 0 ? reason : EIO;
  failed = true;
}

void OutputFile::Write(const void* bytes, size_t count) {
  if (stream == nullptr || std::fwrite(bytes, 1, count, stream) != count) NoteFailure(errno);
}

bool OutputFile::Flush() {
  if (stream == nullptr || std::fflush(stream) != 0) NoteFailure(errno);
  return !failed;
}

void OutputFile::CloseStream() {
  if (stream == nullptr) return;
  // A failed close means buffered bytes never reached the file.
  if (std::fclose(stream) != 0) NoteFailure(errno);
  stream = nullptr;
}

bool OutputFile::Commit() {
  if (name == nullptr) return false;
  if (stream != nullptr && std::fflush(stream) != 0) NoteFailure(errno);
  if (!failed) CloseStream();
  if (!failed && temporaryName[0] != '\0' && !ReplaceHostFile(temporaryName, name, errorNumber)) {
    NoteFailure(errorNumber);
  }
  if (failed) {
    Discard();
    return false;
  }
  temporaryName[0] = '\0';
  name = nullptr;
  return true;
}

void OutputFile::Discard() {
  // Nothing of a failed file in place may pass for the whole: empty it.
  if (InPlace() && stream != nullptr) {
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
