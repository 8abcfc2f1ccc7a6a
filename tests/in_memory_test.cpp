// An image held in memory (D88Image::OpenInMemory) against the same bytes in
// a file opened for update: each case's calls are made on both, and every
// result, every byte read and the bytes left behind must be the same. Only a
// write past the end differs, as documented: a file grows, the held bytes
// cannot.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "d88_builder.h"
#include "d88_image.h"
#include "hexdump.h"
#include "temp_dir.h"

namespace {

using fixture::Bytes;
using fixture::DiskImage;

// What one call gave: its result and the bytes it delivered.
struct Seen {
  int64_t result = 0;
  Bytes bytes;
  bool operator==(const Seen& other) const {
    return result == other.result && bytes == other.bytes;
  }
};

using Call = std::function<Seen(D88Image&)>;

Call Select(int32_t index) {
  return [index](D88Image& image) {
    image.SetSectorRange(1, 16);
    return Seen{image.SelectImage(index) ? 1 : 0, {}};
  };
}

Call Read(int32_t t, int32_t c, int32_t h, int32_t r, int32_t length) {
  return [=](D88Image& image) {
    Bytes bytes(static_cast<size_t>(length), 0xEE);
    return Seen{image.ReadSectors(t, c, h, r, 1, bytes.data(), length), bytes};
  };
}

Call Write(int32_t t, int32_t c, int32_t h, int32_t r, uint32_t seed, int32_t length) {
  return [=](D88Image& image) {
    const Bytes bytes = fixture::Pattern(seed, t, r, static_cast<size_t>(length));
    return Seen{image.WriteSectors(t, c, h, r, 1, bytes.data(), length), {}};
  };
}

Call Ids(int32_t t) {
  return [t](D88Image& image) {
    Bytes ids(16 * 4);
    return Seen{image.GetSectorIds(t, ids.data(), static_cast<int32_t>(ids.size())), ids};
  };
}

Call Facts() {
  return [](D88Image& image) {
    return Seen{
        image.GetImageCount() * 1000000 + image.GetFileSize(),
        {static_cast<uint8_t>(image.GetIndexEnd()), static_cast<uint8_t>(image.ReadError())}};
  };
}

DiskImage Formatted(const char* name, int tracks, uint32_t seed) {
  DiskImage disk;
  disk.name = name;
  for (int t = 0; t < tracks; ++t) disk.tracks[t] = fixture::FormattedTrack(t, 16, 1, seed);
  return disk;
}

// Track 1's entry points into the data of track 0's R 1, where a header of
// C 0, H 1, R 1 stands: a write of that sector changes what a search of
// track 1 reads, so the index must forget what it read there.
Bytes HeaderInsideData() {
  DiskImage disk = Formatted("INSIDE", 1, 3);
  Bytes& data = disk.tracks[0][0].data;
  const uint8_t header[16] = {0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x10, 0};
  std::copy(header, header + 16, data.begin());
  disk.trackEntries[1] = 688 + 16;
  return fixture::BuildImage(disk);
}

struct Case {
  const char* what;
  Bytes bytes;
  std::vector<Call> calls;
  // Two calls whose results differ, in the file too: what the case shows
  // (-1: none).
  int before = -1, after = -1;
};

std::vector<Case> Cases() {
  const Bytes set = fixture::BuildFile({Formatted("A", 2, 1), Formatted("B", 6, 2)});
  Bytes cut = fixture::BuildFile({Formatted("A", 2, 1)});
  cut.resize(cut.size() - 100);  // inside the last sector's data
  Bytes halfHeader = set;
  halfHeader.resize(fixture::BuildImage(Formatted("A", 2, 1)).size() + 300);
  return {
      {"two images, runs across tracks and sides",
       set,
       {Facts(), Select(1), Read(0, 0, 0, 1, 4096), Write(1, 0, 1, 15, 7, 2048),
        Read(1, 0, 1, 14, 2048), Ids(1), Write(5, 2, 1, 16, 8, 256), Read(5, 2, 1, 16, 600),
        Select(0), Read(1, 0, 1, 1, 4096), Write(0, 0, 0, 17, 9, 256), Facts()}},
      {"a file that ends inside a sector",
       cut,
       {Facts(), Select(0), Read(1, 0, 1, 16, 256), Read(1, 0, 1, 15, 256), Ids(1), Facts()}},
      {"a file that ends inside the second header",
       halfHeader,
       {Facts(), Select(1), Select(0), Read(0, 0, 0, 1, 256), Facts()}},
      {"a write into a header that a search read",
       HeaderInsideData(),
       {Select(0), Read(1, 0, 1, 1, 16), Ids(1), Write(0, 0, 0, 1, 5, 256), Read(1, 0, 1, 1, 16),
        Ids(1), Read(0, 0, 0, 1, 256)},
       1,
       4},
  };
}

TEST(InMemoryTest, HeldBytesAreSearchedReadAndWrittenAsTheSameBytesInAFile) {
  fixture::TempDir dir;
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.what);
    const std::string path = dir / "disk.d88";
    ASSERT_TRUE(fixture::WriteFile(path, c.bytes));
    D88Image inFile, inMemory;
    Bytes held = c.bytes;
    ASSERT_TRUE(inFile.Open(path.c_str(), D88Access::kUpdate));
    ASSERT_TRUE(inMemory.OpenInMemory(held.data(), static_cast<int32_t>(held.size())));
    std::vector<Seen> seen;
    int delivered = 0;
    for (size_t i = 0; i < c.calls.size(); ++i) {
      SCOPED_TRACE("call " + std::to_string(i));
      const Seen fromFile = c.calls[i](inFile), fromMemory = c.calls[i](inMemory);
      EXPECT_EQ(fromMemory.result, fromFile.result);
      EXPECT_TRUE(SameBytes(fromMemory.bytes, fromFile.bytes));
      seen.push_back(fromFile);
      if (fromFile.result > 0) ++delivered;
    }
    EXPECT_GT(delivered, 1) << "the calls found next to nothing; the case shows little";
    if (c.before >= 0) {
      EXPECT_FALSE(seen[static_cast<size_t>(c.before)] == seen[static_cast<size_t>(c.after)])
          << "the write changed nothing that a search reads";
    }
    EXPECT_TRUE(inFile.Close());
    EXPECT_TRUE(inMemory.Close());
    EXPECT_TRUE(SameBytes(held, fixture::ReadFile(path).value_or(Bytes{})));
  }
}

// The held bytes cannot grow: a write into a sector that runs past their end
// writes what fits and fails there, as on a full disk, and the close says
// so; the index forgets what it read, as after a failed write to a file. The
// bytes may end inside the sector's data, or right after its header.
TEST(InMemoryTest, AWriteCannotLengthenTheHeldBytes) {
  for (size_t fits : {100, 0}) {
    SCOPED_TRACE(std::to_string(fits) + " bytes of the sector held");
    Bytes held = fixture::BuildFile({Formatted("A", 1, 4)});
    held.resize(held.size() - 256 + fits);
    const Bytes before = held;
    D88Image image;
    ASSERT_TRUE(image.OpenInMemory(held.data(), static_cast<int32_t>(held.size())));
    ASSERT_TRUE(image.SelectImage(0));
    image.SetSectorRange(1, 16);
    const Bytes data = fixture::Pattern(6, 0, 16, 256);
    errno = 0;
    EXPECT_EQ(image.WriteSector(0, 0, 0, 16, 1, data.data(), 256), static_cast<int32_t>(fits));
    EXPECT_EQ(errno, ENOSPC);
    Bytes read(256);
    EXPECT_EQ(image.ReadSector(0, 0, 0, 16, 1, read.data(), 256), static_cast<int32_t>(fits));
    const auto end = static_cast<std::ptrdiff_t>(fits);
    EXPECT_TRUE(SameBytes(Bytes(read.begin(), read.begin() + end),
                          Bytes(data.begin(), data.begin() + end)));
    EXPECT_EQ(image.ReadError(), 0);
    EXPECT_FALSE(image.Close());
    Bytes expected = before;
    std::copy(data.begin(), data.begin() + end, expected.end() - end);
    EXPECT_TRUE(SameBytes(held, expected));
    // A later image starts afresh.
    ASSERT_TRUE(image.OpenInMemory(held.data(), static_cast<int32_t>(held.size())));
    EXPECT_TRUE(image.Close());
  }
}

TEST(InMemoryTest, HeldBytesAreNoFileAndNothingIsNoImage) {
  fixture::TempDir dir;
  const std::string path = dir / "disk.d88";
  Bytes held = fixture::BuildFile({Formatted("A", 1, 5)});
  ASSERT_TRUE(fixture::WriteFile(path, held));
  D88Image image;
  ASSERT_TRUE(image.OpenInMemory(held.data(), static_cast<int32_t>(held.size())));
  EXPECT_FALSE(image.HoldsFile(path.c_str()));
  const char* const paths[] = {path.c_str()};
  EXPECT_EQ(image.FirstHeldOf(paths, 1), -1);
  EXPECT_FALSE(image.OpenInMemory(nullptr, 0));
  EXPECT_EQ(image.GetImageCount(), 0);
  EXPECT_FALSE(image.SelectImage(0));
  // A file opened after the held bytes is the file again.
  ASSERT_TRUE(image.Open(path.c_str(), D88Access::kReadOnly));
  EXPECT_TRUE(image.HoldsFile(path.c_str()));
  EXPECT_EQ(image.FirstHeldOf(paths, 1), 0);
}

}  // namespace
