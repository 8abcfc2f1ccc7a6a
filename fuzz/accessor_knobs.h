// The run parameters that the accessor targets take from an input's last 16
// bytes, so that the runs are driven by the input as much as the walks are:
// track indexes, IDs and size codes a little outside their ranges too, and
// lengths from below 0 to past a whole source disk.
#ifndef FUZZ_ACCESSOR_KNOBS_H
#define FUZZ_ACCESSOR_KNOBS_H

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "little_endian.h"

struct AccessorKnobs {
  uint8_t raw[16] = {};
  int32_t trackIndex, c, h, r, n, length, firstSector, lastSector;

  AccessorKnobs(const uint8_t* data, size_t size) {
    if (size > 0) std::memcpy(raw, data + (size > 16 ? size - 16 : 0), size < 16 ? size : 16);
    trackIndex = raw[0] % 170 - 3;
    c = raw[1];
    h = raw[2];
    r = raw[3];
    n = raw[4] % 27 - 1;
    length = static_cast<int32_t>(GetLe32(raw + 5) % 70000) - 10;
    firstSector = raw[9] % 20;
    lastSector = raw[10] % 20;
  }
};

#endif
