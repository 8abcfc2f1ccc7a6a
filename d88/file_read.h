// One read of a file at a position, and the one place that tells a read that
// failed from one that met the end of the file. Both deliver fewer bytes than
// asked for; only the failure is recorded, because a disk that reports an
// error (EIO) must not pass for a file that ends there: a Disk B that cannot
// be read is not "no Disk B". A file can also be bytes held in memory, which
// read as that file would and never fail.
#ifndef D88_FILE_READ_H
#define D88_FILE_READ_H

#include <cstdint>
#include <cstdio>

// Keeps the first failure: sets failure to error (EIO where the system gave
// no reason) when it is still 0, and leaves a failure already kept as it is.
void KeepFirstFailure(int& failure, int error);

// Moves the stream to position; false when the seek fails, which is kept in
// failure.
bool SeekFileTo(FILE* stream, int64_t position, int& failure);

// Reads up to count bytes at position (one positioned read where the stream
// allows it, else a seek and a read); returns how many were read, fewer
// where the file ends or a seek or read fails. A failure is kept in failure
// with the system's errno value; the end of the file is none.
int32_t ReadFileAt(FILE* stream, int64_t position, uint8_t* bytes, int32_t count, int& failure);

// A file's bytes held in memory by a caller, read and written in place; null
// bytes: none.
struct HeldBytes {
  uint8_t* bytes = nullptr;
  int32_t size = 0;
};

// What ReadFileAt gives of a file of these bytes: up to count bytes from
// position on, fewer where they end.
int32_t ReadHeldAt(const HeldBytes& held, int64_t position, uint8_t* bytes, int32_t count);

// The length of the file, by a seek to its end; -1 when it cannot be told,
// the failure kept in failure.
int64_t FileLengthOf(FILE* stream, int& failure);

#endif
