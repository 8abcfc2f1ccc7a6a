// RecordIndex: the sector records that the searches in one open file have
// read, each decoded once and kept in runs that every walk passing them
// shares, with where each sector ID first stands in each run, so that a
// record is read at most once however many searches, tracks or images lead
// through it, and a search of what was read is a look-up. It answers as the
// plain walk does; where its room cannot hold what crafted chains lead the
// searches to read, their work is bounded (kChainsNoDiskHolds, d88_image.h).
// Why its answers are the plain walk's, what it forgets and when, and the
// bound on the headers read: CONTRIBUTING.md, "The record index and the
// plain walk".
#ifndef D88_RECORD_INDEX_H
#define D88_RECORD_INDEX_H

#include <cstdint>
#include <cstdio>

#include "file_blocks.h"

class RecordIndex {
 public:
  // How often a caller may search each track of a file that a machine made
  // without reaching the bound on the headers read.
  static constexpr int kMostSearchesOfATrack = 16;

  // An empty index, or null when there is no memory for one. Its tables grow
  // with what the searches read.
  static RecordIndex* Create();
  static void Destroy(RecordIndex* index);

  // Forgets what was read and the headers counted against the bound: a file
  // opened or closed, or a write that failed.
  void Forget();
  FileBlocks& Blocks() { return blocks; }

  // The search from the record at start for id: the data length of the first
  // record of id on the walk, with its header's position, or -1 when the
  // walk ends without it; a failed seek or read is kept in failure.
  int32_t Find(FILE* stream, int64_t start, uint32_t id, int64_t& headerPosition, int& failure);
  // After count bytes were written through the stream at position.
  void Written(int64_t position, int32_t count);

 private:
  struct Record;
  struct Run;
  struct IdSlot;
  struct WalkEnd;
  struct Outline;

  static constexpr uint32_t kNone = 0xFFFFFFFFu;

  uint32_t RecordAt(int64_t position) const;
  uint32_t RunOf(uint32_t record) const;
  uint32_t FirstOfIdFrom(uint32_t run, uint32_t id, uint32_t from) const;
  WalkEnd* EndOfWalkFrom(int64_t start);
  bool Append(uint32_t& run, int64_t position, uint32_t id, uint16_t count, uint16_t dataLength);
  bool FitPositionFilter();
  bool KeepInOutline(uint32_t& run, int64_t position, uint32_t id, uint16_t count);
  int32_t SearchTail(FILE* stream, const Run& run, int64_t& place, uint32_t id, bool endKnown,
                     int64_t& headerPosition, int& failure);
  bool HeaderWasRead(int64_t position, int32_t count) const;
  bool MayReadHeader(FILE* stream, int& failure);
  void HeaderRead(int64_t position);
  void Free();

  // Each member set where it is declared, so that making an index writes
  // these and not the blocks' bytes (file_blocks.h).
  FileBlocks blocks;
  uint32_t hashKey = 0;
  Record* records = nullptr;
  uint32_t recordCount = 0, recordRoom = 0;
  Run* runs = nullptr;
  uint32_t runCount = 0, runRoom = 0;
  // Open addressing, a power of two each, never more than three quarters full.
  IdSlot* ids = nullptr;  // per run and ID: its first and last record
  uint32_t idMask = 0, idCount = 0;
  uint32_t* positions = nullptr;  // per header position: its record (kNone: free)
  uint32_t positionMask = 0;
  uint64_t* positionFilter = nullptr;  // bits of the positions kept (positionFilterMask + 1)
  uint32_t positionFilterMask = 0;
  WalkEnd* walkEnds = nullptr;  // per start: the record whose count ends its walk
  uint32_t walkEndMask = 0, walkEndCount = 0;
  struct Outline* outlines = nullptr;  // the tails of the runs
  uint32_t outlineCount = 0, outlineRoom = 0;
  bool readUnkept = false;  // a search read headers that it could not keep
  // The bound on the headers read: how many were read, and how many
  // searches made, since the file was opened, the end of the farthest header
  // (the file holds at least that), and the file's length once asked.
  uint64_t headerReads = 0, searches = 0;
  int64_t farthestHeaderEnd = 0;
  int64_t fileLength = -1;  // -1: not asked yet
  bool boundReached = false;
};

#endif
