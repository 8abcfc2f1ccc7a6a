// The parts of the host files that are the same on every system.
//
// What may stand at a name is outside input: an archive of a set can carry
// symbolic and hard links and FIFOs. An output therefore only ever replaces
// a regular file of its own (one link, not followed through a symbolic
// link), its temporary file is created exclusively so that nothing standing
// at that name is ever opened, and nothing is opened in a way that could
// block on a FIFO.
#include "host_file.h"

#include <cerrno>
#include <cstring>

#include "host_file_shared.h"

namespace {

// How much of two files' starts must agree, beside size and time, for them to
// count as the same file.
constexpr size_t kIdentityBytes = 4096;
constexpr char kTemporaryMarker[] = ".qdf4tmp.";

// The first bytes of the open stream, read without moving it.
size_t ReadStart(FILE* stream, uint8_t* bytes) {
  int64_t position = TellHostFile(stream);
  if (position < 0 || !SeekHostFile(stream, 0, SEEK_SET)) return 0;
  size_t got = std::fread(bytes, 1, kIdentityBytes, stream);
  std::clearerr(stream);
  return SeekHostFile(stream, position, SEEK_SET) ? got : 0;
}

}  // namespace

bool TemporaryTemplateFor(const char* path, char (&name)[kTemporaryPathRoom]) {
  const char* last = path;
  for (const char* p = path; *p != '\0'; ++p) {
    if (IsPathSeparator(*p)) last = p + 1;
  }
  int length = std::snprintf(name, sizeof name, "%.*s.%s%s%s", static_cast<int>(last - path), path,
                             last, kTemporaryMarker, kTemporaryLetters);
  return length > 0 && static_cast<size_t>(length) < sizeof name;
}

bool SameStart(FILE* stream, const char* path) {
  uint8_t open[kIdentityBytes], named[kIdentityBytes];
  size_t openLength = ReadStart(stream, open);
  int error = 0;
  FILE* other = OpenHostFileToLoad(path, LoadLinks::kNever, error);
  if (other == nullptr) return false;
  size_t namedLength = std::fread(named, 1, kIdentityBytes, other);
  std::fclose(other);
  return openLength == namedLength && std::memcmp(open, named, openLength) == 0;
}

size_t ReadHostStreamAt(FILE* stream, int64_t position, void* bytes, size_t count,
                        int& errorNumber) {
  errorNumber = 0;
  errno = 0;
  if (!SeekHostFile(stream, position, SEEK_SET)) {
    errorNumber = errno != 0 ? errno : EIO;
    return 0;
  }
  errno = 0;
  const size_t read = std::fread(bytes, 1, count, stream);
  // A short read stops at the end of the file or at an error. The seek has
  // cleared the end mark, so a mark set now was set by this read; the error
  // mark alone is not enough, as it stays from any earlier failure (a write
  // too) until the stream is closed.
  if (read < count && std::ferror(stream) != 0 && std::feof(stream) == 0) {
    errorNumber = errno != 0 ? errno : EIO;
  }
  return read;
}

bool IsSameHostFile(FILE* stream, const char* path) {
  return FirstSameHostFile(stream, &path, 1) == 0;
}

bool MeansDenied(int errorNumber) { return errorNumber == EACCES || errorNumber == EPERM; }

bool MeansNoRoom(int errorNumber) {
#ifdef EDQUOT
  if (errorNumber == EDQUOT) return true;
#endif
  return errorNumber == ENOSPC;
}
