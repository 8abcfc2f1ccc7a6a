// Fuzz target for the whole run, "qdf4game SOURCE.D88", in the scratch
// directory: the pass over the source, the blank image and the boot disk,
// with the loader files and an earlier run's GAME1 and GAME2 taken from the
// input too (whole_run_input.h), so that the loads and the sector writes are
// fuzzed along with the cuts. After each run it checks what must always hold
// and traps on a violation:
//  - the source file is byte for byte what it was;
//  - a run that ended with status 0 leaves a new disk of exactly 348,848 bytes;
//  - each of GAME1, GAME1.BIN, GAME2 and GAME2.BIN holds exactly its cut from
//    the last Disk B whose run reads whole (read with a second accessor
//    object) when there is one, and is otherwise as it was before the run;
//  - every cut holds, sector by sector, the data that follows a sector header
//    of that ID in the source file's own bytes, found without the accessor;
//  - the new disk is the earlier one (an input of its own) after a run that
//    ended with status 1 or 2, exactly the blank disk after status 3, and
//    the blank disk's every byte outside the sector data after status 0,
//    with this run's cuts in the programs' sectors when there are any;
//  - after status 0 the disk, made in memory, is byte for byte the one that
//    the fill of a file made before: the blank disk written to a file,
//    opened for update and filled by the same three runs of sectors from
//    what the run left in workBuf;
//  - the directory holds no file but the inputs and the five outputs: no
//    temporary file is left behind;
//  - a host file given as a symbolic link stays one, and the file it points
//    to keeps its bytes; GAME1 or GAME2 as a link is never read back (a run
//    without Disk B cannot end with status 0) nor written through (a cut
//    for it fails, so the run cannot end with status 0).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "d88_builder.h"
#include "d88_image.h"
#include "disk_b.h"
#include "exit_status.h"
#include "file_names.h"
#include "globals.h"
#include "invariant.h"
#include "planted_fault.h"
#include "run.h"
#include "scratch_file.h"
#include "silenced_streams.h"
#include "whole_run_input.h"

namespace {

using whole_run_input::Bytes;
using whole_run_input::HostFile;

constexpr char kSourceFile[] = "SOURCE.D88";
// Shorter than any new disk, so that a part-written one cannot pass for it.
const std::vector<uint8_t> kEarlierNewImage(1000, 0xEE);

// A piece of a program: the data of sector (C, H, R), N 3, or its first bytes.
struct Piece {
  uint8_t c, h, r;
  size_t length;
};

// GAME1: R 3 to 5 of C 35 H 0, all of C 35 H 1, then R 1, R 2 and half of R 3
// of C 36 H 0. GAME2: from R 4 of C 36 H 0 on, ten whole sectors.
const std::vector<Piece> kGame1Pieces = {{35, 0, 3, 1024}, {35, 0, 4, 1024}, {35, 0, 5, 1024},
                                         {35, 1, 1, 1024}, {35, 1, 2, 1024}, {35, 1, 3, 1024},
                                         {35, 1, 4, 1024}, {35, 1, 5, 1024}, {36, 0, 1, 1024},
                                         {36, 0, 2, 1024}, {36, 0, 3, 512}};
const std::vector<Piece> kGame2Pieces = {
    {36, 0, 4, 1024}, {36, 0, 5, 1024}, {36, 1, 1, 1024}, {36, 1, 2, 1024}, {36, 1, 3, 1024},
    {36, 1, 4, 1024}, {36, 1, 5, 1024}, {37, 0, 1, 1024}, {37, 0, 2, 1024}, {37, 0, 3, 1024}};
constexpr int32_t kGame1Bytes = 10752;
constexpr int32_t kGame2Bytes = 10240;
const Bytes kGame1Header = {0x00, 0xB0, 0x00, 0xDA};
const Bytes kGame2Header = {0x00, 0xA0, 0x00, 0xC8};

void Require(bool holds, const char* what) { ::Require(holds, "whole_run_fuzzer", what); }

struct Cuts {
  bool diskB = false;
  std::optional<Bytes> game1, game2;
  // The bound on the headers that the index's searches read stopped them.
  bool stopped = false;
};

// What the tool's pass must cut: a second accessor object walks the images
// the way the pass is specified to, and keeps the last whole read of each
// program from an image that carries the marker. It makes the pass's own
// searches, each program read twice as for its two files, so that where the
// bound stops them (the fuzz build's index takes one hash key), it stops the
// pass's too.
Cuts ExpectedCuts(const char* path) {
  Cuts cuts;
  D88Image source;
  if (!source.Open(path, D88Access::kReadOnly)) return cuts;
  for (int32_t index = 0; index < source.GetImageCount() && !cuts.stopped; ++index) {
    if (!source.SelectImage(index)) continue;
    source.SetSectorRange(1, 5);
    uint8_t marker = 0;
    const bool found = source.ReadSector(79, 39, 1, 5, 3, &marker, 1) == 1 && marker == 1;
    cuts.stopped = source.ReadError() == kChainsNoDiskHolds;
    if (!found || cuts.stopped) continue;
    cuts.diskB = true;
    Bytes game1(kGame1Bytes), game2(kGame2Bytes);
    for (int twice = 0; twice < 2 && !cuts.stopped; ++twice) {
      if (source.ReadSectors(70, 35, 0, 3, 3, game1.data(), kGame1Bytes) == kGame1Bytes)
        cuts.game1 = game1;
      cuts.stopped = source.ReadError() == kChainsNoDiskHolds;
    }
    for (int twice = 0; twice < 2 && !cuts.stopped; ++twice) {
      if (source.ReadSectors(72, 36, 0, 4, 3, game2.data(), kGame2Bytes) == kGame2Bytes)
        cuts.game2 = game2;
      cuts.stopped = source.ReadError() == kChainsNoDiskHolds;
    }
  }
  source.Close();
  return cuts;
}

// True when the program, piece by piece, is the data that directly follows a
// 16-byte sector header with the piece's C, H, R and N 3 somewhere in the
// source file: the bytes came from sectors of that ID, whatever the walk.
bool ComesFromSectors(const Bytes& source, const Bytes& program, const std::vector<Piece>& pieces) {
  std::vector<bool> found(pieces.size(), false);
  size_t unfound = pieces.size();
  for (size_t p = 0; p + 16 <= source.size() && unfound > 0; ++p) {
    if (source[p + 3] != 3) continue;
    size_t at = 0;
    for (size_t k = 0; k < pieces.size(); at += pieces[k].length, ++k) {
      const Piece& piece = pieces[k];
      if (found[k] || source[p] != piece.c || source[p + 1] != piece.h ||
          source[p + 2] != piece.r || source.size() - (p + 16) < piece.length)
        continue;
      if (std::memcmp(source.data() + p + 16, program.data() + at, piece.length) == 0) {
        found[k] = true;
        --unfound;
      }
    }
  }
  return unfound == 0;
}

Bytes WithHeader(const Bytes& header, const Bytes& program) {
  Bytes bytes = header;
  bytes.insert(bytes.end(), program.begin(), program.end());
  return bytes;
}

// A cut file holds the cut when there is one, and otherwise what it held
// before the run (or is still missing). A link there is never written
// through: the file it points to keeps its bytes.
void CheckCutFile(const char* name, const std::optional<Bytes>& cut, const HostFile& before,
                  const char* what) {
  std::optional<Bytes> expected = cut;
  if ((!cut || before.link) && before.present) expected = before.bytes;
  Require(fixture::ReadFile(name) == expected, what);
}

std::string LinkTarget(const char* name) {
  return std::string(whole_run_input::kLinkTargetPrefix) + name;
}

bool IsLink(const char* name) {
  std::error_code error;
  return std::filesystem::is_symlink(name, error);
}

// The blank disk as the test fixture lays it out from its description,
// independently of the tool: 80 tracks of sixteen 256-byte sectors behind a
// 688-byte header. Laid out once: the checks run after every input.
constexpr size_t kNewHeaderSize = 688;
constexpr size_t kSectorRecordSize = 16 + 256;
constexpr size_t kNewSectorCount = 80 * 16;

const Bytes& BlankNewImage() {
  static const Bytes& image = *new Bytes(fixture::BuildImage(fixture::BlankNewDisk()));
  return image;
}

// After status 0 the new disk is the blank one wherever no sector data lies:
// the image header and every sector header.
bool IsFilledNewImage(const std::optional<Bytes>& image) {
  const Bytes& blank = BlankNewImage();
  if (!image || image->size() != blank.size() ||
      std::memcmp(image->data(), blank.data(), kNewHeaderSize) != 0)
    return false;
  for (size_t s = 0; s < kNewSectorCount; ++s) {
    size_t at = kNewHeaderSize + s * kSectorRecordSize;
    if (std::memcmp(image->data() + at, blank.data() + at, 16) != 0) return false;
  }
  return true;
}

// The sector data of the new disk from linear position at on (track index
// times 4,096 plus (R - 1) times 256), length bytes of it.
Bytes NewDiskData(const Bytes& image, size_t at, size_t length) {
  Bytes data;
  for (size_t position = at; position < at + length && position / 256 < kNewSectorCount;) {
    size_t record = kNewHeaderSize + position / 256 * kSectorRecordSize + 16;
    size_t part = std::min<size_t>(256 - position % 256, at + length - position);
    data.insert(data.end(), image.begin() + static_cast<long>(record + position % 256),
                image.begin() + static_cast<long>(record + position % 256 + part));
    position += part;
  }
  return data;
}

// The names in the current directory that are none of the given ones.
std::vector<std::string> UnknownFiles(const std::set<std::string>& known) {
  std::vector<std::string> unknown;
  std::error_code error;
  for (std::filesystem::directory_iterator it(".", error), end; !error && it != end;
       it.increment(error)) {
    std::string name = it->path().filename().string();
    if (known.count(name) == 0) unknown.push_back(name);
  }
  return unknown;
}

// The new disk as a file was filled before the disk was made in memory: the
// blank disk in a file of its own, opened for update, and the boot loader's
// sectors and the two programs written into it from where the run loaded
// them into workBuf, their lengths as the run took them.
std::optional<Bytes> FilledTheOldWay(int32_t game1Length, int32_t game2Length) {
  constexpr char kReference[] = "REFERENCE-FILL.D88";
  const Bytes& blank = BlankNewImage();
  if (WriteScratchFile(kReference, blank.data(), blank.size()) == nullptr) return std::nullopt;
  D88Image disk;
  bool filled = disk.Open(kReference, D88Access::kUpdate) && disk.SelectImage(0);
  disk.SetSectorRange(1, 16);
  filled = filled && disk.WriteSectors(0, 0, 0, 1, 1, workBuf, 0x300) == 0x300;
  filled = filled && disk.WriteSectors(1, 0, 1, 1, 1, workBuf + 0x1000, game1Length) > 0;
  filled = filled && disk.WriteSectors(4, 2, 0, 1, 1, workBuf + 0x4000, game2Length) > 0;
  filled = disk.Close() && filled;
  std::optional<Bytes> bytes = fixture::ReadFile(kReference);
  std::remove(kReference);
  if (!filled) return std::nullopt;
  return bytes;
}

// A program's length as the boot disk takes it: the cut from a Disk B, else
// the earlier file's bytes as far as workBuf reaches from its region.
int32_t ProgramLength(bool diskB, int32_t cutLength, const HostFile& file, int32_t offset) {
  if (diskB) return cutLength;
  return static_cast<int32_t>(
      std::min<size_t>(file.bytes.size(), static_cast<size_t>(kWorkBufSize - offset)));
}

// The globals as a fresh process finds them, and the streams that a process
// end would close closed (a temporary file still held is removed, as the
// process end does).
void RestoreProcessStartState() {
  theImage.Close();
  theImage.SetSectorRange(1, 16);
  outFile.Drop();
  DropCutFiles();
  std::memset(workBuf, 0, sizeof workBuf);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const whole_run_input::Input input = whole_run_input::Decode(data, size);
  const Bytes source(input.source, input.source + input.sourceSize);
  InScratchDirectory scratch;
  if (!scratch.Entered() || WriteScratchFile(kSourceFile, source.data(), source.size()) == nullptr)
    return 0;
  std::set<std::string> inputNames = {kSourceFile,   kIplFile,   kIpl2File,     kGame1File,
                                      kGame1BinFile, kGame2File, kGame2BinFile, kNewImageFile};
  for (int f = 0; f < whole_run_input::kHostFileCount; ++f) {
    const HostFile& file = input.files[f];
    const char* name = whole_run_input::kHostFileNames[f];
    if (!file.present) continue;
    const std::string target = file.link ? LinkTarget(name) : std::string(name);
    if (WriteScratchFile(target.c_str(), file.bytes.data(), file.bytes.size()) == nullptr) return 0;
    if (!file.link) continue;
    std::error_code error;
    std::filesystem::create_symlink(target, name, error);
    if (error) return 0;
    inputNames.insert(target);
  }
  if (WriteScratchFile(kNewImageFile, kEarlierNewImage.data(), kEarlierNewImage.size()) == nullptr)
    return 0;
  Cuts cuts = ExpectedCuts(kSourceFile);

  RestoreProcessStartState();
  char name[] = "qdf4game";
  char sourceArgument[] = "SOURCE.D88";
  char* argv[] = {name, sourceArgument, nullptr};
  int status;
  std::vector<std::string> leftOver;
  std::optional<Bytes> filledTheOldWay;
  {
    SilencedStreams silenced;
    status = RunQdf4game(2, argv);
    // Taken before the process end's cleanup, which would remove a leftover.
    leftOver = UnknownFiles(inputNames);
    // From workBuf as the run left it.
    if (status == kStatusOk) {
      filledTheOldWay = FilledTheOldWay(
          ProgramLength(cuts.diskB, kGame1Bytes, input.files[whole_run_input::kGame1Index], 0x1000),
          ProgramLength(cuts.diskB, kGame2Bytes, input.files[whole_run_input::kGame2Index],
                        0x4000));
    }
    // What the process end would do.
    RestoreProcessStartState();
  }

  Require(leftOver.empty(), "the run left a file that is neither an input nor an output");
  Require(fixture::ReadFile(kSourceFile) == source, "the source file was changed");
  const std::optional<Bytes> newImage = fixture::ReadFile(kNewImageFile);
  if (status == kStatusOk) {
    Require(IsFilledNewImage(newImage),
            "status 0, but the new disk is not the blank disk outside the sector data");
    Require(filledTheOldWay.has_value(), "the reference fill of a file failed");
    Require(newImage == filledTheOldWay,
            "status 0, but the disk made in memory is not the one the fill of a file made");
    // A disk made from a Disk B holds that set's programs, whatever stands
    // under their names by the time the disk is filled.
    if (cuts.game1) {
      Require(NewDiskData(*newImage, 0x1000, kGame1Bytes) == *cuts.game1,
              "status 0, but the disk does not hold this run's GAME1");
    }
    if (cuts.game2) {
      Require(NewDiskData(*newImage, 0x4000, kGame2Bytes) == *cuts.game2,
              "status 0, but the disk does not hold this run's GAME2");
    }
  } else if (status == kStatusHostFileMissing) {
    Require(newImage == BlankNewImage(), "status 3, but the new disk is not blank");
  } else {
    Require(newImage == kEarlierNewImage, "the earlier new disk was changed by a failed run");
  }
  // Where the bound stops the searches, the run stops as on a set that
  // cannot be read.
  if (cuts.stopped) Require(status == kStatusNoSource, "the run went on where its searches stop");
  // A run that cannot open its source ends before any cut.
  if (status == kStatusNoSource) cuts = {};
  if (cuts.game1) {
    Require(ComesFromSectors(source, *cuts.game1, kGame1Pieces),
            "GAME1 holds bytes that are not its source sectors' data");
  }
  if (cuts.game2) {
    Require(ComesFromSectors(source, *cuts.game2, kGame2Pieces),
            "GAME2 holds bytes that are not its source sectors' data");
  }
  for (int f = 0; f < whole_run_input::kHostFileCount; ++f) {
    const HostFile& file = input.files[f];
    const char* name = whole_run_input::kHostFileNames[f];
    if (!file.link) continue;
    Require(IsLink(name), "a symbolic link given as a host file was replaced");
    Require(fixture::ReadFile(LinkTarget(name)) == file.bytes,
            "the file that a symbolic link points to was changed");
  }
  const bool programLinked = input.files[whole_run_input::kGame1Index].link ||
                             input.files[whole_run_input::kGame2Index].link;
  // Read back without a Disk B, or cut for with one: either way the link
  // fails that program.
  if (programLinked && status != kStatusNoSource) {
    Require(status != kStatusOk, "a program given as a symbolic link went onto the disk");
  }
  const HostFile none;
  CheckCutFile(kGame1File, cuts.game1, input.files[whole_run_input::kGame1Index],
               "GAME1 is neither its cut nor the earlier file");
  CheckCutFile(kGame2File, cuts.game2, input.files[whole_run_input::kGame2Index],
               "GAME2 is neither its cut nor the earlier file");
  CheckCutFile(
      kGame1BinFile,
      cuts.game1 ? std::optional<Bytes>(WithHeader(kGame1Header, *cuts.game1)) : std::nullopt, none,
      "GAME1.BIN is not the header and the cut, or exists without a cut");
  CheckCutFile(
      kGame2BinFile,
      cuts.game2 ? std::optional<Bytes>(WithHeader(kGame2Header, *cuts.game2)) : std::nullopt, none,
      "GAME2.BIN is not the header and the cut, or exists without a cut");
#ifdef QDF4GAME_FUZZ_PLANTED_FAULT
  // Proves that fuzz/run fails on a finding: a finished run stands for one.
  if (status == kStatusOk) PlantedFault();
#endif
  return 0;
}
