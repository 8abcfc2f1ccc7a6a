// The held blocks of a file against plain reads of it: whatever the order of
// reads and writes, across blocks and back, past the file's end and over a
// spot that cannot be read, a read through the blocks delivers what one seek
// and one read of the stream would, with the same failure; and a walk to one
// sector reads a page or two of the file, not its block.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "failing_medium.h"
#include "file_blocks.h"
#include "file_read.h"

namespace {

using fixture::Fault;
using fixture::Medium;

// Unbuffered, as the accessor opens a file for its blocks.
FILE* OpenMedium(Medium& medium) { return fixture::OpenMedium(medium, false); }

std::vector<uint8_t> Pattern(size_t size, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<uint8_t> bytes(size);
  for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random());
  return bytes;
}

// FileBlocks is part of a larger object and is not made on the stack alone.
struct HeldBlocks {
  FileBlocks blocks;
};

TEST(FileBlocksTest, ReadsAsTheStreamReadsWhateverTheOrder) {
  // 100,000 bytes: three whole blocks and a part one, the file ending inside
  // it; with and without a bad spot inside the second block.
  for (bool spotted : {false, true}) {
    SCOPED_TRACE(spotted ? "a bad spot at 50,000" : "all readable");
    Medium medium{Pattern(100000, 7)};
    Medium plain{medium.bytes};
    if (spotted) {
      for (Medium* each : {&medium, &plain}) {
        each->fault = Fault::kReadFails;
        each->at = 50000;
        each->until = 50100;
        each->armed = true;
      }
    }
    FILE* stream = OpenMedium(medium);
    FILE* plainStream = OpenMedium(plain);
    ASSERT_NE(stream, nullptr);
    ASSERT_NE(plainStream, nullptr);
    auto held = std::make_unique<HeldBlocks>();
    held->blocks.Forget();
    std::mt19937 random(11);
    // Positions near the blocks' and pages' edges, the bad spot and the end.
    const int64_t anchors[] = {0, 4096, 32768, 36000, 49990, 65536, 98000, 99990, 100500};
    for (int step = 0; step < 1500; ++step) {
      SCOPED_TRACE("step " + std::to_string(step));
      const int64_t position = std::max<int64_t>(
          anchors[random() % 9] + static_cast<int64_t>(random() % 9000) - 4500, 0);
      const auto count =
          static_cast<int32_t>(random() % 4 == 0 ? random() % 40000 : random() % 2000);
      if (random() % 8 == 0) {
        // A write through the stream, which may lengthen the file.
        const std::vector<uint8_t> bytes = Pattern(static_cast<size_t>(count % 3000), step);
        const auto length = static_cast<int32_t>(bytes.size());
        for (FILE* each : {stream, plainStream}) {
          int failure = 0;
          ASSERT_TRUE(SeekFileTo(each, position, failure));
          ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), each), bytes.size());
        }
        held->blocks.Written(position, bytes.data(), length);
        continue;
      }
      std::vector<uint8_t> got(static_cast<size_t>(count) + 1, 0xEE), expected(got);
      int failure = 0, plainFailure = 0;
      const int32_t read = held->blocks.Read(stream, position, got.data(), count, failure);
      const int32_t plainRead =
          ReadFileAt(plainStream, position, expected.data(), count, plainFailure);
      ASSERT_EQ(read, plainRead) << "at " << position << ", " << count << " bytes";
      ASSERT_EQ(failure, plainFailure);
      ASSERT_TRUE(std::equal(got.begin(), got.begin() + read, expected.begin()));
      // A view is what a read gives, where there is one.
      uint8_t spare[16];
      int viewFailure = 0;
      const uint8_t* view = held->blocks.View(stream, position, spare, 16, viewFailure);
      std::vector<uint8_t> sixteen(16);
      int plainViewFailure = 0;
      const bool whole =
          ReadFileAt(plainStream, position, sixteen.data(), 16, plainViewFailure) == 16;
      ASSERT_EQ(view != nullptr, whole);
      ASSERT_EQ(viewFailure, plainViewFailure);
      if (view != nullptr) {
        ASSERT_TRUE(std::equal(sixteen.begin(), sixteen.end(), view));
      }
    }
    std::fclose(stream);
    std::fclose(plainStream);
  }
}

TEST(FileBlocksTest, AWalkToOneSectorReadsAPageOrTwo) {
  // Five records of 1,040 bytes from 40,000 on: their headers, then the
  // fifth sector's first byte, as the walk to a marker reads them.
  Medium medium{Pattern(200000, 3)};
  FILE* stream = OpenMedium(medium);
  ASSERT_NE(stream, nullptr);
  auto held = std::make_unique<HeldBlocks>();
  held->blocks.Forget();
  uint8_t header[16];
  int failure = 0;
  for (int64_t r = 0; r < 5; ++r) {
    ASSERT_EQ(held->blocks.Read(stream, 40000 + r * 1040, header, 16, failure), 16);
  }
  uint8_t marker = 0;
  ASSERT_EQ(held->blocks.Read(stream, 40000 + 4 * 1040 + 16, &marker, 1, failure), 1);
  EXPECT_EQ(marker, medium.bytes[40000 + 4 * 1040 + 16]);
  EXPECT_EQ(failure, 0);
  EXPECT_LE(medium.delivered, 3 * 4096) << "a page or two, not the 32 KiB block";
  EXPECT_LE(medium.seeks, 2);
  // A walk on along the block, header by header, reads its rest at once.
  for (int64_t at = 40000 + 5 * 1040; at + 16 <= 65536; at += 1040) {
    ASSERT_EQ(held->blocks.Read(stream, at, header, 16, failure), 16);
  }
  EXPECT_EQ(medium.seeks, 2);
  // A program cut from there into the next block reads the rest of this
  // one, then the next one whole: a read a block.
  std::vector<uint8_t> program(40000);
  ASSERT_EQ(held->blocks.Read(stream, 40000, program.data(), 40000, failure), 40000);
  EXPECT_TRUE(std::equal(program.begin(), program.end(), medium.bytes.begin() + 40000));
  EXPECT_EQ(medium.seeks, 3);
  EXPECT_EQ(medium.delivered, 98304 - 36864) << "from the walk's page to the next block's end";
  std::fclose(stream);
}

TEST(FileBlocksTest, TheNextReadSeesEachWrite) {
  // A file of 40,000 bytes: its second block holds 7,232 bytes and ends
  // with it. Each case fills a block by a read, writes through the stream,
  // and reads again.
  struct Case {
    const char* what;
    int64_t filled, written, read;
    int32_t writtenCount, readCount;
  };
  const Case cases[] = {
      {"inside the bytes held", 36000, 36500, 36000, 100, 1000},
      {"straddling their start", 36000, 36800, 36800, 800, 1000},
      {"before them, in the same block", 39000, 33000, 33000, 200, 300},
      {"past the file's end, lengthening it", 39000, 40100, 39900, 300, 600},
      {"at the file's end", 39984, 40000, 39990, 16, 30},
      {"past the bytes held, before the end", 32768, 38000, 37990, 100, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Medium medium{Pattern(40000, 5)};
    FILE* stream = OpenMedium(medium);
    ASSERT_NE(stream, nullptr);
    auto held = std::make_unique<HeldBlocks>();
    held->blocks.Forget();
    std::vector<uint8_t> got(static_cast<size_t>(c.readCount));
    int failure = 0;
    ASSERT_EQ(held->blocks.Read(stream, c.filled, got.data(), 16, failure), 16);
    const std::vector<uint8_t> bytes(static_cast<size_t>(c.writtenCount), 0xA5);
    ASSERT_TRUE(SeekFileTo(stream, c.written, failure));
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), stream), bytes.size());
    held->blocks.Written(c.written, bytes.data(), c.writtenCount);
    const int32_t read = held->blocks.Read(stream, c.read, got.data(), c.readCount, failure);
    const int64_t inFile =
        std::min<int64_t>(c.readCount, static_cast<int64_t>(medium.bytes.size()) - c.read);
    ASSERT_EQ(read, inFile);
    EXPECT_TRUE(std::equal(got.begin(), got.begin() + read, medium.bytes.begin() + c.read));
    EXPECT_EQ(failure, 0);
    std::fclose(stream);
  }
}

}  // namespace
