// Reads of a file through its stream, with their failures told apart from
// the end of the file.
//
// errno is cleared for each seek and read, so that a reason left by an
// earlier call is not taken for this one's, and put back when the call does
// not fail: no library function sets it to 0, and a caller may still hold in
// it the reason of an earlier failure (a sector write's, asked after the
// close).
#include "file_read.h"

#include <cerrno>
#include <cstring>

#include "host_file.h"

void KeepFirstFailure(int& failure, int error) {
  if (failure == 0) failure = error != 0 ? error : EIO;
}

bool SeekFileTo(FILE* stream, int64_t position, int& failure) {
  const int before = errno;
  errno = 0;
  if (SeekHostFile(stream, position, SEEK_SET)) {
    errno = before;
    return true;
  }
  KeepFirstFailure(failure, errno);
  return false;
}

int32_t ReadFileAt(FILE* stream, int64_t position, uint8_t* bytes, int32_t count, int& failure) {
  if (count <= 0) return 0;
  const int before = errno;
  int error = 0;
  const size_t read = ReadHostFileAt(stream, position, bytes, static_cast<size_t>(count), error);
  if (error != 0) {
    KeepFirstFailure(failure, error);
    errno = error;
  } else {
    errno = before;
  }
  return static_cast<int32_t>(read);
}

int32_t ReadHeldAt(const HeldBytes& held, int64_t position, uint8_t* bytes, int32_t count) {
  if (count <= 0 || position < 0 || position >= held.size) return 0;
  const int64_t left = held.size - position;
  const auto copied = static_cast<int32_t>(count < left ? count : left);
  std::memcpy(bytes, held.bytes + position, static_cast<size_t>(copied));
  return copied;
}

int64_t FileLengthOf(FILE* stream, int& failure) {
  const int before = errno;
  errno = 0;
  const int64_t length = SeekHostFile(stream, 0, SEEK_END) ? TellHostFile(stream) : -1;
  if (length < 0) {
    KeepFirstFailure(failure, errno);
  } else {
    errno = before;
  }
  return length;
}
