// Block reads of a file through its stream. A block that the file fills only
// partly ends where the file ends, so a read beyond that delivers nothing,
// exactly as a read of the stream at that position would.
#include "file_blocks.h"

#include <algorithm>
#include <cstring>

#include "host_file.h"

const FileBlocks::Block* FileBlocks::BlockOf(FILE* stream, int64_t position) {
  for (int32_t i = 0; i < 2; ++i) {
    if (blocks[i].Holds(position)) {
      lastUsed = i;
      return &blocks[i];
    }
  }
  lastUsed = 1 - lastUsed;
  Block& block = blocks[lastUsed];
  block.start = position - position % kBlockSize;
  block.length = -1;
  if (!SeekHostFile(stream, block.start, SEEK_SET)) {
    return nullptr;
  }
  block.length = static_cast<int32_t>(std::fread(block.bytes, 1, kBlockSize, stream));
  return &block;
}

int32_t FileBlocks::Read(FILE* stream, int64_t position, uint8_t* bytes, int32_t count) {
  int32_t copied = 0;
  while (copied < count) {
    const int64_t at = position + copied;
    const Block* block = BlockOf(stream, at);
    if (block == nullptr) {
      break;
    }
    const int64_t available = block->start + block->length - at;
    if (available <= 0) {
      break;
    }
    const int32_t part = static_cast<int32_t>(std::min<int64_t>(available, count - copied));
    std::memcpy(bytes + copied, block->bytes + (at - block->start), static_cast<size_t>(part));
    copied += part;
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
