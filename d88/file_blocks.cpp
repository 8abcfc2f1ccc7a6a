// Block reads of a file through its stream. A block that the file fills only
// partly ends where the file ends, so a read beyond that delivers nothing,
// exactly as a read of the stream at that position would.
#include "file_blocks.h"

#include <algorithm>
#include <cstring>

#include "file_read.h"

const FileBlocks::Block& FileBlocks::BlockOf(FILE* stream, int64_t position) {
  for (int32_t i = 0; i < 2; ++i) {
    if (blocks[i].Holds(position)) {
      lastUsed = i;
      return blocks[i];
    }
  }
  lastUsed = 1 - lastUsed;
  Block& block = blocks[lastUsed];
  block.start = position - position % kBlockSize;
  // A failure here may lie beyond the bytes asked for, which the stream's
  // own read would never have met: it is not kept, only marked.
  int blockFailure = 0;
  block.length = ReadFileAt(stream, block.start, block.bytes, kBlockSize, blockFailure);
  block.failed = blockFailure != 0;
  return block;
}

int32_t FileBlocks::Read(FILE* stream, int64_t position, uint8_t* bytes, int32_t count,
                         int& failure) {
  if (held.bytes != nullptr) return ReadHeldAt(held, position, bytes, count);
  int32_t copied = 0;
  while (copied < count) {
    const int64_t at = position + copied;
    const Block& block = BlockOf(stream, at);
    const int64_t available = block.start + block.length - at;
    if (available > 0) {
      const int32_t part = static_cast<int32_t>(std::min<int64_t>(available, count - copied));
      std::memcpy(bytes + copied, block.bytes + (at - block.start), static_cast<size_t>(part));
      copied += part;
    } else if (block.failed) {
      // Past the bytes that the failed read delivered: the rest is read as
      // without the blocks, and fails, if it does, as that read fails.
      return copied + ReadFileAt(stream, at, bytes + copied, count - copied, failure);
    } else {
      break;
    }
  }
  return copied;
}

void FileBlocks::Written(int64_t position, const uint8_t* bytes, int32_t count) {
  for (Block& block : blocks) {
    if (block.length < 0 || count <= 0 || position + count <= block.start ||
        position >= block.start + kBlockSize) {
      continue;
    }
    // Bytes that lengthen the file, or that fall partly outside the block,
    // are read again from the file when asked for.
    if (position < block.start || position + count > block.start + block.length) {
      block.length = -1;
      continue;
    }
    std::memcpy(block.bytes + (position - block.start), bytes, static_cast<size_t>(count));
  }
}
