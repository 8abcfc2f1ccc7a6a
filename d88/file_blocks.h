// FileBlocks: two aligned 32 KiB blocks of a file held in memory, so that a
// walk over a track's sector headers takes one read for many headers and the
// two cuts of one program read each block once. A block is filled only as
// far as the reads ask; a failed read is marked and met again only by a read
// of its own bytes. A file held in memory (HeldBytes) is read straight from
// its bytes. The reasoning: CONTRIBUTING.md, "The record index and the plain
// walk".
#ifndef D88_FILE_BLOCKS_H
#define D88_FILE_BLOCKS_H

#include <cstdint>
#include <cstdio>

#include "file_read.h"

class FileBlocks {
 public:
  // Nothing held: the next read goes to the file. The blocks' bytes are
  // left as they are: no byte is read from them before the file's is there.
  void Forget() {
    for (Block& block : blocks) block.start = -1;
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
    if (block.Has(position, count)) return block.At(position);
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
  // A page: where a block's bytes begin, and the unit its reads are rounded to.
  static constexpr int32_t kPageSize = 4096;
  // The first read of a block: enough for a walk over one track's headers
  // to its sector.
  static constexpr int32_t kFirstRead = 2 * kPageSize;
  struct Block {
    // The block's span of the file: [start, start + kBlockSize).
    bool Spans(int64_t position) const {
      return start >= 0 && position >= start && position < start + kBlockSize;
    }
    bool Has(int64_t position, int32_t count) const {
      return start >= 0 && position >= start + low && position + count <= start + high;
    }
    // The held byte at position: they lie from the buffer's start on, so
    // that the walks of many images touch the same few pages of it.
    uint8_t* At(int64_t position) { return bytes + (position - start - low); }
    const uint8_t* At(int64_t position) const { return bytes + (position - start - low); }
    int64_t start = -1;         // -1: nothing held
    int32_t low = 0, high = 0;  // the bytes held: [start + low, start + high)
    bool ended = false;         // the file ends at start + high
    bool failed = false;        // the read failed at start + high: the file goes on
    // The bytes held, [start + low, start + high); not set when made: no
    // byte is read from it before the file's is there.
    uint8_t bytes[kBlockSize];
  };

  // The block that spans position, holding the bytes from position on up to
  // position + count or the block's end, as far as the file gives them.
  const Block& BlockOf(FILE* stream, int64_t position, int32_t count);
  // Reads the bytes of block from its high on, up to at least end (an offset
  // in the block): two pages at first, then all the rest of the block.
  static void Extend(FILE* stream, Block& block, int32_t end);

  Block blocks[2];
  int32_t lastUsed = 0;  // the other one is replaced first
  HeldBytes held;
};

#endif
