// Pages asked for at once on POSIX systems: Linux's MADV_POPULATE_WRITE
// (since 5.14), for the whole pages of the area; an older kernel refuses it,
// and a system without it has nothing to ask.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#include "host_memory.h"

void PrepareToFillWhole(void* area, size_t size) {
#ifdef MADV_POPULATE_WRITE
  const long pageSize = sysconf(_SC_PAGESIZE);
  if (pageSize <= 0 || area == nullptr) return;
  const auto page = static_cast<uintptr_t>(pageSize);
  const auto start = reinterpret_cast<uintptr_t>(area);
  const uintptr_t first = (start + page - 1) / page * page;
  const uintptr_t end = (start + size) / page * page;
  if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
#else
  (void)area;
  (void)size;
#endif
}
