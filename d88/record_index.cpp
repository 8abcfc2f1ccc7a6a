// The record index's storage: arrays and tables from malloc that double when
// full, so that an ordinary set costs a few kilobytes and a crafted chain what
// its records need, up to the room. Where IDs and positions lie in the tables
// differs from run to run, so that no file can be crafted to crowd them; what
// is found never depends on it, though the search where the bound stops a
// crafted chain can (an outline's filter tells of other IDs). Builds with a
// small room take one key, so that the same searches of one file stop alike
// in every run and a fuzzer's finding replays.
#include "record_index.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>

#include "d88_image.h"
#include "d88_layout.h"
#include "file_read.h"
#include "sector_record.h"

struct RecordIndex::Record {
  uint32_t position;  // of the header
  uint32_t id;
  uint16_t count;  // never 0: a count of 0 ends every walk, so it is a run's end
  uint16_t dataLength;
  uint32_t nextOfId;  // the next record of the same ID in the same run, or kNone
};

enum class RunEnd : uint8_t { kUnread, kEnded, kJoins };

// A run's records kept in full come first; those read past their room follow
// in its tail, a list of outlines.
struct RecordIndex::Run {
  uint32_t first, length;
  RunEnd end;
  bool endHeaderRead;  // ended by the header at next: a count of 0, or the file ends in it
  uint32_t joins;      // the record after the last, for kJoins
  int64_t next;        // the position after the last record
  uint32_t tailFirst, tailLast;  // outlines, or kNone
  uint32_t tailLength;           // records in them
};

// The outline of up to kOutlineRecords records read one after the other: where
// they stand, a filter of their IDs, and the range of the one number that
// tells which walks their counts end (the record's offset in its run, plus 1,
// less its count: a walk ends there when its own offset less its place is
// that number). A search reads the records again only where either may
// concern it.
struct RecordIndex::Outline {
  int64_t position, end;  // of the first header, and after the last record
  int64_t lowestKey, highestKey;
  uint32_t length, next;
  uint64_t filter[64];
};

struct RecordIndex::IdSlot {
  uint32_t first, last;  // first == kNone: a free slot
};

struct RecordIndex::WalkEnd {
  uint32_t start;    // kNone: a free slot (no position reaches it)
  uint32_t record;   // kEndUnknown, kNoCountEnds, or the record whose count ends the walk
  uint32_t tailRun;  // the run that begins here with its tail, or kNone
};

namespace {

// Records kept in full at most: 4 MiB of records and, with the tables three
// quarters full at most, 2 MiB of positions, 1 MiB of their filter and 4 MiB
// of IDs; far more than any real set's searches read. Past them records are kept in outlines, up
// to kMostOutlines (17 MiB, 8,388,608 records); past those, not at all.
// The runs, at most one for each record kept in full, add 21 MiB at the
// worst; with the tool's own buffers all of it stays within 64 MiB.
// Fuzz builds keep a small room, so that every part is tried on small inputs.
#ifdef QDF4GAME_MOST_RECORDS
constexpr uint32_t kMostRecords = QDF4GAME_MOST_RECORDS;
constexpr uint32_t kMostOutlines = QDF4GAME_MOST_RECORDS;
#else
constexpr uint32_t kMostRecords = 1u << 18;
constexpr uint32_t kMostOutlines = 1u << 15;
#endif
constexpr uint32_t kOutlineRecords = 256;
// The bound on the work (record_index.h): the searches of one open file
// read at most kMostReadsPerHeader headers for each that the file can hold
// (one in every 16 bytes, as far as a header can stand), and kReadsPerSearch
// more for each search, the records of an outline that it may read again.
// No file that a machine made reaches it: each of its records belongs to one
// track, whose walk ends at the track's last record (the count of each is the
// number of the track's records), or at the sector sought before it. A
// search reads each header of its walk's course at most once, from the file
// or again from an outline, so it reads no more headers than its own track
// holds; the tracks lie apart, so searches of no track more than
// kMostSearchesOfATrack times read at most that many times the headers of
// the file. A crafted chain, whose walks pass far more records than any track
// holds, reaches it only where the index cannot keep what they read, or
// cannot tell from its outlines where they end, and reads it again for every
// search; its cost then ends in proportion to the file. Fuzz builds bound it
// closer, so that small inputs reach it.
#ifdef QDF4GAME_MOST_READS_PER_HEADER
constexpr uint64_t kMostReadsPerHeader = QDF4GAME_MOST_READS_PER_HEADER;
constexpr uint64_t kReadsPerSearch = QDF4GAME_READS_PER_SEARCH;
#else
constexpr uint64_t kMostReadsPerHeader = RecordIndex::kMostSearchesOfATrack;
constexpr uint64_t kReadsPerSearch = kOutlineRecords;
#endif
// What SearchTail returns when the walk goes on past the tail.
constexpr int32_t kPassedTail = -2;
constexpr uint32_t kFilterBits = 64 * 64;
constexpr uint32_t kEndUnknown = 0xFFFFFFFEu;
constexpr uint32_t kNoCountEnds = 0xFFFFFFFDu;
// A count is 16 bits, so no count ends a walk past this place.
constexpr int64_t kLastCountedPlace = 0xFFFE;

uint32_t Mix(uint32_t value, uint32_t key) {
  value ^= key;
  value ^= value >> 16;
  value *= 0x7FEB352Du;
  value ^= value >> 15;
  value *= 0x846CA68Bu;
  value ^= value >> 16;
  return value;
}

// A table of slots whose every byte is 0xFF when free.
template <typename Slot>
Slot* NewTable(uint32_t size) {
  auto* table = static_cast<Slot*>(std::malloc(sizeof(Slot) * size));
  if (table != nullptr) std::memset(static_cast<void*>(table), 0xFF, sizeof(Slot) * size);
  return table;
}

// Doubles table when one more slot would fill it beyond three quarters; each
// used slot goes to the first free one from its hash. False when there is no
// memory, the table unchanged.
template <typename Slot, typename IsUsed, typename HashOf>
bool MakeRoom(Slot*& table, uint32_t& mask, uint32_t used, IsUsed isUsed, HashOf hashOf) {
  const uint32_t size = table == nullptr ? 0 : mask + 1;
  if (table != nullptr && uint64_t{used + 1} * 4 <= uint64_t{size} * 3) return true;
  const uint32_t grown = size == 0 ? 64 : size * 2;
  Slot* bigger = NewTable<Slot>(grown);
  if (bigger == nullptr) return false;
  for (uint32_t i = 0; i < size; ++i) {
    if (!isUsed(table[i])) continue;
    uint32_t slot = hashOf(table[i]) & (grown - 1);
    while (isUsed(bigger[slot])) slot = (slot + 1) & (grown - 1);
    bigger[slot] = table[i];
  }
  std::free(table);
  table = bigger;
  mask = grown - 1;
  return true;
}

template <typename Element>
bool MakeRoom(Element*& array, uint32_t& room, uint32_t wanted) {
  if (wanted <= room) return true;
  const uint32_t grown = room == 0 ? 64 : room * 2;
  void* moved = std::realloc(array, sizeof(Element) * grown);
  if (moved == nullptr) return false;
  array = static_cast<Element*>(moved);
  room = grown;
  return true;
}

// The four bits of an ID in an outline's filter.
struct FilterBits {
  FilterBits(uint32_t id, uint32_t key) {
    const uint32_t first = Mix(id, key), second = Mix(first, 0x5BD1E995u);
    bits[0] = first % kFilterBits;
    bits[1] = (first >> 16) % kFilterBits;
    bits[2] = second % kFilterBits;
    bits[3] = (second >> 16) % kFilterBits;
  }
  void Set(uint64_t* filter) const {
    for (uint32_t bit : bits) filter[bit / 64] |= uint64_t{1} << (bit % 64);
  }
  bool AllSet(const uint64_t* filter) const {
    for (uint32_t bit : bits) {
      if ((filter[bit / 64] >> (bit % 64) & 1) == 0) return false;
    }
    return true;
  }
  uint32_t bits[4];
};

// Two bits for each header position kept in full, in a filter of 16 bits for
// each slot of the table of positions (1 MiB once the records kept in full
// fill their room): nearly every position read for the first time is told so
// without a probe of the table, also each of the millions to which a crafted
// chain leads the walks once the room is full.
constexpr uint32_t kFilterBitsPerSlot = 16;

// Both bits in one word of the filter, so that a look costs one access: the
// word from the hash's middle bits, the bits from its lowest and highest six.
struct PositionBits {
  PositionBits(uint32_t hash, uint32_t mask)
      : word((hash & mask) / 64), bits(uint64_t{1} << (hash % 64) | uint64_t{1} << (hash >> 26)) {}
  bool In(const uint64_t* filter) const { return (filter[word] & bits) == bits; }
  void Set(uint64_t* filter) const { filter[word] |= bits; }
  uint32_t word;
  uint64_t bits;
};

}  // namespace

RecordIndex* RecordIndex::Create() {
  // Default-initialised, not value-initialised: the members take their
  // initialisers, and the 64 KiB of the blocks' bytes stay untouched until
  // a read fills them, so that an ordinary set's few reads touch few pages.
  void* storage = std::malloc(sizeof(RecordIndex));
  if (storage == nullptr) {
    return nullptr;
  }
  auto* index = new (storage) RecordIndex;
#ifdef QDF4GAME_MOST_RECORDS
  index->hashKey = 0x9E3779B9u;
#else
  index->hashKey = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(index) >> 4) ^
                   static_cast<uint32_t>(std::time(nullptr)) * 0x9E3779B9u;
#endif
  return index;
}

void RecordIndex::Destroy(RecordIndex* index) {
  if (index != nullptr) {
    index->Free();
    index->~RecordIndex();
    std::free(index);
  }
}

void RecordIndex::Free() {
  std::free(records);
  std::free(runs);
  std::free(ids);
  std::free(positions);
  std::free(walkEnds);
  std::free(outlines);
  std::free(positionFilter);
  positionFilter = nullptr;
  positionFilterMask = 0;
  outlines = nullptr;
  outlineCount = outlineRoom = 0;
  records = nullptr;
  runs = nullptr;
  ids = nullptr;
  positions = nullptr;
  walkEnds = nullptr;
  recordCount = recordRoom = runCount = runRoom = 0;
  readUnkept = false;
  idMask = idCount = positionMask = walkEndMask = walkEndCount = 0;
}

void RecordIndex::Forget() {
  blocks.Forget();
  Free();
  headerReads = 0;
  searches = 0;
  farthestHeaderEnd = 0;
  fileLength = -1;
  boundReached = false;
}

bool RecordIndex::MayReadHeader(FILE* stream, int& failure) {
  ++headerReads;
  auto within = [this](int64_t bytes) {
    return headerReads <= kMostReadsPerHeader * static_cast<uint64_t>(bytes / kSectorHeaderSize) +
                              kReadsPerSearch * searches;
  };
  // The file holds at least the headers read: its length is asked only
  // where they are not enough, which no file that a machine made needs.
  if (within(farthestHeaderEnd)) return true;
  if (fileLength < 0) fileLength = blocks.FileLength(stream, failure);
  if (fileLength < 0) {
    --headerReads;
    return false;
  }
  const int64_t holds = std::max(fileLength, farthestHeaderEnd);
  if (within(std::min(holds, kMaxFileOffset + kSectorHeaderSize))) return true;
  boundReached = true;
  KeepFirstFailure(failure, kChainsNoDiskHolds);
  return false;
}

void RecordIndex::HeaderRead(int64_t position) {
  farthestHeaderEnd = std::max(farthestHeaderEnd, position + kSectorHeaderSize);
}

uint32_t RecordIndex::RecordAt(int64_t position) const {
  if (positionFilter == nullptr) return kNone;
  const uint32_t hash = Mix(static_cast<uint32_t>(position), hashKey);
  if (!PositionBits(hash, positionFilterMask).In(positionFilter)) return kNone;
  for (uint32_t slot = hash & positionMask;; slot = (slot + 1) & positionMask) {
    const uint32_t record = positions[slot];
    if (record == kNone || records[record].position == position) return record;
  }
}

uint32_t RecordIndex::RunOf(uint32_t record) const {
  uint32_t low = 0, high = runCount;  // runs[low].first <= record < runs[high].first
  while (high - low > 1) {
    const uint32_t middle = low + (high - low) / 2;
    if (runs[middle].first <= record) {
      low = middle;
    } else {
      high = middle;
    }
  }
  return low;
}

uint32_t RecordIndex::FirstOfIdFrom(uint32_t run, uint32_t id, uint32_t from) const {
  const Run& inRun = runs[run];
  const uint32_t last = inRun.first + inRun.length;
  for (uint32_t slot = Mix(id ^ run * 0x85EBCA77u, hashKey) & idMask;; slot = (slot + 1) & idMask) {
    const IdSlot& entry = ids[slot];
    if (entry.first == kNone) return kNone;
    if (records[entry.first].id == id && entry.first >= inRun.first && entry.first < last) {
      // The links from the ID's first record, and the records from the
      // entry on, side by side: whichever reaches the record first, so that
      // a search costs no more than twice the records its walk passes,
      // however many of the ID stand before its entry.
      uint32_t linked = entry.first;
      for (uint32_t scanned = from;; ++scanned) {
        if (linked == kNone || linked >= from) return linked;
        if (scanned > entry.last) return kNone;
        if (records[scanned].id == id) return scanned;
        linked = records[linked].nextOfId;
      }
    }
  }
}

RecordIndex::WalkEnd* RecordIndex::EndOfWalkFrom(int64_t start) {
  const auto key = static_cast<uint32_t>(start);
  auto hashOf = [this](const WalkEnd& end) { return Mix(end.start, hashKey); };
  auto isUsed = [](const WalkEnd& end) { return end.start != kNone; };
  if (walkEnds != nullptr) {
    for (uint32_t slot = hashOf({key, 0, 0}) & walkEndMask; isUsed(walkEnds[slot]);
         slot = (slot + 1) & walkEndMask) {
      if (walkEnds[slot].start == key) return &walkEnds[slot];
    }
  }
  if (!MakeRoom(walkEnds, walkEndMask, walkEndCount, isUsed, hashOf)) return nullptr;
  uint32_t slot = hashOf({key, 0, 0}) & walkEndMask;
  while (isUsed(walkEnds[slot])) slot = (slot + 1) & walkEndMask;
  walkEnds[slot] = WalkEnd{key, kEndUnknown, kNone};
  ++walkEndCount;
  return &walkEnds[slot];
}

bool RecordIndex::Append(uint32_t& run, int64_t position, uint32_t id, uint16_t count,
                         uint16_t dataLength) {
  const bool extends =
      run != kNone && run + 1 == runCount && runs[run].first + runs[run].length == recordCount;
  auto positionOf = [this](uint32_t record) { return Mix(records[record].position, hashKey); };
  auto idOf = [this](const IdSlot& entry) {
    return Mix(records[entry.first].id ^ RunOf(entry.first) * 0x85EBCA77u, hashKey);
  };
  // Every allocation first, so that no room leaves the index as it was.
  if (recordCount >= kMostRecords || !MakeRoom(records, recordRoom, recordCount + 1) ||
      (!extends && !MakeRoom(runs, runRoom, runCount + 1)) ||
      !MakeRoom(
          positions, positionMask, recordCount, [](uint32_t record) { return record != kNone; },
          positionOf) ||
      !FitPositionFilter() ||
      !MakeRoom(
          ids, idMask, idCount, [](const IdSlot& entry) { return entry.first != kNone; }, idOf)) {
    return false;
  }
  const uint32_t record = recordCount++;
  if (!extends) {
    if (run != kNone) {
      runs[run].end = RunEnd::kJoins;
      runs[run].joins = record;
    }
    run = runCount++;
    runs[run] = Run{record, 0, RunEnd::kUnread, false, kNone, position, kNone, kNone, 0};
  }
  ++runs[run].length;
  records[record] = Record{static_cast<uint32_t>(position), id, count, dataLength, kNone};

  const uint32_t hash = positionOf(record);
  PositionBits(hash, positionFilterMask).Set(positionFilter);
  uint32_t slot = hash & positionMask;
  while (positions[slot] != kNone) slot = (slot + 1) & positionMask;
  positions[slot] = record;

  for (slot = Mix(id ^ run * 0x85EBCA77u, hashKey) & idMask;; slot = (slot + 1) & idMask) {
    IdSlot& entry = ids[slot];
    if (entry.first == kNone) {
      entry = IdSlot{record, record};
      ++idCount;
      break;
    }
    if (records[entry.first].id == id && entry.first >= runs[run].first) {
      records[entry.last].nextOfId = record;
      entry.last = record;
      break;
    }
  }
  return true;
}

bool RecordIndex::FitPositionFilter() {
  const uint64_t words =
      std::max<uint64_t>(kFilterBitsPerSlot * (uint64_t{positionMask} + 1) / 64, 1);
  if (positionFilter != nullptr && positionFilterMask + uint64_t{1} >= words * 64) return true;
  auto* grown = static_cast<uint64_t*>(std::calloc(words, sizeof(uint64_t)));
  // A smaller filter still tells right, only less often.
  if (grown == nullptr) return positionFilter != nullptr;
  const auto mask = static_cast<uint32_t>(words * 64 - 1);
  for (uint32_t record = 0; record < recordCount; ++record) {
    PositionBits(Mix(records[record].position, hashKey), mask).Set(grown);
  }
  std::free(positionFilter);
  positionFilter = grown;
  positionFilterMask = mask;
  return true;
}

bool RecordIndex::KeepInOutline(uint32_t& run, int64_t position, uint32_t id, uint16_t count) {
  const bool fits = run != kNone && runs[run].tailLast != kNone &&
                    outlines[runs[run].tailLast].length < kOutlineRecords;
  if (!fits &&
      (outlineCount >= kMostOutlines || !MakeRoom(outlines, outlineRoom, outlineCount + 1) ||
       (run == kNone && !MakeRoom(runs, runRoom, runCount + 1)))) {
    return false;
  }
  if (run == kNone) {
    // A run with no records kept in full: it begins with its tail.
    run = runCount++;
    runs[run] = Run{recordCount, 0, RunEnd::kUnread, false, kNone, position, kNone, kNone, 0};
  }
  Run& into = runs[run];
  if (!fits) {
    const uint32_t outline = outlineCount++;
    Outline& fresh = outlines[outline];
    std::memset(static_cast<void*>(&fresh), 0, sizeof fresh);
    fresh.position = position;
    fresh.lowestKey = INT64_MAX;
    fresh.highestKey = INT64_MIN;
    fresh.next = kNone;
    if (into.tailLast != kNone) {
      outlines[into.tailLast].next = outline;
    } else {
      into.tailFirst = outline;
    }
    into.tailLast = outline;
  }
  Outline& outline = outlines[into.tailLast];
  const int64_t key = int64_t{into.length} + into.tailLength + 1 - count;
  if (key < outline.lowestKey) outline.lowestKey = key;
  if (key > outline.highestKey) outline.highestKey = key;
  FilterBits(id, hashKey).Set(outline.filter);
  ++outline.length;
  ++into.tailLength;
  return true;
}

int32_t RecordIndex::SearchTail(FILE* stream, const Run& run, int64_t& place, uint32_t id,
                                bool endKnown, int64_t& headerPosition, int& failure) {
  // Along a walk its offset in the run less its place stays the same.
  const int64_t walkKey = int64_t{run.length} - place;
  const FilterBits idBits(id, hashKey);
  uint8_t spare[kSectorHeaderSize];
  for (uint32_t o = run.tailFirst; o != kNone; o = outlines[o].next) {
    const Outline& outline = outlines[o];
    const bool mayHoldId = idBits.AllSet(outline.filter);
    const bool mayEnd = !endKnown && place <= kLastCountedPlace && walkKey >= outline.lowestKey &&
                        walkKey <= outline.highestKey;
    if (!mayHoldId && !mayEnd) {
      place += outline.length;
      continue;
    }
    int64_t position = outline.position;
    for (uint32_t i = 0; i < outline.length; ++i, ++place) {
      if (!MayReadHeader(stream, failure)) return -1;
      int headerFailure = 0;
      const uint8_t* header =
          blocks.View(stream, position, spare, kSectorHeaderSize, headerFailure);
      if (header == nullptr) {
        if (headerFailure != 0) KeepFirstFailure(failure, headerFailure);
        return -1;
      }
      HeaderRead(position);
      const SectorRecord record = DecodeSectorRecord(header);
      if (record.id == id) {
        headerPosition = position;
        return record.dataLength;
      }
      if (!endKnown && place + 1 == record.count) return -1;
      position += kSectorHeaderSize + record.dataLength;
    }
  }
  return kPassedTail;
}

int32_t RecordIndex::Find(FILE* stream, int64_t start, uint32_t id, int64_t& headerPosition,
                          int& failure) {
  if (boundReached) {
    KeepFirstFailure(failure, kChainsNoDiskHolds);
    return -1;
  }
  ++searches;
  WalkEnd* walkEnd = EndOfWalkFrom(start);
  uint32_t endRecord = walkEnd != nullptr ? walkEnd->record : kEndUnknown;
  auto learnEnd = [&](uint32_t record) {
    endRecord = record;
    if (walkEnd != nullptr) walkEnd->record = record;
  };
  auto found = [&](uint32_t record) {
    headerPosition = records[record].position;
#ifdef QDF4GAME_FUZZ_PLANTED_INDEX_FAULT
    // Planted for fuzz/check-planted only: a sector found in what was read
    // before is read one byte late, which the comparison with the plain
    // walk must catch.
    ++headerPosition;
#endif
    return int32_t{records[record].dataLength};
  };

  int64_t place = 0;
  int64_t position = start;
  uint32_t run = kNone;  // the run that the records read next continue
  uint8_t spare[kSectorHeaderSize];
  // A run that begins at start with its tail is found through the start.
  uint32_t tailRun = walkEnd != nullptr ? walkEnd->tailRun : kNone;
  for (;;) {
    uint32_t at = RecordAt(position);
    if (at != kNone && run != kNone) {
      runs[run].end = RunEnd::kJoins;
      runs[run].joins = at;
    }
    // Through the runs read before, from the record at on.
    while (at != kNone || tailRun != kNone) {
      uint32_t r = tailRun;
      tailRun = kNone;
      if (at != kNone) {
        r = RunOf(at);
        const uint32_t last = runs[r].first + runs[r].length;
        const uint32_t ofId = FirstOfIdFrom(r, id, at);
        if (endRecord == kEndUnknown) {
          const uint32_t stop = ofId != kNone ? ofId : last;
          uint32_t k = at;
          while (k < stop && place <= kLastCountedPlace && place + 1 != records[k].count) {
            ++k;
            ++place;
          }
          if (k < stop && place <= kLastCountedPlace) {
            learnEnd(k);
            return -1;
          }
          if (k < stop) learnEnd(kNoCountEnds);
          place += last - k;
        } else if (endRecord >= at && endRecord < last) {
          return ofId != kNone && ofId <= endRecord ? found(ofId) : -1;
        } else {
          place += last - at;
        }
        if (ofId != kNone) return found(ofId);
      }
      const Run& current = runs[r];
      if (current.tailFirst != kNone) {
        const int32_t inTail = SearchTail(stream, current, place, id, endRecord != kEndUnknown,
                                          headerPosition, failure);
        if (inTail != kPassedTail) return inTail;
      }
      if (current.end == RunEnd::kJoins) {
        at = current.joins;
      } else if (current.end == RunEnd::kEnded) {
        if (endRecord == kEndUnknown) learnEnd(kNoCountEnds);
        return -1;
      } else {
        position = current.next;
        run = r;
        at = RecordAt(position);
        if (at != kNone) {
          runs[run].end = RunEnd::kJoins;
          runs[run].joins = at;
        }
      }
    }

    // A record not read before. Where the bound stops the search or the
    // read fails, the run stays unread here, to read this header again next
    // time.
    if (!MayReadHeader(stream, failure)) return -1;
    int headerFailure = 0;
    const uint8_t* header = blocks.View(stream, position, spare, kSectorHeaderSize, headerFailure);
    if (header == nullptr && headerFailure != 0) {
      KeepFirstFailure(failure, headerFailure);
      return -1;
    }
    if (header != nullptr) HeaderRead(position);
    const SectorRecord record = header != nullptr ? DecodeSectorRecord(header) : SectorRecord{};
    if (record.count == 0) {
      if (run != kNone) {
        runs[run].end = RunEnd::kEnded;
        runs[run].endHeaderRead = true;
      }
      return -1;
    }
    const bool inFull = Append(run, position, record.id, record.count, record.dataLength);
    // Past the room in full, a run goes on in outlines; one begins only at a
    // start, through which the next search finds it.
    const bool begins = run == kNone && position == start && walkEnd != nullptr;
    const bool outlined = !inFull && recordCount >= kMostRecords && (run != kNone || begins) &&
                          KeepInOutline(run, position, record.id, record.count);
    if (outlined && begins) walkEnd->tailRun = run;
    if (inFull || outlined) {
      const int64_t next = position + kSectorHeaderSize + record.dataLength;
      runs[run].next = next;
      runs[run].end = next > kMaxFileOffset ? RunEnd::kEnded : RunEnd::kUnread;
      if (outlined) outlines[runs[run].tailLast].end = next;
      if (inFull && record.id != id && place + 1 == record.count) learnEnd(recordCount - 1);
    } else {
      // Past the room: the walk goes on without keeping what it reads, and
      // no write can be told whether it changed what was read.
      run = kNone;
      readUnkept = true;
    }
    if (record.id == id) {
      headerPosition = position;
      return record.dataLength;
    }
    position += kSectorHeaderSize + record.dataLength;
    // Every position that a walk reads is bounded here: it never goes beyond
    // the largest offset of the layout.
    if (place + 1 == record.count || position > kMaxFileOffset) {
      return -1;
    }
    ++place;
  }
}

bool RecordIndex::HeaderWasRead(int64_t position, int32_t count) const {
  const int64_t end = position + count;
  for (uint32_t r = 0; r < runCount; ++r) {
    const Run& run = runs[r];
    if (run.end == RunEnd::kEnded && run.endHeaderRead && run.next < end &&
        run.next + kSectorHeaderSize > position) {
      return true;
    }
    // An outline does not say where its headers stand: all it spans counts.
    for (uint32_t o = run.tailFirst; o != kNone; o = outlines[o].next) {
      if (outlines[o].position < end && outlines[o].end > position) return true;
    }
    // The first header of the run that ends after position: positions rise
    // along a run.
    uint32_t low = run.first, high = run.first + run.length;
    while (low < high) {
      const uint32_t middle = low + (high - low) / 2;
      if (records[middle].position + int64_t{kSectorHeaderSize} <= position) {
        low = middle + 1;
      } else {
        high = middle;
      }
    }
    if (low < run.first + run.length && records[low].position < end) return true;
  }
  return false;
}

void RecordIndex::Written(int64_t position, int32_t count) {
  if (count <= 0) return;
  // The file may have grown; the headers read stay counted, as it is the
  // same file.
  fileLength = -1;
  if (readUnkept || HeaderWasRead(position, count)) {
    blocks.Forget();
    Free();
  }
}
