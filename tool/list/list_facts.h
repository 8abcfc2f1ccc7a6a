// The facts of one D88 file as a run would find them, gathered for --list
// without running any step: its size, each image the index holds (name,
// media, disk size, write protection, tracks), which image is Disk B and
// whether each of its cuts would succeed, and what is wrong with the file as
// a D88 file. Every answer comes from the accessor's own index and sector
// search, with the sector range and the reads the run makes, so that what
// the list says is what a run does.
#ifndef TOOL_LIST_FACTS_H
#define TOOL_LIST_FACTS_H

#include <cstdint>

#include "d88_layout.h"
#include "disk_b.h"
#include "host_name_lookup.h"

struct ImageFacts {
  int64_t offset = 0;
  // The name as the run reads it: up to 16 bytes, ended by a zero byte.
  char name[kDiskNameFieldSize] = {};
  int32_t mediaType = 0;
  int32_t writeProtect = 0;
  uint32_t diskSize = 0;
  // Tracks whose entry a sector search takes, and non-zero entries that
  // point past the image's disk size (which every search refuses).
  int32_t tracksPresent = 0;
  int32_t tracksOutside = 0;
  bool diskB = false;
  // For a Disk B, in the order the run cuts them: all of the cut's sectors
  // are there with their full data.
  bool cutSucceeds[kCutFileCount] = {};
};

struct FileFacts {
  // False when the file cannot be opened as a set; then why, and for
  // NotOpened::kOther the system's error number.
  bool opened = false;
  NotOpened whyNotOpened = NotOpened::kOther;
  int openError = 0;
  int64_t size = 0;
  int32_t imageCount = 0;
  ImageFacts images[kMaxImages];
  // The first header cannot be that of a D88 image, or there is none.
  bool notD88 = false;
  // Bytes after the last image that hold no whole header.
  int64_t bytesLeftOver = 0;
  // The first image (from 1) whose disk size runs past the end of the file,
  // and by how many bytes; 0 when none does.
  int32_t cutShortImage = 0;
  int64_t bytesMissing = 0;
  // The first image (from 1) whose disk size is smaller than its own header,
  // so that the next one is indexed inside it; 0 when none is.
  int32_t tooSmallImage = 0;
  // A 65th header follows the 64th image: the run reads no image from there.
  bool moreImagesThanRead = false;
  // The system's errno value of a seek or read that failed; 0 when none did.
  int readError = 0;
  // The searches stopped where a run stops: the set's sector records form
  // chains that no disk holds (kChainsNoDiskHolds). No read of the system's
  // failed then, yet the file is not read.
  bool chainsNoDiskHolds = false;
};

// The names of the known media types ("2D" ...), or null.
const char* MediaTypeName(int32_t mediaType);

// Opens path read-only through theImage, gathers its facts, and closes it.
// theImage and workBuf are left as a run would never see them: call it only
// in place of a run.
void GatherFileFacts(const char* path, FileFacts& facts);

// True when the file was read and is a D88 file: the listing's status 0.
inline bool FileWasRead(const FileFacts& facts) {
  return facts.opened && !facts.notD88 && facts.readError == 0 && !facts.chainsNoDiskHolds;
}

#endif
