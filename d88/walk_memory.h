// WalkMemory: what the sector walks of the selected image have read so far,
// so that a search reads each record of a track's walk once, however often
// the track is searched, instead of walking from the track's first record on
// every call. A crafted file whose tracks lead into one long chain of records
// would otherwise cost a walk of the whole chain per sector sought.
//
// Why the answers are those of the plain walk (sector_walk.h): a walk's course
// depends only on where it starts and on the headers it reads, never on the ID
// sought, which only decides at which record it stops early. So per start
// position (tracks whose entries agree share it) the memory keeps the one
// walk's progress (the next header, its place, whether the walk has ended)
// and, for each ID met on the way, the first record that bears it; a record
// with a count of 0 ends the walk before it is compared and is never kept.
// A search finds the first record of its ID if the walk has passed one;
// otherwise, if the walk has ended, the sector is not there; otherwise the
// walk goes on, keeping what it reads, exactly as far as the plain walk
// would. When the memory is full, the search walks on from the
// last record kept with the plain walk, at the same place.
//
// A header that cannot be read because a seek or read failed does not end
// the walk: the search reports not found and the failure (as the plain walk
// does), and the next search reads that header again, as the plain walk
// would, rather than taking the failure for the end of the track.
//
// The memory holds only what the file held when it was read: it is forgotten
// when a file is opened or an image selected, and a write forgets every walk
// whose headers it may have changed (the walk that found the sector keeps its
// memory: its data lies between two of that walk's headers).
#ifndef D88_WALK_MEMORY_H
#define D88_WALK_MEMORY_H

#include <cstdint>
#include <cstdio>

#include "d88_layout.h"
#include "file_blocks.h"

class WalkMemory {
 public:
  // The memory, zero-filled (about 1 MiB), or null when there is none to have.
  static WalkMemory* Create();
  static void Destroy(WalkMemory* memory);

  void Forget();
  FileBlocks& Blocks() { return blocks; }

  // The search of a track whose first record stands at start, for id; the
  // result, and the failure kept in failure, are those of WalkOn from start
  // at place 0.
  int32_t Find(FILE* stream, int64_t start, uint32_t id, int64_t& headerPosition, int& failure);
  // After count bytes were written at position into the data of a sector that
  // the walk from foundStart found.
  void Written(int64_t position, int32_t count, int64_t foundStart);

 private:
  // The walk from one start. Its records are kept under its serial, so that a walk
  // begun afresh never sees those of one forgotten.
  struct Walk {
    uint32_t serial;   // below firstLiveSerial: not begun
    int64_t start;     // the first header of the tracks it serves
    int64_t frontier;  // the next header to read
    int64_t readEnd;   // the end of the furthest header read
    int32_t place;     // the place of the header at frontier
    bool ended;
  };
  // The first record of one ID in one walk.
  struct Entry {
    uint32_t serial;  // below firstLiveSerial: a free slot
    uint32_t id;
    uint32_t headerPosition;  // at most kMaxFileOffset
    uint16_t dataLength;
  };
#ifdef QDF4GAME_WALK_MEMORY_ENTRIES
  // A small memory (fuzz builds), so that walking on past a full one is tried
  // on small inputs.
  static constexpr uint32_t kEntryCount = QDF4GAME_WALK_MEMORY_ENTRIES;
#else
  static constexpr uint32_t kEntryCount = 1u << 16;
#endif
  static_assert((kEntryCount & (kEntryCount - 1)) == 0, "a power of two");
  // Kept at most, so that every probe finds a free slot soon.
  static constexpr uint32_t kMostEntries = kEntryCount / 4 * 3;
  // A probe never goes further: IDs that crowd one slot only fill the memory
  // sooner, they cannot make every search slow.
  static constexpr uint32_t kLongestProbe = 64;
  // The IDs last kept, by a few bits of the ID: a chain that repeats its IDs
  // is walked without a probe of the table for every record.
  static constexpr uint32_t kRecentBits = 14;
  static constexpr uint32_t kRecentCount = 1u << kRecentBits;
  struct Recent {
    uint32_t serial, id;
  };

  Walk& WalkFrom(int64_t start);
  uint32_t Slot(const Walk& walk, uint32_t id) const;
  const Entry* Recall(const Walk& walk, uint32_t id) const;
  // False when the memory has no room; true also when the ID is kept already.
  bool Remember(const Walk& walk, uint32_t id, int64_t headerPosition, uint16_t dataLength);

  uint32_t nextSerial;
  uint32_t firstLiveSerial;
  uint32_t entriesUsed;
  uint32_t hashKey;
  Walk walks[kTrackCount];
  FileBlocks blocks;
  Recent recent[kRecentCount];
  Entry entries[kEntryCount];
};

#endif
