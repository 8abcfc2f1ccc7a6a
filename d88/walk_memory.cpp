// The walk with memory. Its storage is one zero-filled allocation: pages of
// the ID table that no search touches cost nothing, and the object that owns
// it stays small enough for any stack.
#include "walk_memory.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>

#include "file_read.h"
#include "little_endian.h"
#include "sector_walk.h"

WalkMemory* WalkMemory::Create() {
  void* storage = std::calloc(1, sizeof(WalkMemory));
  if (storage == nullptr) {
    return nullptr;
  }
  // Zero-filled members are what a fresh memory holds; nothing else is set.
  WalkMemory* memory = new (storage) WalkMemory;
  memory->nextSerial = 1;
  memory->firstLiveSerial = 1;
  memory->blocks.Forget();
  // Where the IDs lie in the table differs from run to run, so that no file
  // can be crafted to crowd them; what is found never depends on it.
  memory->hashKey = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(memory) >> 4) ^
                    static_cast<uint32_t>(std::time(nullptr)) * 0x9E3779B9u;
  return memory;
}

void WalkMemory::Destroy(WalkMemory* memory) {
  if (memory != nullptr) {
    memory->~WalkMemory();
    std::free(memory);
  }
}

void WalkMemory::Forget() {
  blocks.Forget();
  entriesUsed = 0;
  if (nextSerial > 0xFFFFFF00u) {
    // Serials would run out: every slot is cleared once instead.
    std::memset(static_cast<void*>(entries), 0, sizeof entries);
    std::memset(static_cast<void*>(walks), 0, sizeof walks);
    std::memset(static_cast<void*>(recent), 0, sizeof recent);
    nextSerial = 1;
  }
  firstLiveSerial = nextSerial;
}

WalkMemory::Walk& WalkMemory::WalkFrom(int64_t start) {
  // Tracks whose entries agree share their one walk; an image has no more
  // starts than tracks, so a free place is always found.
  Walk* free = nullptr;
  for (Walk& walk : walks) {
    if (walk.serial < firstLiveSerial) {
      if (free == nullptr) free = &walk;
    } else if (walk.start == start) {
      return walk;
    }
  }
  if (nextSerial > 0xFFFFFF00u) {
    Forget();
    free = &walks[0];
  }
  *free = Walk{nextSerial++, start, start, start, 0, false};
  return *free;
}

uint32_t WalkMemory::Slot(const Walk& walk, uint32_t id) const {
  // By the walk's place in walks, not its serial: the walks of the next image
  // use the same slots, and so the same pages, as those of the last.
  const auto index = static_cast<uint32_t>(&walk - walks);
  uint32_t hash = id ^ hashKey ^ index * 0x85EBCA77u;
  hash ^= hash >> 16;
  hash *= 0x7FEB352Du;
  hash ^= hash >> 15;
  hash *= 0x846CA68Bu;
  hash ^= hash >> 16;
  return hash & (kEntryCount - 1);
}

const WalkMemory::Entry* WalkMemory::Recall(const Walk& walk, uint32_t id) const {
  const uint32_t serial = walk.serial;
  uint32_t slot = Slot(walk, id);
  for (uint32_t probe = 0; probe < kLongestProbe; ++probe) {
    const Entry& entry = entries[(slot + probe) & (kEntryCount - 1)];
    if (entry.serial < firstLiveSerial) {
      return nullptr;
    }
    if (entry.serial == serial && entry.id == id) {
      return &entry;
    }
  }
  return nullptr;
}

bool WalkMemory::Remember(const Walk& walk, uint32_t id, int64_t headerPosition,
                          uint16_t dataLength) {
  const uint32_t serial = walk.serial;
  Recent& last = recent[(id * 0x9E3779B1u) >> (32 - kRecentBits)];
  if (last.serial == serial && last.id == id) {
    return true;
  }
  uint32_t slot = Slot(walk, id);
  for (uint32_t probe = 0; probe < kLongestProbe; ++probe) {
    Entry& entry = entries[(slot + probe) & (kEntryCount - 1)];
    if (entry.serial == serial && entry.id == id) {
      last = Recent{serial, id};
      return true;
    }
    if (entry.serial < firstLiveSerial) {
      if (entriesUsed >= kMostEntries) {
        return false;
      }
      entry = Entry{serial, id, static_cast<uint32_t>(headerPosition), dataLength};
      ++entriesUsed;
      last = Recent{serial, id};
      return true;
    }
  }
  return false;
}

int32_t WalkMemory::Find(FILE* stream, int64_t start, uint32_t id, int64_t& headerPosition,
                         int& failure) {
  Walk& walk = WalkFrom(start);
  if (const Entry* entry = Recall(walk, id)) {
    headerPosition = entry->headerPosition;
    return entry->dataLength;
  }
  uint8_t spare[kSectorHeaderSize];
  while (!walk.ended) {
    const int64_t position = walk.frontier;
    if (position + kSectorHeaderSize > walk.readEnd) {
      walk.readEnd = position + kSectorHeaderSize;
    }
    int headerFailure = 0;
    const uint8_t* header = blocks.View(stream, position, spare, kSectorHeaderSize, headerFailure);
    if (header == nullptr) {
      if (headerFailure != 0) {
        // The walk stays where it is, to read this header again next time.
        KeepFirstFailure(failure, headerFailure);
        return -1;
      }
      walk.ended = true;
      break;
    }
    const uint16_t sectorCount = GetLe16(header + kSectorCountOffset);
    if (sectorCount == 0) {
      walk.ended = true;
      break;
    }
    const uint16_t dataLength = GetLe16(header + kDataLengthOffset);
    const uint32_t headerId = HeaderSectorId(header);
    if (!Remember(walk, headerId, position, dataLength)) {
      return WalkOn(stream, &blocks, position, walk.place, id, headerPosition, failure);
    }
    walk.frontier = position + kSectorHeaderSize + dataLength;
    walk.ended = walk.place + 1 == sectorCount || walk.frontier > kMaxFileOffset;
    ++walk.place;
    // Not kept before this record, so this is the first record of the ID.
    if (headerId == id) {
      headerPosition = position;
      return dataLength;
    }
  }
  return -1;
}

void WalkMemory::Written(int64_t position, int32_t count, int64_t foundStart) {
  for (Walk& walk : walks) {
    if (walk.serial >= firstLiveSerial && walk.start != foundStart && position < walk.readEnd &&
        position + count > walk.start) {
      walk.serial = 0;
    }
  }
}
