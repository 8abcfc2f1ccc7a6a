// RecordIndex: the sector records that the searches in one open file have
// read, each decoded once, and where each sector ID first stands among them,
// so that a record is read at most once however many searches, tracks or
// images lead through it, and a search of what was read is a look-up.
//
// Why its answers are those of the plain walk: a walk's course depends only
// on where it starts and on the headers it reads, never on the ID sought,
// which only decides where it stops early; its place (how many records it
// has passed) decides only where a record's count ends it. The records are
// kept in runs, each record followed in its run by the one that every walk
// reads next; a run ends where every walk ends (a header that cannot be read
// whole, a count of 0, a position past the largest offset), where its next
// record stands in another run, or where nothing has been read yet. A search
// passes the runs on its walk's course; in each it takes the first record of
// its ID at or after the point where it enters (kept per run and ID, with a
// link from each record to the next of its ID) and the record whose count
// ends its walk (kept per start once found: a count has 16 bits, so it lies
// within 65,535 records of the start or nowhere), whichever comes first; it
// reads on only from a run that ends unread, exactly as far as the plain walk
// would, keeping what it reads.
//
// A header whose read failed ends nothing: the search reports not found and
// the failure, and the next search reads that header again.
//
// The index holds what the file held when it was read. It is forgotten when
// a file is opened or closed, when a write reaches a header that it has read
// (only crafted files put a header inside sector data), and when a write
// fails, and on every write once a search has read headers that it could
// not keep. It keeps 262,144 records in full; past them a run goes on in
// outlines of 256 records (where they stand, a filter of their IDs and the
// range of the places where their counts end walks), which a search passes
// at the cost of a look at each and reads again only where one may concern
// it; past 32,768 outlines a search walks on without keeping what it reads.
// All of it stays within 64 MiB.
//
// Where the room cannot hold what the searches read, the work is bounded
// instead: the searches of one open file read at most 16 times as many
// headers as it can hold (its length over 16 bytes), and 256 more for each
// search; the search that would read one more fails with kChainsNoDiskHolds
// (d88_image.h), and so does every later one until the file is opened
// again. The bound only ends searches and never changes what one finds, so
// every answer given is still the plain walk's; and no file that a machine
// made reaches it (record_index.cpp says why).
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

  FileBlocks blocks;
  uint32_t hashKey;
  Record* records;
  uint32_t recordCount, recordRoom;
  Run* runs;
  uint32_t runCount, runRoom;
  // Open addressing, a power of two each, never more than three quarters full.
  IdSlot* ids;  // per run and ID: its first and last record
  uint32_t idMask, idCount;
  uint32_t* positions;  // per header position: its record (kNone: free)
  uint32_t positionMask;
  uint64_t* positionFilter;  // bits of the positions kept (positionFilterMask + 1)
  uint32_t positionFilterMask;
  WalkEnd* walkEnds;  // per start: the record whose count ends its walk
  uint32_t walkEndMask, walkEndCount;
  struct Outline* outlines;  // the tails of the runs
  uint32_t outlineCount, outlineRoom;
  bool readUnkept;  // a search read headers that it could not keep
  // The bound on the headers read: how many were read, and how many
  // searches made, since the file was opened, the end of the farthest header
  // (the file holds at least that), and the file's length once asked.
  uint64_t headerReads, searches;
  int64_t farthestHeaderEnd;
  int64_t fileLength;  // -1: not asked yet
  bool boundReached;
};

#endif
