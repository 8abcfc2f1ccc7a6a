// FileBlocks: the bytes of two aligned blocks of a file, held in memory so
// that a walk over a track's sector headers costs a read a block, not a seek
// and a read a header, and a run that reads across two blocks and back (the
// two cuts of one program) reads each of them once.
//
// A block whose read failed holds only the bytes read before the failure,
// marked as such: a read past them goes to the file again, with the one read
// of the stream it would be without the blocks, so that a failure is never
// taken for the end of the file, and is met (and kept) only by a read whose
// own bytes cannot be read, as the plain walk meets it.
//
// A file whose bytes the caller holds in memory (HeldBytes) is read straight
// from them: there is nothing to hold, and the stream is not used.
#ifndef D88_FILE_BLOCKS_H
#define D88_FILE_BLOCKS_H

#include <cstdint>
#include <cstdio>

#include "file_read.h"

class FileBlocks {
 public:
  // Nothing held: the next read goes to the file.
  void Forget() {
    for (Block& block : blocks) block.length = -1;
  }
  // Reads come from these bytes from now on, or from the stream again where
  // they are none; what was held of another file is forgotten.
  void ReadFrom(const HeldBytes& bytes) {
    if (bytes.bytes != held.bytes || bytes.size != held.size) Forget();
    held = bytes;
  }
  // Copies count bytes from position on into bytes and returns how many of
  // them the file holds (fewer when it ends first), as one seek and one read
  // of the stream would; where a seek or read of those bytes fails, those
  // read before it, with the failure kept in failure (file_read.h).
  int32_t Read(FILE* stream, int64_t position, uint8_t* bytes, int32_t count, int& failure);
  // The count bytes at position, where a held block has them all, else
  // copied into spare; null when the file holds fewer or they cannot be read
  // (kept in failure).
  const uint8_t* View(FILE* stream, int64_t position, uint8_t* spare, int32_t count, int& failure) {
    if (held.bytes != nullptr) {
      return position >= 0 && position + count <= held.size ? held.bytes + position : nullptr;
    }
    const Block& block = blocks[lastUsed];
    if (block.Holds(position) && position + count <= block.start + block.length) {
      return block.bytes + (position - block.start);
    }
    return Read(stream, position, spare, count, failure) == count ? spare : nullptr;
  }
  // The length of the file read: of the bytes held in memory, or asked of
  // the stream (-1 when it cannot be told, kept in failure).
  int64_t FileLength(FILE* stream, int& failure) const {
    return held.bytes != nullptr ? held.size : FileLengthOf(stream, failure);
  }
  // Tells the held blocks that count bytes were written through the stream
  // at position, so that they keep showing what the file holds.
  void Written(int64_t position, const uint8_t* bytes, int32_t count);

 private:
  static constexpr int32_t kBlockSize = 32768;
  struct Block {
    bool Holds(int64_t position) const {
      return length >= 0 && position >= start && position < start + kBlockSize;
    }
    int64_t start;
    int32_t length;  // -1: nothing held; below kBlockSize: the file ends there
    bool failed;     // the read failed after length bytes: the file goes on
    uint8_t bytes[kBlockSize];
  };

  // The block that holds position, read from the file if neither does.
  const Block& BlockOf(FILE* stream, int64_t position);

  Block blocks[2];
  int32_t lastUsed;  // the other one is replaced first
  HeldBytes held;
};

#endif
