// The input of the whole-run target, and how the seeds are made in it. The
// input is a head of four 5-byte entries, one for each host file the run
// loads besides the source (IPL.BIN, IPL2.BIN, and GAME1 and GAME2 as an
// earlier run left them), then the bytes of the files taken literally, in
// that order, then the source D88 file. An entry is a mode, a 24-bit
// little-endian length and a fill byte:
//   mode % 3 == 0: the file is not there;
//   mode % 3 == 1: the file holds the next `length` bytes of the input (as
//                  many as there are; 0 makes an empty file);
//   mode % 3 == 2: the file holds `length` bytes, at most kMaxGeneratedLength,
//                  of a pattern that the fill byte starts, so that a few
//                  input bytes make a file larger than its workBuf region;
// and with the bit kAsLink set, a file that is there stands at its name as a
// symbolic link to a file of those bytes (kLinkTargetPrefix and the name).
#ifndef FUZZ_WHOLE_RUN_INPUT_H
#define FUZZ_WHOLE_RUN_INPUT_H

#include <algorithm>
#include <cstdint>
#include <vector>

#include "file_names.h"

namespace whole_run_input {

using Bytes = std::vector<uint8_t>;

constexpr int kHostFileCount = 4;
constexpr const char* kHostFileNames[kHostFileCount] = {kIplFile, kIpl2File, kGame1File,
                                                        kGame2File};
constexpr int kGame1Index = 2;
constexpr int kGame2Index = 3;
constexpr size_t kEntrySize = 5;
constexpr size_t kHeadSize = kHostFileCount * kEntrySize;
// Larger than the whole of workBuf (409,600 bytes).
constexpr uint32_t kMaxGeneratedLength = 512 * 1024;

enum Mode : uint8_t { kAbsent = 0, kLiteral = 1, kGenerated = 2 };
constexpr uint8_t kAsLink = 0x80;
constexpr char kLinkTargetPrefix[] = "LINKED-";

struct HostFile {
  bool present = false;
  bool link = false;
  Bytes bytes;
};

struct Input {
  HostFile files[kHostFileCount];
  const uint8_t* source = nullptr;
  size_t sourceSize = 0;
};

// The pattern of a generated file: period 251, so that it lines up with no
// sector size. Laid out by doubling copies, which keeps the fuzzer's
// instrumented byte loops short.
constexpr size_t kPatternPeriod = 251;

inline void Generate(Bytes& bytes, size_t length, uint8_t fill) {
  bytes.resize(length);
  const size_t first = std::min(length, kPatternPeriod);
  for (size_t i = 0; i < first; ++i) bytes[i] = static_cast<uint8_t>(fill + i * 7);
  for (size_t done = first; done < length; done *= 2) {
    std::copy_n(bytes.data(), std::min(done, length - done), bytes.data() + done);
  }
}

inline Input Decode(const uint8_t* data, size_t size) {
  uint8_t head[kHeadSize] = {};
  std::copy(data, data + std::min(size, kHeadSize), head);
  size_t position = std::min(size, kHeadSize);
  Input input;
  for (int f = 0; f < kHostFileCount; ++f) {
    const uint8_t* entry = head + f * kEntrySize;
    const uint32_t length = entry[1] | entry[2] << 8 | entry[3] << 16;
    HostFile& file = input.files[f];
    switch (entry[0] % 3) {
      case kLiteral: {
        const size_t taken = std::min<size_t>(length, size - position);
        file.present = true;
        file.bytes.assign(data + position, data + position + taken);
        position += taken;
        break;
      }
      case kGenerated:
        file.present = true;
        Generate(file.bytes, std::min(length, kMaxGeneratedLength), entry[4]);
        break;
      default:
        break;
    }
    file.link = file.present && (entry[0] & kAsLink) != 0;
  }
  input.source = data + position;
  input.sourceSize = size - position;
  return input;
}

// How a seed describes one host file.
struct FileSpec {
  Mode mode = kAbsent;
  uint32_t length = 0;  // of the literal bytes, or of the generated file
  uint8_t fill = 0;
  Bytes literal;
};

inline FileSpec Literal(const Bytes& bytes) {
  return {kLiteral, static_cast<uint32_t>(bytes.size()), 0, bytes};
}
inline FileSpec Generated(uint32_t length, uint8_t fill) { return {kGenerated, length, fill, {}}; }

inline Bytes Encode(const FileSpec (&files)[kHostFileCount], const Bytes& source) {
  Bytes input;
  for (const FileSpec& file : files) {
    input.insert(input.end(), {file.mode, static_cast<uint8_t>(file.length),
                               static_cast<uint8_t>(file.length >> 8),
                               static_cast<uint8_t>(file.length >> 16), file.fill});
  }
  for (const FileSpec& file : files)
    input.insert(input.end(), file.literal.begin(), file.literal.end());
  input.insert(input.end(), source.begin(), source.end());
  return input;
}

}  // namespace whole_run_input

#endif
