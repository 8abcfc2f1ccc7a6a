// Block reads of a file through its stream. A block holds one range of its
// span, from the page of the first byte asked for on; a read past the range
// extends it, a read before it fills the block afresh from there. A read
// that meets the end of the file marks the block so, and a read beyond that
// delivers nothing, exactly as a read of the stream at that position would.
#include "file_blocks.h"

#include <algorithm>
#include <cstring>

#include "file_read.h"

void FileBlocks::Extend(FILE* stream, Block& block, int32_t end) {
  if (block.ended || block.failed || end <= block.high) return;
  // The first read of a block takes what a walk to one sector needs; once a
  // walk goes on past it, the block's rest in one read.
  const int32_t toPage = (end + kPageSize - 1) / kPageSize * kPageSize - block.high;
  const int32_t size = block.high > block.low
                           ? kBlockSize - block.high
                           : std::min(std::max(toPage, kFirstRead), kBlockSize - block.high);
  // A failure here may lie beyond the bytes asked for, which the stream's
  // own read would never have met: it is not kept, only marked.
  int blockFailure = 0;
  const int32_t read = ReadFileAt(stream, block.start + block.high,
                                  block.At(block.start + block.high), size, blockFailure);
  block.high += read;
  if (read < size) {
    block.failed = blockFailure != 0;
    block.ended = !block.failed;
  }
}

const FileBlocks::Block& FileBlocks::BlockOf(FILE* stream, int64_t position, int32_t count) {
  int32_t i = 0;
  while (i < 2 && !blocks[i].Spans(position)) ++i;
  // A walk that runs on from the other block, read to its end, reads this
  // one whole.
  bool runsOn = false;
  if (i == 2) {
    i = 1 - lastUsed;
    const Block& other = blocks[lastUsed];
    blocks[i].start = position - position % kBlockSize;
    blocks[i].low = -1;
    runsOn =
        other.start >= 0 && other.high == kBlockSize && other.start + kBlockSize == blocks[i].start;
  }
  lastUsed = i;
  Block& block = blocks[i];
  const auto offset = static_cast<int32_t>(position - block.start);
  if (offset < block.low || block.low < 0) {
    block.low = block.high = offset / kPageSize * kPageSize;
    block.ended = block.failed = false;
  }
  const int64_t end = runsOn ? kBlockSize : std::min<int64_t>(int64_t{offset} + count, kBlockSize);
  Extend(stream, block, static_cast<int32_t>(end));
  return block;
}

int32_t FileBlocks::Read(FILE* stream, int64_t position, uint8_t* bytes, int32_t count,
                         int& failure) {
  if (held.bytes != nullptr) return ReadHeldAt(held, position, bytes, count);
  int32_t copied = 0;
  while (copied < count) {
    const int64_t at = position + copied;
    const Block& block = BlockOf(stream, at, count - copied);
    const int64_t available = block.start + block.high - at;
    if (available > 0) {
      const int32_t part = static_cast<int32_t>(std::min<int64_t>(available, count - copied));
      std::memcpy(bytes + copied, block.At(at), static_cast<size_t>(part));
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
  if (count <= 0) return;
  for (Block& block : blocks) {
    if (block.start < 0) continue;
    const int64_t heldFrom = block.start + block.low, heldTo = block.start + block.high;
    if (position >= heldFrom && position + count <= heldTo) {
      std::memcpy(block.At(position), bytes, static_cast<size_t>(count));
      continue;
    }
    // Bytes beside those held are read from the file when asked for; bytes
    // that may lengthen the file, or that fall partly inside, are too.
    const bool beside = position + count <= heldFrom || position >= heldTo;
    if (!beside || block.ended || block.failed) block.start = -1;
  }
}
