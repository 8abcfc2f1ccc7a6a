// Pages asked for at once on POSIX systems: Linux's MADV_POPULATE_WRITE
// (since 5.14), for the whole pages of the area; an older kernel refuses it,
// and a system without it has nothing to ask.
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "host_memory.h"

void PrepareToFillWhole(void* area, size_t size) {
#ifdef MADV_POPULATE_WRITE
  const long pageSize = sysconf(_SC_PAGESIZE);
  if (pageSize <= 0 || area == nullptr) return;
  const auto page = static_cast<uintptr_t>(pageSize);
  const auto start = reinterpret_cast<uintptr_t>(area);
  // The whole pages inside the area: a page it shares with something else
  // comes at its first write.
  const uintptr_t skipped = (page - start % page) % page;
  if (size <= skipped) return;
  const uintptr_t length = (size - skipped) / page * page;
  if (length == 0) return;
  // A refusal changes nothing the caller asked about.
  const int before = errno;
  madvise(static_cast<char*>(area) + skipped, length, MADV_POPULATE_WRITE);
  errno = before;
#else
  (void)area;
  (void)size;
#endif
}
